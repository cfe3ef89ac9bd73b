// soilzerochk.cpp - zero_rows and warn_zero_rows: the soil parameters a layer
// leaves at 0 on one row only (contracts in soilzerochk.hpp).
#include "echo/soilzerochk.hpp"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/modelchk.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Side friction and tip resistance below it are estimated (the axial-curve
// builders' and the echo's threshold).
const double EPS10 = sp(1.0e-10f);

bool in(const int k, std::initializer_list<int> codes) {
  for (const int c : codes)
    if (k == c) return true;
  return false;
}

// The row (1 or 2) that alone counts as not given, or 0.
int lone_zero(const double v[2], const bool given_at_zero_or_below) {
  const auto missing = [&](double x) { return given_at_zero_or_below ? x <= 0.0 : x < EPS10; };
  const bool top = missing(v[0]);
  const bool bot = missing(v[1]);
  if (top == bot) return 0;
  return top ? 1 : 2;
}

// Names of a parameter: the echo's label, the message's item name, and
// whether 0 asks for a default (k, e50) or an estimate (side, tip).
struct ParamText {
  std::string_view echo;
  std::string_view item;
  bool is_default;
};
ParamText text_of(const int param) {
  switch (param) {
    case ZP_K:
      return {"P-Y SUBGRADE MODULUS", "k", true};
    case ZP_E50:
      return {"STRAIN AT 50% STRESS", "e50", true};
    case ZP_SIDE:
      return {"ULTIMATE UNIT SIDE FRICTION", "side friction", false};
    default:
      return {"ULTIMATE UNIT TIP RESISTANCE", "tip resistance", false};
  }
}

}  // namespace

std::vector<ZeroRow> zero_rows(const ZeroRowLayer& layer) {
  const int k = layer.ksoil;
  std::vector<ZeroRow> found;
  const auto add = [&](const int param, const int row) {
    if (row != 0) found.push_back({param, row});
  };
  if (in(k, {2, 4, 7, 8, 10, 14}) && (layer.iunsys == 1 || layer.iunsys == 2))
    add(ZP_K, lone_zero(layer.k, true));
  if (in(k, {1, 2, 3, 7, 10, 13, 14})) add(ZP_E50, lone_zero(layer.e50, true));
  const bool estimated = layer.generated && !in(k, {5, 11, 12});
  if (estimated) add(ZP_SIDE, lone_zero(layer.side, false));
  if (estimated && layer.tip_in_layer) add(ZP_TIP, lone_zero(layer.tip, false));
  return found;
}

void warn_zero_rows(const int& unit, const int& L, const int& itip) {
  const auto& S = SOILLAYR;
  const int t = 2 * L - 1;
  const int b = 2 * L;
  ZeroRowLayer layer;
  layer.ksoil = S.KSOIL(L);
  layer.iunsys = GRPSCAL.IUNSYS;
  for (int i = 1; i <= GRPSCAL.NGROUP && !layer.generated; ++i) layer.generated = PILEARR.ILSUSER(i) == 0;
  layer.tip_in_layer = itip == 1;
  layer.k[0] = S.KPYPRF(t);
  layer.k[1] = S.KPYPRF(b);
  layer.e50[0] = S.E50PRF(t);
  layer.e50[1] = S.E50PRF(b);
  layer.side[0] = S.FSIDEPRF(t);
  layer.side[1] = S.FSIDEPRF(b);
  layer.tip[0] = S.TIPPRF(t);
  layer.tip[1] = S.TIPPRF(b);

  const auto& lines = INPLINES.SOILROWLINE[static_cast<std::size_t>(L)];
  for (const ZeroRow& z : zero_rows(layer)) {
    const ParamText p = text_of(z.param);
    const std::string_view wanted = p.is_default ? "DEFAULT" : "ESTIMATE";
    const std::string_view where = z.row == 1 ? "TOP" : "BOTTOM";
    seqio::write(unit,
                 "(/9X,'** WARNING ** LAYER',I3,', ',A,': 0 AT THE ',A,' ONLY.'/23X,"
                 "'IT RUNS LINEARLY FROM 0 THERE, NOT FROM THE ',A,'. GIVE BOTH ROWS 0'/23X,"
                 "'FOR THE ',A,' THROUGH THE LAYER, OR BOTH VALUES FOR A RAMP.')",
                 {L, p.echo, where, wanted, wanted});

    // A layer of one row has no line of its own for row 2: name row 1's.
    const long line =
        lines[static_cast<std::size_t>(z.row)] > 0 ? lines[static_cast<std::size_t>(z.row)] : lines[1];
    const std::string row = z.row == 1     ? "row 1 (top)"
                            : lines[2] > 0 ? "row 2 (bottom)"
                                           : "row 2 (bottom, not given)";
    const std::string other = z.row == 1 ? "bottom" : "top";
    const std::string ask = p.is_default ? "default" : "estimate";
    warn_input(std::string(FILENAMES.INPFILE.trimmed()) + ", line " + std::to_string(line) +
               ": section 10, layer " + std::to_string(L) + ", " + row + ", item " + std::to_string(z.param) +
               " (" + std::string(p.item) +
               "): 0 on this row only: the analysis runs it linearly from 0 here to the " + other +
               " row's value, not from the " + ask + " a 0 asks for; give both rows 0 for the " + ask +
               " through the layer, or both values for a ramp");
  }
}

}  // namespace klova
