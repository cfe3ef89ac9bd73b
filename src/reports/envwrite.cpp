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

  // 5. One pile at a time; the next region starts after both sections of the
  // previous one ended, so every file's line order is fixed.
  PileCopy pc;
  for (int i = 1; i <= ngroup; ++i) {
    PILECOPY(i, c.env, pc);
    PILEREGION(
        ngroup, SHORTRES, [&] { SECTSHORT(pc, parts.half); }, RESFILE,
        [&] { SECTREPORT(c, pc, parts.half, parts.ptoptables); });
  }

  // 6. The summary tables read the scratch file back.
  RESSCRCLOSE();
  ColMask sel;
  COLSET(c.tabflag, allls, R.IAXVAR, ndim, sel);
  parts.summary(c.tabflag, ngroup, R.IRESCASE, allls, ndim, sel);
}

}  // namespace klova
