// groupwriters.cpp - install_group_writers: the solvers' table of writers.
#include "reports/groupwriters.hpp"

#include "group/writercalls.hpp"
#include "reports/envewr.hpp"
#include "reports/envewrp.hpp"
#include "reports/eqstfwr.hpp"
#include "reports/pushwr.hpp"

namespace klova {

// Only addresses are stored, so no writer runs here and a repeated call leaves the table as it
// was.
void install_group_writers() {
  group_writers.ENVEWR2D = &ENVEWR2D;
  group_writers.ENVEWR2DP = &ENVEWR2DP;
  // The single entry without a twin; the other slots pair a plane writer with a space one.
  group_writers.PUSHWR = &PUSHWR;
  group_writers.EQSTFWR2D = &EQSTFWR2D;
  group_writers.ENVEWR = &ENVEWR;
  group_writers.ENVEWRP = &ENVEWRP;
  group_writers.EQSTFWR = &EQSTFWR;
}

}  // namespace klova
