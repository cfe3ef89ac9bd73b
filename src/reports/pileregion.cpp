// pileregion.cpp - copy_pile_results and write_pile_results (see pileregion.hpp).
#include "reports/pileregion.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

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


// Piles formatted per block: enough work to spread over a team of eight (a
// pile takes some 0.2 ms), few enough that their lines held in memory (up to
// some 100 kB a pile) stay a few megabytes.
constexpr int kBlockPiles = 32;

// Nothing may leave a parallel region: a section that fails (it only writes
// files, whose errors the file layer records itself) records what stopped it.
// With no memory left even for that message, the failure is marked.
template <class F>
void guarded_section(int unit, const F& body) noexcept {
  const auto record = [unit](const char* what) noexcept {
    try {
      seqio::record_write_error(seqio::IoError(run_file_name(unit), 0, 0, "the pile results to be written", what));
    } catch (...) {
      seqio::record_lost_write_error();
    }
  };
  try {
    body();
  } catch (const std::exception& e) {
    record(e.what());
  } catch (...) {
    record("an unknown failure");
  }
}

}  // namespace

void copy_pile_results(const int& i, const int& env, PileCopy& pc) {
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

const int kRegionUnits[kRegionUnitCount] = {SHORTRES, RESFILE, RESSCR};

void write_pile_results(const int& npile, const int& env, const int& unit0, const PileSection& section0,
                        const int& unit1, const PileSection& section1, PileCounts& counts) {
  auto& R = RUNOPTS;
  const int report = 0;  // the piles are the rows of the loop
  SETTHRDS(R.NTHRUSER, R.NTHRMAX, R.NTHRUSED(1), R.NTHRUSED(2), npile, report);
  const double t0 = wall_seconds();
  counts = {};
  // One pile's captured lines (unit by unit, as kRegionUnits) and counts;
  // the texts keep their memory from block to block.
  struct PileLines {
    std::string text[kRegionUnitCount];
    PileCounts counts;
  };
  std::vector<PileLines> block(static_cast<std::size_t>(std::min(kBlockPiles, std::max(npile, 0))));
  for (int first = 1; first <= npile; first += kBlockPiles) {
    const int last = std::min(npile, first + kBlockPiles - 1);
    parallel_rows(first, last, [&](const int i) {
      // The copy of a pile is large: one per thread, reused.
      thread_local PileCopy pc;
      PileLines& out = block[static_cast<std::size_t>(i - first)];
      for (std::string& t : out.text) t.clear();
      out.counts = {};
      const seqio::Capture capture(kRegionUnits, out.text);
      copy_pile_results(i, env, pc);
      guarded_section(unit0, [&] { section0(pc, out.counts); });
      guarded_section(unit1, [&] { section1(pc, out.counts); });
    });
    for (int i = first; i <= last; ++i) {
      const PileLines& out = block[static_cast<std::size_t>(i - first)];
      for (int k = 0; k < kRegionUnitCount; ++k)
        if (!out.text[k].empty()) seqio::write_raw(kRegionUnits[k], out.text[k]);
      counts.hingez += out.counts.hingez;
      counts.hingey += out.counts.hingey;
    }
  }
  R.TPARREP += wall_seconds() - t0;
}

}  // namespace klova
