#include "group/grpsolv.hpp"

#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

// Placeholder until the space cap solver issue builds it: no solution can be
// computed yet, so the run ends here with the solver's failure code and a
// line in the runtime log saying why.
void GRPSOLV(int& /*kind*/, int& /*iprflag*/, int& code, Vec6& /*R4*/, Vec6& /*R5*/, Vec6& /*F*/, Vec6& /*A*/,
             Vec6& /*B*/, Vec3& /*C*/, IVec6& /*D*/) {
  seqio::write(RUNLOG, "(/5X,'**** THE SPACE GROUP SOLUTION IS NOT AVAILABLE YET ****')");
  code = 2;
}

}  // namespace klova
