// rundrv.cpp - RUNDRV and IKLOVA: the run driver and the library entry.
#include "runctl/rundrv.hpp"

#include <omp.h>

#include <exception>
#include <optional>
#include <string>

#include "core/setthrds.hpp"
#include "model/blocks.hpp"
#include "model/clock.hpp"
#include "model/filenames.hpp"
#include "model/progress.hpp"
#include "model/rangefault.hpp"
#include "model/runstate.hpp"
#include "model/workarrays.hpp"
#include "runctl/finreport.hpp"
#include "runctl/resetblocks.hpp"
#include "runctl/runfilechk.hpp"
#include "runctl/runlock.hpp"
#include "runctl/steps.hpp"
#include "seqio/seqio.hpp"

namespace klova {

void refuse_run(int& code, int kind, std::string_view message) {
  if (code == CODE_INPUT_REFUSED || code == CODE_RUN_FILE_ERROR) return;  // the first refusal stands
  code = kind;
  RUNSTATE.ERRMSG.assign(message);
}

namespace {

// Runs one step of the run. A file-layer error thrown by the step ends the
// run on the refused-run path with `refused_code`; a write that failed during
// the step (writes never throw, they record their failure) ends it with 91
// unless the step already set a code of its own. A run-file error met after
// a write failed (a scratch file read back after a full disk) is the failed
// write's consequence: the write is reported, with its reason.
template <class Step>
void run_step(int& code, int refused_code, Step&& step) {
  try {
    step();
  } catch (const ModelRefused& e) {
    refuse_run(code, CODE_INPUT_REFUSED, e.what());
  } catch (const seqio::IoError& e) {
    if (auto w = refused_code == CODE_RUN_FILE_ERROR ? seqio::take_write_error() : std::nullopt)
      refuse_run(code, CODE_RUN_FILE_ERROR, std::string("cannot write: ") + w->what());
    else
      refuse_run(code, refused_code, e.what());
  }
  if (auto w = seqio::take_write_error(); w && code == 0)
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("cannot write: ") + w->what());
}

}  // namespace

// RUNDRV(code): see rundrv.hpp. Steps and their order:
//   1 clocks; 2 ALLOCWRK (failure: return at once, nothing opened);
//   3 OPENFILES, with the folder lock (stop request: 4); 4 READINP;
//   5 thread words (always);
//   6 UNITCONV, INPECHO, ANALDRV (each only while code is 0);
//   7 elapsed time, FINREPORT, files closed, folder lock released, FREEWRK
//     (always, once allocated).
void RUNDRV(int& code) {
  // Every run starts from the state of a fresh process: no unit left open,
  // no write error pending, every storage block as at program start.
  seqio::drop_output();
  seqio::close_all();
  (void)seqio::take_write_error();
  seqio::forget_failed_writes();
  reset_blocks();
  clear_fault_records();

  // 1. Clocks.
  auto& R = RUNOPTS;
  code = 0;
  R.TCASE = wall_seconds();
  R.TRUN = wall_seconds();
  R.TMARK = 0.0;
  R.TPARSOLV = 0.0;
  R.TSERIAL = 0.0;
  R.TPARREP = 0.0;

  // 2. Work arrays. A failure leaves nothing allocated and no file written.
  ALLOCWRK(code);
  if (code > 0) {
    RUNSTATE.ICOMPL = code;
    RUNSTATE.ERRMSG.assign("the work arrays cannot be allocated (status " + std::to_string(code) + ")");
    return;
  }

  // 3. File-name list and run files (the folder lock taken first). Any
  // failure here (a file that cannot be opened, the folder held by another
  // run, a stop request written before the call) skips the input and the
  // analysis.
  run_step(code, CODE_RUN_FILE_ERROR, [&] { OPENFILES(code); });
  // A list refused on its own opened no file of the run: nothing is read
  // from its files or written into them, the completion report neither.
  const bool list_refused = !seqio::output_held();

  // 4. The input data file.
  const bool input_read = code == 0;  // any failure of step 3 (a stop request among them) skips it
  if (input_read) run_step(code, CODE_INPUT_REFUSED, [&] { READINP(code); });

  // 5. Thread words, whatever happened: the timing lines always show them.
  // The ceiling of every team, not the team size the last run left set.
  R.NTHRMAX = thread_ceiling();
  R.NTHRUSED(1) = 1;
  R.NTHRUSED(2) = 1;

  // 6. Conversion, echo and analysis.
  if (code == 0) run_step(code, CODE_INPUT_REFUSED, [&] { UNITCONV(code); });
  if (code == 0) run_step(code, CODE_RUN_FILE_ERROR, [&] { INPECHO(code); });

  // The outputs were held in memory until now: a run refused while its input
  // was read, converted or echoed leaves every file as it was (its message
  // reaches the caller in RUNSTATE); any other run writes them and goes on.
  bool dropped = list_refused;
  if (seqio::output_held()) {
    if (code == CODE_INPUT_REFUSED || code == CODE_RUN_FILE_ERROR) {
      seqio::drop_output();
      dropped = true;
    } else {
      run_step(code, CODE_RUN_FILE_ERROR, [&] { accept_run_outputs(); });
      dropped = seqio::output_held();  // a check refused it: nothing was written
      if (dropped) {
        seqio::drop_output();
      } else if (input_read) {
        // The input is accepted, whatever the preparation or the writing
        // of the held output ended with: a front end that writes the stop
        // flag clears what an earlier run left there, before the analysis
        // looks at it.
        clear_stop_flag();
      }
    }
  }
  if (code == 0) {
    // The p-y criteria must not tabulate curves during the solves: the main
    // loop gets the requested value back for the printed curves at the end.
    const int prntpy = R.PRNTPY;
    R.PRNTPY = 0;
    ANLFLAGS.IRESPASS = 0;
    run_step(code, CODE_RUN_FILE_ERROR, [&] { ANALDRV(prntpy, code); });
  }

  // 7. Completion report and release. The pile loops set the team size of
  // later parallel regions; a run gives back the size it found, so the next
  // run in the same process reports and uses the same maximum.
  omp_set_num_threads(R.NTHRMAX);
  R.TRUN = wall_seconds() - R.TRUN;
  if (!dropped) {
    FINREPORT(code);
    if (auto w = seqio::take_write_error(); w && code == 0)
      refuse_run(code, CODE_RUN_FILE_ERROR, std::string("cannot write: ") + w->what());
  }
  RUNSTATE.ICOMPL = code;
  // Units the completion report leaves open (the estimation scratch) are
  // closed too, so everything written is on disk when the call returns.
  seqio::close_all();
  (void)seqio::take_write_error();
  unlock_run_folder(dropped);
  FREEWRK(code);
}

int IKLOVA(int /*a*/, int /*b*/) {
  int code = 0;
  try {
    RUNDRV(code);
  } catch (const std::exception& e) {
    // Last guard of the library boundary: an error no step turned into a
    // code must not end the host process. The files are closed and the
    // work arrays released; the caller sees a run-file error. Output still
    // held was never accepted: it is not written.
    seqio::drop_output();
    seqio::close_all();
    (void)seqio::take_write_error();
    unlock_run_folder();
    RUNSTATE.ICOMPL = CODE_RUN_FILE_ERROR;
    RUNSTATE.ERRMSG.assign(std::string("internal error: ") + e.what());
    code = 0;
    FREEWRK(code);
  }
  return code;
}

}  // namespace klova
