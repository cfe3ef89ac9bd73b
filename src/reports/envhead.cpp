// envhead.cpp - ENVPLAN, ALLLSCURVE, ENVHEAD and ENVTABMHEAD (see envhead.hpp).
#include "reports/envhead.hpp"

#include <string_view>

#include "model/blocks.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

EnvCall ENVPLAN(const int& kind, const int& env) {
  const auto& E = CAPENVS;
  EnvCall c;
  c.kind = kind;
  c.env = env;
  c.tabflag = (kind == 0) ? 0 : 1;
  if (kind == 0) {
    c.iprt = E.IPRTCUR;
    c.nprstep = E.NPRSTCUR;
  } else if (kind == 1) {
    c.iprt = E.ENVPRTC;
    c.nprstep = E.ENVSTEPC;
  } else {
    c.iprt = E.ENVPRTM;
    c.nprstep = E.ENVSTEPM;
  }
  c.ptop = c.iprt > 0;
  // The combination envelopes print the along-pile table only from print
  // option 2 on; the current solve and the load-case envelopes from 1 on.
  c.alongpile = (kind == 0 || kind == 1) ? c.iprt > 0 : c.iprt > 1;
  return c;
}

int ALLLSCURVE() {
  const auto& ILSCURVE = PILEARR.ILSUSER;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i)
    if (ILSCURVE(i) <= 0) return -1;
  return 1;
}

void ENVHEAD(const EnvCall& c) {
  const std::string_view name = (c.kind == 1) ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ";
  const std::string_view rowname = (c.kind == 1) ? "CASE NAME     : " : "COMB. NAME     : ";
  const std::string_view num = (c.env == 1) ? "1" : "2";
  const std::string_view extreme = (c.env == 1) ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  for (int unit : {RESFILE, SUMFILE})
    seqio::write(unit, "(/,/,/,5X,A,A,/,5X,A,A)", {name, num, rowname, extreme});
  seqio::write(SHORTRES, "(A,A)", {name, num});
  seqio::write(STATFILE, "(A,A,/,6X,A)", {name, num, extreme});
  seqio::write(STATFILE, "('    1 CALCULATED AND PRINTED')");
}

void ENVTABMHEAD() {
  for (int unit : {RESFILE, SUMFILE})
    seqio::write(unit, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
  seqio::write(SUMSCR, "(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
}

}  // namespace klova
