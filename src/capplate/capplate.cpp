// capplate.cpp - CAPPLATE: the choice between the two plate modes.
#include "capplate/capplate.hpp"

#include "capplate/capfem.hpp"
#include "capplate/capmodwr.hpp"
#include "capplate/slabnames.hpp"
#include "group/solvlines.hpp"
#include "group/solvpass.hpp"
#include "group/spacecalls.hpp"
#include "model/blocks.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

void CAPPLATE(const Vec6& load, int& code) {
  if (GRPDATA.IPLATE == 2) {
    CAPMODWR(load, code);
    return;
  }
  // The analysis modes analyse the deck that "gslab.dat" names: its loads,
  // not this solve's load vector.
  seqio::write_list(PLOTFILE, {GRPDATA.KFSTIFF});
  seqio::write_list(PLOTFILE, {GRPSCAL.NGROUP, 1, GRPSCAL.IUNSYS});
  for (int u : {RESFILE, SUMFILE}) {
    seqio::write(u, "(///17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****'/)");
    seqio::write(u, "(///5X,'* TABLE I *   COMPUTATION ON INDIVIDUAL PILE')");
  }
  FStr<256> deck, keys;
  SLABNAMES(deck, keys, code);
  if (code != 0) return;
  CAPFEM(code);
  if (code != 0) return;
  // The factors the plate's piles were analysed with (CAPFEM set them).
  if (GRPSCAL.KREDFAC > 0) write_reduction_factors(3, true);
  // The stepping may stop below the full load: the run log gives the load
  // factor reached, the results and summary reports mark the pile-head
  // table under TABLE I as that of the part of the load carried, and the
  // status line gives that part (the load factor of the last converged time, (TCONV - TINI) /
  // (TEND - TINI), 0 when no step converged), so the solve counts as one
  // that stopped short. A plate that reaches its full load is completed.
  const auto& c = CAPCTRL;
  if (c.KSHORT == 1) {
    const double span = c.TEND - c.TINI;
    const double part = span > 0.0 ? (c.TCONV - c.TINI) / span : 0.0;
    seqio::write(RUNLOG, "(/5X,'** WARNING ** PLATE ANALYSIS ENDED BELOW FULL LOAD AT LOAD FACTOR =',F10.4)",
                 {part});
    for (int u : {RESFILE, SUMFILE}) write_partial_warning(u, part);
    write_status_line(STAT_PARTIAL, 100.0 * part);
  } else {
    write_status_line(STAT_COMPLETED);
  }
}

void install_plate_calls() { space_calls().CAPPLATE = &CAPPLATE; }

}  // namespace klova
