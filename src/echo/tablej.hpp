// tablej.hpp - TABLE J of the input echo: the moment-curvature tables.
#pragma once

namespace klova {

// build_mc_tables(unit): builds MCTABLES and writes "* TABLE J *" on unit `unit`
// (the echo file). The input blocks must be converted.
//   1. NMCSET := NMCUSER, in every run.
//   2. KEIOPT > 0: the TABLE J heading; the user sets copied from MCURVIN,
//      each tested for the bilinear shape (3 points (0,0), (c1,M), (c2,M)
//      unless KNONSYM = 1; 5 points with the origin third and equal moments at
//      1-2 and 4-5 with KNONSYM = 1) and then echoed.
//   3. Every run: the sets of the nonlinear cross sections 1..NMCXS1 (types
//      other than 10), numbered after the user sets as number_section_mc_sets numbers
//      them (about z, then in space about y), with the bilinear form taken
//      from their second point lists when the section's bilinear flag is 1;
//      when any was added, the moment-curvature listing (MCURVLST) is copied
//      under its heading.
//   4. Every set's capacity words: MCCAPSET := IBILIN, the first capacity
//      pair from point 2 of the bilinear form, the second from point 4.
// Throws the file layer's seqio::IoError when the listing cannot be read.
void build_mc_tables(const int& unit);

// check_mc_sets(): with KEIOPT > 0, every set that a pile section uses (IEIDXZ,
// and IEIDXY in space) is checked with mc_set_fault (pile/pileei.hpp);
// nothing otherwise. Runs after build_mc_tables and number_section_mc_sets.
// Throws seqio::IoError for the first set that would make the rigidity
// divide by zero or read a curve it does not have, naming the input file,
// the pile property and section that use the set, the set and its origin
// (user set, or cross section and axis), the curve, and what was expected.
void check_mc_sets();

}  // namespace klova
