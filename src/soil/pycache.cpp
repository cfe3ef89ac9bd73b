// pycache.cpp - the per-pile cache of the deflection-independent node values
// (contract in pycache.hpp).
#include "soil/pycache.hpp"

#include <atomic>

#include "core/atomiccode.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

std::atomic<bool> g_open{false};
std::atomic<std::uint64_t> g_gen{1};

// One entry per pile entry (index 1..PILE_ENTRIES), sized when a scope first
// opens; never resized while a scope is open.
std::vector<PyPileCache>& piles() {
  static std::vector<PyPileCache> v;
  return v;
}

thread_local PyCacheUse* tl_use = nullptr;

std::atomic<std::uint64_t> g_fills{0};
std::atomic<std::uint64_t> g_replays{0};

PyCacheKey make_key(int iprop, int pile) {
  PyCacheKey k;
  k.gen = g_gen.load(std::memory_order_acquire);
  k.iprop = iprop;
  k.ninc = PILESECT.NINC(iprop);
  k.nlayer = SOILLAYR.NLAYER;
  k.iloadtyp = GRPDATA.ILOADTYP;
  k.kpassive = GRPDATA.KPASSIVE;
  k.pymodflag = PYMODTAB.PYMODFLAG;
  // The two switches as the criteria read them (KEQDEPTH non-zero, KEQDSAME
  // 1): any value of either is a key, never an overflow.
  k.ieqdepth = (ANLFLAGS.KEQDEPTH != 0 ? 2 : 0) + (ANLFLAGS.KEQDSAME == 1 ? 1 : 0);
  k.modset = PILEARR.IRFLSET(pile);
  k.cycles = GRPDATA.CYCLES;
  k.capwidth = GRPDATA.CAPWIDTH;
  k.capthick = GRPDATA.CAPTHICK;
  k.xheadp = PILEARR.XHEADP(pile);
  k.groundrel = PILEARR.GROUNDREL(pile);
  k.batang = PILEARR.BATANG(pile);
  return k;
}

}  // namespace

PyCacheStats pycache_stats() noexcept {
  return {g_fills.load(std::memory_order_relaxed), g_replays.load(std::memory_order_relaxed)};
}

void pycache_open() {
  auto& v = piles();
  if (v.empty()) v.resize(wrkext::PILE_ENTRIES + 1);
  g_gen.fetch_add(1, std::memory_order_acq_rel);
  g_open.store(true, std::memory_order_release);
}

void pycache_close() {
  g_open.store(false, std::memory_order_release);
  g_gen.fetch_add(1, std::memory_order_acq_rel);
}

void pycache_reset() {
  g_open.store(false, std::memory_order_release);
  g_gen.fetch_add(1, std::memory_order_acq_rel);
  std::vector<PyPileCache>().swap(piles());
}

void pycache_invalidate() noexcept {
  g_gen.fetch_add(1, std::memory_order_acq_rel);
}

PyLayerKeep::PyLayerKeep(const int layer) : use_(tl_use) {
  if (use_ == nullptr || layer < 1 || layer >= static_cast<int>(use_->pile->layers.size())) return;
  layer_ = &use_->pile->layers[static_cast<std::size_t>(layer)];
  if (use_->replay) {
    replay_ = layer_->recorded;
    if (!replay_) layer_ = nullptr;  // a layer not kept is treated in full and not recorded
    return;
  }
  *layer_ = PyCacheLayer{};
  layer_->begin = static_cast<int>(use_->pile->nodes.size());
}

void PyLayerKeep::finish(const double pusum) {
  if (layer_ == nullptr || replay_) return;
  layer_->end = static_cast<int>(use_->pile->nodes.size());
  layer_->pusum = pusum;
  layer_->recorded = true;
}

PyCacheCall::PyCacheCall(const int iprop, const int pile, const int mpile, int& code, const int routine)
    : code_(code) {
  // A printed curve or the curve-file phase moves the head node of the pile
  // it treats: whatever was kept may no longer hold.
  if (RUNOPTS.PRNTPY != 0 || RUNOPTS.IPYPRINT != 0 || CURVOPTS.CURVPHASE == 1) {
    pycache_invalidate();
    return;
  }
  if (!g_open.load(std::memory_order_acquire)) return;
  auto& v = piles();
  if (CAPOPTS.PYEVALFLG != 0 || mpile != pile || pile < 1 || pile >= static_cast<int>(v.size())) return;
  if (get_code_atomic(code) != 0) return;
  if (iprop < 1 || iprop > PILESECT.NINC.ubound(1)) return;

  PyPileCache& pc = v[static_cast<std::size_t>(pile)];
  PyCacheKey key = make_key(iprop, pile);
  key.routine = routine;
  if (pc.valid && pc.key == key) {
    use_.replay = true;
    g_replays.fetch_add(1, std::memory_order_relaxed);
  } else {
    g_fills.fetch_add(1, std::memory_order_relaxed);
    pc.valid = false;
    pc.key = key;
    pc.nodes.clear();
    pc.nodes.reserve(static_cast<std::size_t>(key.ninc) + 2);
    pc.layers.assign(static_cast<std::size_t>(key.nlayer > 0 ? key.nlayer : 0) + 1, PyCacheLayer{});
    use_.replay = false;
    stmts_ = seqio::statements_issued();
  }
  use_.pile = &pc;
  prev_ = tl_use;
  tl_use = &use_;
  active_ = true;
}

PyCacheCall::~PyCacheCall() {
  if (!active_) return;
  tl_use = prev_;
  if (use_.replay) return;
  // Keep the entry only when the evaluation succeeded and wrote nothing: a
  // later call that replays it must leave every file as the full one would.
  use_.pile->valid = get_code_atomic(code_) == 0 && seqio::statements_issued() == stmts_;
}

}  // namespace klova
