// pilesections.cpp - write_short_section and write_report_section (see pilesections.hpp).
#include "reports/pilesections.hpp"

#include <cassert>
#include <span>
#include <string_view>

#include "model/blocks.hpp"
#include "model/reportline.hpp"
#include "model/units_table.hpp"
#include "reports/resscr.hpp"
#include "reports/tablerows.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// A pile-top line of the short results: two runs of `half` values of `v`,
// then the stress, all unconverted.
void short_ptop_line(const PtopVals& v, int half, double stress) {
  for (int run = 0; run < 2; ++run) {
    WRBLANKS(SHORTRES, 5);
    for (int k = run * half + 1; k <= (run + 1) * half; ++k) {
      WRREALG(SHORTRES, 15, 8, v(k));
      WRBLANKS(SHORTRES, 2);
    }
  }
  WRREALG(SHORTRES, 15, 8, stress);
  WREOL(SHORTRES);
}

// The short-results lines of one pile under the four headings of a writer:
// pile number, global line, local line, along-pile listing.
void short_lines(const PileCopy& pc, int half, const std::string_view (&heads)[4]) {
  assert(half == 3 || half == 6);
  const auto& R = RUNOPTS;
  const double stress = pc.glb(2 * half + 1);
  seqio::write(SHORTRES, heads[0], {pc.pile});
  seqio::write(SHORTRES, heads[1]);
  short_ptop_line(pc.glb, half, stress);
  seqio::write(SHORTRES, heads[2]);
  // The local line repeats the stress of the global one.
  short_ptop_line(pc.loc, half, stress);
  seqio::write(SHORTRES, heads[3]);
  COLSEL(pc.ntip, pc.ils, R.IAXVAR, R.IRESCASE, ANLFLAGS.NDIM, pc.h, pc.tab);
}

}  // namespace

void write_short_section(const PileCopy& pc, const int& half) {
  static constexpr std::string_view heads[4] = {
      "('* PILE GROUP *',I6)", "(7X,'* PILE TOP DISP. AND REACT. GLOBAL')",
      "(7X,'* PILE TOP DISP. AND REACT. LOCAL')", "(8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')"};
  short_lines(pc, half, heads);
}

void write_pushover_short_section(const PileCopy& pc, const int& half) {
  static constexpr std::string_view heads[4] = {
      "(2X,'    * PILE GROUP *',I6)", "(2X,'    * PILE TOP DISP. AND REACT. GLOBAL')",
      "(2X,'    * PILE TOP DISP. AND REACT. LOCAL')", "(2X,'    * EFFECTS FOR LATERALLY LOADED PILE *')"};
  short_lines(pc, half, heads);
}

void write_report_section(const EnvCall& c, const PileCopy& pc, const int& half,
                          const PtopTables& ptoptables) {
  assert(half == 3 || half == 6);
  const auto& R = RUNOPTS;
  const int ndim = ANLFLAGS.NDIM;
  const std::size_t n = static_cast<std::size_t>(half);

  // Records 1 to 4; write_reaction_record converts the reactions and the stress. The
  // pile-axis reactions carry the global stress.
  double react[7] = {};
  const auto reactions = [&](const PtopVals& v) {
    for (int k = 1; k <= half; ++k) react[k - 1] = v(half + k);
    react[half] = pc.glb(2 * half + 1);
    return std::span<const double>(react, n + 1);
  };
  write_displacement_record(pc.pile, std::span<const double>(&pc.glb(1), n));
  write_reaction_record(pc.pile, reactions(pc.glb));
  write_displacement_record(pc.pile, std::span<const double>(&pc.loc(1), n));
  write_reaction_record(pc.pile, reactions(pc.loc));

  if (c.ptop) ptoptables(pc);

  if (c.alongpile) {
    seqio::write(RESFILE, "(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)");
    ColMask sel;
    COLSET(c.tabflag, pc.ils, R.IAXVAR, ndim, sel);
    const int rowkind = ROWLAB_RESFILE;
    ROWLABEL(ndim, rowkind, sel);
    ARRAYWR(sel, pc.ntip, c.nprstep, ndim, pc.h, pc.tab);
  }

  // Records 5 to 8, for every pile whatever the print option.
  PILEDEPWR(pc.pile, pc.ntip, ndim, pc.h, pc.tab);
}

}  // namespace klova
