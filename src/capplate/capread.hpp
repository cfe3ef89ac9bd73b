// capread.hpp - the plate model deck read back: its head, the sections,
// their echo on the plate listing, the input checks and the location of the
// points given by coordinates.
//
// The deck is read in the form plate mode 2 writes it (CAPMODWR), so a
// written model, edited or not, is analysed as written. Every point gives
// its group coordinates X, Y, Z; its plan coordinates are x = Z, y = Y
// (the frame in which the written element corners run counter-clockwise).
// Loads, stiffnesses, restraint codes and prescribed values are given by
// group component (X, Y, Z, about X, about Y, about Z): plate component k
// takes group component (3, 2, 1, 5, 6, 4)(k), negated for k = 3, 4, 6 in
// loads and prescribed values; an edge entry's component maps the same way.
// A pile-head record gives X, Y, Z and six values that are not used. The
// listing shows plan coordinates and plate components.
//
// Every failure ends the run on the refused-run path with code 90: a deck
// that ends early or holds something that is not a number (file, line,
// column), a value outside what the model can use (deck line), the errors of
// the two checks (after their diagnostics and the listing of the following
// deck lines), a point that no element holds.
#pragma once

#include <string>

#include "capplate/capctrl.hpp"

namespace klova {

// The sign that plate component k (1..6) takes in loads and prescribed
// values given by group component.
double plate_load_sign(int k);

// The time line DT, TINI, TEND, DTMIN against what the analysis steps
// through: finite times, TEND above TINI, and a stepping that ends. The load
// factor runs from TINI to TEND in increments of DT, each halved after a
// failed attempt and never below DTMIN: more than PLATE_MAX_STEPS increments
// of DT, or more than PLATE_MAX_HALVINGS halvings from DT to DTMIN, is
// refused (a mistyped time line would otherwise step for hours), and so is
// an increment that does not move the time where it is largest (the
// stepping would stand still). Empty when the line is sound, else what is
// wrong; DT and DTMIN at or below 0 are left to CAPREAD. Plate mode 2
// checks the time line it would write with it, so that it writes no deck
// the analysis refuses.
std::string plate_time_line_fault(double DT, double TINI, double TEND, double DTMIN);

// Reads the deck's title, control line and time line from PLATEDECK into
// CAPCTRL and sets the values the analysis fixes (NCASE 1, NTYPE 0, NDOFN
// 6, NPROP 3, NDIME 2, NSTRE 8, TOLER 1.0E-4). title (out): the title line.
// code (in/out): 90, before any storage is obtained, for a head that cannot
// be read; a time line with a time that is not finite, TEND not above TINI,
// more than 10,000 steps of DT ((TEND - TINI) / DT), more than 50 halvings
// from DT to DTMIN, or an increment that does not change the larger of
// |TINI| and |TEND| in floating point; or counts whose storage exceeds 1 MiB
// while the rest of the deck has fewer lines that are not blank than the
// counts have records (every record starts on a line of its own; the nodes
// may lack one record), which bounds the storage by the deck's length.
void read_plate_head(std::string& title, int& code);

// CAPREAD(...): the rest of the deck (positioned after its time line) into
// the arrays, echoed on PLATELIST; CHECK1 after the control echo, GAUSSTAB,
// CHECK2, and only then LOCPOINT for the concentrated loads, stiffnesses and
// pile heads in the checked mesh (a point off the plate by no more than
// the deck's rounding in each plan coordinate, half a unit of the fifth
// significant digit of the plate's size plus half of the nodes' fourth
// decimal, is taken on the nearest edge; a point no element holds is
// refused, at its record's line). Refused at the control line: more pile heads than
// the model has piles. Warned on PLATELIST and the
// standard-error sink: fewer pile heads than piles (the piles left out
// named), a head record away from its pile's head, a mesh whose extent is
// not the model's cap.
// code (in/out): 90 when the deck is refused.
void CAPREAD(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& PROPM,
             const PLATESTORE_t::View<double, 2>& FIXVAL, const PLATESTORE_t::View<int, 1>& FIXNOD,
             const PLATESTORE_t::View<double, 2>& NODLOD, const PLATESTORE_t::View<double, 2>& NODSTF,
             const PLATESTORE_t::View<double, 2>& DISLOD, const PLATESTORE_t::View<double, 2>& DISSTF,
             const PLATESTORE_t::View<double, 2>& CONLOD, const PLATESTORE_t::View<double, 2>& CONSTF,
             const PLATESTORE_t::View<double, 2>& CTSTXY, const PLATESTORE_t::View<double, 2>& EDGLOD,
             const PLATESTORE_t::View<double, 2>& EDGSTF, const PLATESTORE_t::View<double, 2>& CLODXY,
             const PLATESTORE_t::View<double, 2>& CSTFXY, const PLATESTORE_t::View<int, 1>& NLNOD,
             const PLATESTORE_t::View<int, 1>& NSNOD, const PLATESTORE_t::View<int, 1>& DLELM,
             const PLATESTORE_t::View<int, 1>& DSELM, const PLATESTORE_t::View<int, 1>& CLELM,
             const PLATESTORE_t::View<int, 1>& CSELM, const PLATESTORE_t::View<int, 1>& CTELM,
             const PLATESTORE_t::View<int, 2>& ELCOD, const PLATESTORE_t::View<int, 2>& ESCOD,
             const PLATESTORE_t::View<int, 2>& FIXCOD, const PLATESTORE_t::View<int, 2>& ELNOD,
             const PLATESTORE_t::View<int, 1>& ELMAT, const PLATESTORE_t::View<int, 1>& NODLAB,
             const PLATESTORE_t::View<int, 1>& ELMLAB, int& code);

// Empty when something holds the plate of the deck just read: pile heads
// (NCTSTI and KPILE above 0), restraints or springs of any kind; otherwise
// the refusal, naming the deck and its control line (a plate that floats
// has no solution: every iteration would be singular or not a number).
std::string unsupported_plate_fault();

// The plan extent of the plate's nodes 1..NPOIN (x, y of XYNOD): lo and hi
// of each coordinate; zeros when the plate has no node.
struct PlanExtent {
  double lo[2] = {0.0, 0.0}, hi[2] = {0.0, 0.0};
};
PlanExtent plate_plan_extent(const PLATESTORE_t::View<double, 2>& XYNOD);

// CHECK1(code): error counters 1 to 12 of the control values; with any set,
// their diagnostics (plate log, listing, standard-error sink), the listing
// of the following deck lines and code 90, the message naming the control
// line and, per error, the value that fails.
void CHECK1(int& code);

// CHECK2(XYNOD, FIXNOD, FIXCOD, ELNOD, ELMAT, code): error counters 13 to 24
// of the mesh and the restraints, the largest front width on the listing
// and FRONTCAP (60 when the front is at most 60, else one more than it);
// ELNOD as on entry. With any error set: their diagnostics, the listing of
// the following deck lines and code 90, the message naming per error its
// count and its first case (the element, node or restraint record and what
// is wrong with it).
void CHECK2(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<int, 1>& FIXNOD,
            const PLATESTORE_t::View<int, 2>& FIXCOD, const PLATESTORE_t::View<int, 2>& ELNOD,
            const PLATESTORE_t::View<int, 1>& ELMAT, int& code);

// LOCPOINT(n, xy, elem, ELNOD, XYNOD): for each of the n points (plan
// coordinates xy(1..2, i)) the first element, in number order, whose
// natural coordinates of the point converge (Newton from the centre, at most
// 50 steps, change below 1.0E-10 relative to the coordinate, absolute for a
// coordinate below 1 in magnitude) within [-1, 1] (1.0E-9 of slack,
// clamped); xy(., i) becomes (xi, eta) and elem(i) the element. A point no
// element holds keeps elem 0 and its coordinates.
void LOCPOINT(const int& n, const PLATESTORE_t::View<double, 2>& xy, const PLATESTORE_t::View<int, 1>& elem,
              const PLATESTORE_t::View<int, 2>& ELNOD, const PLATESTORE_t::View<double, 2>& XYNOD);

}  // namespace klova
