#pragma once
// The fixture of a program's tests (add_program_tests in CMake): `run_` runs the built program
// in a fresh folder of the test's own, without a display and in the "C" locale.

#include <gtest/gtest.h>

#include "subprocess.h"

namespace common::testing {

class ProgramTest : public ::testing::Test {
  protected:
    ProgramRunner run_{PROGRAM_UNDER_TEST};
};

}  // namespace common::testing
