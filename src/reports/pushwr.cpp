// pushwr.cpp - PUSHWR (see pushwr.hpp).
#include "reports/pushwr.hpp"

#include <string_view>

#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// One line of the short results: 7 blanks, then each value unconverted in 18
// columns with 8 digits and 5 blanks after it.
void short_values(const Vec6& v, int ndof) {
  WRBLANKS(SHORTRES, 7);
  for (int k = 1; k <= ndof; ++k) {
    WRREALG(SHORTRES, 18, 8, v(k));
    WRBLANKS(SHORTRES, 5);
  }
  WREOL(SHORTRES);
}

// One value line of the results or summary report: 7 blanks, then each value
// (converted as a force when `force`) in 15 columns with 5 digits.
void report_values(int unit, const Vec6& v, int ndof, bool force) {
  WRBLANKS(unit, 7);
  for (int k = 1; k <= ndof; ++k) WRREALG(unit, 15, 5, force ? CVOFORCE(v(k)) : v(k));
  WREOL(unit);
}

// The titled loads and displacements of the results and summary reports.
void report_block(int unit, bool space, const Vec6& load, const Vec6& disp) {
  const auto& U = ULABELS;
  const std::string_view f = U.ULFOROUT3.view(), len = U.ULLEN2.view(), rad = U.ULRAD.view();
  const std::string_view dash = U.ULDASH.view();
  const int ndof = space ? 6 : 3;
  seqio::write(unit, "(/,6X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  if (space)
    seqio::write(unit,
                 "(2X,'     ',5X,'   FX,',A3,6X,'   FY,',A3,6X,'   FZ,',A3,4X,'   MX,',A3,A1,A2,3X,"
                 "'   MY,',A3,A1,A2,3X,'   MZ,',A3,A1,A2,5X)",
                 {f, f, f, f, dash, len, f, dash, len, f, dash, len});
  else
    seqio::write(unit, "(2X,'     ',5X,'   FX,',A3,6X,'   FY,',A3,2X,'   MZ,',A3,A1,A2,5X)",
                 {f, f, f, dash, len});
  report_values(unit, load, ndof, true);
  seqio::write(unit, "(/,6X,'* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  if (space)
    seqio::write(unit,
                 "(2X,'     ',5X,'   UX,',A2,7X,'   UY,',A2,7X,'   UZ,',A2,7X,'   RX,',A3,6X,"
                 "'   RY,',A3,6X,'   RZ,',A3,6X)",
                 {len, len, len, rad, rad, rad});
  else
    seqio::write(unit, "(2X,'     ',5X,'   UX,',A2,7X,'   UY,',A2,7X,'   RZ,',A3,6X)", {len, len, rad});
  report_values(unit, disp, ndof, false);
}

}  // namespace

void PUSHWR(const int& ndim, const int& point, const double& factor, const Vec6& load, const Vec6& disp) {
  const bool space = (ndim != 2);
  const int ndof = space ? 6 : 3;

  // 1.-2. The step line of both reports.
  for (int u : {SUMFILE, RESFILE}) seqio::write(u, "(/,4X,'   N:',I5,'  FACTOR :',F10.4)", {point, factor});

  // 3.-8. The short results, internal units.
  seqio::write(SHORTRES, "(4X,'    1','   N:',I5,'  FACTOR :',F10.4)", {point, factor});
  seqio::write(SHORTRES, "(6X,'* COMPUTATION ON PILE CAP *')");
  seqio::write(SHORTRES, "(6X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  short_values(load, ndof);
  seqio::write(SHORTRES, "(6X,'* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  short_values(disp, ndof);

  // 9.-15. The titled block, results report first.
  report_block(RESFILE, space, load, disp);
  report_block(SUMFILE, space, load, disp);
}

}  // namespace klova
