// clock.hpp - the run's wall clock and calendar, replaceable for tests.
//
// The run timers read wall_seconds() (default: omp_get_wtime, seconds since
// an arbitrary origin); the run heading reads local_datetime() (default: the
// local date and time of the machine). A test installs its own function with
// set_wall_clock / set_calendar and restores the default by passing nullptr.
// Install before a run and not during one: the functions are read without a
// lock on the run's thread.
#pragma once

namespace klova {

// Local calendar date and time, as the run heading prints it.
struct DateTime {
  int year = 0;    // e.g. 2026
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59 (60 on a leap second)
};

using WallClockFn = double (*)();
using CalendarFn = DateTime (*)();

double wall_seconds();      // wall-clock seconds; only differences are meaningful
DateTime local_datetime();  // local date and time now

void set_wall_clock(WallClockFn f);  // nullptr: back to omp_get_wtime
void set_calendar(CalendarFn f);     // nullptr: back to the machine's local time

}  // namespace klova
