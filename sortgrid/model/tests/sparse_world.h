#pragma once

#include <gtest/gtest.h>

#include "core/random_source.h"
#include "fake_view.h"
#include "world.h"

namespace sortgrid::testing {

/// A cleared world on which a test places the few residents it needs; the other residents
/// live nowhere.
class SparseWorld : public ::testing::Test {
  protected:
    void Place(int n, int group, int row, int column, int lifetime = 20) {
        Resident record;
        record.group = static_cast<std::uint8_t>(group);
        record.row = static_cast<std::uint16_t>(row);
        record.column = static_cast<std::uint16_t>(column);
        record.lifetime = static_cast<std::uint8_t>(lifetime);
        world.Settle(n, record);
    }

    World world;
    common::RandomSource random{3};
    FakeView view;
};

}  // namespace sortgrid::testing
