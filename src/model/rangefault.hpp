// rangefault.hpp - where a soil lookup left its input curve (run codes 22 to
// 27): the depth looked up, the last depth of the curve, and the pile group
// whose evaluation did it, so the completion message can name them; and
// where the other run-time stops of a pile or a soil layer happened.
//
// A lookup notes its failure on its own thread; the per-pile loop that sees
// the code hands the note over with the pile's group number. Of several
// piles failing in one evaluation the lowest group number is kept, as the
// loop keeps the lowest pile's code, so the record is the same on any team
// size.
#pragma once

namespace klova {

// The soil-lookup codes: a depth beyond the extent of an input curve.
inline bool is_range_code(const int code) {
  return code >= 22 && code <= 27;
}

struct RangeFault {
  int pile = 0;       // group number of the pile (1-based), 0 when none was recorded
  double x = 0.0;     // depth coordinate looked up (internal length unit)
  double last = 0.0;  // last depth of the input curve (internal length unit)
};

// note_range_fault(x, last): this thread's note of a failed lookup at depth x of a
// curve that ends at depth last. Called by the lookups.
void note_range_fault(const double x, const double last);

// keep_range_note(pile): hands this thread's last note to the run's record with
// the pile's group number (1-based), unless the record already holds a
// lower group; does nothing when this thread noted no lookup since its
// last hand-over. Safe from the threads of a per-pile loop.
void keep_range_note(const int pile);

// The run's record (pile 0 when nothing was recorded); cleared by
// clear_fault_records at the start of a run, with the stop record below.
RangeFault recorded_range_fault();
void clear_fault_records();

// Where the analysis stopped on a run-time code that no input check could
// foresee: a pile node below the deepest soil layer (codes 3 and 13), a soil
// layer without strength or friction angle at a node (21, 28, 30), a pile
// tip without capacity in a cohesive layer (33).
struct StopPlace {
  int code = 0;    // the code stored with the note; 0 when nothing was recorded
  int pile = 0;    // pile group (1-based)
  int node = 0;    // node number along the pile (codes 3 and 13; 0 when no layer exists)
  int layer = 0;   // soil layer (codes 21, 28, 30, 33)
  double x = 0.0;  // depth of the node, or of the tip for 33 (internal length unit)
};

// note_stop_place(place): records where a run-time stop happened, unless the record
// already holds a lower pile group (or the same group's earlier note). Safe
// from the threads of a per-pile loop; the record is the same on any team
// size.
void note_stop_place(const StopPlace& place);
StopPlace recorded_stop_place();

}  // namespace klova
