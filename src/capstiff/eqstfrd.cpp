// eqstfrd.cpp - EQSTFRD: the equivalent-stiffness file read back.
#include "capstiff/eqstfrd.hpp"

#include <algorithm>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Skips n whole lines of the file.
void skip(int n) {
  for (int k = 0; k < n; ++k) (void)seqio::read_text(EQSTFFILE, 1);
}

}  // namespace

// The file's lines, as the solver's equivalent-stiffness pass and its writer
// leave them: the case line, the matrix heading and NDOF matrix rows; then
// per pile the pile line, the pile-top heading, the pile-top values (axial
// force, axial stiffness and in space the torsional stiffness), the heading
// of the values along the pile, the node spacing, and one line per node:
// its depth and its equivalent lateral stiffness per length (two in space).
// Every field starts with a blank, so the values are read as a free-format
// list. A file cut short or a field that is not a number throws the file
// layer's error (file, line, item), which ends the run with code 91.
void EQSTFRD() {
  auto& W = WRKARR;
  auto& KSPRNODE = W.NODESPRK;  // nodal spring: per-length stiffness times the tributary length
  auto& PTOPKAX = W.TOPEQK1;    // axial equivalent stiffness at the pile top
  auto& PTOPKTOR = W.TOPEQK2;   // torsional equivalent stiffness at the pile top (space)
  auto& PTOPAXF = W.TOPEQK3;    // axial force at the pile top
  const bool plane = ANLFLAGS.NDIM == 2;
  const int ndof = plane ? 3 : 6;

  open_run_file(EQSTFFILE);
  try {
    skip(2 + ndof);
    for (int p = 1; p <= GRPSCAL.NGROUP; ++p) {
      const int N = PILESECT.NINC(PILEARR.IPILEPROP(p));
      skip(2);
      if (plane) {
        seqio::read_list(EQSTFFILE, {PTOPAXF(p), PTOPKAX(p)});
      } else {
        seqio::read_list(EQSTFFILE, {PTOPAXF(p), PTOPKAX(p), PTOPKTOR(p)});
      }
      skip(1);
      double h = 0.0;
      seqio::read_list(EQSTFFILE, {h});
      for (int j = 1; j <= N + 1; ++j) {
        double depth = 0.0, q1 = 0.0, q2 = 0.0;
        if (plane) {
          seqio::read_list(EQSTFFILE, {depth, q1});
          KSPRNODE(p, j) = q1;
        } else {
          seqio::read_list(EQSTFFILE, {depth, q1, q2});
          KSPRNODE(p, j) = std::max(q1, q2);
        }
      }
      // Tributary lengths: half a spacing at the head and at the tip, a
      // whole one at every interior node.
      KSPRNODE(p, 1) *= 0.5 * h;
      for (int j = 2; j <= N; ++j) KSPRNODE(p, j) *= h;
      KSPRNODE(p, N + 1) *= 0.5 * h;
    }
  } catch (...) {
    seqio::close(EQSTFFILE);
    throw;
  }
  seqio::close(EQSTFFILE);
}

}  // namespace klova
