// envwrite.cpp - run_results_writer (see envwrite.hpp).
#include "reports/envwrite.hpp"

#include "model/blocks.hpp"
#include "model/units_table.hpp"
#include "reports/envhead.hpp"
#include "reports/pileregion.hpp"
#include "reports/resscr.hpp"
#include "seqio/seqio.hpp"

namespace klova {

void run_results_writer(const int& kind, const int& env, const EnvWriterParts& parts) {
  const auto& R = RUNOPTS;
  const int ngroup = GRPSCAL.NGROUP;
  const int ndim = ANLFLAGS.NDIM;
  const EnvCall c = plan_envelope_call(kind, env);

  // 1. Does every pile take its axial response from a user curve?
  const int allls = ALLLSCURVE();

  // 2. Envelope heading, table L and the table M headings.
  if (c.env != 0) {
    const auto& E = CAPENVS;
    const auto& load = (c.env == 1) ? E.ENVMINLOAD : E.ENVMAXLOAD;
    const auto& disp = (c.env == 1) ? E.ENVMINDISP : E.ENVMAXDISP;
    write_envelope_heading(c);
    parts.captable(RESFILE, load, disp);
    parts.captable(SUMFILE, load, disp);
    write_table_m_heading();
    parts.captable(SHORTRES, load, disp);
  }

  // 3. Table M heading of the short results, every call.
  seqio::write(SHORTRES, "('* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");

  // 4. The scratch file holds only this call's records.
  open_result_scratch();

  // 5. The piles in order, formatted over the team.
  PileCounts counts;
  write_pile_results(
      ngroup, c.env, SHORTRES, [&](const PileCopy& pc, PileCounts&) { write_short_section(pc, parts.half); },
      RESFILE,
      [&](const PileCopy& pc, PileCounts&) { write_report_section(c, pc, parts.half, parts.ptoptables); },
      counts);

  // 6. The summary tables read the scratch file back, read once for all.
  close_result_scratch();
  ColMask sel;
  COLSET(c.tabflag, allls, R.IAXVAR, ndim, sel);
  const ScratchImage image;
  parts.summary(c.tabflag, ngroup, R.IRESCASE, allls, ndim, sel);
}

}  // namespace klova
