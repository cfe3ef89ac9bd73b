// datehdr.cpp - DATEHDR: the run heading in the five report files.
#include "input/datehdr.hpp"

#include <array>
#include <string>
#include <string_view>

#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

std::string_view month_name(int month) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "January", "February", "March",     "April",   "May",      "June",
      "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12) return {};
  return kNames[static_cast<std::size_t>(month - 1)];
}

// DATEHDR: reads the calendar once, so all five files show the same instant.
// Each file gets the ruled heading and the date line; the date line's format
// carries the month's name as a literal, as the heading has one format per
// month:
//   "(15X,'Date:  March ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)"
// with the day, the year, the hour, the minute and the second.
void DATEHDR() {
  const DateTime t = local_datetime();
  const std::string date_fmt = "(15X,'Date:  " + std::string(month_name(t.month)) +
                               " ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)";
  for (const int unit : {RUNLOG, SHORTRES, RESFILE, SUMFILE, ECHOFILE}) {
    seqio::write(unit, "(5X,73('-')/26X,'Time and Date of Analysis'/5X,73('-')/)");
    seqio::write(unit, date_fmt, {t.day, t.year, t.hour, t.minute, t.second});
  }
  seqio::write_raw(SHORTRES, "\n");
}

}  // namespace klova
