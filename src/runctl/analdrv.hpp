// analdrv.hpp - the main analysis loop and the calls it makes into the rooms
// below it.
//
// ANALDRV (steps.hpp) walks the load cases and then the combinations, solves
// each through the group solver and writes the envelopes and end-of-run
// curve files. Every call it makes into the group solver, the distributed
// loads and soil movements, the piles' soil-movement table, the envelope
// writers, the curve printers and the cap stiffness estimation goes through
// analdrv_calls, a table of function pointers that holds the real routines.
// Tests replace entries with recording fakes (and restore the table after);
// the engine never changes it.
#pragma once

#include "capstiff/capstfdof.hpp"
#include "capstiff/capstfhead.hpp"
#include "capstiff/capstfout.hpp"
#include "capstiff/captstf.hpp"
#include "capstiff/eqstfrd.hpp"
#include "capstiff/flexsum.hpp"
#include "capstiff/tgtfactor.hpp"
#include "core/vec.hpp"
#include "group/dload.hpp"
#include "group/grpsolv.hpp"
#include "group/smove.hpp"
#include "loadtransfer/curvprt.hpp"
#include "pile/smtab.hpp"
#include "reports/envewr.hpp"
#include "soil/curvdata.hpp"
#include "soil/prtpycurv.hpp"

namespace klova {

struct AnaldrvCalls {
  using Solver = void (*)(int&, int&, int&, Vec6&, Vec6&, Vec6&, Vec6&, Vec6&, Vec3&, IVec6&);
  Solver GRPSOLV2D = &klova::GRPSOLV2D;
  Solver GRPSOLV = &klova::GRPSOLV;
  void (*DLOADCASE)(int&) = &klova::DLOADCASE;
  void (*DLOADCOMB)(int&) = &klova::DLOADCOMB;
  void (*DLOADAXIAL)(Vec6&) = &klova::DLOADAXIAL;
  void (*DLOADZERO)() = &klova::DLOADZERO;
  void (*DLOADSCALE)(double&) = &klova::DLOADSCALE;
  void (*SMOVECASE)(int&) = &klova::SMOVECASE;
  void (*SMOVECOMB)(int&) = &klova::SMOVECOMB;
  void (*SMOVEZERO)() = &klova::SMOVEZERO;
  void (*SMOVESCALE)(double&) = &klova::SMOVESCALE;
  void (*SMTABSCALE)(int&) = &klova::SMTABSCALE;
  void (*ENVEWR2D)(int&, int&) = &klova::ENVEWR2D;
  void (*ENVEWR)(int&, int&) = &klova::ENVEWR;
  void (*PRTPYCURV)(int&) = &klova::PRTPYCURV;
  void (*PLTPILEPROF)(int&, int&) = &klova::PLTPILEPROF;
  void (*PLTPYSOIL)(int&, int&) = &klova::PLTPYSOIL;
  void (*LSCURVPRT)(int&, int&) = &klova::LSCURVPRT;
  void (*TRCURVPRT)(int&, int&) = &klova::TRCURVPRT;
  // Pile-cap stiffness estimation and pushover analysis.
  void (*CAPSTFHEAD)(const int&, const int&) = &klova::CAPSTFHEAD;
  void (*CAPSTFDOF)(const int&, const int&, const int&, const int&, const Vec6&, int&) = &klova::CAPSTFDOF;
  void (*CAPSTFOUT)(const int&, const int&, const int&, const int&, const int&,
                    const FArray<double, E1<25>>&) = &klova::CAPSTFOUT;
  void (*PUSHHEAD)() = &klova::PUSHHEAD;
  void (*FLEXSUM)(const int&, const int&, const int&, const int&, const int&, int&) = &klova::FLEXSUM;
  void (*TGTFACTOR)() = &klova::TGTFACTOR;
  void (*EQSTFRD)() = &klova::EQSTFRD;
  void (*CAPTSTF)(int&, int&, int&, double&, Vec6&, Vec6&, Mat6&) = &klova::CAPTSTF;
};

inline AnaldrvCalls analdrv_calls{};

}  // namespace klova
