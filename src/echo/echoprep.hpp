// echoprep.hpp - the echo steps that build the pile-section table PILESECT
// and the analysis soil profile SOILLAYR (sectsoil.hpp), and the echo of the
// cross sections and of TABLE F that goes with them.
//
// INPECHO calls them on the calling thread, in this order, around its own
// tables:
//   start_section_table                                 before the heading of TABLE E
//   (TABLE E and its "* PILE SECTIONS *" rows: INPECHO)
//   number_section_mc_sets                              after the "* PILE SECTIONS *" rows
//   echo_cross_sections, echo_cross_section_properties  the two cross-section tables
//   fill_section_table                                  after them: the derived columns, the cap slot's
//                                                       second moments, every closing slot
//   build_soil_profile, write_soil_table                TABLE F with the analysis soil profile
// The input blocks (PROPIN, SOILINP, GRPDATA, CAPOPTS) must be in internal
// units (after UNITCONV), and the per-pile arrays and the cap entry prepared
// by the arrangement step (TABLE D), with CAPWIDTH as the cap step leaves it.
#pragma once

#include "core/farray.hpp"
#include "model/sectsoil.hpp"

namespace klova {

// First stage of PILESECT: for every input property p = 1..NPROPIN its counts
// (NSECT, NINC, PLEN, IPTYPE) and, per section, ISECXS, XTOP, XBOT with
// EMODTOP, EMODBOT, IEIDXZ, IEIDXY cleared; then the pile-cap
// pseudo-property in slot NPROPIN+1: one section 0..CAPTHICK, NINC = CAPNINC,
// DIAMTOP = DIAMBOT = IZ/IY top and bottom = CAPWIDTH, every other column 0.
void start_section_table();

// Numbers the moment-curvature sets of the nonlinear cross sections (after
// the user sets, MCURVIN.NMCUSER): each nonlinear section of type 1..9 gets
// the next number about z and, in the space analysis, the one after about y,
// stored in PROPIN.XSMCZ/XSMCY (a type-10 section keeps its input numbers).
// Then every section s of property p = 1..NPROPIN takes the Young's modulus
// of its cross section (EMODTOP/EMODBOT) and, when it is nonlinear, its set
// numbers (IEIDXZ/IEIDXY).
void number_section_mc_sets();

// "* PILE CROSS SECTIONS *": one block per cross section c = 1..NCROSS with
// its type, dimensions, materials, reinforcement and capacities, on unit
// `unit` (the echo file). Printed values through the output conversions.
void echo_cross_sections(const int& unit);

// "* PILE CROSS SECTIONS PROPERTIES *": the tables of the elastic and of the
// nonlinear cross sections (input items, converted), on unit `unit`.
void echo_cross_section_properties(const int& unit);

// Second stage of PILESECT, for p = 1..NPROPIN, s = 1..NSECT(p), c =
// ISECXS(p,s): flags, GJ, area, perimeter, diameter, capacities (space: the
// resultants), Iz/Iy (0.0491 D^4 when below 1e-10), E I and the curvatures
// at the specified moment capacity. Then the cap slot's second moments
// (CAPWIDTH) and, for every slot p = 1..NPROPIN+1, the closing slot
// s = NSECT(p)+1: XTOP = 1.2 x PLEN(p), EIZTOP/EIYTOP = those of section
// NSECT(p), so the depth lookups only read the table.
void fill_section_table();

// Builds SOILLAYR from SOILINP: layers, the points of every profile (top and
// bottom of each layer), friction angles in radians and the per-code zeroing
// of the parameters a soil code does not use; sets GROUNDREL of the cap entry
// (NGROUP+1) to XT(1) minus the top of the cap.
void build_soil_profile();

// Flags for the parameter lines of TABLE F, over the piles 1..NGROUP of the
// arrangement. any_pile_of_type: 1 when the property of some pile has pile type t
// (1 driven pile, 2 drilled shaft), else 0. any_tip_in_layer: 1 when the tip of some
// pile, XHEAD + PLEN of its property, lies within layer L of SOILLAYR, both
// ends included, else 0.
int any_pile_of_type(const int& t);
int any_tip_in_layer(const int& L);

// "* TABLE F *": ground surface, layer count and, per layer, the soil type,
// the X coordinates and the effective unit weights, with the parameter lines
// of each layer (write_soil_parameter_lines) and the notes on the estimated values. code: the
// run code; a non-zero code from the parameter lines ends the table at once.
void write_soil_table(const int& unit, int& code);

}  // namespace klova
