// rangefault.cpp - the record of a soil lookup beyond its input curve (see
// rangefault.hpp).
#include "model/rangefault.hpp"

#include <mutex>

namespace klova {

namespace {

thread_local RangeFault t_note;  // the last failed lookup of this thread (pile not set)
thread_local bool t_noted = false;  // t_note holds a lookup not yet handed over
RangeFault g_run;                // the run's record
StopPlace g_stop;                // the run's stop record
std::mutex g_mutex;

}  // namespace

void note_range_fault(const double x, const double last) {
  t_note.x = x;
  t_note.last = last;
  t_noted = true;
}

void keep_range_note(const int pile) {
  // A code another pile's lookup set leaves this thread with nothing to hand over.
  if (!t_noted) return;
  t_noted = false;
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_run.pile != 0 && g_run.pile <= pile) return;
  g_run = t_note;
  g_run.pile = pile;
  t_note = RangeFault{};
}

RangeFault recorded_range_fault() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_run;
}

void clear_fault_records() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_run = RangeFault{};
  g_stop = StopPlace{};
}

void note_stop_place(const StopPlace& place) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_stop.code != 0 && g_stop.pile <= place.pile) return;
  g_stop = place;
}

StopPlace recorded_stop_place() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_stop;
}

}  // namespace klova
