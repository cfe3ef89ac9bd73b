// writers_env.cpp - the solvers of this program write their results through
// the reports room, as in a run: install the writers once for every test.
#include <gtest/gtest.h>

#include "reports/groupwriters.hpp"

namespace {

class Writers : public ::testing::Environment {
 public:
  void SetUp() override { klova::install_group_writers(); }
};

[[maybe_unused]] ::testing::Environment* const writers_env = ::testing::AddGlobalTestEnvironment(new Writers);

}  // namespace
