// blocks_reset.cpp - reset_blocks: the list of every storage block.
//
// A block added anywhere in the engine joins the list in reset_blocks() below:
// include its header and add one line, renew_block(B) for an ordinary block,
// renew_zero_block(B) for a block of megabytes whose value-initialised state
// is all zero bytes (add it to the zero-state test too).
#include "runctl/blocks_reset.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "group/capterm2d.hpp"
#include "runctl/blocks.hpp"
#include "runctl/curveblocks.hpp"
#include "runctl/estctrl.hpp"
#include "runctl/filenames.hpp"
#include "runctl/labels.hpp"
#include "runctl/mctables.hpp"
#include "runctl/runstate.hpp"
#include "runctl/sectsoil.hpp"
#include "soil/pyprint.hpp"

namespace klova {

void zero_storage(void* p, std::size_t n) noexcept {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t end = begin + n;
  const std::uintptr_t lo = (begin + page - 1) / page * page;  // first whole page
  const std::uintptr_t hi = end / page * page;                 // end of the last whole page
  if (page > 0 && hi > lo) {
    // A fresh anonymous mapping over the whole pages: zero-filled on first
    // use whatever backed them before (the program image or touched pages).
    void* m = ::mmap(reinterpret_cast<void*>(lo), hi - lo, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (m != MAP_FAILED) {
      std::memset(p, 0, lo - begin);
      std::memset(reinterpret_cast<void*>(hi), 0, end - hi);
      return;
    }
  }
  std::memset(p, 0, n);
}

void reset_blocks() {
  // Run control and input.
  renew_block(GRPSCAL);
  renew_block(ANLFLAGS);
  renew_block(RUNOPTS);
  renew_block(FILENAMES);
  renew_block(RUNSTATE);
  renew_block(ULABELS);
  renew_block(COLLABEL);
  renew_block(ESTCTRL);
  renew_block(TGTHIST);
  // Model input of sections 1 to 10 (blocks.hpp).
  renew_block(GRPDATA);
  renew_block(CAPOPTS);
  renew_block(TITLES);
  renew_block(LCASETAB);
  renew_block(LCASEDBL);
  renew_block(LCASEAUX);
  renew_block(LOADTAB);
  renew_block(COMBTAB);
  renew_block(CAPENVS);
  renew_block(PROPIN);
  renew_block(SOILINP);
  // Pile sections and the analysis soil profile (sectsoil.hpp).
  renew_block(PILESECT);
  renew_block(SOILLAYR);
  // Words the analysis shares between its routines.
  renew_block(PYPRINT);
  renew_block(CAPPASS);
  // Curves and tables of the input (curveblocks.hpp).
  renew_block(PYREQUEST);
  renew_block(PYCURVIN);
  renew_block(USERPYC);
  renew_block(AXTABLES);
  renew_block(TQTABLES);
  renew_zero_block(MCURVIN);  // about 90 MB
  renew_block(PYMODTAB);
  renew_block(SOILMOVE);
  renew_block(CURVOPTS);
  // Moment-curvature tables of the echo (mctables.hpp).
  renew_zero_block(MCTABLES);  // about 24 MB
}

}  // namespace klova
