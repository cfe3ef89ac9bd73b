// envwrite.cpp - ENVWRITE (see envwrite.hpp).
#include "reports/envwrite.hpp"

#include "model/blocks.hpp"
#include "model/units_table.hpp"
#include "reports/envhead.hpp"
#include "reports/pileregion.hpp"
#include "reports/resscr.hpp"
#include "seqio/seqio.hpp"

namespace klova {

void ENVWRITE(const int& kind, const int& env, const EnvWriterParts& parts) {
  const auto& R = RUNOPTS;
  const int ngroup = GRPSCAL.NGROUP;
  const int ndim = ANLFLAGS.NDIM;
  const EnvCall c = ENVPLAN(kind, env);

  // 1. Does every pile take its axial response from a user curve?
  const int allls = ALLLSCURVE();

  // 2. Envelope heading, table L and the table M headings.
  if (c.env != 0) {
    const auto& E = CAPENVS;
    const auto& load = (c.env == 1) ? E.ENVMINLOAD : E.ENVMAXLOAD;
    const auto& disp = (c.env == 1) ? E.ENVMINDISP : E.ENVMAXDISP;
    ENVHEAD(c);
    parts.captable(RESFILE, load, disp);
    parts.captable(SUMFILE, load, disp);
    ENVTABMHEAD();
    parts.captable(SHORTRES, load, disp);
  }

  // 3. Table M heading of the short results, every call.
  seqio::write(SHORTRES, "('* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");

  // 4. The scratch file holds only this call's records.
  RESSCROPEN();

  // 5. The piles in order, formatted over the team.
  PileCounts counts;
  PILEREGION(
      ngroup, c.env, SHORTRES, [&](const PileCopy& pc, PileCounts&) { SECTSHORT(pc, parts.half); }, RESFILE,
      [&](const PileCopy& pc, PileCounts&) { SECTREPORT(c, pc, parts.half, parts.ptoptables); }, counts);

  // 6. The summary tables read the scratch file back, read once for all.
  RESSCRCLOSE();
  ColMask sel;
  COLSET(c.tabflag, allls, R.IAXVAR, ndim, sel);
  const ScratchImage image;
  parts.summary(c.tabflag, ngroup, R.IRESCASE, allls, ndim, sel);
}

}  // namespace klova
