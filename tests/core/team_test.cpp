// team_test.cpp - the engine's team of threads: every row runs once for any
// team size and row count, the blocks really run on several threads, a loop
// inside a row and a failing row are handled, and an idle team sleeps.
#include "core/team.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/processor_time.hpp"

namespace klova {
namespace {

class Team : public ::testing::Test {
 protected:
  void SetUp() override { threads_ = omp_get_max_threads(); }
  void TearDown() override { omp_set_num_threads(threads_); }
  int threads_ = 1;
};

TEST_F(Team, EveryRowRunsOnceForAnyTeamAndRowCount) {
  struct Case {
    int threads, first, last;
  };
  const Case cases[] = {{1, 1, 10},   {2, 1, 1}, {3, 1, 2},  {8, 1, 3}, {4, 1, 100},
                        {8, 1, 2500}, {5, 0, 1}, {6, 7, 19}, {4, 1, 0}, {3, 5, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, rows " << c.first << ".." << c.last);
    omp_set_num_threads(c.threads);
    std::vector<std::atomic<int>> hits(static_cast<std::size_t>(c.last + 2));
    parallel_rows(c.first, c.last, [&](const int i) { hits[static_cast<std::size_t>(i)].fetch_add(1); });
    for (int i = 0; i < c.last + 2; ++i) {
      const int want = i >= c.first && i <= c.last ? 1 : 0;
      EXPECT_EQ(hits[static_cast<std::size_t>(i)].load(), want) << "row " << i;
    }
  }
}

TEST_F(Team, BlocksRunOnSeveralThreadsAndTheCallerTakesTheFirst) {
  omp_set_num_threads(4);
  std::mutex mu;
  std::vector<std::thread::id> who(9);
  parallel_rows(1, 8, [&](const int i) {
    const std::lock_guard<std::mutex> lock(mu);
    who[static_cast<std::size_t>(i)] = std::this_thread::get_id();
  });
  EXPECT_EQ(who[1], std::this_thread::get_id());
  EXPECT_EQ(who[2], std::this_thread::get_id());
  // Four blocks of two contiguous rows, each on its own thread.
  std::set<std::thread::id> ids;
  for (int i = 1; i <= 8; i += 2) {
    EXPECT_EQ(who[static_cast<std::size_t>(i)], who[static_cast<std::size_t>(i + 1)]) << "row " << i;
    ids.insert(who[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(ids.size(), 4u);
}

// A loop is split only into blocks worth waking a thread for, judged by the
// time its rows took the previous time: rows of milliseconds keep their
// threads, rows of microseconds go to the calling thread once their time is
// known. The time is measured, so a preempted block (a loaded machine with
// fewer cores than the team) may keep the small rows on the team for a
// while; they must still settle on the caller within a few loops.
TEST_F(Team, SmallRowsRunOnTheCallerOnceTheirTimeIsKnown) {
  omp_set_num_threads(4);
  std::chrono::microseconds row(2000);
  std::vector<std::thread::id> who(9);  // who(i): the thread that ran row i
  const auto loop = [&] {
    std::fill(who.begin(), who.end(), std::thread::id());
    parallel_rows(1, 8, [&](const int i) {
      if (row.count() > 0) std::this_thread::sleep_for(row);
      who[static_cast<std::size_t>(i)] = std::this_thread::get_id();
    });
    return std::set<std::thread::id>(who.begin() + 1, who.end()).size();
  };
  // One loop for both: the heavy rows first, whose time the small rows
  // then replace.
  EXPECT_EQ(loop(), 4u) << "nothing known yet: the whole team";
  EXPECT_EQ(loop(), 4u) << "rows of 2 ms: the whole team again";
  row = std::chrono::microseconds(0);
  int loops = 0;
  std::size_t threads = 4;
  while (threads > 1 && loops < 50) {
    threads = loop();
    ++loops;
  }
  EXPECT_EQ(threads, 1u) << "small rows still split after " << loops << " loops";
  EXPECT_GE(loops, 2) << "the first small loop knew only the 2 ms rows";
}

TEST_F(Team, ALoopInsideARowRunsOnThatRowsThread) {
  omp_set_num_threads(3);
  std::atomic<int> inner{0};
  std::atomic<int> foreign{0};
  parallel_rows(1, 3, [&](int) {
    const auto me = std::this_thread::get_id();
    parallel_rows(1, 5, [&](int) {
      inner.fetch_add(1);
      if (std::this_thread::get_id() != me) foreign.fetch_add(1);
    });
  });
  EXPECT_EQ(inner.load(), 15);
  EXPECT_EQ(foreign.load(), 0);
}

TEST_F(Team, AFailingRowIsRethrownAfterEveryRowEnded) {
  omp_set_num_threads(4);
  std::atomic<int> done{0};
  EXPECT_THROW(parallel_rows(1, 40,
                             [&](const int i) {
                               if (i == 25) throw std::runtime_error("row 25");
                               done.fetch_add(1);
                             }),
               std::runtime_error);
  // Rows 26..30 share row 25's block and are skipped; every other block ran.
  EXPECT_EQ(done.load(), 34);
  // The team still works afterwards.
  std::atomic<int> again{0};
  parallel_rows(1, 40, [&](int) { again.fetch_add(1); });
  EXPECT_EQ(again.load(), 40);
}

// Between loops the team's threads sleep: a pause after a loop on eight
// threads costs no processor time (spinning threads would burn several
// times the pause). Processor time, not wall time, so other work on a
// loaded machine leaves the measure as it is; a thread looks for its next
// block for at most 50 microseconds before it sleeps, far below the bound.
TEST_F(Team, AnIdleTeamUsesNoProcessorTime) {
  omp_set_num_threads(8);
  std::atomic<long> sum{0};
  parallel_rows(1, 64, [&](const int i) { sum.fetch_add(i); });
  ASSERT_EQ(sum.load(), 64 * 65 / 2);
  const double c0 = test::processor_seconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LT(test::processor_seconds() - c0, 0.1);
}

}  // namespace
}  // namespace klova
