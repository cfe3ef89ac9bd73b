// envewrp.cpp - ENVEWRP and run_pushover_writer, the pile results of a pushover step
// (see envewrp.hpp).
#include "reports/envewrp.hpp"

#include <cassert>
#include <string_view>

#include "model/blocks.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "reports/envhead.hpp"
#include "reports/hingecnt.hpp"
#include "reports/pileregion.hpp"
#include "reports/pilesections.hpp"
#include "reports/ptoptabp.hpp"
#include "reports/resscr.hpp"
#include "reports/tablerows.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The hinge table: title and column title on SUMFILE (and RESFILE at print
// option 2 or more), then the z rows of all piles and, in space, the y rows.
// The depth title says feet only in US customary units; every other unit
// system prints its depths in the unit CVODEPTH gives and titles them "(M)".
void hinge_table(bool space, int iprint) {
  const bool feet = GRPSCAL.IUNSYS == 1;
  std::string_view coltitle;
  if (space)
    coltitle = feet ? "(/,7X,' PILE     DIR          DEPTH  (FT)         ')"
                    : "(/,7X,' PILE     DIR          DEPTH  (M)          ')";
  else
    coltitle = feet ? "(/,7X,' PILE                  DEPTH  (FT)         ')"
                    : "(/,7X,' PILE                  DEPTH  (M)          ')";
  for (int u : {SUMFILE, RESFILE}) {
    if (u == RESFILE && iprint < 2) break;
    seqio::write(u, "(/,7X,'* FORMATION OF PLASTIC HINGES IN PILES *   ')");
    seqio::write(u, coltitle);
  }
  ZDIRWR(space ? "Z-DIR" : "     ");
  if (space) write_hinge_rows("Y-DIR", PILEARR.HINGEY, PILEARR.NHINGEY, iprint);
}

}  // namespace

void ENVEWRP() {
  const int half = 6;  // three displacements and three rotations, then forces and moments
  run_pushover_writer(half);
}

void run_pushover_writer(const int& half) {
  assert(half == 3 || half == 6);
  const auto& R = RUNOPTS;
  const int ngroup = GRPSCAL.NGROUP;
  const int ndim = ANLFLAGS.NDIM;
  const int iprint = GRPDATA.IPRINT;
  const bool space = (half == 6);

  // 1. Does every pile take its axial response from a user curve?
  const int allls = ALLLSCURVE();

  // 2.-3. Heading of the short results; the scratch file holds only this
  // step's records.
  seqio::write(SHORTRES, "(2X,'    * COMPUTATION ON INDIVIDUAL PILE *')");
  open_result_scratch();

  // 4. The piles in order. Section 1 writes the scratch records 1 to 8 (no
  // table of the results report: a pushover step prints none per pile) and
  // counts the pile's hinges.
  EnvCall records_only;
  PileCounts hinges;
  write_pile_results(
      ngroup, 0, SHORTRES, [&](const PileCopy& pc, PileCounts&) { write_pushover_short_section(pc, half); },
      RESSCR,
      [&](const PileCopy& pc, PileCounts& count) {
        write_report_section(records_only, pc, half, nullptr);
        HINGECNT(pc.pile, count.hingez, pc.ntip, pc.tab);
        if (space)
          count_hinge_zones(pc.pile, count.hingey, pc.ntip, pc.tab, HINGE_COLY, PILEARR.HINGEY,
                            PILEARR.NHINGEY);
      },
      hinges);
  const int nhingez = hinges.hingez;  // piles with a z hinge
  const int nhingey = hinges.hingey;  // piles with a y hinge (space)

  // 5.-6. The tables read the scratch file back (read once for all), with
  // the current case's switches.
  close_result_scratch();
  const ScratchImage image;
  ColMask sel;
  const int tabflag = 0;
  COLSET(tabflag, allls, R.IAXVAR, ndim, sel);

  // 7. The four pile-top tables.
  const auto table = space ? PTOPTABP : PTOPTABP2D;
  table(2, 1, tabflag, ngroup, R.IRESCASE, allls, ndim, sel, iprint);
  table(2, 2, tabflag, ngroup, R.IRESCASE, allls, ndim, sel, iprint);
  for (int u : {SUMFILE, RESFILE}) {
    if (u == RESFILE && iprint < 2) break;
    seqio::write(u, "(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')");
  }
  table(3, 1, tabflag, ngroup, R.IRESCASE, allls, ndim, sel, iprint);
  table(3, 2, tabflag, ngroup, R.IRESCASE, allls, ndim, sel, iprint);

  // 8. The hinge table, when any pile has a hinge.
  if (nhingez + nhingey >= 1) hinge_table(space, iprint);
}

}  // namespace klova
