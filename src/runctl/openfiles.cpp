// openfiles.cpp - OPENFILES: the file-name list and the run's files.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "capplate/capfem.hpp"
#include "capplate/slabnames.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/progress.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "runctl/runfilechk.hpp"
#include "runctl/runlock.hpp"

namespace klova {

namespace {

// One line of "Names.dat" that names a file: its unit and what the file is.
struct RunFile {
  int line;
  int unit;
  std::string_view role;
};

constexpr std::array<RunFile, 24> RUN_FILES{{
    {5, INPFILE, "input data file"},
    {6, ECHOFILE, "input echo report"},
    {7, RESFILE, "results report"},
    {8, SUMFILE, "summary report"},
    {9, PLOTFILE, "plot data file"},
    {10, RUNLOG, "runtime log"},
    {11, STATFILE, "status file"},
    {12, SHORTRES, "short-results file"},
    {13, PROGFILE, "progress file"},
    {14, AXDIAG, "curve-generation tables"},
    {15, CAPPTSCR, "estimation point scratch"},
    {16, PUSHSCR, "estimation step scratch"},
    {17, RESSCR, "result scratch"},
    {18, STOPFILE, "stop-flag file"},
    {19, EQSTFFILE, "equivalent-stiffness file"},
    {20, EQSTFLOG, "equivalent-stiffness log"},
    {21, WARNSCR, "per-pile warning scratch"},
    {22, ITERTRACE, "iteration trace"},
    {23, AXLIST, "axial load-transfer listing"},
    {24, CURVDATA, "curve data file"},
    {25, PTSFILE, "cap stiffness points file"},
    {26, SUMSCR, "summary scratch"},
    {27, MCURVLST, "moment-curvature listing"},
    {28, AXCURVOUT, "generated axial-curve listing"},
}};

const RunFile* find_unit(int unit) {
  for (const RunFile& f : RUN_FILES)
    if (f.unit == unit) return &f;
  return nullptr;
}

// Line k of the list as a writable text; nullptr outside 5..28 (lines 1 to 4
// have their own widths and are read apart).
FStr<256>* name_slot(int k) {
  auto& F = FILENAMES;
  FStr<256>* const slots[] = {&F.INPFILE,  &F.ECHOFILE, &F.RESFILE,   &F.SUMFILE,  &F.PLOTFILE, &F.RUNLOG,
                              &F.STATFILE, &F.SHORTRES, &F.PROGFILE,  &F.AXDIAG,   &F.CAPPTSCR, &F.PUSHSCR,
                              &F.RESSCR,   &F.STOPFILE, &F.EQSTFFILE, &F.EQSTFLOG, &F.WARNSCR,  &F.ITERTRACE,
                              &F.AXLIST,   &F.CURVDATA, &F.PTSFILE,   &F.SUMSCR,   &F.MCURVLST, &F.AXCURVOUT};
  return (k >= 5 && k <= NAMESLINES) ? slots[k - 5] : nullptr;
}

std::string describe(const RunFile& f) {
  return std::string(f.role) + ", line " + std::to_string(f.line) + " of " +
         std::string(FILENAMES.NAMESDAT.trimmed());
}

// The refusal of a blank line where `f`'s name belongs: "Names.dat, line
// 17: expected the name of the result scratch, found 'a blank line'".
seqio::IoError blank_line(const RunFile& f) {
  return seqio::IoError(std::string(FILENAMES.NAMESDAT.trimmed()), f.line, 0,
                        "the name of the " + std::string(f.role), "a blank line");
}

// Refuses a blank line of the list where a file the run opens belongs, at
// once: the run would meet it only when it first opens that file, after the
// earlier run's reports were cut. The progress file alone may be left
// unnamed: its messages are skipped.
void check_blank_lines() {
  for (const RunFile& f : RUN_FILES)
    if (f.unit != PROGFILE && run_file_name(f.unit).empty()) throw blank_line(f);
}

// Refuses `name` for `unit` when it exists and is not a file the run may use
// (see unusable_kind): a named pipe would block the run, a device may never
// end. `what` says what the file is, for the message.
void refuse_unusable_kind(int unit, const std::string& name, const std::string& what) {
  const std::string kind = unusable_kind(unit, name);
  if (kind.empty()) return;
  seqio::IoError e(name, 0, 0, std::string(usable_kinds(unit)), "");
  e.set_context(what + " is " + kind);
  throw e;
}

// The files of the list that the run must be able to write: every line but
// the two inputs, the stop-flag file, which the run only reads, and the
// progress file, whose messages are skipped when it cannot take them.
bool is_written(int unit) {
  return unit != INPFILE && unit != MCURVLST && unit != STOPFILE && unit != PROGFILE;
}

// Refuses `name` (`what` says which file it is) unless the run can write it:
// a file that exists must be of a usable kind for `kind_unit`'s role and open
// for writing (opened without truncation, so nothing changes), a missing one
// must be creatable where its name leads (through a symbolic link to a file
// not made yet, the file the link names). A missing file is made to tell and
// removed again only while this run holds it (an exclusive flock): a run of
// another folder that opened it meanwhile finds its name gone once it holds
// the file and makes its own (hold_run_file), so no report is ever written
// into a file no name reaches. A file another run took at once is left to
// it, and so is one this run cannot hold (a file system without locks): it
// may be that run's by now.
void check_writable(int kind_unit, const std::string& name, const std::string& what) {
  refuse_unusable_kind(kind_unit, name, what);
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
      ::close(fd);
      return;
    }
    seqio::IoError e(name, 0, 0, "a file the run can open for writing", "");
    e.set_context(what + ": " + std::strerror(errno));
    throw e;
  }
  const LinkEnd end = link_end(name);
  if (end.err != 0) throw cannot_create(name, what, end.err);
  const int fd = ::open(end.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    // A name that appeared meanwhile: only the run's own open can tell.
    if (errno == EEXIST) return;
    throw cannot_create(name, what, errno);
  }
  struct stat made {}, named {};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &made) == 0 && ::lstat(end.name.c_str(), &named) == 0 &&
      made.st_dev == named.st_dev && made.st_ino == named.st_ino)
    ::unlink(end.name.c_str());
  ::close(fd);
}

// Refuses the run unless every file of the list that it writes can be
// written. Run before the first output is opened, so that a run that could
// not write one of its reports leaves every report as it was. Blank lines are
// left to the open of their file.
void check_outputs_writable() {
  for (const RunFile& f : RUN_FILES) {
    if (!is_written(f.unit)) continue;
    const std::string name = run_file_name(f.unit);
    if (!name.empty()) check_writable(f.unit, name, describe(f));
  }
}

// One file of a plate cap that the run writes: its name, what it is, and
// the unit whose kinds of file it may be (usable_kinds).
struct PlateOutput {
  std::string name;
  const char* what;
  int kind_unit;
};

// The files of a plate cap that the run writes, known once the input is
// read: the file list, and the model files (plate mode 2) or the files of
// the plate analysis (the other modes; the deck is read, not written); none
// without a plate cap. The scratch files are read back, so they must be
// regular files.
std::vector<PlateOutput> plate_outputs() {
  const int mode = GRPDATA.IPLATE;
  if (mode <= 0 || ANLFLAGS.NDIM != 3) return {};
  const std::array<std::string, 6> names = plate_file_names();
  if (mode == 2)
    return {{"gslab.dat", "plate file list", RESFILE},
            {names[1], "plate model deck", RESFILE},
            {names[0], "plate keyword model file", RESFILE}};
  return {{"gslab.dat", "plate file list", RESFILE},     {names[2], "plate listing", RESFILE},
          {names[3], "plate step results", RESFILE},     {names[4], "plate log", RESFILE},
          {names[5], "plate trace", RESFILE},            {"fort2", "plate equation scratch file", RESSCR},
          {"fort3", "plate element scratch file", RESSCR}, {"fort4", "plate scratch file", RESSCR}};
}

// The same for the files of a plate cap: none of them a file of the list,
// the deck of an analysis mode a regular file, and every file the plate
// model writes writable.
void check_plate_outputs_writable() {
  const int mode = GRPDATA.IPLATE;
  if (mode <= 0 || ANLFLAGS.NDIM != 3) return;
  // No plate file may be a file of the list: the run would cut it first.
  if (const std::string clash = plate_file_clash(); !clash.empty()) {
    seqio::IoError e(std::string(FILENAMES.NAMESDAT.trimmed()), 0, 0, "plate files apart from the run's files", "");
    e.set_context(clash);
    throw e;
  }
  // The deck the analysis reads must be a regular file: a named pipe would
  // block its open.
  if (mode != 2) refuse_unusable_kind(INPFILE, plate_file_names()[1], "plate model deck");
  for (const PlateOutput& p : plate_outputs()) check_writable(p.kind_unit, p.name, p.what);
}

// Cuts the file `name` to nothing when it is a regular file that holds
// something; `what` names it in the error thrown when it cannot be opened
// for writing. A missing file is not created.
void cut_earlier_file(const std::string& name, const std::string& what) {
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
  const int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    seqio::IoError e(name, 0, 0, "a file the run can open for writing", "");
    e.set_context(what + ": " + std::strerror(errno));
    throw e;
  }
  ::close(fd);
}

// Cuts to nothing every output of the list that exists as a regular file, so
// that a run that ends early leaves no report of an earlier run behind as if
// it were its own. Missing files are not created here.
void clear_earlier_outputs() {
  for (const RunFile& f : RUN_FILES)
    if (is_written(f.unit)) cut_earlier_file(run_file_name(f.unit), describe(f));
}

// The plate analysis's files (listing, step results, log, trace, scratch
// files) cut to nothing, as clear_earlier_outputs does for the run's own:
// an analysis mode that ends before its first plate analysis leaves none of
// an earlier run's plate results. The deck is its input and stays.
void clear_earlier_plate_outputs() {
  const int mode = GRPDATA.IPLATE;
  if (mode <= 0 || mode == 2 || ANLFLAGS.NDIM != 3) return;
  const std::array<std::string, 6> names = plate_file_names();
  for (const std::string& name : {names[2], names[3], names[4], names[5], std::string("fort2"),
                                  std::string("fort3"), std::string("fort4")})
    cut_earlier_file(name, "plate file");
}

// Holds every file the run writes (hold_run_file): the outputs of the list,
// the progress file, the stop-flag file when the front end writes it, and
// the files of a plate cap; so that a run of another folder naming one of
// them is refused before it changes a file, instead of mixing its lines into
// this run's.
void hold_written_files() {
  for (const RunFile& f : RUN_FILES)
    if (is_written(f.unit) || f.unit == PROGFILE || (f.unit == STOPFILE && front_end_clears_stop_flag()))
      hold_run_file(run_file_name(f.unit), describe(f), f.unit == PROGFILE || f.unit == STOPFILE);
  for (const PlateOutput& p : plate_outputs()) hold_run_file(p.name, p.what);
}

// With a front end that clears the stop flag once the input is accepted, a
// flag that holds an earlier run's stop request and cannot be written would
// stop the run at its first check: refused, naming it, before any file
// changes. Without such a front end the request is the caller's own.
void check_stop_flag_clearable() {
  if (!front_end_clears_stop_flag()) return;
  const std::string name = run_file_name(STOPFILE);
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  const int err = errno;
  if (stop_value() != 1) return;
  seqio::IoError e(name, 0, 0, "a stop-flag file the run can clear", "");
  e.set_context(describe(*find_unit(STOPFILE)) + " holds a stop request (1) that cannot be cleared (" +
                std::strerror(err) + ")");
  throw e;
}

// The full name of the listing the next run must not write over: this
// run's listing when it read it; when it did not, the one kept by the run
// before while this run's list still names it as the listing; "" else. A run
// that never read its listing keeps nothing of its own, so a slip that puts
// a report on the listing's line blocks no later run.
std::string listing_to_keep(bool read) {
  const std::string listing = run_file_name(MCURVLST);
  std::error_code ec;
  if (listing.empty() || !std::filesystem::is_regular_file(listing, ec)) return "";
  const std::string full = full_name(listing);
  if (read) return full;
  return full == kept_listing_name() ? full : "";
}

// Reads the 28 lines of the list, each by the width of its text. A missing
// list or one that ends early refuses the run with the line that is missing.
void read_names() {
  auto& F = FILENAMES;
  const std::string list(F.NAMESDAT.trimmed());
  // A named pipe would block even the probe below.
  refuse_unusable_kind(NAMESUNIT, list, "the file-name list of the run");
  {
    // Opening with status "UNKNOWN" would leave an empty list behind in the
    // user's directory; a missing list is reported instead.
    std::ifstream probe(list);
    if (!probe) {
      seqio::IoError e(list, 0, 0, "the file-name list of the run (28 lines) in the working directory", "");
      e.set_context("no such file, or it cannot be read");
      throw e;
    }
  }
  seqio::open(NAMESUNIT, list);
  try {
    for (int k = 1; k <= NAMESLINES; ++k) {
      if (seqio::at_eof(NAMESUNIT)) {
        const RunFile* f = nullptr;
        for (const RunFile& r : RUN_FILES)
          if (r.line == k) f = &r;
        std::string what = std::to_string(NAMESLINES) + " lines; line " + std::to_string(k) +
                           (f ? " names the " + std::string(f->role) : " is a title-block text");
        throw seqio::IoError(list, k, 0, what, std::string(seqio::END_OF_FILE));
      }
      if (k == 1 || k == 4) {
        (k == 1 ? F.HEADTXT1 : F.HEADTXT4).assign(seqio::read_text(NAMESUNIT, 12));
      } else if (k == 2 || k == 3) {
        (k == 2 ? F.HEADTXT2 : F.HEADTXT3).assign(seqio::read_text(NAMESUNIT, 256));
      } else {
        // A name must fit its field whole: a cut name would name another file.
        const std::string raw = seqio::read_line(NAMESUNIT);
        check_name_line(k, raw, list);
        name_slot(k)->assign(raw);
      }
    }
  } catch (...) {
    seqio::close(NAMESUNIT);
    throw;
  }
  seqio::close(NAMESUNIT);
}

// True when the file of `unit` (an input the run reads) exists. Opening a
// missing input with status "UNKNOWN" would create an empty file of a
// misspelled name and end the run on a misleading early end of file.
bool input_exists(int unit) {
  const std::string name = run_file_name(unit);
  std::error_code ec;
  return name.empty() || std::filesystem::exists(name, ec);
}

// The refusal of a missing input: "input data file 'model.inp' does not exist".
seqio::IoError missing_input(int unit) {
  seqio::IoError e("", 0, 0, "", "");
  e.set_context(std::string(find_unit(unit)->role) + " '" + run_file_name(unit) + "' does not exist");
  return e;
}

}  // namespace

std::string_view names_line(int k) {
  auto& F = FILENAMES;
  switch (k) {
    case 1:
      return F.HEADTXT1.view();
    case 2:
      return F.HEADTXT2.view();
    case 3:
      return F.HEADTXT3.view();
    case 4:
      return F.HEADTXT4.view();
    default: {
      const FStr<256>* s = name_slot(k);
      return s ? s->view() : std::string_view{};
    }
  }
}

int names_line_of_unit(int unit) {
  const RunFile* f = find_unit(unit);
  return f ? f->line : 0;
}

std::string run_file_name(int unit) {
  const RunFile* f = find_unit(unit);
  return f ? std::string(name_slot(f->line)->trimmed()) : std::string();
}

std::string_view run_file_role(int unit) {
  const RunFile* f = find_unit(unit);
  return f ? f->role : std::string_view{};
}

void open_run_file(int unit, seqio::Form form, bool buffered) {
  const RunFile* f = find_unit(unit);
  if (!f) throw seqio::IoError("", 0, 0, "a unit of the run's files", "unit " + std::to_string(unit));
  const std::string name = run_file_name(unit);
  if (name.empty()) throw blank_line(*f);
  refuse_unusable_kind(unit, name, describe(*f));
  try {
    seqio::open(unit, name, form, buffered);
  } catch (seqio::IoError& e) {
    // Keep the file layer's reason, say which file of the run it is.
    e.set_context(e.context().empty() ? describe(*f) : describe(*f) + ": " + e.context());
    throw;
  }
}

bool try_open_run_file(int unit, seqio::Form form, bool buffered) noexcept {
  try {
    const std::string name = run_file_name(unit);
    if (name.empty() || !unusable_kind(unit, name).empty()) return false;
    return seqio::try_open(unit, name, form, buffered);
  } catch (...) {
    return false;
  }
}

// OPENFILES(code): reads "Names.dat" into FILENAMES, opens the files that stay
// open for the whole run, announces the start in the progress file and looks
// once into the stop-flag file.
//   code  in: 0; out: 4 when the stop-flag file holds 1, else unchanged.
// Throws seqio::IoError (the driver makes it code 91) when the list is
// missing or short, when a line is blank (but the progress file's), when
// another run holds the folder, when a line names the moment-curvature
// listing of the run before, when the stop flag is not a file or holds a
// stop request the front end cannot clear, when a file the run writes
// cannot be written (all found before any output is opened), or when a file
// cannot be opened or created; the files opened before stay open for the
// completion report. Nothing is written here: the progress file gets its
// first message once the input is accepted (accept_run_outputs).
void OPENFILES(int& code) {
  // 1. The pile-axis transformation of the group solution is always on.
  RUNOPTS.IAXTRANS = 1;
  FILENAMES.NAMESDAT.assign("Names.dat");

  // 2. The file-name list. Before any file is opened, and so before anything
  // is written: every line names a file of its own, and every file the run
  // writes can be written.
  read_names();
  check_blank_lines();
  check_name_clashes();
  // One run at a time in the folder: another run going on ends this one
  // here, before anything of the other run's is touched.
  lock_run_folder();
  check_earlier_listing(kept_listing_name());
  check_outputs_writable();
  // The stop flag is read at every check: one that is not a file (a
  // directory, a pipe, a device) could never carry a stop request.
  refuse_unusable_kind(STOPFILE, run_file_name(STOPFILE), describe(*find_unit(STOPFILE)));
  check_stop_flag_clearable();

  // 3. Reports and listings open for the whole run; the results report and
  // the short results are large and written in bulk, so they are buffered.
  // The two inputs are opened only when they exist: a missing input data
  // file ends the run once the other files are open (its message goes to the
  // runtime log too), unless a stop request means nothing is read anyway; a
  // missing moment-curvature listing matters only to a model that copies it
  // into the echo, which then ends the run (tablej.cpp). Until the input is
  // read, converted and echoed without a refusal, the outputs are held in
  // memory (accept_run_outputs writes them): a refused input leaves every
  // file as it was.
  seqio::hold_output();
  const bool have_input = input_exists(INPFILE);
  if (have_input) open_run_file(INPFILE);
  open_run_file(ECHOFILE);
  open_run_file(RESFILE, seqio::Form::Formatted, true);
  open_run_file(SUMFILE);
  open_run_file(PLOTFILE);
  open_run_file(RUNLOG);
  open_run_file(STATFILE);
  open_run_file(SHORTRES, seqio::Form::Formatted, true);
  open_run_file(AXDIAG);
  if (input_exists(MCURVLST)) open_run_file(MCURVLST);

  // 4. Progress: the start of the analysis is announced once the input is
  // accepted (accept_run_outputs): until then no file is written, and the
  // progress file may yet prove to be a file of the plate model.

  // 5. Trace, listings and the summary scratch.
  open_run_file(ITERTRACE);
  open_run_file(AXLIST);
  open_run_file(PTSFILE);
  open_run_file(SUMSCR);

  // 6. A stop request written before the call: nothing is read or analysed.
  // A front end that clears the flag once the input is accepted has not yet
  // cleared it: what it holds now is an earlier run's.
  if (!front_end_clears_stop_flag() && stop_value() == 1) {
    code = 4;
    return;
  }
  if (!have_input) throw missing_input(INPFILE);
}

// accept_run_outputs(): see runfilechk.hpp.
void accept_run_outputs() {
  if (!seqio::output_held()) return;
  check_outputs_writable();
  check_plate_outputs_writable();
  // A plate deck the analysis would refuse is refused with the input, while
  // every file is as it was.
  int code = 0;
  check_plate_deck(code);
  if (code != 0) {
    // Thrown as the refusal it is, with the analysis's message.
    const auto with_why = [](auto e) {
      e.set_context(std::string(RUNSTATE.ERRMSG.trimmed()));
      return e;
    };
    if (code == CODE_INPUT_REFUSED) throw with_why(ModelRefused("", 0, 0, "", ""));
    throw with_why(seqio::IoError("", 0, 0, "", ""));
  }
  check_stop_flag_clearable();
  hold_written_files();
  clear_earlier_outputs();
  clear_earlier_plate_outputs();
  // Whether the echo read the listing: it reads it to its end (an empty
  // listing, never read or read, counts as read).
  bool listing_read = false;
  try {
    listing_read = seqio::is_open(MCURVLST) && seqio::at_eof(MCURVLST);
  } catch (const seqio::IoError&) {
    listing_read = false;
  }
  try {
    seqio::release_output();
  } catch (const seqio::IoError& e) {
    // A write that failed: reported as every failed write of the run is.
    seqio::record_write_error(e);
  }
  keep_listing_name(listing_to_keep(listing_read));
  // The start of the analysis, then an empty record.
  progress_records({"- ANALYSIS STARTED", ""});
}

}  // namespace klova
