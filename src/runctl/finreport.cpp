// finreport.cpp - FINREPORT, EXECTIME, EXECTIMEP: the completion report and
// the timing lines of the runtime log.
#include "runctl/finreport.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/sectsoil.hpp"
#include "model/labels.hpp"
#include "model/rangefault.hpp"
#include "model/reportline.hpp"
#include "model/runstate.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The completion-message table: the lines of each code, written after the
// error line (codes 0 and 4 have none). Codes not listed get the three-item
// record "    ", code, ", UNKNOWN CODE".
struct Completion {
  int code;
  std::array<std::string_view, 2> lines;  // the second may be empty
};

constexpr std::string_view ERROR_LINE = "    * ERROR IN ANALYSIS *";
constexpr std::string_view COMPLETED = "    ANALYSIS COMPLETED";
constexpr std::string_view STOPPED = "     *** ANALYSIS STOPPED BY USER ***";
constexpr std::string_view BEYOND = "    CURRENT DEPTH IS BEYOND THE EXTENT";

constexpr std::array<Completion, 20> MESSAGES{{
    {2, {"    2, UNKNOWN CODE", ""}},
    {3, {"    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE"}},
    {12, {"    12, UNKNOWN CODE", ""}},
    {13, {"    PILE LENGTH EXTENDS BELOW THE BOTTOM", "    OF THE DEEPEST LAYER, NODE2D"}},
    {21, {"    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO", ""}},
    {22, {BEYOND, "    OF INPUT CURVE FOR UNIT WEIGHT"}},
    {23, {BEYOND, "    OF INPUT CURVE FOR COHESION"}},
    {24, {BEYOND, "    OF INPUT CURVE FOR FRICTION ANGLE"}},
    {25, {BEYOND, "    OF INPUT CURVE FOR SIDE FRICTION"}},
    {26, {BEYOND, "    OF INPUT CURVE FOR SIDE RESISTANCE"}},
    {27, {BEYOND, "    OF INPUT CURVE FOR FRICTION ANGLE"}},
    {28, {"    SILT, THE FRICTION ANGLE IS ZERO", ""}},
    {29, {"    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE", ""}},
    {30, {"    SAND, THE FRICTION ANGLE IS ZERO", ""}},
    {32, {"     LS CURVE, E50 VALUE IS ZERO", ""}},
    {33, {"      LS CURVE, COHESION VALUE IS ZERO", ""}},
    {34, {"     TORQUE CURVE, E50 VALUE IS ZERO", ""}},
    {35, {"     TORQUE CURVE, COHESION VALUE IS ZERO", ""}},
    {CODE_INPUT_REFUSED, {"    INPUT DATA REFUSED", ""}},
    {CODE_RUN_FILE_ERROR, {"    RUN FILE ERROR", ""}},
}};

// Where a soil lookup left its input curve (codes 22 to 27): the pile
// group and the depths a pile evaluation recorded, in the printed depth
// unit; "" when none was recorded.
std::string range_detail() {
  const RangeFault f = recorded_range_fault();
  if (f.pile <= 0) return {};
  const std::string unit(ULABELS.ULDEPTH2.trimmed());
  char buf[192];
  std::snprintf(buf, sizeof buf, "PILE GROUP %d AT DEPTH %.3f %s, THE INPUT CURVE ENDS AT DEPTH %.3f %s", f.pile,
                CVODEPTH(f.x), unit.c_str(), CVODEPTH(f.last), unit.c_str());
  return buf;
}

// The run-time stops that name their place: a pile below the deepest layer
// (3, 13), a layer without strength (21) or friction angle (28, 30), a tip
// without cohesion (33).
bool is_stop_code(int code) {
  return code == 3 || code == 13 || code == 21 || code == 28 || code == 30 || code == 33;
}

// Where a run-time stop of `code` happened, in the printed depth unit: the
// pile group and its node (its tip for 33), with the layer and its input
// line for a soil layer's stop; "" when no place was recorded for the code.
std::string stop_detail(int code) {
  const StopPlace s = recorded_stop_place();
  if (s.code != code || s.pile <= 0) return {};
  const std::string unit(ULABELS.ULDEPTH2.trimmed());
  char buf[320];
  if (code == 3 || code == 13) {
    const int n = SOILLAYR.NLAYER;
    if (s.node <= 0 || n < 1) {
      std::snprintf(buf, sizeof buf, "PILE GROUP %d: THE SOIL PROFILE HAS NO LAYER", s.pile);
      return buf;
    }
    std::snprintf(buf, sizeof buf, "PILE GROUP %d, NODE %d AT DEPTH %.3f %s, THE DEEPEST LAYER ENDS AT DEPTH %.3f %s",
                  s.pile, s.node, CVODEPTH(s.x), unit.c_str(), CVODEPTH(SOILLAYR.XB(n)), unit.c_str());
    return buf;
  }
  std::string layer = "SOIL LAYER " + std::to_string(s.layer);
  if (s.layer >= 1 && s.layer <= MAXLAYIN && INPLINES.LAYERLINE[static_cast<std::size_t>(s.layer)] > 0)
    layer += " (" + std::string(FILENAMES.INPFILE.trimmed()) + ", LINE " +
             std::to_string(INPLINES.LAYERLINE[static_cast<std::size_t>(s.layer)]) + ")";
  if (code == 33)
    std::snprintf(buf, sizeof buf, "%s, PILE GROUP %d, TIP AT DEPTH %.3f %s", layer.c_str(), s.pile, CVODEPTH(s.x),
                  unit.c_str());
  else
    std::snprintf(buf, sizeof buf, "%s, PILE GROUP %d, NODE %d AT DEPTH %.3f %s", layer.c_str(), s.pile, s.node,
                  CVODEPTH(s.x), unit.c_str());
  return buf;
}

// The lines of `code` on the runtime log, each a free-format record.
void write_completion(int code) {
  if (code == 0) {
    seqio::write_list(RUNLOG, {COMPLETED});
    return;
  }
  if (code == 4) {
    seqio::write_list(RUNLOG, {STOPPED});
    return;
  }
  seqio::write_list(RUNLOG, {ERROR_LINE});
  for (const Completion& m : MESSAGES) {
    if (m.code != code) continue;
    for (std::string_view line : m.lines)
      if (!line.empty()) seqio::write_list(RUNLOG, {line});
    if (is_range_code(code) || is_stop_code(code)) {
      // Which pile, at what depth, or which layer (the table's lines name
      // none), on the log and, with the table's text, for the caller as a
      // refusal is.
      const std::string detail = is_range_code(code) ? range_detail() : stop_detail(code);
      std::string msg = std::string(m.lines[0].substr(m.lines[0].find_first_not_of(' ')));
      if (!m.lines[1].empty()) msg.append(" ").append(m.lines[1].substr(4));
      if (!detail.empty()) {
        const std::string line = "    " + detail;
        seqio::write_list(RUNLOG, {std::string_view(line)});
        msg += ": " + detail;
      }
      RUNSTATE.ERRMSG.assign(msg);
    }
    if ((code == CODE_INPUT_REFUSED || code == CODE_RUN_FILE_ERROR) && !RUNSTATE.ERRMSG.blank()) {
      // The refusal itself: which file, where, and what was expected.
      const std::string msg = "    " + std::string(RUNSTATE.ERRMSG.trimmed());
      seqio::write_list(RUNLOG, {std::string_view(msg)});
    }
    return;
  }
  seqio::write_list(RUNLOG, {"    ", code, ", UNKNOWN CODE"});
}

// The stop notice on one report: a blank record, then the notice.
void write_stop_notice(int unit) {
  seqio::write_list(unit, {"     "});
  seqio::write_list(unit, {STOPPED});
}

// Copies the summary scratch into the summary report line by line, whole
// lines (the summary tables grow with the selected columns), trailing blanks
// dropped; a line of blanks keeps one blank. Every line ends with the blank
// of WREOL. The copy ends at the end of the file or at a line that cannot be
// read. Only a regular file is read, and only as far as it reached when it
// was opened: a named pipe or a device in its place (a list the run
// refused) never holds the run up or fills its memory.
void copy_summary_scratch() {
  const std::string name = run_file_name(SUMSCR);
  if (name.empty()) return;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  std::istringstream in(std::move(text));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a CR LF line end
    std::size_t len = line.find_last_not_of(' ');
    len = (len == std::string::npos) ? 1 : len + 1;
    if (line.size() < len) line.resize(len, ' ');  // the empty line: one blank
    seqio::write(SUMFILE, "(A,\\)", {std::string_view(line).substr(0, len)});
    WREOL(SUMFILE);
  }
}

// One execution-time line with the label L24 for the elapsed time T (s):
// milliseconds below 1 s, then seconds, minutes and hours forms.
void write_elapsed(double T) {
  constexpr std::string_view L24 = "     Execution Time    :";
  if (T < 1.0) {
    seqio::write(RUNLOG, "(A24,I5,A3)", {L24, static_cast<long long>(T * 1000.0), " ms"});
    return;
  }
  const long long S = static_cast<long long>(T);  // whole seconds
  const long long ms = static_cast<long long>((T - static_cast<double>(S)) * 1000.0);
  if (T < 60.0) {
    seqio::write(RUNLOG, "(A24,I5,A4,I5,A3)", {L24, S, "sec", ms, " ms"});
  } else if (T < 3600.0) {
    seqio::write(RUNLOG, "(A24,I5,A4,I5,A4,I5,A3)", {L24, S / 60, " min", S % 60, " sec", ms, " ms"});
  } else {
    seqio::write(RUNLOG, "(A24,I8,A3,I5,A4,I5,A4,I5,A3)",
                 {L24, (S / 60) / 60, " hr", (S / 60) % 60, " min", S % 60, " sec", ms, " ms"});
  }
}

void write_threads(int used) {
  seqio::write(RUNLOG, "(A24,I3,A1,I2)", {"     Number Processors :", used, "/", RUNOPTS.NTHRMAX});
}

// A write of the run that failed since the last look ends a run that had
// completed as a run-file error naming the file and the reason.
void note_late_write_failure(int& code) {
  if (auto w = seqio::take_write_error(); w && code == 0)
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("cannot write: ") + w->what());
}

// Cuts the status file to nothing (a regular file only; /dev/null and the
// like are left alone). The run's failed write is already recorded.
void cut_status_file() {
  const std::string name = run_file_name(STATFILE);
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd >= 0) ::close(fd);
}

}  // namespace

// EXECTIME: the run's elapsed time TRUN (s) and the threads used at most by
// any parallel region of the run (NTHRUSED(2)) out of NTHRMAX.
void EXECTIME() {
  write_elapsed(RUNOPTS.TRUN);
  write_threads(RUNOPTS.NTHRUSED(2));
}

// EXECTIMEP(mode): the time TCASE (s) of the last load case or combination,
// the threads of its regions (NTHRUSED(1)), and its shares:
// TSERIAL = TCASE - TPARSOLV - TPARREP. mode: 0 (the main loop's only mode).
void EXECTIMEP(const int& /*mode*/) {
  auto& R = RUNOPTS;
  write_elapsed(R.TCASE);
  write_threads(R.NTHRUSED(1));
  R.TSERIAL = R.TCASE - R.TPARSOLV - R.TPARREP;
  seqio::write(RUNLOG, "(A24,F10.3,A4)", {"     Serial processing :", R.TSERIAL, " sec"});
  seqio::write(RUNLOG, "(A24,F10.3,A4)", {"     Paral. processing :", R.TPARSOLV, " sec"});
  seqio::write(RUNLOG, "(A24,F10.3,A4)", {"     Print. processing :", R.TPARREP, " sec"});
}

// FINREPORT(code): completion message and timing on the runtime log, stop
// notice on the results and summary reports (code 4), the summary scratch
// under its heading in the summary report, then every run file closed.
//   code  in: the run's completion code; out: 91 (the refused-run path, with
//         the file and the reason) when it was 0 and a write of the run
//         failed, so the log never calls such a run completed.
// The reports other than the log and the status file are finished and
// closed first: each file holds what it held before, but a failed write is
// known when the message is chosen. The status file goes last, so that
// whatever failed before, its "RUN ENDED WITH CODE" line is there; a status
// file that could not be written whole is left empty.
void FINREPORT(int& code) {
  // 4. The stop notice goes before the summary tables.
  if (code == 4) {
    write_stop_notice(RESFILE);
    write_stop_notice(SUMFILE);
  }

  // 5-6. The summary tables gathered in the scratch file during the run.
  seqio::close(SUMSCR);
  seqio::write(SUMFILE, "(////17X,'*****',5X,'SUMMARY FOR LOAD CASES AND COMBINATIONS ',5X,'*****')");
  copy_summary_scratch();

  // Everything but the log and the status file on disk now, the estimation
  // scratch files left open included; a write that failed anywhere in the
  // run's last step ends it as a run-file error.
  for (int unit = 0; unit <= seqio::MAXUNIT; ++unit)
    if (unit != RUNLOG && unit != STATFILE) seqio::close(unit);
  const int status_lost = seqio::flush(STATFILE);
  note_late_write_failure(code);

  // 1-3. Message, then the timing after the log is flushed.
  seqio::write_list(RUNLOG, {"    "});
  write_completion(code);
  seqio::flush(RUNLOG);
  EXECTIME();
  seqio::close(RUNLOG);
  note_late_write_failure(code);

  // The status file records how a run that did not complete ended, so that
  // its last lines never pass for a finished run's.
  if (code != 0)
    seqio::write(STATFILE, "('RUN ENDED WITH CODE ',I5,': ',A)",
                 {code, code == 4 ? "ANALYSIS STOPPED BY USER" : "ERROR IN ANALYSIS"});

  // 7. The last of the run's files. One that lost a write (a full disk)
  // is left empty: its last lines could read as a finished run's.
  const int lost = seqio::flush(STATFILE);
  seqio::close(STATFILE);
  if (status_lost != 0 || lost != 0) cut_status_file();
}

}  // namespace klova
