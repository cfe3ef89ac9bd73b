// nodestore.cpp - PILESTORE2D, NODESTORE.
#include "pile/nodestore.hpp"

namespace klova {

namespace {

// Column q of the table := the 207 values of v.
void put(NodeTab& table, int q, const NodeVec& v) {
  // Copies every row, not just the pile's own nodes at points 4 to N + 4, so whatever the caller
  // left in the points beyond the tip reaches the table too.
  for (int m = 1; m <= NODEPTS; ++m) table(m, q) = v(m);
}

// Column q of the table := the 207 hinge flags of h, as reals.
void put(NodeTab& table, int q, const NodeIVec& h) {
  // The table holds only doubles, so a mark of 1 is stored as 1.0 and 0 as 0.0.
  for (int m = 1; m <= NODEPTS; ++m) table(m, q) = static_cast<double>(h(m));
}

}  // namespace

// Plane results go into the columns that NODESTORE uses for the y components, so y, M and V sit in
// 2, 9 and 12 in both tables and a reader can use one set of column numbers.
void PILESTORE2D(NodeTab& table, const NodeVec& y, const NodeVec& M, const NodeVec& V, const NodeVec& PE,
                 const NodeVec& stress, const NodeVec& EI, const NodeVec& ratioM, const NodeVec& ratioV,
                 const NodeVec& axdisp, const NodeVec& axforce, const NodeVec& X, const NodeVec& Y,
                 const NodeVec& W, const NodeVec& slope, const NodeIVec& hinge) {
  // The space-only columns stay 0.
  table.fill(0.0);
  put(table, 1, axdisp);
  put(table, 2, y);
  put(table, 5, X);
  put(table, 6, Y);
  put(table, 9, M);
  put(table, 12, V);
  put(table, 15, PE);
  put(table, 18, axforce);
  put(table, 19, stress);
  put(table, 20, EI);
  put(table, 22, W);
  put(table, 24, ratioM);
  put(table, 25, ratioV);
  put(table, 26, slope);
  // The integer array type selects the converting overload of put.
  put(table, 28, hinge);
}

// Apart from the table and the two hinge arrays, all arguments share one type, so two swapped in a
// call would still compile and land in each other's columns; keep the order.
void NODESTORE(NodeTab& table, const NodeVec& y, const NodeVec& z, const NodeVec& Mz, const NodeVec& My,
               const NodeVec& Vy, const NodeVec& Vz, const NodeVec& PEy, const NodeVec& PEz,
               const NodeVec& stress, const NodeVec& EIz, const NodeVec& EIy, const NodeVec& defl,
               const NodeVec& mres, const NodeVec& peres, const NodeVec& vres, const NodeVec& ratioM,
               const NodeVec& ratioV, const NodeVec& axdisp, const NodeVec& axforce, const NodeVec& X,
               const NodeVec& Y, const NodeVec& Z, const NodeVec& yzres, const NodeVec& Wy, const NodeVec& Wz,
               const NodeVec& slopey, const NodeVec& slopez, const NodeIVec& hingey, const NodeIVec& hingez) {
  table.fill(0.0);
  put(table, 1, axdisp);
  put(table, 2, y);
  put(table, 3, z);
  // Resultants are copied as given, here and in columns 8, 11, 14 and 17; nothing recomputes them
  // from their components, so the caller must keep them consistent.
  put(table, 4, defl);
  put(table, 5, X);
  put(table, 6, Y);
  put(table, 7, Z);
  put(table, 8, yzres);
  put(table, 9, Mz);
  put(table, 10, My);
  put(table, 11, mres);
  put(table, 12, Vy);
  put(table, 13, Vz);
  put(table, 14, vres);
  put(table, 15, PEy);
  put(table, 16, PEz);
  put(table, 17, peres);
  put(table, 18, axforce);
  put(table, 19, stress);
  put(table, 20, EIz);
  put(table, 21, EIy);
  put(table, 22, Wy);
  put(table, 23, Wz);
  put(table, 24, ratioM);
  put(table, 25, ratioV);
  put(table, 26, slopey);
  put(table, 27, slopez);
  put(table, 28, hingey);
  put(table, 29, hingez);
}

}  // namespace klova
