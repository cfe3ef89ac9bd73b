// setthrds.cpp - SETTHRDS, the thread-count rule.
#include "core/setthrds.hpp"

#include <omp.h>

#include <algorithm>

namespace klova {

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
  const int m = thread_count_rule(user, omp_get_num_procs(), piles, report);
  recent = std::max(recent, m);
  run = std::max(run, m);
  // The rule gives 0 with no pile rows (and less for a negative user count):
  // the runtime's treatment of such a count is not defined, and the empty
  // region still needs its one thread.
  omp_set_num_threads(std::max(m, 1));
}

}  // namespace klova
