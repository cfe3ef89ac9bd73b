// captabl.cpp - write_cap_origin_blocks, table L of the space analysis (contract in
// captabl.hpp).
#include "group/captabl.hpp"

#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// One value line: the lead, values first..last of v (converted as forces
// when `force`), each followed by the trailing blanks.
void value_line(const int unit, const CapTablLayout& lay, const Vec6& v, const int first, const int last,
                const bool force) {
  if (lay.lead > 0) WRBLANKS(unit, lay.lead);
  for (int k = first; k <= last; ++k) {
    WRREALG(unit, lay.width, lay.digits, force ? CVOFORCE(v(k)) : v(k));
    if (lay.trail > 0) WRBLANKS(unit, lay.trail);
  }
  WREOL(unit);
}

}  // namespace

void write_cap_origin_blocks(const int& unit, const CapTablLayout& layout, const Vec6& load,
                             const Vec6& disp) {
  if (layout.brief) {
    // The short results keep internal units: a program reads them back.
    write(unit, "('* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    value_line(unit, layout, load, 1, 6, false);
    write(unit, "('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
    value_line(unit, layout, disp, 1, 6, false);
    return;
  }
  const auto& L = ULABELS;
  const auto f4 = L.ULFOROUT4.view();
  const auto f3 = L.ULFOROUT3.view();
  const auto dash = L.ULDASH.view();
  const auto l2 = L.ULLEN2.view();
  const auto rad = L.ULRAD.view();
  write(unit, "(//5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  write(unit, "(//11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)", {f4, f4, f4});
  value_line(unit, layout, load, 1, 3, true);
  write(unit, "(/10X,'MOMENT X ,',A3,A1,A2,4X,'MOMENT Y,',A3,A1,A2,4X,'MOMENT Z,',A3,A1,A2)",
        {f3, dash, l2, f3, dash, l2, f3, dash, l2});
  value_line(unit, layout, load, 4, 6, true);
  write(unit, "(//5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  write(unit, "(//10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)", {l2, l2, l2});
  value_line(unit, layout, disp, 1, 3, false);
  write(unit, "(/10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)", {rad, rad, rad});
  value_line(unit, layout, disp, 4, 6, false);
}

}  // namespace klova
