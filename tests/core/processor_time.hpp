// processor_time.hpp - the processor time a process has taken, for tests
// whose bound is on work done: other work on a loaded machine stretches the
// wall time of a run, not its processor time.
#pragma once

#include <sys/resource.h>

namespace klova::test {

// The processor time (user and system) a usage record holds, s.
inline double processor_seconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1.0e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

// The processor time this process (all its threads) has taken so far, s.
inline double processor_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return processor_seconds(u);
}

}  // namespace klova::test
