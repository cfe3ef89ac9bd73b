// pileregion.cpp - PILECOPY and PILEREGION (see pileregion.hpp).
#include "reports/pileregion.hpp"

#include <exception>

#include "core/setthrds.hpp"
#include "core/team.hpp"
#include "model/blocks.hpp"
#include "model/clock.hpp"
#include "model/filenames.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

constexpr int kHeadRow = 4;  // node-table row of the pile head

// Nothing may leave a parallel region: a section that fails (it only writes
// files, whose errors the file layer records itself) records what stopped it.
void guarded_section(int unit, const PileSection& body) noexcept {
  try {
    body();
  } catch (const std::exception& e) {
    seqio::record_write_error(
        seqio::IoError(run_file_name(unit), 0, 0, "the pile results to be written", e.what()));
  } catch (...) {
    seqio::record_write_error(
        seqio::IoError(run_file_name(unit), 0, 0, "the pile results to be written", "an unknown failure"));
  }
}

}  // namespace

void PILECOPY(const int& i, const int& env, PileCopy& pc) {
  const auto& W = WRKARR;
  const auto& G = (env == 0) ? W.PTOPRES1 : (env == 1) ? W.PTOPENV3 : W.PTOPENV1;
  const auto& L = (env == 0) ? W.PTOPRES2 : (env == 1) ? W.PTOPENV4 : W.PTOPENV2;
  const auto& N = (env == 0) ? W.NODERES : (env == 1) ? W.NODEMIN : W.NODEMAX;
  const int p = PILEARR.IPILEPROP(i);
  const int n = PILESECT.NINC(p);

  pc.pile = i;
  pc.ntip = n + kHeadRow;
  pc.ils = PILEARR.ILSUSER(i);
  pc.h = PILESECT.HINC(p);
  for (int k = 1; k <= PTOPQTY; ++k) {
    pc.glb(k) = G(i, k);
    pc.loc(k) = L(i, k);
  }
  // Column by column, the pile's own nodes only: both sections then read a
  // compact private table instead of the strided shared arrays.
  if (pc.ntip < kHeadRow) return;
  for (int q = 1; q <= NODEQTY; ++q)
    for (int r = kHeadRow; r <= pc.ntip; ++r) pc.tab(r, q) = N(i, r, q);
}

void PILEREGION(const int& npile, const int& unit0, const PileSection& section0, const int& unit1,
                const PileSection& section1) {
  auto& R = RUNOPTS;
  const int report = 1;
  SETTHRDS(R.NTHRUSER, R.NTHRMAX, R.NTHRUSED(1), R.NTHRUSED(2), npile, report);
  const double t0 = wall_seconds();
  parallel_rows(0, 1, [&](const int sec) {
    if (sec == 0)
      guarded_section(unit0, section0);
    else
      guarded_section(unit1, section1);
  });
  R.TPARREP += wall_seconds() - t0;
}

}  // namespace klova
