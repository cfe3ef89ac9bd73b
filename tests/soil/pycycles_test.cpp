// pycycles_test.cpp - the number of load cycles completed for the soil
// criteria before the pile loops: which soil codes raise which counts to one
// cycle, and that every other count is kept.
#include "soil/pycycles.hpp"

#include <gtest/gtest.h>

#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

TEST(PyCycles, RaisesTheCountOnlyWhereACriterionWouldHave) {
  struct Case {
    int ksoil;     // soil code of the profile's second layer (the first is soft clay)
    int loadtyp;   // ILOADTYP: 1 static, 0 cyclic
    double cycles; // the case's count
    double want;
    const char* why;
  };
  const Case cases[] = {
      {3, 1, 100.0, 1.0, "stiff clay without free water, static: one cycle"},
      {10, 1, 0.0, 1.0, "the same with initial k"},
      {3, 0, 100.0, 100.0, "stiff clay, cyclic: the count stands"},
      {11, 0, 0.0, 1.0, "liquefied sand, no cycles: one"},
      {11, 0, -3.0, 1.0, "liquefied sand, negative count: one"},
      {11, 1, 20.0, 20.0, "liquefied sand, a positive count stands"},
      {9, 0, 0.0, 1.0, "weak rock, no cycles: one"},
      {9, 0, -3.0, -3.0, "weak rock only mends a zero count"},
      {9, 1, 50.0, 50.0, "weak rock, a count stands"},
      {2, 1, 0.0, 0.0, "stiff clay with free water: untouched"},
      {1, 0, 0.0, 0.0, "soft clay: untouched"},
  };
  for (const Case& c : cases) {
    reset_blocks();
    SOILLAYR.NLAYER = 2;
    SOILLAYR.KSOIL(1) = 1;
    SOILLAYR.KSOIL(2) = c.ksoil;
    GRPDATA.ILOADTYP = c.loadtyp;
    GRPDATA.CYCLES = c.cycles;
    complete_cycle_count();
    EXPECT_EQ(GRPDATA.CYCLES, c.want) << c.why;
    complete_cycle_count();
    EXPECT_EQ(GRPDATA.CYCLES, c.want) << c.why << " (a second call changes nothing)";
  }
}

TEST(PyCycles, LayersBeyondTheProfileDoNotCount) {
  reset_blocks();
  SOILLAYR.NLAYER = 1;
  SOILLAYR.KSOIL(1) = 1;
  SOILLAYR.KSOIL(2) = 11;  // a slot the profile does not use
  GRPDATA.CYCLES = 0.0;
  complete_cycle_count();
  EXPECT_EQ(GRPDATA.CYCLES, 0.0);
}

}  // namespace
}  // namespace klova
