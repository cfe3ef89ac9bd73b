// stiff.cpp - STIFF, PILESTIF (contracts in stiff.hpp).
#include "group/stiff.hpp"

#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

// Not built yet: the run ends with the solver's failure code and a line in
// the runtime log saying why.
void STIFF(Mat6& K, const Vec6&, const Vec6&, const int&, const int&, int& code) {
  K.fill(0.0);
  seqio::write(RUNLOG, "(/5X,'**** THE GROUP TANGENT STIFFNESS IS NOT AVAILABLE YET ****')");
  code = 2;
}

void PILESTIF(const int&, Mat6& Kh, const Vec6&, const Vec6&, const int&, const int&, int& code) {
  Kh.fill(0.0);
  seqio::write(RUNLOG, "(/5X,'**** THE PILE-HEAD STIFFNESS IS NOT AVAILABLE YET ****')");
  code = 2;
}

}  // namespace klova
