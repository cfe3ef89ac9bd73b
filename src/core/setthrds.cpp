// setthrds.cpp - SETTHRDS, the thread-count rule.
#include "core/setthrds.hpp"

#include <omp.h>

#include <algorithm>

namespace klova {

namespace {

// The team size the process started with (OMP_NUM_THREADS, or the runtime's
// default), read when the library is loaded: SETTHRDS sets the team size
// itself, after which omp_get_max_threads reports that instead.
const int INITIAL_MAX_THREADS = omp_get_max_threads();

}  // namespace

int thread_ceiling() {
  return std::max(1, std::min(INITIAL_MAX_THREADS, omp_get_num_procs()));
}

int loop_threads(int user, int piles) {
  const int pile_loop = 0;
  return std::max(1, std::min(thread_count_rule(user, omp_get_num_procs(), piles, pile_loop), thread_ceiling()));
}

int thread_count_rule(const int user, const int procs, const int piles, const int report) {
  // The user's count, never more than the processors; otherwise leave one
  // processor free with two or three processors and two from four on.
  int m = 0;
  if (user != 0) {
    m = std::min(user, procs);
  } else if (procs > 3) {
    m = procs - 2;
  } else if (procs >= 2) {
    m = procs - 1;
  } else {
    m = procs;
  }
  // Never more threads than pile rows; a report writer has two sections.
  m = std::min(m, piles);
  if (report == 1) m = std::min(m, 2);
  return m;
}

void SETTHRDS(const int& user, const int& /*maxthr*/, int& recent, int& run, const int& piles,
              const int& report) {
  // The rule counts the processors the process may use (its affinity mask);
  // the team size the process was given caps the result, so a team never
  // has more threads than either allows.
  const int m = std::min(thread_count_rule(user, omp_get_num_procs(), piles, report), thread_ceiling());
  recent = std::max(recent, m);
  run = std::max(run, m);
  // The rule gives 0 with no pile rows (and less for a negative user count):
  // the runtime's treatment of such a count is not defined, and the empty
  // region still needs its one thread.
  omp_set_num_threads(std::max(m, 1));
}

}  // namespace klova
