// team.hpp - the engine's own team of threads for its parallel loops (the
// pile loops of the force vectors and stiffnesses, the report sections).
//
// parallel_rows(first, last, body) runs body(i) for i = first..last, split
// into contiguous blocks of equal size (the first blocks one row longer) over
// a team of at most omp_get_max_threads() threads of the calling thread (the
// count SETTHRDS sets before each loop) and at most the rows. The calling
// thread runs the first block. A loop is not split into blocks shorter than
// about 200 microseconds, judged by the time its rows took the previous time
// (per loop, known by its body): waking a thread for less work costs more
// processor time than it saves. The results of the loops here do not depend
// on how their rows are split.
//
// Why not an OpenMP region: between two regions the runtime's idle threads
// keep spinning on their cores (a plane run of three piles spent most of its
// CPU time there, and on a loaded machine eight spinning threads slowed the
// run below four), and the waiting policy of the runtime can only be set
// through the environment before it starts, which a library cannot do for
// the program that loads it. The team's threads sleep between loops: an idle
// team uses no processor time. A thread that has just run a block looks for
// its next one for at most a tenth of that block's time (50 microseconds at
// most) before it sleeps, so loops that follow each other closely find it
// awake.
//
// The threads are started on first use, as many as the largest team asked
// for, and live until the process ends. One loop runs at a time: a loop
// started inside another (or from a second thread while one runs) runs on
// its calling thread alone. body must not let an exception escape a row
// (the rows of these loops record their failures in codes); one that does
// is rethrown on the calling thread after every row has ended.
#pragma once

#include <type_traits>
#include <utility>

namespace klova {

namespace team_detail {
using RowFn = void (*)(void* ctx, int i);
void run_rows(int first, int last, int threads, RowFn fn, void* ctx);
int team_threads();  // omp_get_max_threads() of the calling thread
}  // namespace team_detail

template <class F>
void parallel_rows(int first, int last, F&& body) {
  using Body = std::remove_reference_t<F>;
  team_detail::run_rows(
      first, last, team_detail::team_threads(), [](void* ctx, int i) { (*static_cast<Body*>(ctx))(i); },
      const_cast<void*>(static_cast<const void*>(&body)));
}

// The same with at most `threads` threads (the calling thread's
// omp_get_max_threads() left as it is).
template <class F>
void parallel_rows(int first, int last, int threads, F&& body) {
  using Body = std::remove_reference_t<F>;
  team_detail::run_rows(
      first, last, threads, [](void* ctx, int i) { (*static_cast<Body*>(ctx))(i); },
      const_cast<void*>(static_cast<const void*>(&body)));
}

// Loop accounting, for measuring how much of a run its team loops cover:
// team_account(n), n > 0, starts adding the processor time each calling
// thread spends in its outermost loops of at least n rows (its own block on
// a larger team, the whole loop on a team of one; a loop of fewer rows
// cannot keep n threads busy and is not counted) and team_account(0) stops
// it; off by default, when a loop costs nothing extra. team_loop_seconds()
// is the sum so far.
void team_account(int min_rows);
double team_loop_seconds();

}  // namespace klova
