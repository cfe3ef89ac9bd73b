// inpecho.hpp - the input echo INPECHO, and the steps of it that write
// its heading, the pile-cap table (TABLE B), the load and control parameters
// (TABLE C), the arrangement of the pile groups (TABLE D) and the pile
// geometry and properties (TABLE E), and derive the model data of those
// tables. Each writes the echo report (ECHOFILE) on the calling thread, once
// per run, in this order, before the main analysis loop.
#pragma once

#include "core/fstr.hpp"

namespace klova {

// Writes the input echo and derives the model data (the third step of a run).
void INPECHO(int& code);

// TABLE B, pile cap options, then the derived cap width that the p-y
// criteria use in their pile-cap pass: in space the diagonal
// sqrt(CAPLENGTH^2 + CAPWIDTH^2), replaced by CAPEQDIAM when the cap is
// embedded (KPASSIVE > 0) and CAPEQDIAM > 0. The table prints the width as
// entered; it is written when KPASSIVE > 0 or the three cap dimensions add
// up to more than 1e-10 (single precision). An embedded cap whose options
// apply no passive resistance (passive_resistance_applied) is echoed as
// such, naming KPASSIVE 1 (the load) and STIFFPATH 1 (the springs);
// KPASSIVE above 3 is echoed as 3. A space model whose cap is a plate
// (IPLATE > 0; its dimensions are then above 0) has the plate lines of
// write_plate_cap_lines after the dimensions, no "DIMENSIONS ARE NOT
// CONSIDERED" lines, and, when embedded, lines that say that the plate
// model applies no passive resistance.
void echo_cap_options();

// The lines that say how a space model whose cap is a plate (IPLATE > 0)
// treats the cap: analysed as a plate (IPLATE 1, 3 and more) or only written
// as a plate model deck (IPLATE 2), to the formatted unit `unit`. Writes
// nothing for any other model (a plane model's cap is rigid).
void write_plate_cap_lines(int unit);

// TABLE C, load and control parameters: every load case and combination,
// the envelope requests and the distributed-load and soil-movement sets.
// Completes in the case data the ten default load levels of a stiffness
// estimation without levels (0.1, log10 k for k = 2..10) and the ten
// default factors of a pushover case without factors (0.1, 0.2, ..., 1.0),
// and leaves in the current-case words (GRPDATA, RUNOPTS, ESTCTRL) the
// settings of the last combination, or of the last case when there is none.
void echo_loads();

// One keep-constant line of a pushover case: "  -  <name>WILL BE KEPT
// CONSTANT FOR THE ANALYSIS" when flag is non-zero, "... WILL CHANGE FOR
// THE ANALYSIS" when it is 0. name: the 10-character quantity label.
void VARYMSG(const int& flag, const FStr<10>& name);

// TABLE D, arrangement of pile groups: fills the per-pile arrays of PILEARR
// for piles 1..NGROUP from the arrangement table of NDIM, the cap entry
// NGROUP+1 (head at the cap top Xc = smallest pile-head X - CAPTHICK, or
// -CAPTHICK without piles) and CAPTOPX, CAPTHKCP; converts the angles to
// radians with the full double pi, to which it also sets PIVAL.
void echo_arrangement();

// The pile heads against the cap's plan, after TABLE D (per-pile arrays in
// internal units, CAPWIDIN kept by the cap step). A space model whose cap is
// a plate (IPLATE > 0): every pile head and the load point at the origin
// must lie on the plate mesh that the plate record places (Y from PLATEY -
// CAPLENGTH/2 to PLATEY + CAPLENGTH/2, Z from -CAPWIDIN/2 - PLATEZ to
// CAPWIDIN/2 - PLATEZ); else the model is refused (ModelRefused naming the
// row or the plate record and its line). Any other model: a pile head
// outside the cap's plan centred on the origin (a dimension of 0 is not
// given and not checked) is legal but most often a slip, so it is warned
// of (warn_input), naming the row and its line.
void check_heads_on_cap_plan();

// TABLE E, pile geometry and properties: per property its sections,
// increments, type and length, then every section's depths and cross
// section, from the section table PILESECT (filled before this table).
void echo_pile_properties();

}  // namespace klova
