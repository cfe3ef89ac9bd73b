// capfem.cpp - CAPFEM and its vector routines (see capfem.hpp).
#include "capplate/capfem.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "capplate/capelfor.hpp"
#include "capplate/capread.hpp"
#include "capplate/capresults.hpp"
#include "capplate/capsprings.hpp"
#include "capplate/element.hpp"
#include "capplate/frontsol.hpp"
#include "capplate/platesink.hpp"
#include "capplate/plateunits.hpp"
#include "capplate/pointrows.hpp"
#include "capplate/slabnames.hpp"
#include "core/sp.hpp"
#include "group/piletolstop.hpp"
#include "group/dload.hpp"
#include "group/profstep.hpp"
#include "group/redfac.hpp"
#include "group/solvlines.hpp"
#include "group/solvpass.hpp"
#include "model/blocks.hpp"
#include "model/piletol.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;
using R2 = PLATESTORE_t::View<double, 2>;

void (*g_step_hook)() = nullptr;

// The time after `t` by the increment `dt`: while `t` is below `tend`, the
// increment is first cut to what is left of the time line, `tend` - `t`, so
// that the step ends at `tend` and a failed attempt halves an increment that
// takes it to a new time; a sum that falls short of `tend` by round-off only
// ends there too (ten steps of 0.1 end at 1, not at 0.9999999999999999
// followed by a sliver step at 1). From `tend` on, t + dt, which ends the
// stepping.
double next_time(double t, double& dt, double tend) {
  const double next = t + dt;
  if (t < tend && (next > tend || tend - next <= 1.0e-9 * dt)) {
    dt = tend - t;
    return tend;
  }
  return next;
}

// The most step attempts (converged or not) of one analysis: beyond it the
// stepping ends below the full load, like an increment below DTMIN.
constexpr int MAXATTEMPTS = PLATE_MAX_ATTEMPTS;
int g_max_attempts = MAXATTEMPTS;

// The balance an accepted step must reach: its head forces and the step's
// load, each reduced to the origin, cancel to this part of the load.
constexpr double BALANCE = 1.0e-5;

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

// The files of one analysis: everything this analysis opened is closed on
// every way out, with what it holds.
void close_files() noexcept {
  for (int u : {PLATEDECK, PLATELIST, PLATESTEP, PLATELOG, PLATETRACE, PLATEFRONT, PLATEELEM, PLATEFORT4})
    seqio::close(u);
}

// Reads the names of "gslab.dat" lines 2 to 5 (deck, listing, step results,
// log). False with code 91 when the file is missing or short.
bool read_file_list(std::string (&names)[4], int& code) {
  const std::string list = "gslab.dat";
  if (!std::filesystem::exists(list)) {
    refuse_run(
        code, CODE_RUN_FILE_ERROR,
        "plate file list " + list + " does not exist (the plate analysis writes it before the deck is read)");
    return false;
  }
  int line = 0;
  try {
    seqio::open(PLATEGSLAB, list);
    for (line = 1; line <= 5; ++line) {
      std::string text = rtrim(seqio::read_text(PLATEGSLAB, 4096));
      if (line == 1) continue;  // the keyword file: not used by the analysis
      const auto first = text.find_first_not_of(' ');
      if (first == std::string::npos) throw seqio::IoError(list, line, 1, "a file name", "a blank line");
      names[line - 2] = text.substr(first);
    }
  } catch (const seqio::IoError& e) {
    seqio::close(PLATEGSLAB);
    refuse_run(
        code, CODE_RUN_FILE_ERROR,
        "plate file list " + list + " line " + std::to_string(line) +
            ": five lines naming the keyword file, the deck, the listing, the step results and the log "
            "were expected (" +
            e.what() + ")");
    return false;
  }
  seqio::close(PLATEGSLAB);
  return true;
}

// Opens the deck, the listing, step results, log and trace, then the scratch
// files. False with code 91 when the deck is missing or a file cannot be
// opened.
bool open_files(const std::string (&names)[4], int& code) {
  if (!std::filesystem::exists(names[0])) {
    refuse_run(code, CODE_RUN_FILE_ERROR,
               "plate model deck " + names[0] +
                   " (gslab.dat line 2) does not exist; plate mode 2 (IPLATE 2) writes it");
    return false;
  }
  try {
    seqio::open(PLATEDECK, names[0]);
    seqio::open(PLATELIST, names[1]);
    seqio::open(PLATESTEP, names[2]);
    seqio::open(PLATELOG, names[3]);
    seqio::open(PLATETRACE, plate_file_names()[5]);
    seqio::open(PLATEELEM, "fort3", seqio::Form::Unformatted);
    seqio::open(PLATEFORT4, "fort4", seqio::Form::Unformatted);
    seqio::open(PLATEFRONT, "fort2", seqio::Form::Unformatted);
    for (int u : {PLATEFRONT, PLATEELEM, PLATEFORT4}) seqio::rewind(u);
    // Every file of the analysis is emptied now, not at its first write: an
    // analysis that ends before a file is written (a stop request, a refused
    // deck, no converged step) must not leave an earlier analysis's results
    // beside its own.
    for (int u : {PLATELIST, PLATESTEP, PLATELOG, PLATETRACE, PLATEELEM, PLATEFORT4, PLATEFRONT}) {
      std::error_code ec;
      const std::filesystem::path f = seqio::name_of(u);
      if (!std::filesystem::is_regular_file(f, ec) || std::filesystem::equivalent(f, names[0], ec)) continue;
      std::filesystem::resize_file(f, 0, ec);
      if (ec) throw seqio::IoError(f.string(), 0, 0, "a file that can be emptied", ec.message());
    }
  } catch (const seqio::IoError& e) {
    close_files();
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("plate analysis: ") + e.what());
    return false;
  }
  return true;
}

// One node table of the trace: the node and its six values.
void trace_nodes(const char* title, const R2& a, const R2* b) {
  seqio::write_list(PLATETRACE, {title});
  for (int p = 1; p <= CAPCTRL.NPOIN; ++p) {
    double v[7];
    for (int k = 1; k <= 6; ++k) v[k] = a(k, p) + (b != nullptr ? (*b)(k, p) : 0.0);
    write(PLATETRACE, "(I5,7E13.5)", {p, v[1], v[2], v[3], v[4], v[5], v[6]});
  }
}

// The diagonal of the rectangle that holds every node of the plate.
double plan_diagonal(const R2& XYNOD) {
  const PlanExtent x = plate_plan_extent(XYNOD);
  return std::hypot(x.hi[0] - x.lo[0], x.hi[1] - x.lo[1]);
}

// The forces and moments of plate variables reduced to the origin: (x, y)
// in the plate's plan, the plate at 0 along its normal. They are the work
// of the values on the plate's rigid motions: a shift along each axis, a
// tilt (variables 4 and 5 are the slopes of the normal displacement along
// x and y, so a tilt w = a x + b y has them a and b) and a turn about the
// normal (u = -c y, v = c x, variable 6 c).
struct Resultant {
  double v[7] = {};  // 1..3 forces, 4..6 moments (force, force x length)
  void add(double x, double y, const double* f) {  // f(1..6) at (x, y)
    for (int i = 1; i <= 6; ++i) v[i] += f[i];
    v[4] += x * f[3];
    v[5] += y * f[3];
    v[6] += x * f[2] - y * f[1];
  }
};

// The plate's supports besides its pile heads at the state ASDIS + TSDIS,
// node by node, added to `r`: the deck's springs (the force -c u of every
// amount c they put on the diagonal), the elements' drilling stiffness
// (likewise) and the reactions of the code-1 restraints (the later record
// of a node counts), as the last solve gave them in GLVEC, the values the
// listing prints. `reach`, `fmax`, `mmax`
// (in/out): the largest distance from the origin of a node they act at,
// and their largest force and moment there. False when the element rule
// ended the run (code 90).
bool other_supports(PLATESTORE_t& S, Resultant& r, double& reach, double& fmax, double& mmax, int& code) {
  const auto& c = CAPCTRL;
  const auto npoin = static_cast<std::size_t>(std::max(c.NPOIN, 0));
  std::vector<double> f(7 * (npoin + 1), 0.0);  // (1..6, node) forces on the plate
  std::vector<char> held(npoin + 1, 0);         // a support acts at the node
  // The springs, element by element as CAPSTIFF places them; the nodal
  // entries' signs come back on every way out.
  struct Restore {
    const PLATESTORE_t::View<int, 1>& v;
    ~Restore() {
      for (int k = 1; k <= CAPCTRL.NNSTI; ++k) v(k) = std::abs(v(k));
    }
  } const restore{S.NSNOD};
  const PlateSprings springs{S.ASDIS,  S.TSDIS, S.ELVEC, S.NODSTF, S.DISSTF, S.CONSTF, S.CTSTXY, S.EDGSTF,
                             S.CSTFXY, S.NSNOD, S.DSELM, S.CSELM,  S.CTELM,  S.ESCOD,  S.ELNOD,  S.XYNOD};
  if (c.NNSTI + c.NDSTI + c.NCSTI + c.NESTI > 0)
    for (int e = 1; e <= c.NELEM; ++e) {
      gather_element_nodes(e, S.XYNOD, S.ELNOD);
      const bool ok = for_each_deck_spring(e, springs, code, [&](int a, int d, double v) {
        const int node = std::abs(S.ELNOD(a, e));
        f[7 * static_cast<std::size_t>(node) + static_cast<std::size_t>(d)] -=
            v * (S.ASDIS(d, node) + S.TSDIS(d, node));
        held[static_cast<std::size_t>(node)] = 1;
      });
      if (!ok) return false;
    }
  // The elements' drilling stiffness holds each node's rotation about z
  // like a spring to the ground: its forces are the plate's, not the
  // supports', and act wherever the plate turns (no node is held by them).
  for (int e = 1; e <= c.NELEM; ++e)
    for (int a = 1; a <= c.NNODE; ++a) {
      const int node = std::abs(S.ELNOD(a, e));
      f[7 * static_cast<std::size_t>(node) + 6] -= drilling_share(e) * (S.ASDIS(6, node) + S.TSDIS(6, node));
    }
  std::vector<int> fixed(6 * (npoin + 1), 0);  // restraint code of (node, component)
  for (int i = 1; i <= c.NVFIX; ++i)
    if (S.FIXNOD(i) >= 1 && S.FIXNOD(i) <= c.NPOIN)
      for (int k = 1; k <= 6; ++k) fixed[6 * static_cast<std::size_t>(S.FIXNOD(i)) + k - 1] = S.FIXCOD(k, i);
  for (int p = 1; p <= c.NPOIN; ++p)
    for (int k = 1; k <= 6; ++k)
      if (fixed[6 * static_cast<std::size_t>(p) + k - 1] == 1) {
        f[7 * static_cast<std::size_t>(p) + static_cast<std::size_t>(k)] += S.GLVEC(k, p);
        held[static_cast<std::size_t>(p)] = 1;
      }
  for (int p = 1; p <= c.NPOIN; ++p) {
    const double* fp = &f[7 * static_cast<std::size_t>(p)];
    r.add(S.XYNOD(1, p), S.XYNOD(2, p), fp);
    if (held[static_cast<std::size_t>(p)] == 0) continue;
    reach = std::max(reach, std::hypot(S.XYNOD(1, p), S.XYNOD(2, p)));
    fmax = std::max({fmax, std::abs(fp[1]), std::abs(fp[2]), std::abs(fp[3])});
    mmax = std::max({mmax, std::abs(fp[4]), std::abs(fp[5]), std::abs(fp[6])});
  }
  return true;
}

// plate_out_of_balance(S, LOAD, code): how far the plate's supports at the
// state ASDIS + TSDIS (the pile heads' forces, the springs' forces and the
// restraints' reactions, other_supports) are from balancing the step's
// load about the origin, as a part of the load: forces against the load's
// largest force (or, where it has none, its largest moment over the
// largest radius of a support), moments against the larger of its largest
// moment and its largest force times that radius; a step with no load is
// measured against the supports' own forces likewise. LOAD holds the
// step's loads at the nodes (6 per node, plate axes). 0 when the supports
// carry the load to round-off; code (in/out) a pile routine's code, or 90
// from the element rule, the result then meaningless.
double plate_out_of_balance(PLATESTORE_t& S, const R2& LOAD, int& code) {
  const auto& c = CAPCTRL;
  const auto& T = TPILE();
  auto& W = PLATEWK;
  Resultant load, heads, others;
  for (int p = 1; p <= c.NPOIN; ++p) {
    double f[7];
    for (int i = 1; i <= 6; ++i) f[i] = LOAD(i, p);
    load.add(S.XYNOD(1, p), S.XYNOD(2, p), f);
  }
  double radius = 0.0, fhead = 0.0, mhead = 0.0;  // the supports' largest radius, force and moment
  const int nheads = c.KPILE > 0 ? std::max(c.NCTSTI, 0) : 0;
  std::vector<double> f(7 * static_cast<std::size_t>(nheads + 1));
  std::vector<double> x(static_cast<std::size_t>(nheads + 1)), y(x.size());
  for (int k = 1; k <= nheads; ++k) {
    if (S.CTELM(k) < 1) continue;  // a head no element holds (the deck reader refuses it)
    const double arm = head_offset(k);
    Vec6 d, p, F;
    if (!point_displacement(S.CTELM(k), S.CTSTXY(1, k), S.CTSTXY(2, k), S.XYNOD, S.ELNOD, S.ASDIS, &S.TSDIS, d, p,
                            code, arm))
      return 0.0;
    plate_pile_state();
    plate_pile_calls().head(k, F, p, code);
    if (code != 0) return 0.0;
    offset_forces(arm, F);  // at the plate point
    SHAPE8(S.CTSTXY(1, k), S.CTSTXY(2, k), c.NNODE);
    const auto ku = static_cast<std::size_t>(k);
    for (int a = 1; a <= c.NNODE; ++a) {
      const int node = std::abs(S.ELNOD(a, S.CTELM(k)));
      x[ku] += W.SHPN(a) * S.XYNOD(1, node);
      y[ku] += W.SHPN(a) * S.XYNOD(2, node);
    }
    double* fk = &f[7 * ku];
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) fk[i] += T(i, j) * F(j);  // F' = TPILE F, on the plate
    heads.add(x[ku], y[ku], fk);
    radius = std::max(radius, std::sqrt(x[ku] * x[ku] + y[ku] * y[ku] + arm * arm));
    fhead = std::max({fhead, std::abs(fk[1]), std::abs(fk[2]), std::abs(fk[3])});
    mhead = std::max({mhead, std::abs(fk[4]), std::abs(fk[5]), std::abs(fk[6])});
  }
  if (!other_supports(S, others, radius, fhead, mhead, code)) return 0.0;
  const auto largest = [](const Resultant& r, int from) {
    return std::max({std::abs(r.v[from]), std::abs(r.v[from + 1]), std::abs(r.v[from + 2])});
  };
  double fl = largest(load, 1), ml = largest(load, 4);
  if (fl == 0.0 && ml == 0.0) fl = fhead, ml = mhead;
  // A resultant force of round-off beside a moment (a couple of forces) is none.
  const double couple = radius > 0.0 ? ml / radius : 0.0;
  if (fl <= 1.0e-12 * couple) fl = 0.0;
  const double fscale = fl > 0.0 ? fl : couple;
  const double mscale = std::max(ml, fl * radius);
  double worst = 0.0;
  for (int i = 1; i <= 6; ++i) {
    const double off = std::abs(load.v[i] + heads.v[i] + others.v[i]), scale = i <= 3 ? fscale : mscale;
    if (off == 0.0) continue;
    worst = std::max(worst, scale > 0.0 ? off / scale : HUGE_VAL);
  }
  return worst;
}

// The corrections the solver gives the restrained variables: a code-1 value
// is reached at the load factor, so the solver gets the part still missing;
// other codes keep their values.
void prescribed(const R2& FIXV, const R2& FIXVAL, const PLATESTORE_t::View<int, 1>& FIXNOD,
                const PLATESTORE_t::View<int, 2>& FIXCOD, const R2& ASDIS, const R2& TSDIS) {
  const double LFAC = plate_load_factor();
  for (int i = 1; i <= CAPCTRL.NVFIX; ++i)
    for (int k = 1; k <= 6; ++k) {
      const int node = FIXNOD(i);
      FIXV(k, i) = FIXCOD(k, i) == 1 ? LFAC * FIXVAL(k, i) - (ASDIS(k, node) + TSDIS(k, node)) : FIXVAL(k, i);
    }
}

// The mean lateral movement of the plate's pile heads at ASDIS (plus TSDIS
// when `step`), along group Y (my, out) and Z (mz, out), and the largest
// translation of a head (size, out): the movement a rigid cap's reduction
// factors follow. All 0 without pile heads. False when the element rule
// ended the run (code 90).
bool head_movement(PLATESTORE_t& S, bool step, double& my, double& mz, double& size, int& code) {
  const auto& c = CAPCTRL;
  my = mz = size = 0.0;
  int n = 0;
  const int nheads = c.KPILE > 0 ? std::max(c.NCTSTI, 0) : 0;
  for (int k = 1; k <= nheads; ++k) {
    if (S.CTELM(k) < 1) continue;  // a head no element holds (the deck reader refuses it)
    Vec6 d, p;
    if (!point_displacement(S.CTELM(k), S.CTSTXY(1, k), S.CTSTXY(2, k), S.XYNOD, S.ELNOD, S.ASDIS,
                            step ? &S.TSDIS : nullptr, d, p, code, head_offset(k)))
      return false;
    my += p(2);
    mz += p(3);
    size = std::max(size, std::sqrt(p(1) * p(1) + p(2) * p(2) + p(3) * p(3)));
    ++n;
  }
  if (n > 0) {
    my /= n;
    mz /= n;
  }
  return true;
}

// The direction (Y, Z) a plate cap's reduction factors are taken for, and
// the senses it gives REDFACY and REDFACZ (+1 for a component of 0).
struct FactorDirection {
  double y = 0.0, z = 0.0;
  double sense_y() const { return y < 0.0 ? -1.0 : 1.0; }
  double sense_z() const { return z < 0.0 ? -1.0 : 1.0; }
};

// A movement this part of the heads' largest translation, or below the
// piles' deflection tolerance, is not resolved by the plate's steps (their
// corrections pass at TOLER of the movement); a load this part of its
// parts' magnitudes is round-off. Such values give the factors no sense.
constexpr double LOAD_RESOLUTION = 1.0e-12;

// The components of (vy, vz) above `res`, the others 0; false when neither is.
bool resolved_direction(double vy, double vz, double res, FactorDirection& dir) {
  const bool y = std::abs(vy) > res, z = std::abs(vz) > res;
  if (!y && !z) return false;
  dir.y = y ? vy : 0.0;
  dir.z = z ? vz : 0.0;
  return true;
}

// Reads the deck open on PLATEDECK into the plate's storage: title (on the
// listing), control and time lines, storage, the rest (CAPREAD), and
// refuses a plate that nothing holds. False, with the code set, when the
// deck is refused; the storage is then left for the caller to release.
bool read_plate_deck(int& code) {
  std::string title;
  read_plate_head(title, code);
  if (code != 0) return false;
  title.resize(72, ' ');
  write(PLATELIST, "(A72)", {title});
  if (const std::string why = obtain_plate_storage(); !why.empty()) {
    refuse_run(code, CODE_INPUT_REFUSED, "plate analysis: " + why);
    return false;
  }
  auto& S = PLATESTORE;
  CAPREAD(S.XYNOD, S.PROPM, S.FIXVAL, S.FIXNOD, S.NODLOD, S.NODSTF, S.DISLOD, S.DISSTF, S.CONLOD, S.CONSTF,
          S.CTSTXY, S.EDGLOD, S.EDGSTF, S.CLODXY, S.CSTFXY, S.NLNOD, S.NSNOD, S.DLELM, S.DSELM, S.CLELM,
          S.CSELM, S.CTELM, S.ELCOD, S.ESCOD, S.FIXCOD, S.ELNOD, S.ELMAT, S.NODLAB, S.ELMLAB, code);
  if (code != 0) return false;
  if (const std::string why = unsupported_plate_fault(); !why.empty()) {
    refuse_run(code, CODE_INPUT_REFUSED, why);
    return false;
  }
  return true;
}

void quiet(std::string_view) {}

}  // namespace

void check_plate_deck(int& code) {
  if (ANLFLAGS.NDIM != 3 || GRPDATA.IPLATE <= 0 || GRPDATA.IPLATE == 2) return;
  const std::string deck = plate_file_names()[1];
  if (!std::filesystem::exists(deck)) {
    refuse_run(code, CODE_RUN_FILE_ERROR,
               "plate model deck " + deck + " does not exist; plate mode 2 (IPLATE 2) writes it");
    return;
  }
  // The echo and the diagnoses go nowhere: the analysis writes them again.
  const PlateErrSink sink = plate_error_sink();
  set_plate_error_sink(&quiet);
  try {
    seqio::open(PLATEDECK, deck);
    for (int u : {PLATELIST, PLATELOG})
      if (!seqio::try_open(u, "/dev/null")) throw seqio::IoError("/dev/null", 0, 0, "a file to write to", "");
    (void)read_plate_deck(code);
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("plate model deck: ") + e.what());
  }
  set_plate_error_sink(sink);
  release_plate_storage();
  for (int u : {PLATEDECK, PLATELIST, PLATELOG}) seqio::close(u);
}

void VNORMN6(const double* V, double& TNORM, double& RNORM, const int& N) {
  double t = 0.0, r = 0.0;
  for (int m = 0; m < N / 6; ++m) {
    for (int k = 0; k < 3; ++k) t += V[6 * m + k] * V[6 * m + k];
    for (int k = 3; k < 6; ++k) r += V[6 * m + k] * V[6 * m + k];
  }
  TNORM = std::sqrt(t);
  RNORM = std::sqrt(r);
}

void VECADD(double* A, const double* B, const int& N) {
  for (int i = 0; i < N; ++i) A[i] += B[i];
}

void ELASSEMB(const R2& ELVEC, const R2& GLVEC, const PLATESTORE_t::View<int, 2>& ELNOD) {
  const auto& c = CAPCTRL;
  for (int e = 1; e <= c.NELEM; ++e)
    for (int j = 1; j <= c.NNODE; ++j) {
      const int n = std::abs(ELNOD(j, e));
      for (int k = 1; k <= c.NDOFN; ++k) GLVEC(k, n) += ELVEC((j - 1) * c.NDOFN + k, e);
    }
}

void VECFILL(double* A, const int& N, const double& VALUE) {
  for (int i = 0; i < N; ++i) A[i] = VALUE;
}

void CAPFEM(int& code) {
  std::string names[4];
  if (!read_file_list(names, code)) return;
  if (!open_files(names, code)) return;
  auto& c = CAPCTRL;
  // Ends the analysis on a fatal condition: the files keep what they hold.
  const auto fail = [&] {
    release_plate_storage();
    close_files();
  };

  if (!read_plate_deck(code)) return fail();
  auto& S = PLATESTORE;
  seqio::close(PLATEDECK);
  // The reduction factors of closely-spaced piles follow the cap as a rigid
  // cap's do: each step takes those of the heads' lateral movement at its
  // start, or, while the cap is at rest, of the lateral load it carries (the
  // deck's and that along the piles: the case's load vector is not analysed
  // here); a step that ends moving the other way is solved again from its
  // start with the factors of that movement (KREDFAC 1).
  const bool factors = GRPSCAL.KREDFAC > 0;
  double load_y = 0.0, load_z = 0.0, load_res = 0.0;
  if (factors) {
    double deck_y = 0.0, deck_z = 0.0, deck_parts = 0.0, piles_y = 0.0, piles_z = 0.0;
    deck_lateral_load(S.XYNOD, S.NODLOD, S.DISLOD, S.CONLOD, S.EDGLOD, S.DLELM, S.CLELM, S.ELCOD, S.ELNOD, deck_y,
                      deck_z, &deck_parts);
    dload_lateral_resultant(piles_y, piles_z);
    load_y = deck_y + piles_y;
    load_z = deck_z + piles_z;
    load_res = LOAD_RESOLUTION * (deck_parts + std::abs(piles_y) + std::abs(piles_z));
  }
  FactorDirection dir;        // the direction of the attempt's factors
  FactorDirection dir_conv;   // that of the last converged step
  bool again = false;         // the attempt solves its step again for the way it moved
  // The direction at the start of a step: the heads' movement, else the
  // load, else the one in force.
  const auto start_direction = [&]() {
    double my = 0.0, mz = 0.0, size = 0.0;
    if (!head_movement(S, false, my, mz, size, code)) return false;
    const double res = std::max(GRPDATA.TOLLLP, c.TOLER * size);
    if (!resolved_direction(my, mz, res, dir)) (void)resolved_direction(load_y, load_z, load_res, dir);
    return true;
  };

  const int NTOTV = c.NDOFN * c.NPOIN, NEV = c.NEVAB * c.NELEM;
  std::vector<double> fixv(static_cast<std::size_t>(6) * std::max(c.NVFIX, 0), 0.0);
  const R2 FIXV(fixv.data(), std::array<Dim, 2>{Dim{1, 6}, Dim{1, std::max(c.NVFIX, 0)}});
  c.DTSTEP = c.DT;
  c.TCUR = next_time(c.TINI, c.DTSTEP, c.TEND);
  c.ISTEP = 1;
  c.TOLER = sp(1.0e-4f);
  c.TCONV = c.TINI;
  c.KSHORT = 0;
  VECFILL(S.DSDIS.data(), NTOTV, 0.0);
  VECFILL(S.ASDIS.data(), NTOTV, 0.0);
  VECFILL(S.TSDIS.data(), NTOTV, 0.0);
  // The loads of the case along the piles (distributed loads, soil
  // movements) follow the deck's load factor, as a rigid cap's follow its
  // load fraction: the profiles of the whole load are kept, and every
  // attempt, and the report after the stepping, sets them to its factor.
  DLOADSAVE();
  int moved = 0;
  SMOVESAVE(moved);
  const double tiny = sp(1.0e-10f);
  const double span = plan_diagonal(S.XYNOD);
  const bool piles = c.KPILE > 0 && c.NCTSTI > 0;
  // The pile tolerance of the case, tightened for a step whose corrections
  // it cannot resolve (below) and the case's again once the step converged;
  // the scope gives the case's back on every way out.
  ScopedPileTolerance pile_tol(GRPDATA.TOLLLP);
  double accepted_tol = pile_tol.outer();  // the pile tolerance the last converged step was accepted with
  int tightened = 0;                       // tightenings in force for the step being solved
  // What the analysis tried and met, for the lines of a stop: the pile
  // tolerances of its attempts (the case's first), whether the pile analyses
  // of an attempt with a tightened tolerance did not close, the floor at
  // which a stall came back; and what its last failed attempt measured.
  PileTolStop stop = start_pile_tolerance_stop(RUNOPTS.IRESCASE > 0);
  // An accepted step's supports balance its load: the step's loads at the
  // nodes, formed once per attempt.
  std::vector<double> load_el(static_cast<std::size_t>(std::max(NEV, 0)));
  std::vector<double> load_nodes(static_cast<std::size_t>(std::max(NTOTV, 0)));
  const R2 LOADEL(load_el.data(), std::array<Dim, 2>{Dim{1, c.NEVAB}, Dim{1, c.NELEM}});
  const R2 LOADND(load_nodes.data(), std::array<Dim, 2>{Dim{1, 6}, Dim{1, c.NPOIN}});

  // A stepping that ends below the full load after attempts ran with
  // tighter piles says what they tried and met and what the last attempt
  // measured: the tolerances, the size of its last correction or that it
  // diverged, pile analyses of a tightened attempt that did not close
  // within the case's iteration limit, a stall that came back at the floor.
  const auto stop_after_tightenings = [&] {
    if (stop.tried.size() > 1) write_pile_tolerance_stop(stop, {PLATELOG, RUNLOG});
  };

  // The increment grows back after halvings: doubled, never beyond DT,
  // after every two steps in a row that converged with it, so the rest of
  // the load after k halvings takes about 2k more steps, not 2^k.
  int calm = 0;      // steps converged in a row with the current increment
  int attempts = 0;  // step attempts of the analysis
  while (c.TCUR <= c.TEND) {
    if (++attempts > g_max_attempts) {
      write(PLATELOG, "('error, STEP ATTEMPTS EXCEED THE LIMIT OF',I8)", {g_max_attempts});
      plate_error_write("('error, STEP ATTEMPTS EXCEED THE LIMIT OF',I8)", {g_max_attempts});
      stop_after_tightenings();
      c.KSHORT = 1;
      break;
    }
    if (factors) {
      if (!again && !start_direction()) return fail();
      movement_factors(dir.y, dir.z);
    }
    for (int u : {PLATELOG, PLATETRACE})
      write(u, "(/'STEP ',I5,'   TCUR   =',F10.4,'  DT = ',F10.4)", {c.ISTEP, c.TCUR, c.DTSTEP});
    c.ITER = 0;
    VECFILL(S.TSDIS.data(), NTOTV, 0.0);
    set_fraction(plate_load_factor());
    // The pile analyses' warning word, cleared for the attempt: a pile that
    // does not close within its iteration limit sets it to 1.
    const int warned = ANLFLAGS.IERRCODE;
    ANLFLAGS.IERRCODE = 0;
    // Floors of the relative tests, where a ratio says nothing. The piles'
    // deflections are converged only to the pile tolerance TOLLLP, so the
    // plate's translations carry that much noise at every node: a
    // translation correction within it passes, however small the step. And
    // a correction of one kind passes when it is small against the step's
    // motion of the other kind carried over the plate's plan diagonal (a
    // turn RU moves its far side by RU times the diagonal): a plate that
    // does not turn, or does not move, still converges.
    const double noise = piles ? GRPDATA.TOLLLP * std::sqrt(static_cast<double>(std::max(c.NPOIN, 0))) : 0.0;
    VECFILL(load_el.data(), NEV, 0.0);
    CAPELFOR(S.XYNOD, LOADEL, S.NODLOD, S.DISLOD, S.CONLOD, S.EDGLOD, S.CLODXY, S.NLNOD, S.DLELM, S.CLELM,
             S.ELCOD, S.ELNOD, code);
    if (code != 0) return fail();
    VECFILL(load_nodes.data(), NTOTV, 0.0);
    ELASSEMB(LOADEL, LOADND, S.ELNOD);
    bool converged = false;
    // The attempt stalled in the piles' noise: its corrections pass while
    // the heads' imbalance no longer falls (with a pile tolerance that can
    // be tightened), or it reached the iteration
    // limit with corrections within ten times the noise; `motion` is the
    // size of the last correction (translations, and turns carried over
    // the plan diagonal).
    bool stalled = false;
    bool diverged = false;  // the corrections grew beyond bounds, or are not finite
    double motion = 0.0;
    // The least imbalance of the states whose corrections passed, and the
    // passing states since that did not fall below it.
    double off_best = HUGE_VAL;
    int rises = 0;
    // The attempt's largest residuals (forces, moments) and the last
    // iteration's, for the noise floor below.
    double rhs_top = 0.0, rrhs_top = 0.0, rhs_last = 0.0, rrhs_last = 0.0;
    double d_first = 0.0, r_first = 0.0;  // the attempt's first corrections
    for (;;) {
      // A stop request ends the analysis before the next iteration, as it
      // ends the rigid-cap solvers; the files keep what they hold.
      if (check_stop_flag(code)) return fail();
      VECFILL(S.ELVEC.data(), NEV, 0.0);
      VECFILL(S.DSDIS.data(), NTOTV, 0.0);
      CAPSTIFF(S.XYNOD, S.PROPM, S.ASDIS, S.TSDIS, S.ELVEC, S.NODSTF, S.DISSTF, S.CONSTF, S.CTSTXY, S.ELSTF,
               S.EDGSTF, S.CSTFXY, S.NSNOD, S.DSELM, S.CSELM, S.CTELM, S.ESCOD, S.ELNOD, S.ELMAT, code);
      if (code != 0) return fail();
      // The element records are read back for the stresses: a record that
      // did not reach its file (a full disk) ends the run here, naming it.
      if (const int err = seqio::flush(PLATEELEM); err != 0) {
        refuse_run(code, CODE_RUN_FILE_ERROR,
                   "plate analysis: cannot write: " + seqio::name_of(PLATEELEM) + ": the file cannot be written (" +
                       std::error_code(err, std::generic_category()).message() + ")");
        return fail();
      }
      seqio::write_list(PLATETRACE, {"ITER = ", c.ITER, c.ISTEP});
      CAPELFOR(S.XYNOD, S.ELVEC, S.NODLOD, S.DISLOD, S.CONLOD, S.EDGLOD, S.CLODXY, S.NLNOD, S.DLELM, S.CLELM,
               S.ELCOD, S.ELNOD, code);
      if (code != 0) return fail();
      double RHS = 0.0, RRHS = 0.0;
      VECFILL(S.GLVEC.data(), NTOTV, 0.0);
      ELASSEMB(S.ELVEC, S.GLVEC, S.ELNOD);
      VNORMN6(S.GLVEC.data(), RHS, RRHS, NTOTV);
      rhs_top = std::max(rhs_top, RHS);
      rrhs_top = std::max(rrhs_top, RRHS);
      // A residual that no longer falls to half of the last one is in the
      // piles' noise; one that falls is still being taken out.
      const bool rhs_settled = RHS <= c.TOLER * rhs_top || !(RHS < 0.5 * rhs_last);
      const bool rrhs_settled = RRHS <= c.TOLER * rrhs_top || !(RRHS < 0.5 * rrhs_last);
      rhs_last = RHS;
      rrhs_last = RRHS;
      VECFILL(S.GLVEC.data(), NTOTV, 0.0);
      prescribed(FIXV, S.FIXVAL, S.FIXNOD, S.FIXCOD, S.ASDIS, S.TSDIS);
      FRONTSOL(FIXV, S.DSDIS, S.ELVEC, S.FIXNOD, S.GLVEC, S.ELSTF, S.FIXCOD, S.ELNOD, code);
      if (code != 0) return fail();
      trace_nodes("DSDIS", S.DSDIS, nullptr);
      VECADD(S.TSDIS.data(), S.DSDIS.data(), NTOTV);
      trace_nodes("TSDIS", S.TSDIS, nullptr);
      trace_nodes("ASDIS + TSDIS", S.ASDIS, &S.TSDIS);
      double D = 0.0, R = 0.0, U = 0.0, RU = 0.0;
      VNORMN6(S.DSDIS.data(), D, R, NTOTV);
      VNORMN6(S.TSDIS.data(), U, RU, NTOTV);
      ++c.ITER;
      const double ERR1 = U != 0.0 ? D / U : D, ERR2 = RU != 0.0 ? R / RU : R;
      for (int u : {PLATELOG, PLATETRACE})
        write(u,
              "('ITER =',I5,' ERR1 =',E11.4,' D = ',E11.4,' U =',E11.4,' RHS = ',E11.4,/,'      ',5X,' ERR2 "
              "=',E11.4,' R = ',E11.4,' RU=',E11.4,' RRHS= ',E11.4)",
              {c.ITER, ERR1, D, U, RHS, ERR2, R, RU, RRHS});
      (void)seqio::flush(PLATELOG);  // the log shows the stepping as it goes
      motion = std::max(D, R * span);
      // A residual or displacement that is not finite fails the attempt at
      // once: iterating on it cannot converge, and no test below may pass it.
      if (!std::isfinite(D + R + U + RU + RHS + RRHS)) {
        diverged = true;
        break;
      }
      if (c.ITER == 1) {
        d_first = D, r_first = R;
        continue;  // the first iteration of an attempt is never tested
      }
      // Corrections grown a thousandfold over the attempt's first diverge:
      // the attempt fails at once and the increment halves, rather than
      // iterating to MAXITER on displacements that soon leave any meaning.
      if (D > 1.0e3 * std::max({d_first, noise, tiny}) ||
          R * span > 1.0e3 * std::max({r_first * span, noise, tiny})) {
        diverged = true;
        break;
      }
      // The noise floor holds only once the residual of its kind has
      // settled: down to TOLER of the attempt's largest, or no longer
      // falling (the piles' noise). A correction within the noise while the
      // residual still falls (a plate turning about its normal takes it out
      // over several iterations) would leave that imbalance in the head
      // forces.
      const double tnoise = rhs_settled ? noise : 0.0;
      const double rnoise = rrhs_settled ? noise : 0.0;
      const bool translations = ERR1 <= c.TOLER || D <= tiny || U <= tiny || RHS <= tiny ||
                                D <= std::max(tnoise, c.TOLER * RU * span);
      const bool rotations = ERR2 <= c.TOLER || R <= tiny || RU <= tiny || RRHS <= tiny ||
                             R * span <= std::max(rnoise, c.TOLER * U);
      if (translations && rotations) {
        // Small corrections say nothing of the residual where the piles'
        // forces carry noise: whichever test they passed, the state is
        // accepted only when its supports (pile heads, springs and
        // restraints), evaluated there, balance the load. An imbalance that
        // twice fails to fall below the least of such states is in that
        // noise (a cycle between two states, say): iterating on cannot take
        // it out.
        const double off = plate_out_of_balance(S, LOADND, code);
        if (code != 0) return fail();
        if (off <= BALANCE) {
          converged = true;
          break;
        }
        if (off < off_best) {
          off_best = off, rises = 0;
        } else if (++rises >= 2 && noise > 0.0) {
          stalled = true;
          break;
        }
      }
      if (c.ITER > c.MAXITER) {
        stalled = piles && motion <= 10.0 * noise;
        break;
      }
    }
    if (tightened > 0 && ANLFLAGS.IERRCODE == 1) stop.unclosed = true;
    if (ANLFLAGS.IERRCODE == 0) ANLFLAGS.IERRCODE = warned;
    if (converged && factors && GRPSCAL.KREDFAC == 1 && !again) {
      // A step that ends with its heads moving the other way, along Y or Z,
      // than its factors were estimated for is solved again from its start
      // with the factors of the way it moved; that solution stands.
      double my = 0.0, mz = 0.0, size = 0.0;
      if (!head_movement(S, true, my, mz, size, code)) return fail();
      const double res = std::max(GRPDATA.TOLLLP, c.TOLER * size);
      std::string moved;
      for (const auto& [v, s0, axis] : {std::tuple{my, dir.sense_y(), 'Y'}, std::tuple{mz, dir.sense_z(), 'Z'}})
        if (std::abs(v) > res && (v < 0.0 ? -1.0 : 1.0) != s0)
          moved += std::string(moved.empty() ? "" : " AND ") + (v < 0.0 ? '-' : '+') + axis;
      if (!moved.empty()) {
        (void)resolved_direction(my, mz, res, dir);
        for (int u : {PLATELOG, RUNLOG})
          write(u, "(5X,'THE CAP MOVED TOWARD ',A,': STEP SOLVED AGAIN WITH ITS REDUCTION FACTORS')", {moved});
        again = true;
        accepted_tol = GRPDATA.TOLLLP;
        pile_tol.set(pile_tol.outer());
        tightened = 0;
        continue;
      }
    }
    if (converged) {
      again = false;
      dir_conv = dir;
      VECADD(S.ASDIS.data(), S.TSDIS.data(), NTOTV);
      CAPDISP(S.ASDIS, S.GLVEC, S.FIXNOD, S.FIXCOD);
      CAPSTRES(S.XYNOD, S.ASDIS, S.ELNOD, S.NODLAB, S.ELMLAB, S.NODSTR, S.NODCNT, code);
      if (code != 0) return fail();
      write_plate_head_table(S.XYNOD, S.ASDIS, S.CTELM, S.ELNOD, S.CTSTXY, PLATELIST, c.ISTEP, c.TCUR, code,
                             false);
      if (code != 0) return fail();
      c.TCONV = c.TCUR;
      if (g_step_hook != nullptr) g_step_hook();
      // The next step starts with the case's pile tolerance again.
      accepted_tol = GRPDATA.TOLLLP;
      pile_tol.set(pile_tol.outer());
      tightened = 0;
      stop.measured.clear();
      stop.diverged = false;
      if (++calm >= 2 && c.DTSTEP < c.DT) {
        c.DTSTEP = std::min(2.0 * c.DTSTEP, c.DT);
        calm = 0;
      }
      c.TCUR = next_time(c.TCUR, c.DTSTEP, c.TEND);
      ++c.ISTEP;
      continue;
    }
    // An attempt stalled in the piles' noise is tried again, increment
    // unchanged, with the piles converged a hundred times tighter, down to
    // the floor (one line in the runtime log each). A stall even at the
    // floor halves the increment like any other failed attempt, and the
    // halved attempts keep the floor. Every failed attempt leaves what it
    // measured for the lines of a stop.
    stop.measured.clear();
    if (std::isfinite(motion)) stop.measured.push_back(Measured{kCapCorrection, motion});
    stop.diverged = diverged;
    if (stalled && tightened < PLATE_PILE_TIGHTENINGS) {
      ++tightened;
      pile_tol.set(GRPDATA.TOLLLP * PLATE_PILE_TOL_FACTOR);
      note_tolerance_tried(stop, GRPDATA.TOLLLP);
      write_pile_tolerance_retry(stop.item, GRPDATA.TOLLLP, {PLATELOG, RUNLOG});
      continue;
    }
    if (stalled && tightened == PLATE_PILE_TIGHTENINGS) stop.persisted = GRPDATA.TOLLLP;
    // A failed attempt: half the increment from the last converged time.
    // An increment cut to the end of the time line carries its round-off
    // (1.0 - 0.9 is 0.09999999999999998): its half counts as DTMIN when it
    // falls short of it by round-off only.
    calm = 0;
    again = false;  // the halved step takes the factors of its own start
    c.DTSTEP *= 0.5;
    if (c.DTSTEP < c.DTMIN * (1.0 - 1.0e-9)) {
      plate_error_write("('error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED')");
      write(PLATELOG, "('error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED')");
      stop_after_tightenings();
      c.KSHORT = 1;
      break;
    }
    // Deliberate: the retry starts from the last converged time (not from the
    // failed time) and never passes TEND.
    c.TCUR = next_time(c.TCONV, c.DTSTEP, c.TEND);
  }

  // The heads' report of the last converged step, with the pile tolerance
  // its balance was found with and the loads along the piles of its factor.
  set_fraction((c.TCONV - c.TINI) / (c.TEND - c.TINI));
  // The heads are reported, and the factors printed, as the last converged
  // step had them.
  if (factors) movement_factors(dir_conv.y, dir_conv.z);
  if (c.ISTEP > 1) {
    const ScopedPileTolerance accepted(accepted_tol);
    CAPPILEOUT(S.XYNOD, S.ASDIS, S.CTELM, S.ELNOD, S.CTSTXY, code);
  }
  if (code != 0) return fail();
  write(PLATESTEP, "('END_STEP_DATA')");
  release_plate_storage();
  close_files();
}

namespace testhooks {
void plate_step_hook(void (*hook)()) noexcept {
  g_step_hook = hook;
}
void plate_max_attempts(int n) noexcept {
  g_max_attempts = n > 0 ? n : MAXATTEMPTS;
}
}  // namespace testhooks

}  // namespace klova
