// readcurves.hpp - sections 11 to 22 of the input data file: curves and
// tables (printed p-y requests, user p-y curves, generation lists, user axial
// and torque curves, moment-curvature curves, p-y modification factors, soil
// movement, curve data file options).
//
// READINP calls read_curve_sections once, right after section 10, with the reader it
// used for sections 1 to 10, and runs in.check_deferred() after it returns
// (read_curve_sections registers its index checks there: the pile of a printed-curve
// request and the rows of the generation lists against NGROUP's table, the
// yield-point indices of section 19). read_curve_sections itself sets NMOVE := 0
// before its test of KMOVE, so READINP need not.
//
// It reads the control-line switches (GRPSCAL, ANLFLAGS, GRPDATA, RUNOPTS,
// PYMODTAB, SOILMOVE, CURVOPTS) and the cross sections of section 9
// (NCROSS, XSNONLIN, XSNLTYPE, the bilinear flag) as READINP left them.
#pragma once

#include "input/inputread.hpp"
#include "model/curveblocks.hpp"

namespace klova {

// Reads sections 11 to 22, each under its condition, from `in` (positioned
// at the header line of the first present one of them) into PYREQUEST,
// PYCURVIN, AXTABLES (+ AXGENLIST), TQTABLES (+ TQGENLIST), MCURVIN,
// PYMODTAB, SOILMOVE and CURVOPTS, as read (no conversion). Every count is
// checked against its capacity before anything it bounds is stored. Throws
// seqio::IoError (with section, group and item) on a refused file.
void read_curve_sections(InputReader& in);

}  // namespace klova
