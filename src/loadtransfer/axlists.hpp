// axlists.hpp - the listings of the axial curve generation: the t-z curves
// of the layer and pile nodes, the q-w curve of the tip, the load-transfer
// table of every assumed tip movement and the summary of a branch, on the
// write-only files AXDIAG (unit 20), AXLIST (27) and AXCURVOUT (34).
//
// Values are in internal units (inch and pound, metre and kilonewton);
// depths of the node lists go through CVODEPTH (feet or metres). Labels are
// the internal length, force, printed depth and stress labels of ULABELS.
// Calling thread only (LSCURVGEN, during the input echo).
#pragma once

#include "loadtransfer/tzshapes.hpp"

namespace klova {

// The t-z curves of nodes 1..nn (depth AXNODEZ, 10 points each) on `unit`
// under "T-Z CURVES, PILE PROPERTY:" with the curve number k (I3). On
// AXCURVOUT (withpile = true) a free-format line with the printed pile
// length, head depth and head-to-ground-line distance of pile `pile`
// (property q) and an empty free-format line follow the heading.
void write_node_tz_curves(const int& unit, const int& k, const int& nn, const AxNodeReal& AXNODEZ,
                          const TzTable& TZLOAD, const TzTable& TZDISP, const bool& withpile, const int& pile,
                          const int& q);

// The q-w curve of the tip on AXDIAG: ten points (load E18.4, movement E19.4).
void write_tip_qw_curve(const int& k, const QwTable& QWLOAD, const QwTable& QWDISP);

// The head of AXLIST: the curve number (I5) and a free-format line with 9,
// 1, 9, the number of increments n and the increment length L/n.
void write_axial_list_head(const int& k, const int& n, const double& L);

// The load-transfer table of one tip movement on AXLIST: nodes N = 1 (tip)
// to n + 1 (head) at L - (N - 1) L/n along the pile (F10.3), with the force
// and movement of the profiles (profile node n + 2 - N, working point
// n + 5 - N), each negated for branch 1.
void write_axial_list_march(const int& branch, const int& n, const double& L, const AxProfile& fprof,
                            const AxProfile& dprof);

// The summary of a branch on AXDIAG: per tip movement the head load, head
// movement, tip movement and tip load (E15.7), all negated for branch 1.
void write_branch_summary(const int& branch, const FArray<double, E1<10>>& headload,
                          const FArray<double, E1<10>>& headmove, const FArray<double, E1<10>>& tipmove,
                          const FArray<double, E1<10>>& tipload);

}  // namespace klova
