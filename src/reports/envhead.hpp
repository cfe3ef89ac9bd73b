// envhead.hpp - what the pile results writers of the plane and the space
// analysis share around their per-pile region: the plan of a call (print
// option, node step and table flag chosen by its kind), the run-wide
// axial-curve flag, the envelope heading with its status lines and the
// table M headings. All run on the calling thread.
#pragma once

namespace klova {

// What one writer call reads and prints, chosen from its two arguments.
struct EnvCall {
  int kind = 0;            // 0 current solve, 1 load-case envelope, else combination envelope
  int env = 0;             // 0 current values, 1 minimum, else maximum
  int iprt = 0;            // print option of the call (0 cap, 1 + pile heads, 2 + along piles)
  int nprstep = 0;         // node step of the along-pile rows
  bool ptop = false;       // the pile-top tables go to the results report
  bool alongpile = false;  // the along-pile table goes to the results report
  int tabflag = 0;         // COLSET: 0 the current solve's switches, 1 the envelope's
};

// plan_envelope_call(kind, env): kind 0 takes CAPENVS.IPRTCUR/NPRSTCUR, kind 1
// ENVPRTC/ENVSTEPC, any other ENVPRTM/ENVSTEPM. The pile-top tables need a
// print option above 0; the along-pile table above 0 for kinds 0 and 1, but
// above 1 for the combination envelopes.
EnvCall plan_envelope_call(const int& kind, const int& env);

// ALLLSCURVE(): 1 when every pile 1..NGROUP has a user load-settlement curve
// (PILEARR.ILSUSER above 0), also with no pile; else -1.
int ALLLSCURVE();

// write_envelope_heading(call): the envelope heading of an envelope call (env not 0):
// three empty lines, the envelope name with its number and the row name
// with "MINIMUM ENVELOPE" or "MAXIMUM ENVELOPE" on RESFILE and SUMFILE; the
// name and number on SHORTRES; on STATFILE the name and number, the extreme
// after 6 blanks and "    1 CALCULATED AND PRINTED".
void write_envelope_heading(const EnvCall& call);

// write_envelope_not_calculated(kind, env): an envelope of a series in which no solve produced
// results for the envelopes (kind 1 load cases, else combinations; env 1
// minimum, else maximum): no tables. On RESFILE and SUMFILE the heading of
// write_envelope_heading, then 5X, "NOTE: ENVELOPE NOT CALCULATED, NO LOAD
// CASE PRODUCED RESULTS" (or "NO LOAD COMBINATION"); on STATFILE the name
// and number, the extreme after 6 blanks and "    9 NOT CALCULATED: NO
// LOAD CASE PRODUCED RESULTS" (or "NO LOAD COMBINATION"). A space model
// whose plate cap is analysed (IPLATE 1, 3 and above) gives the reason
// "PLATE CAP RESULTS ARE NOT ENVELOPED" in their place. Nothing on
// SHORTRES.
void write_envelope_not_calculated(const int& kind, const int& env);

// write_table_m_heading(): the table M heading of an envelope call on RESFILE and
// SUMFILE (three empty lines first) and SUMSCR (one empty line first).
void write_table_m_heading();

}  // namespace klova
