// estctrl.hpp - loop control of a load case's passes: the stiffness
// estimation, target-deflection and pushover words (ESTCTRL) and the
// target-deflection history (TGTHIST).
//
// Writers: the main loop sets them per case on the calling thread (ANALDRV's
// case set-up and passes); the group solvers write TGTSTATE and TGTREACH
// after a target solve. Read by the solvers and the estimation routines,
// never inside the parallel pile loops.
#pragma once

#include "core/farray.hpp"

namespace klova {

// Estimation and pushover control of the current load case.
struct ESTCTRL_t {
  int ESTCOUNT = 0;                // number of passes of the current case (the last one under the total load)
  int ESTDOF = 0;                  // current pass 1..ESTCOUNT: driven DOF, target level or pushover step
  int ESTPT = 0;                   // current solve within the pass (load level or target iteration), 1..M
  int ESTKIND = 0;                 // 2 during an estimation pass, 0 during every other pass
  int PUSHOVER = 0;                // 1 during a pushover pass, 0 otherwise
  int ESTNLEV = 0;                 // entries n of the case's level list, 0..25
  FArray<double, E1<25>> ESTLEV;   // the case's level list L(1..n): levels, or target levels + 12 parameters
  int PUSHSW = 0;                  // the case's pushover switch (> 0: pushover steps)
  int PUSHNUM = 0;                 // the case's number of pushover factors P, 0..25
  FArray<double, E1<25>> PUSHFAC;  // the case's pushover factors PF(1..P)
  FArray<int, E1<8>>
      KEEPFLAG;     // keep-constant flags: 1..6 load entries, 7 distributed loads, 8 soil movements
  int ESTOUT1 = 0;  // the case's first estimation-report option (0 outside a load case)
  int ESTOUT2 = 0;  // the case's second estimation-report option (0 outside a load case)
};

// Target-deflection history of the current case's target passes.
struct TGTHIST_t {
  int TGTMODE = 0;        // 1 during a target pass
  int TGTSTATE = 0;       // iteration state: 2 more follow, 1 last, 3 single solve, 0 none; -1 not converged
  int TGTDOF = 0;         // target degree of freedom 1..6 (plane: 6 taken as 3)
  double TGTDISP = 0.0;   // target displacement of the current level (length or radians)
  double TGTTOL = 0.0;    // tolerance of the iteration (percent)
  double TGTFAC = 0.0;    // load factor of the current solve
  double TGTREACH = 0.0;  // displacement of TGTDOF reached by the last solve (set by the solver)
  int TGTCOUNT = 0;       // pairs in the history, 0..20
  FArray<double, E1<20>> TGTDH;  // displacement reached by pair k
  FArray<double, E1<20>> TGTFH;  // load factor of pair k
  double TGTD0 = 0.0;            // first pair of the first level: displacement
  double TGTF0 = 0.0;            // first pair of the first level: load factor
  int TGTONE = 0;                // non-zero: a level scales only the target DOF's load entry
};

inline ESTCTRL_t ESTCTRL{};
inline TGTHIST_t TGTHIST{};

}  // namespace klova
