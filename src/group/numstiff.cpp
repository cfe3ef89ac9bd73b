// numstiff.cpp - NUMSTIFF, NUMSTIFFP (contracts in numstiff.hpp).
#include "group/numstiff.hpp"

#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

// Not built yet: the run ends with the solver's failure code and a line in
// the runtime log saying why.
void NUMSTIFF(Mat6& K, const Vec6&, const Vec6&, const Vec6&, const int&, const int&, const int&, int& code) {
  K.fill(0.0);
  seqio::write(RUNLOG, "(/5X,'**** THE NUMERICAL GROUP STIFFNESS IS NOT AVAILABLE YET ****')");
  code = 2;
}

void NUMSTIFFP(Mat6& K, const Vec6&, const Vec6&, const int&, const int&, int& code) {
  K.fill(0.0);
  seqio::write(RUNLOG, "(/5X,'**** THE NUMERICAL CAP STIFFNESS IS NOT AVAILABLE YET ****')");
  code = 2;
}

}  // namespace klova
