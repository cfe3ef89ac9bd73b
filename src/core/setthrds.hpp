// setthrds.hpp - the thread-count rule of the parallel regions of the group
// solution: the pile loops of the force vectors and the tangent stiffness,
// and the two-section report writers.
#pragma once

namespace klova {

// The rule's arithmetic, without side effects (SETTHRDS steps 2 to 5):
//   user   the case's thread count (NTHRUSER); 0 asks for the automatic rule
//   procs  processors available (omp_get_num_procs)
//   piles  pile rows of the region (NGROUP)
//   report 1 for a report writer (at most two sections, so two threads)
// m = min(user, procs) when user is not 0, else procs - 2 (procs > 3),
// procs - 1 (procs 2 or 3), procs (procs <= 1); then m = min(m, piles) and,
// for a report writer, min(m, 2). The result may be 0 or negative (no pile
// rows, a negative user count); SETTHRDS never hands such a count to the
// runtime.
int thread_count_rule(int user, int procs, int piles, int report);

// The most threads a parallel region of the engine may have: the team size
// the process started with (OMP_NUM_THREADS, or the runtime's default of one
// per processor), never more than the processors the process may use now
// (omp_get_num_procs, which follows the affinity mask); at least 1. The run
// driver prints it as NTHRMAX.
int thread_ceiling();

// The threads SETTHRDS would give a pile loop over `piles` rows for the
// case's count `user`, without setting anything or raising a counter: for
// the engine's smaller loops over the piles (envelope reset, loading
// profiles, summary tables), which follow the case's choice. At least 1.
int loop_threads(int user, int piles);

// SETTHRDS(user, maxthr, recent, run, piles, report): chooses the number of
// threads of the next parallel region and sets it.
//   user    in: the case's thread count NTHRUSER (0: automatic)
//   maxthr  not read (the run's omp_get_max_threads, NTHRMAX)
//   recent  in/out: largest thread count since the case began (NTHRUSED(1))
//   run     in/out: largest thread count of the run (NTHRUSED(2))
//   piles   in: pile rows of the region (NGROUP)
//   report  in: 1 for a two-section report writer, 0 for a pile loop
// m = min(thread_count_rule(user, omp_get_num_procs(), piles, report),
// thread_ceiling()); each of
// recent and run becomes m when m is larger; omp_set_num_threads(max(m, 1)):
// a region always has at least one thread, also with no pile rows.
// Called on the calling thread only, never inside a parallel region.
void SETTHRDS(const int& user, const int& maxthr, int& recent, int& run, const int& piles, const int& report);

}  // namespace klova
