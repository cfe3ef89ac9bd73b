// clock.cpp - default wall clock and calendar, and their test replacements.
#include "model/clock.hpp"

#include <omp.h>

#include <ctime>

namespace klova {

namespace {

double default_wall() {
  return omp_get_wtime();
}

DateTime default_calendar() {
  // localtime_r: the reentrant form, so no static buffer is shared.
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  DateTime d;
  d.year = t.tm_year + 1900;
  d.month = t.tm_mon + 1;
  d.day = t.tm_mday;
  d.hour = t.tm_hour;
  d.minute = t.tm_min;
  d.second = t.tm_sec;
  return d;
}

WallClockFn g_wall = default_wall;
CalendarFn g_calendar = default_calendar;

}  // namespace

double wall_seconds() {
  return g_wall();
}
DateTime local_datetime() {
  return g_calendar();
}

void set_wall_clock(WallClockFn f) {
  g_wall = f ? f : default_wall;
}
void set_calendar(CalendarFn f) {
  g_calendar = f ? f : default_calendar;
}

}  // namespace klova
