// captstf.cpp - CAPTSTF, ORIGINWR, TARGETWR: the group matrix at the cap
// origin and its reports.
#include "capstiff/captstf.hpp"

#include <string>
#include <vector>

#include "capstiff/pilekfem.hpp"
#include "group/piletran.hpp"
#include "model/blocks.hpp"
#include "model/estctrl.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// C := A B for n x n matrices, each entry summed in ascending index.
template <class M>
M mul(const M& A, const M& B, int n) {
  M C;
  C.fill(0.0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double v = 0.0;
      for (int k = 1; k <= n; ++k) v += A(i, k) * B(k, j);
      C(i, j) = v;
    }
  return C;
}

// Entry k of the level list, 0 beyond it.
double level(const FArray<double, E1<25>>& lev, int k) {
  return k >= 1 && k <= 25 ? lev(k) : 0.0;
}

// The length label as the reports print it.
std::string_view len_label() {
  return ULABELS.ULLEN2.view();
}

// A row of values r(w, d) after `lead` blanks: the vector lines of ORIGINWR.
void vector_line(int unit, int lead, const Vec6& v, int n, int w, int d, int after, bool convert) {
  WRBLANKS(unit, lead);
  for (int i = 1; i <= n; ++i) {
    WRREALG(unit, w, d, convert ? CVOFORCE(v(i)) : v(i));
    WRBLANKS(unit, after);
  }
  WREOL(unit);
}

// The load and displacement lines of RESFILE and SUMFILE.
void load_disp_lines(int unit, const Vec6& L, const Vec6& D, int n) {
  write(unit, "(2X,' LOAD',\\)");
  for (int i = 1; i <= n; ++i) WRREALG(unit, 15, 5, CVOFORCE(L(i)));
  WREOL(unit);
  write(unit, "(2X,' DISP',\\)");
  for (int i = 1; i <= n; ++i) WRREALG(unit, 15, 5, D(i));
  WREOL(unit);
}

}  // namespace

void TARGETWR(const int& unit, const int& q, const int& ndim, const int& j, const double& reached,
              const double& target, const FArray<double, E1<25>>& lev) {
  (void)j;
  if (level(lev, q + 1) == 0.0) return;
  const int k = static_cast<int>(level(lev, q + 2));
  const bool plane = ndim == 2;
  const char* name = nullptr;
  bool length = false;
  switch (k) {
    case 1:
      name = "  DISPLACEMENT X,", length = true;
      break;
    case 2:
      name = "  DISPLACEMENT Y,", length = true;
      break;
    case 3:
      name = plane ? "      ROTATION Z," : "  DISPLACEMENT Z,", length = !plane;
      break;
    case 4:
      name = "      ROTATION X,";
      break;
    case 5:
      name = "      ROTATION Y,";
      break;
    case 6:
      name = "      ROTATION Z,";
      break;
    default:
      break;
  }
  if (name) {
    write(unit, "(5X,A,'  TARGET =',\\)", {name});
    WRREALG(unit, 13, 5, target);
    if (length) write(unit, "(1X,A,\\)", {len_label()});
  }
  write(unit, "(' , COMPUTED =',\\)");
  WRREALG(unit, 13, 5, reached);
  // The label follows a length: k below 3, or 3 in space.
  if (k < 3 || (k == 3 && !plane)) write(unit, "(1X,A,\\)", {len_label()});
  WREOL(unit);
}

void ORIGINWR(const int& q, const int& ndim, const int& j, const double& f, const double& reached,
              const double& target, const FArray<double, E1<25>>& lev, const Vec6& L, const Vec6& D) {
  const int n = ndim == 2 ? 3 : 6;
  write(SUMFILE, "(/4X,'   N:',I5,'  FACTOR :',F10.4)", {j, f});
  write(SHORTRES, "(4X,'    1','   N:',I5,'  FACTOR :',F10.4)", {j, f});
  TARGETWR(RESFILE, q, ndim, j, reached, target, lev);
  TARGETWR(SUMFILE, q, ndim, j, reached, target, lev);
  write(SHORTRES, "(7X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  vector_line(SHORTRES, 7, L, n, 18, 8, 5, false);
  write(SHORTRES, "(7X,'* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  vector_line(SHORTRES, 7, D, n, 18, 8, 5, false);
  load_disp_lines(RESFILE, L, D, n);
  load_disp_lines(SUMFILE, L, D, n);
}

void CAPTSTF(int& s, int& q, int& j, double& f, Vec6& L, Vec6& D, Mat6& S) {
  const int NGROUP = GRPSCAL.NGROUP;
  const bool plane = ANLFLAGS.NDIM == 2;
  const int n = plane ? 3 : 6;
  auto& PILEKORIG = PILEARR.ORIGSTIFF;  // each pile's matrix at the origin

  // 1.-2. Cleared storage and the points file's pile count.
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) S(r, c) = 0.0;
  for (int p = 1; p <= NGROUP; ++p)
    for (int r = 1; r <= 6; ++r)
      for (int c = 1; c <= 6; ++c) PILEKORIG(p, r, c) = 0.0;
  write(PTSFILE, "(5X,'NPILES=',I5)", {NGROUP});

  // 3. The piles' matrices at the origin, each in its own slot; the records
  // of each pile gathered for the points file.
  std::vector<std::string> records(static_cast<std::size_t>(NGROUP));
  std::vector<int> failed(static_cast<std::size_t>(NGROUP), PILEMODEL_OK);
  const int axial = s;
#pragma omp parallel for schedule(static)
  for (int p = 1; p <= NGROUP; ++p) {
    int flag = PILEMODEL_OK;
    if (plane) {
      Mat3 K, T, R, TT, RT;
      PNODEWR2D(p, axial, K, records[p - 1], flag);
      PILETRAN2D(p, T, R, TT, RT);
      // K0 = T (R K R') T', formed as R K, then R', then T, then T'.
      const Mat3 K0 = mul(mul(T, mul(mul(R, K, 3), RT, 3), 3), TT, 3);
      const double rows = PILEARR.NPILEROW(p);
      for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) PILEKORIG(p, r, c) = rows * K0(r, c);
    } else {
      Mat6 K, T, TT, R, RT;
      PILEKFEM(p, axial, K, records[p - 1], flag);
      PILETRAN(p, T, TT, R, RT);
      const Mat6 K0 = mul(mul(mul(mul(T, R, 6), K, 6), RT, 6), TT, 6);
      for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) PILEKORIG(p, r, c) = K0(r, c);
    }
    failed[p - 1] = flag;
  }
  for (const std::string& rec : records) seqio::write_raw(PTSFILE, rec);

  // A failed pile model gives no group matrix: the warning, the failed-level
  // line, and the run goes on.
  for (int p = 1; p <= NGROUP; ++p) {
    if (failed[p - 1] == PILEMODEL_OK) continue;
    for (int u : {RUNLOG, RESFILE, SUMFILE})
      write(u,
            "(/5X,'** WARNING ** NO EQUIVALENT STIFFNESS MATRIX AT POINT',I5,': THE MODEL OF PILE GROUP',I6,"
            "' FAILED')",
            {j, p});
    write(SHORTRES, "(4X,'   -1','   N:',I5,'  FACTOR :',F10.4)", {j, f});
    return;
  }

  // 4. The group matrix, in pile order.
  for (int p = 1; p <= NGROUP; ++p)
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c) S(r, c) += PILEKORIG(p, r, c);

  // 5. Reports.
  write(EQSTFLOG, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
  for (int r = 1; r <= n; ++r) {
    WRBLANKS(EQSTFLOG, 5);
    for (int c = 1; c <= n; ++c) WRREALG(EQSTFLOG, 19, 5, S(r, c));
    WREOL(EQSTFLOG);
  }
  const auto& T = TGTHIST;
  ORIGINWR(q, ANLFLAGS.NDIM, j, f, T.TGTREACH, T.TGTDISP, ESTCTRL.ESTLEV, L, D);
  write(RESFILE, "(/10X,'* EQUIVALENT STIFFNESS MATRIX AT ORIGIN *')");
  write(SUMFILE, "(/10X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
  for (int u : {RESFILE, SUMFILE}) {
    write(u, "(2X,'  DOF',\\)");
    for (int c = 1; c <= n; ++c) {
      WRINT(u, 11, c);
      WRBLANKS(u, 4);
    }
    WREOL(u);
  }
  for (int r = 1; r <= n; ++r)
    for (int u : {RESFILE, SUMFILE}) {
      WRBLANKS(u, 2);
      WRINT(u, 5, r);
      for (int c = 1; c <= n; ++c) WRREALG(u, 15, 5, CVOFORCE(S(r, c)));
      WREOL(u);
    }
  WRBLANKS(SHORTRES, 14);
  for (int c = 1; c <= n; ++c) {
    WRREALG(SHORTRES, 18, 8, S(c, c));
    WRBLANKS(SHORTRES, 4);
  }
  WREOL(SHORTRES);
  for (int r = 1; r <= n; ++r) {
    WRBLANKS(SHORTRES, 5);
    WRINT(SHORTRES, 5, r);
    WRBLANKS(SHORTRES, 4);
    for (int c = 1; c <= n; ++c) {
      WRREALG(SHORTRES, 18, 8, S(r, c));
      WRBLANKS(SHORTRES, 4);
    }
    WREOL(SHORTRES);
  }
}

}  // namespace klova
