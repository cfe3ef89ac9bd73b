#include "model/loadtypnam.hpp"

#include <array>
#include <string_view>

namespace klova {

// LOADTYPNAM: code (in) -> name (out, 32 characters, blank-filled).
// A table lookup for 0..11; anything else is the special load type, so a
// stray code still prints a name rather than stale text.
void LOADTYPNAM(const int& code, FStr<32>& name) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "Dead, DL", "Live, LL",   "Seismic, EQ",   "Impact, IM", "Wind, WN", "Water, WT",
      "Ice, IC",  "Soils, Hsl", "Roof Live, Lr", "Rain, Rn",   "Snow, Sn", "Temperature, Tm"};
  if (code >= 0 && code < static_cast<int>(kNames.size())) {
    name.assign(kNames[static_cast<std::size_t>(code)]);
  } else {
    name.assign("Special, Sp");
  }
}

}  // namespace klova
