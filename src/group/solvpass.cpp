// solvpass.cpp - the solvers' shared pass helpers (contracts in
// solvpass.hpp).
#include "group/solvpass.hpp"

#include <string>
#include <string_view>

#include "group/fvec.hpp"
#include "group/profstep.hpp"
#include "group/solvlines.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/reportline.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

using seqio::write;

bool partial(const double tprev) {
  return tprev < 1.0 - GRPSCAL.EPS14;
}

void set_fraction(const double t) {
  auto& M = SOILMOVE;
  for (int k = 1; k <= M.NMOVE; ++k) {
    M.SMVY(k) = M.SMVYCASE(k) * t;
    M.SMVZ(k) = M.SMVZCASE(k) * t;
  }
  DLOADFRAC(t);
  SMOVEFRAC(t);
}

bool pass_evaluation(const int pass, const Vec3& u, int& code) {
  ANLFLAGS.IRESPASS = pass;
  if (!SCROPEN(RESSCR, code)) return false;
  Vec3 F;
  FVEC2D(F, u, code);
  seqio::close(RESSCR);
  return code == 0;
}

bool pass_evaluation(const int pass, const Vec6& u, int& code) {
  ANLFLAGS.IRESPASS = pass;
  if (!SCROPEN(RESSCR, code)) return false;
  Vec6 F;
  FVEC(F, u, code);
  seqio::close(RESSCR);
  return code == 0;
}

void refuse_steps(double dlfac, double dlfmin) {
  ModelRefused e(std::string(FILENAMES.INPFILE.trimmed()), 0, 0, "positive load-step factors",
                 "first step " + std::to_string(dlfac) + ", smallest step " + std::to_string(dlfmin));
  e.set_context("load case or combination " + std::to_string(LCASETAB.ILCASE));
  throw e;
}

void REDFACTAB(const int& ndim) {
  // Space factors combine the two horizontal directions.
  const std::string_view groups = ndim == 2 ? "GROUPS" : "GROUPS, COMBINED Y AND Z DIRECTIONS";
  const std::string_view blanks33("                                 ");  // 33 blanks
  for (const int unit : {RESFILE, SUMFILE}) {
    if (GRPSCAL.KREDFAC == 3 || GRPSCAL.KREDFAC == 4) {
      write(unit,
            "(/7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,A/7X,'USING A PREDEFINED MOVEMENT',7X,"
            "A33/7X,'     GROUP NO     P-FACTOR     Y-FACTOR        '/)",
            {groups, blanks33});
    } else {
      write(unit,
            "(/7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,A/7X,'ESTIMATED USING MOVEMENT IN',1X,"
            "'THE DIRECTION OF PILE CAP DISPLACEMENTS'/7X,A33/7X,'     GROUP NO     P-FACTOR     Y-FACTOR    "
            "    '/)",
            {groups, blanks33});
    }
  }
  write(SHORTRES, "(7X,'*REDUCTION FACTORS FOR CLOSELY-SPACED PILE*')");
  const auto& PMULT = PILEARR.PMULT;
  const auto& YMULT = PILEARR.YMULT;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    for (const int unit : {RESFILE, SUMFILE}) {
      WRBLANKS(unit, 12);
      WRINT(unit, 5, i);
      WRBLANKS(unit, 5);
      WRREALG(unit, 12, 4, PMULT(i));
      WRBLANKS(unit, 1);
      WRREALG(unit, 12, 4, YMULT(i));
      WREOL(unit);
    }
    WRINT(SHORTRES, 10, i);
    WRBLANKS(SHORTRES, 4);
    WRREALG(SHORTRES, 18, 8, PMULT(i));
    WRBLANKS(SHORTRES, 4);
    WRREALG(SHORTRES, 18, 8, YMULT(i));
    WREOL(SHORTRES);
  }
}

}  // namespace klova
