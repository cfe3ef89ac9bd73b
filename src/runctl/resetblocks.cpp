// resetblocks.cpp - reset_blocks: the list of every storage block.
//
// A block added anywhere in the engine joins the list in reset_blocks() below
// (this file is in the top room, so it sees the blocks of every room):
// include its header and add one line, renew_block(B) for an ordinary block,
// renew_zero_block(B) for a block of megabytes whose value-initialised state
// is all zero bytes (add it to the zero-state test too).
#include "runctl/resetblocks.hpp"

#include "capplate/capctrl.hpp"
#include "group/capterm2d.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/labels.hpp"
#include "model/mctables.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "soil/pycache.hpp"
#include "soil/pyprint.hpp"

namespace klova {

void reset_blocks() {
  // Run control and input.
  renew_block(GRPSCAL);
  renew_block(ANLFLAGS);
  renew_block(RUNOPTS);
  renew_block(FILENAMES);
  renew_block(RUNSTATE);
  renew_block(INPLINES);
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
  // The plate cap model (its arrays are handed back with the block).
  renew_block(CAPCTRL);
  renew_block(PLATESTORE);
  // Node values kept between p-y evaluations (not a storage block: dropped
  // with its memory, and caching off until a solve opens its scope).
  pycache_reset();
}

}  // namespace klova
