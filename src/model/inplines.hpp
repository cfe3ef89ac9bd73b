// inplines.hpp - INPLINES: the input file lines of the items that the model
// preparation checks after the file is read, so that its refusals and
// warnings can name the line as the reader's do. Written by the input reader,
// read by the echo; renewed at the start of every run.
#pragma once

#include <array>

#include "model/blocks.hpp"

namespace klova {

struct INPLINES_t {
  long PLATELINE = 0;                     // line of the plate record (group 2.7); 0 when not read
  std::array<long, MAXROWS + 1> ROWLINE{};  // (1..NGROUP) line of row r's coordinates and angles
  std::array<long, MAXLCASE + 1> KFLINE{};  // (1..NLCASE) line of case i's group 3.6 (LCKFSTIFF)
  std::array<long, MAXLCASE + 1> PUSHLINE{};  // (1..NLCASE) line of case i's group 3.7 (LCPUSH)
  std::array<long, MAXPROPIN + 1> PROPLINE{};  // (1..NPROPIN) line of property p's group 8.3 (PLENIN)
  std::array<long, MAXLAYIN + 1> LAYLINE{};    // (1..NLAYIN) line of layer L's group 10.3 (XTIN, XBIN)
  std::array<long, MAXLAYIN + 1> LAYERLINE{};  // (1..NLAYIN) line of layer l's group 10.2 (number, soil code)
  // (1..NLAYIN)[1..2] line of layer l's parameter row j (group 10.5); 0 for a row not given
  std::array<std::array<long, 3>, MAXLAYIN + 1> SOILROWLINE{};
};

inline INPLINES_t INPLINES{};

}  // namespace klova
