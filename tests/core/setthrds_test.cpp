// setthrds_test.cpp - the thread-count rule: its table, the user count, the
// pile-count and report limits, the running maxima and the team size it
// leaves set, on the processors the process may use.
#include "core/setthrds.hpp"

#include <gtest/gtest.h>
#include <omp.h>
#include <sched.h>

#include <algorithm>

namespace klova {
namespace {

// Restores the calling thread's processor set and team size after a test.
class ThreadState : public ::testing::Test {
 protected:
  void SetUp() override {
    CPU_ZERO(&mask_);
    ASSERT_EQ(sched_getaffinity(0, sizeof mask_, &mask_), 0);
    threads_ = omp_get_max_threads();
  }
  void TearDown() override {
    sched_setaffinity(0, sizeof mask_, &mask_);
    omp_set_num_threads(threads_);
  }
  // Keeps only the first k processors of the original set; returns the
  // processors the OpenMP runtime counts then (a runtime may keep the count
  // it read at start).
  int use_processors(int k) {
    cpu_set_t s;
    CPU_ZERO(&s);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < k; ++cpu) {
      if (CPU_ISSET(cpu, &mask_)) {
        CPU_SET(cpu, &s);
        ++kept;
      }
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof s, &s), 0);
    return omp_get_num_procs();
  }
  cpu_set_t mask_;
  int threads_ = 1;
};

TEST(ThreadRule, AutomaticCountByProcessors) {
  // One processor is left free with two or three, two from four on; plenty
  // of pile rows, so only the processors decide.
  struct Case {
    int procs, threads;
  };
  for (const Case c :
       {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}, Case{8, 6}, Case{16, 14}}) {
    EXPECT_EQ(thread_count_rule(0, c.procs, 2500, 0), c.threads) << c.procs << " processors";
  }
}

TEST(ThreadRule, UserCountPileCountAndReportLimits) {
  struct Case {
    int user, procs, piles, report, threads;
    const char* why;
  };
  const Case cases[] = {
      {0, 16, 14, 0, 14, "automatic, 14 rows on 16 processors"},
      {0, 2, 14, 0, 1, "automatic, 14 rows on 2 processors"},
      {8, 4, 100, 0, 4, "user count above the processors"},
      {3, 8, 2, 0, 2, "user count above the pile rows"},
      {3, 8, 100, 0, 3, "user count taken as given"},
      {1, 8, 100, 0, 1, "user asks for one thread"},
      {0, 16, 2, 1, 2, "report writer on 16 processors"},
      {5, 16, 100, 1, 2, "report writer, user count above two"},
      {0, 16, 1, 1, 1, "report writer with one row"},
      {0, 8, 0, 0, 0, "no pile rows: the rule gives 0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(thread_count_rule(c.user, c.procs, c.piles, c.report), c.threads) << c.why;
}

TEST_F(ThreadState, SetsTeamSizeFromTheProcessorsItMayUse) {
  // The rule runs on the processors the runtime counts for this process, not
  // on a figure of its own (maxthr 99 is not read): restrict the set and the
  // automatic count follows the runtime's count.
  const int avail = omp_get_num_procs();
  for (int k : {1, 2, 3, 4, 8}) {
    if (k > avail) continue;
    const int procs = use_processors(k);
    int recent = 0, run = 0;
    SETTHRDS(0, 99, recent, run, 2500, 0);
    const int expect = std::min(thread_count_rule(0, procs, 2500, 0), thread_ceiling());
    EXPECT_EQ(omp_get_max_threads(), expect) << k << " processors";
    EXPECT_EQ(recent, expect);
    EXPECT_EQ(run, expect);
  }
}

// The team never has more threads than the process may use: neither more
// than its processors (run under one processor, a user count of 8 gives one
// thread) nor more than the team size it started with (OMP_NUM_THREADS),
// which a team size set by an earlier region does not replace.
TEST_F(ThreadState, NeverMoreThreadsThanTheProcessMayUse) {
  const int ceiling = thread_ceiling();
  ASSERT_GE(ceiling, 1);
  ASSERT_LE(ceiling, omp_get_num_procs());
  for (int user : {0, 2, 8, 64}) {
    int recent = 0, run = 0;
    SETTHRDS(user, 0, recent, run, 2500, 0);
    EXPECT_LE(run, ceiling) << "user " << user;
    EXPECT_EQ(omp_get_max_threads(), run);
  }
  omp_set_num_threads(1);  // an earlier region's team size is not the ceiling
  EXPECT_EQ(thread_ceiling(), ceiling);

  // On fewer processors the ceiling is the smaller of the starting team and
  // the runtime's processor count, and no user count passes it.
  const int procs = use_processors(1);
  const int narrowed = thread_ceiling();
  EXPECT_EQ(narrowed, std::min(ceiling, procs));
  for (int user : {0, 2, 8}) {
    int recent = 0, run = 0;
    SETTHRDS(user, 99, recent, run, 2500, 0);
    EXPECT_EQ(run, std::min(thread_count_rule(user, procs, 2500, 0), narrowed)) << "user " << user;
    EXPECT_EQ(omp_get_max_threads(), run);
  }
}

// The smaller pile loops follow the count a pile loop would get, and never
// touch the team size or run with no thread at all.
TEST_F(ThreadState, LoopThreadsAsAPileLoopWithoutSettingAnything) {
  omp_set_num_threads(1);
  for (const int user : {0, 1, 2, 8})
    for (const int piles : {0, 1, 3, 2500}) {
      const int rule = std::min(thread_count_rule(user, omp_get_num_procs(), piles, 0), thread_ceiling());
      EXPECT_EQ(loop_threads(user, piles), std::max(rule, 1)) << "user " << user << ", piles " << piles;
    }
  EXPECT_EQ(loop_threads(1, 2500), 1);
  EXPECT_EQ(omp_get_max_threads(), 1);
}

TEST_F(ThreadState, MaximaOnlyRise) {
  int recent = 0, run = 50;  // the run's maximum already above anything set here
  SETTHRDS(1, 0, recent, run, 100, 0);
  EXPECT_EQ(omp_get_max_threads(), 1);
  EXPECT_EQ(recent, 1);
  EXPECT_EQ(run, 50);

  const int two = std::min(2, thread_ceiling());
  SETTHRDS(2, 0, recent, run, 100, 0);
  EXPECT_EQ(recent, two);
  SETTHRDS(1, 0, recent, run, 100, 0);  // a smaller team leaves the maxima
  EXPECT_EQ(recent, two);
  EXPECT_EQ(run, 50);
  EXPECT_EQ(omp_get_max_threads(), 1);
}

TEST_F(ThreadState, NoPileRowsStillOneThread) {
  // The rule yields 0 with no pile rows, and a negative user count would
  // yield less: the runtime is always given at least one thread, and the
  // maxima are not lowered or raised by such a count.
  omp_set_num_threads(3);
  struct Case {
    int user, piles;
  };
  for (const Case c : {Case{0, 0}, Case{4, 0}, Case{-2, 10}}) {
    int recent = 0, run = 0;
    SETTHRDS(c.user, 0, recent, run, c.piles, 0);
    EXPECT_EQ(omp_get_max_threads(), 1) << "user " << c.user << " piles " << c.piles;
    EXPECT_EQ(recent, 0);
    EXPECT_EQ(run, 0);
    int ran = 0;
#pragma omp parallel
    {
#pragma omp single
      ran = omp_get_num_threads();
    }
    EXPECT_EQ(ran, 1);
  }
}

}  // namespace
}  // namespace klova
