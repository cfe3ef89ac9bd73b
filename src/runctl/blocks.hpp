// blocks.hpp - the storage blocks of run control and input.
//
// One process-wide instance of each. The input reader fills them (the control
// line, the sections), the unit conversion converts them in place, the echo
// derives from them; the analysis and the parallel pile loops only read them,
// except where a field's comment says otherwise. Every run starts from the
// state of a fresh process: reset_blocks() value-initialises each block.
#pragma once

#include "core/farray.hpp"
#include "core/fstr.hpp"

namespace klova {

// Scalars of the group model. Written by the input reader; read everywhere.
struct GRPSCAL_t {
  int IUNSYS = 0;  // unit system: 1 US customary, 2 SI, other the open system
};

// Analysis switches of the control line. Written by the input reader.
struct ANLFLAGS_t {
  int IFORCEK = 0;  // 1 with IUNSYS = 1: printed forces in kips
};

// Run options, clocks and thread words. Clocks are wall-clock seconds.
// Written by the run driver, the main loop and the parallel regions' callers
// (on the calling thread, never inside a region).
struct RUNOPTS_t {
  double TRUN = 0.0;      // run start; at the end the run's elapsed time (s)
  double TCASE = 0.0;     // time of the current load case or combination (s)
  double TMARK = 0.0;     // elapsed time at the end of the previous case (s)
  double TPARSOLV = 0.0;  // wall time in solver parallel regions since the last mark (s)
  double TPARREP = 0.0;   // wall time in report parallel regions since the last mark (s)
  double TSERIAL = 0.0;   // serial share of the last case's time (s)
  int NTHRMAX = 0;        // omp_get_max_threads, read once per run
  FArray<int, E1<2>> NTHRUSED;  // running maxima of threads used (1: case, 2: run)
  int PRNTPY = 0;   // control item 12: 1 printed p-y curves requested; 0 while analysing
  int KUSERAX = 0;  // control item 6: 1 user axial curves present
};

inline GRPSCAL_t GRPSCAL{};
inline ANLFLAGS_t ANLFLAGS{};
inline RUNOPTS_t RUNOPTS{};

}  // namespace klova
