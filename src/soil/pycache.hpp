// pycache.hpp - the per-pile cache of the p-y node values that do not depend
// on the deflection.
//
// A pile is analysed many times in one solve (every force evaluation of
// every iteration of the cap solver), and each analysis evaluates its
// springs several times. Everything a criterion computes at a node before it
// looks at the deflection (coordinates, modification factors, diameter, soil
// values, working depth, ultimate resistance, the curve's characteristic
// points) depends only on the model, the pile and the case. The cache keeps
// those values per pile and node, so that a later evaluation runs only the
// curve at the new deflection; the curve itself is evaluated by the same code
// in either case, so the results are the same to the last bit.
//
// Lifetime and validity:
//   - Caching is on only inside a solve scope (pycache_open .. pycache_close,
//     opened by the run driver around each solve of a case or combination).
//     Outside a scope every evaluation computes everything.
//   - A pile's entry is filled by its first evaluation in the scope and used
//     by the following ones while its key holds: the scope's generation and
//     the values the node values depend on that a solve could change (the
//     pile's property and head position, the loading type and cycles, the
//     cap and modification switches). Opening or closing a scope, a printed
//     or curve-file evaluation (they move the head node) and a new run start
//     a new generation, which drops every entry.
//   - Only plain analyses use it: no print mode, no curve-file phase, no cap
//     evaluation (PYEVALFLG), a pile that is its own multiplier pile, a run
//     code of 0. An evaluation that ends with a code, or that wrote any record
//     (a range warning, say), leaves no entry, so the next one writes it again.
//   - The multipliers (PMULT, YMULT) act on the curve only and are read at
//     every evaluation: a change between two analyses always shows.
//   - One entry per pile, touched only by the thread analysing that pile.
//     PYNODE fills it layer by layer (every criterion, the frame's and those
//     that walk their own nodes); PYUSERPILE, for a pile with its own user
//     curves, fills it with its points (the key tells the two apart).
#pragma once

#include <cstdint>
#include <vector>

#include "soil/pyframe.hpp"

namespace klova {

// One node of a layer, as the frame leaves it before its curve.
struct PyCacheNode {
  PyNode nd;
  PyState state;  // the criterion's values of the node
};

// One layer of the pile: its nodes' range in PyPileCache::nodes and the
// resistance integral the layer leaves in PUSUMLAY.
struct PyCacheLayer {
  bool recorded = false;
  int begin = 0;
  int end = 0;
  double pusum = 0.0;
};

// What an entry was filled under; two evaluations share the entry only when
// every field matches bit for bit.
struct PyCacheKey {
  std::uint64_t gen = 0;
  int iprop = 0;
  int ninc = 0;
  int nlayer = 0;
  int iloadtyp = 0;
  int kpassive = 0;
  int pymodflag = 0;
  int ieqdepth = 0;  // 2 (KEQDEPTH non-zero) + 1 (KEQDSAME = 1)
  int modset = 0;    // the pile's modification set (IRFLSET)
  int routine = 0;   // PyCacheCall::kLayers or kUserPile
  double cycles = 0.0;
  double capwidth = 0.0;
  double capthick = 0.0;
  double xheadp = 0.0;
  double groundrel = 0.0;
  double batang = 0.0;
  bool operator==(const PyCacheKey&) const = default;
};

struct PyPileCache {
  bool valid = false;
  PyCacheKey key;
  std::vector<PyCacheNode> nodes;
  std::vector<PyCacheLayer> layers;  // index = layer number (0 unused)
};

// How the frame meets the cache during one PYNODE call on this thread:
// record the layer's nodes into `pile`, or replay them from it.
struct PyCacheUse {
  PyPileCache* pile = nullptr;
  bool replay = false;
};

// Evaluations since the process started that filled an entry and that
// replayed one (for the tests and benchmarks).
struct PyCacheStats {
  std::uint64_t fills = 0;
  std::uint64_t replays = 0;
};
PyCacheStats pycache_stats() noexcept;

// Opens a solve scope: caching on, a new generation. Called on the calling
// thread before a solve, never inside a parallel region.
void pycache_open();
// Closes the scope: caching off, a new generation.
void pycache_close();
// Drops every entry and frees their memory (a new run); caching off.
void pycache_reset();
// A new generation: every entry is refilled at its next use.
void pycache_invalidate() noexcept;

// Runs PYNODE's layer loop `body` with the cache of pile `pile` when the
// call qualifies (see above), otherwise `body` alone; `body` visits the
// layers in PYNODE's order. code: PYNODE's run code.
class PyCacheCall {
 public:
  // Which routine fills the entry: PYNODE's layers, or PYUSERPILE's points.
  static constexpr int kLayers = 0;
  static constexpr int kUserPile = 1;
  PyCacheCall(int iprop, int pile, int mpile, int& code, int routine = kLayers);
  ~PyCacheCall();
  PyCacheCall(const PyCacheCall&) = delete;
  PyCacheCall& operator=(const PyCacheCall&) = delete;

 private:
  PyCacheUse use_;
  PyCacheUse* prev_ = nullptr;
  int& code_;
  std::uint64_t stmts_ = 0;
  bool active_ = false;
};

// The kept nodes of layer `layer` in the PYNODE call running on this thread,
// for a criterion that walks its layer's nodes itself instead of running the
// frame:
//   PyLayerKeep keep(layer);
//   if (keep.replaying()) {               // step 12 of every kept node
//     keep.replay(PUSUMLAY(pile, layer), [&](const PyNode& nd, const PyState& s) { ... });
//     return;
//   }
//   ... per node, once its values are known: keep.record(nd, values...);
//   ... after the layer's last node: keep.finish(PUSUMLAY(pile, layer));
// Outside a call that uses the cache every member does nothing.
class PyLayerKeep {
 public:
  explicit PyLayerKeep(int layer);
  bool replaying() const { return replay_; }
  template <class... T>
  void record(const PyNode& nd, const T&... v) {
    if (layer_ == nullptr || replay_) return;
    PyCacheNode& kn = use_->pile->nodes.emplace_back();
    kn.nd = nd;
    kn.state.put(v...);
  }
  // The frame's form of record: the node's slot, for the criterion's save().
  bool recording() const { return layer_ != nullptr && !replay_; }
  PyState& record_node(const PyNode& nd) {
    PyCacheNode& kn = use_->pile->nodes.emplace_back();
    kn.nd = nd;
    return kn.state;
  }
  void finish(double pusum);
  // When replaying: the layer's integral back into `pusum` and, for each kept
  // node in the order they were recorded, its values read into a copy of
  // `values` and respond(nd, values); true. Otherwise false.
  template <class V, class F>
  bool replay_as(double& pusum, V values, F&& respond) const {
    if (!replay_) return false;
    replay(pusum, [&](const PyNode& nd, const PyState& s) {
      s.get(values);
      respond(nd, values);
    });
    return true;
  }
  // Puts the layer's integral back into `pusum` and calls node(nd, state)
  // for each kept node in the order they were recorded.
  template <class F>
  void replay(double& pusum, F&& node) const {
    pusum = layer_->pusum;
    for (int k = layer_->begin; k < layer_->end; ++k) {
      const PyCacheNode& kn = use_->pile->nodes[static_cast<std::size_t>(k)];
      node(kn.nd, kn.state);
    }
  }

 private:
  PyCacheUse* use_ = nullptr;
  PyCacheLayer* layer_ = nullptr;
  bool replay_ = false;
};

// RAII form of a solve scope.
struct PyCacheScope {
  PyCacheScope() { pycache_open(); }
  ~PyCacheScope() { pycache_close(); }
  PyCacheScope(const PyCacheScope&) = delete;
  PyCacheScope& operator=(const PyCacheScope&) = delete;
};

}  // namespace klova
