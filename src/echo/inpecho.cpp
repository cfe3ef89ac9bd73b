// inpecho.cpp - INPECHO: the input echo report "INPUT INFORMATION" and the
// preparation of the model data the analysis needs, in the echo's order.
#include "echo/inpecho.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "capstiff/estpasschk.hpp"
#include "echo/echoprep.hpp"
#include "echo/echotables.hpp"
#include "group/capspring.hpp"
#include "group/capterm2d.hpp"
#include "group/profrowchk.hpp"
#include "loadtransfer/axcheck.hpp"
#include "model/blocks.hpp"
#include "model/modelchk.hpp"
#include "model/units_table.hpp"
#include "pile/llpcheck.hpp"
#include "pile/node.hpp"
#include "seqio/seqio.hpp"
#include "soil/chksoilcrit.hpp"
#include "soil/laycheck.hpp"

namespace klova {

namespace {

// Text of the unit system on the units line: "ENGL" (1), "METR" (2), and
// "OPEN" for the open system, which every other value selects too.
std::string_view unit_system_text(int iunsys) {
  switch (iunsys) {
    case 1:
      return "ENGL";
    case 2:
      return "METR";
    default:
      return "OPEN";
  }
}

// The heading of the echo and its option lines.
void heading() {
  const auto& F = ANLFLAGS;
  seqio::write(ECHOFILE, "(//)");
  seqio::write(ECHOFILE, "(///16X,'*****',5X,'INPUT INFORMATION',5X,'*****')");
  // The first title line as twenty 4-character words (the second is not echoed).
  const std::string_view t = TITLES.TITLE1.view();
  std::vector<seqio::Item> words;
  for (std::size_t k = 0; k < 80; k += 4) words.emplace_back(t.substr(k, 4));
  seqio::write(ECHOFILE, "(//5X,20A4)", words);
  seqio::write(ECHOFILE, "(/5X,'ANALYSIS TYPE = ',I1,'D ANALYSIS',5X)", {F.NDIM});
  if (F.IBATADJ == 1) seqio::write(ECHOFILE, "(/5X,'ADJUST DEPTH FOR BATTER PILES')");
  // Both curve lines follow control item 18; item 19 is not echoed.
  if (F.KCURVNOTE == 1) {
    seqio::write(ECHOFILE, "(/5X,'GENERATE LOAD-DISP (AND T-R) CURVES BASED ON',' SOIL PROFILE')");
    seqio::write(ECHOFILE, "(/5X,'EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES')");
  }
  if (GRPDATA.KNONSYM == 1)
    seqio::write(ECHOFILE, "(/5X,'CONSIDER NON SYMMETRIC SECTIONS FOR NONLINEAR EI')");
  seqio::write(ECHOFILE, "(/5X,'UNITS SYSTEM  = ',A4)", {unit_system_text(GRPSCAL.IUNSYS)});
}

}  // namespace

// INPECHO(code): writes the echo on ECHOFILE and prepares the model data,
// table by table:
//   heading and options; TABLE B and the cap width; TABLE C; TABLE D with
//   the per-pile arrays; the section table, TABLE E and the cross sections;
//   the soil profile and TABLE F; the printed p-y curve requests and
//   TABLE G; TABLES H and I; TABLE J; TABLES J1 and J2; TABLE K.
// code (in/out): 0 on entry (the run driver calls the step only then); a
// table that meets a fatal condition stores its code and the echo ends at
// once, leaving the rest of the model unprepared (the run driver then skips
// the analysis).
void INPECHO(int& code) {
  TITLES.ENDMARK.assign("END ");

  heading();
  echo_cap_options();
  echo_loads();
  echo_arrangement();
  check_heads_on_cap_plan();

  // Pile properties and sections: the section table is filled in stages
  // around the tables that print it.
  start_section_table();
  echo_pile_properties();
  number_section_mc_sets();
  echo_cross_sections(ECHOFILE);
  echo_cross_section_properties(ECHOFILE);
  fill_section_table();

  // Soil profile and TABLE F (its estimates may fail).
  build_soil_profile();
  // Layers whose criterion would divide by zero are refused here, once.
  check_py_layers();
  check_soil_criteria();
  write_soil_table(ECHOFILE, code);
  if (code != 0) return;
  // Node spacing of every property and the closing depth of the profile,
  // written once here so the parallel node set-up only reads them.
  prepare_node_constants(code);
  if (code != 0) return;
  // Models the analysis cannot take (a division by zero it would reach, a
  // code outside its list) are refused here, once, before any curve is
  // generated and before the parallel pile loops could meet them.
  check_axial_model();
  check_lateral_model();
  check_cap_increments();
  check_profile_rows();
  check_point_flags();
  check_estimation_options();

  echo_user_py_curves(code);
  if (code != 0) return;
  echo_axial_torque_curves(code);  // the curve generation may fail
  if (code != 0) return;
  echo_mc_sets(code);
  if (code != 0) return;
  echo_py_modifiers(code);
  if (code != 0) return;
  echo_reduction_factors(code);
}

}  // namespace klova
