// capplanchk.cpp - check_heads_on_cap_plan: the pile heads against the cap's plan and the
// plate mesh (see inpecho.hpp).
#include <cmath>
#include <cstddef>
#include <string>

#include "echo/inpecho.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/labels.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"
#include "model/units.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// An interval of the plan along one axis (internal length unit).
struct Span {
  double lo, hi;
  // A point on an edge is on the plan; the margin allows for the rounding
  // of the edge's own arithmetic.
  bool holds(double v) const {
    const double tol = 1.0e-9 * (std::fabs(lo) + std::fabs(hi) + 1.0);
    return v >= lo - tol && v <= hi + tol;
  }
};

// A length for a message, in the input's depth unit.
std::string len(double v) {
  return msg_real(CVODEPTH(v));
}

std::string span_text(const char* axis, const Span& s) {
  return std::string(axis) + " from " + len(s.lo) + " to " + len(s.hi);
}

// The depth unit label without its padding ("FT", "M").
std::string unit() {
  std::string u(ULABELS.ULDEPTH2.trimmed());
  u.erase(0, u.find_first_not_of(' '));
  return u;
}

std::string row_place(int r) {
  return "section 7 (arrangement of pile groups), row " + std::to_string(r);
}

long row_line(int r) {
  return INPLINES.ROWLINE[static_cast<std::size_t>(r)];
}


// Space model with a plate cap: the deck's mesh must hold every pile head
// and the load point, or the plate analysis would find no element for them.
void check_plate_mesh() {
  const auto& G = GRPDATA;
  const auto& A = PILEARR;
  const Span y{G.PLATEY - G.CAPLENGTH / 2.0, G.PLATEY + G.CAPLENGTH / 2.0};
  const Span z{-G.CAPWIDIN / 2.0 - G.PLATEZ, G.CAPWIDIN / 2.0 - G.PLATEZ};
  const std::string mesh = "the plate mesh (" + span_text("Y", y) + ", " + span_text("Z", z) + " " + unit() +
                           ", placed by PLATEY = " + msg_real(G.PLATEY) + " and PLATEZ = " + msg_real(G.PLATEZ) +
                           " of section 2, group 2.7, line " + std::to_string(INPLINES.PLATELINE) + ")";
  for (int r = 1; r <= GRPSCAL.NGROUP; ++r) {
    if (y.holds(A.YHEAD(r)) && z.holds(A.ZHEAD(r))) continue;
    refuse_model_at(row_line(r), row_place(r) + " (CorY, CorZ)", "a pile head on " + mesh,
              "Y = " + len(A.YHEAD(r)) + ", Z = " + len(A.ZHEAD(r)));
  }
  if (!(y.holds(0.0) && z.holds(0.0)))
    refuse_model_at(INPLINES.PLATELINE, "section 2 (pile cap), group 2.7 (PLATEY, PLATEZ)",
              "a plate mesh that holds the load point at the origin (Y = 0, Z = 0)",
              span_text("Y", y) + ", " + span_text("Z", z) + " " + unit());
}

// Any other model: a head beyond the cap's plan is allowed, but said.
void warn_outside_plan() {
  const auto& G = GRPDATA;
  const auto& A = PILEARR;
  const bool space = ANLFLAGS.NDIM == 3;
  const bool along_y = G.CAPLENGTH > 0.0;
  const bool along_z = space && G.CAPWIDIN > 0.0;
  if (!along_y && !along_z) return;
  const Span y{-G.CAPLENGTH / 2.0, G.CAPLENGTH / 2.0};
  const Span z{-G.CAPWIDIN / 2.0, G.CAPWIDIN / 2.0};
  std::string plan;
  if (along_y) plan = span_text("Y", y);
  if (along_z) plan += std::string(plan.empty() ? "" : ", ") + span_text("Z", z);
  for (int r = 1; r <= GRPSCAL.NGROUP; ++r) {
    const bool out = (along_y && !y.holds(A.YHEAD(r))) || (along_z && !z.holds(A.ZHEAD(r)));
    if (!out) continue;
    std::string head = "Y = " + len(A.YHEAD(r));
    if (space) head += ", Z = " + len(A.ZHEAD(r));
    warn_input(std::string(FILENAMES.INPFILE.trimmed()) + ", line " + std::to_string(row_line(r)) + ": " +
               row_place(r) + ": the pile head (" + head + " " + unit() + ") lies outside the cap's plan (" + plan +
               " " + unit() + ", centred on the origin)");
  }
}

}  // namespace

void check_heads_on_cap_plan() {
  if (ANLFLAGS.NDIM == 3 && GRPDATA.IPLATE > 0)
    check_plate_mesh();
  else
    warn_outside_plan();
}

}  // namespace klova
