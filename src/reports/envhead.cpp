// envhead.cpp - plan_envelope_call, ALLLSCURVE, write_envelope_heading and write_table_m_heading (see
// envhead.hpp).
#include "reports/envhead.hpp"

#include <string>
#include <string_view>

#include "model/blocks.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

EnvCall plan_envelope_call(const int& kind, const int& env) {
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

namespace {

std::string_view env_name(const int kind) {
  return (kind == 1) ? "LOAD CASE ENV : " : "LOAD COMB. ENV : ";
}
std::string_view env_num(const int env) {
  return (env == 1) ? "1" : "2";
}

// The envelope's heading on the results and summary reports and its name
// and extreme on the status file.
void heading(const int kind, const int env) {
  const std::string_view rowname = (kind == 1) ? "CASE NAME     : " : "COMB. NAME     : ";
  const std::string_view extreme = (env == 1) ? "MINIMUM ENVELOPE" : "MAXIMUM ENVELOPE";
  for (int unit : {RESFILE, SUMFILE})
    seqio::write(unit, "(/,/,/,5X,A,A,/,5X,A,A)", {env_name(kind), env_num(env), rowname, extreme});
  seqio::write(STATFILE, "(A,A,/,6X,A)", {env_name(kind), env_num(env), extreme});
}

}  // namespace

void write_envelope_heading(const EnvCall& c) {
  heading(c.kind, c.env);
  seqio::write(SHORTRES, "(A,A)", {env_name(c.kind), env_num(c.env)});
  seqio::write(STATFILE, "('    1 CALCULATED AND PRINTED')");
}

void write_envelope_not_calculated(const int& kind, const int& env) {
  // A plate cap's analysis (every plate mode but 2, which analyses nothing)
  // reports its pile heads in a table of its own: no result pass stores its
  // solves for the envelopes, whether they completed or not.
  const bool plate_analysed = plate_model() && GRPDATA.IPLATE != 2;
  const std::string why =
      plate_analysed
          ? "PLATE CAP RESULTS ARE NOT ENVELOPED"
          : std::string("NO ") + (kind == 1 ? "LOAD CASE" : "LOAD COMBINATION") + " PRODUCED RESULTS";
  heading(kind, env);
  for (int unit : {RESFILE, SUMFILE}) seqio::write(unit, "(5X,'NOTE: ENVELOPE NOT CALCULATED, ',A)", {why});
  seqio::write(STATFILE, "('    9 NOT CALCULATED: ',A)", {why});
}

void write_table_m_heading() {
  for (int unit : {RESFILE, SUMFILE})
    seqio::write(unit, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
  seqio::write(SUMSCR, "(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
}

}  // namespace klova
