// capplate.cpp - CAPPLATE: the choice between the two plate modes.
#include "capplate/capplate.hpp"

#include "capplate/capmodwr.hpp"
#include "group/spacecalls.hpp"
#include "model/blocks.hpp"
#include "model/runstate.hpp"

namespace klova {

void CAPPLATE(const Vec6& load, int& code) {
  if (GRPDATA.IPLATE == 2) {
    CAPMODWR(load, code);
    return;
  }
  refuse_run(code, CODE_INPUT_REFUSED,
             "control line item 4 (IPLATE): the plate cap analysis (IPLATE 1, or 3 and more) is not "
             "available yet; IPLATE 2 writes the plate model files");
}

void install_plate_calls() { space_calls().CAPPLATE = &CAPPLATE; }

}  // namespace klova
