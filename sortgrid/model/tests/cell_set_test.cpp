#include "cell_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/random_source.h"

namespace sortgrid {
namespace {

// Sizes around the word and tree boundaries, and one large enough for a deep tree.
constexpr std::size_t kSizes[] = {1, 63, 64, 65, 130, 4099};

TEST(CellSet, CountsAndFindsTheKthMemberAsAPassOverTheCellsWould) {
    common::RandomSource random(8);
    for (const std::size_t size : kSizes) {
        CellSet set;
        set.Reset(size, false);
        std::vector<bool> members(size, false);
        for (int change = 0; change < 3000; ++change) {
            const auto cell =
                static_cast<std::size_t>(random.Random(static_cast<std::uint32_t>(size)));
            const bool member = random.Random(3) != 0;
            set.Assign(cell, member);
            members[cell] = member;
        }
        std::vector<std::size_t> listed;
        for (std::size_t cell = 0; cell < size; ++cell)
            if (members[cell]) listed.push_back(cell);
        ASSERT_EQ(set.Count(), static_cast<int>(listed.size())) << size;
        for (std::size_t k = 1; k <= listed.size(); ++k)
            ASSERT_EQ(set.Kth(static_cast<int>(k)), listed[k - 1]) << size << " member " << k;
        std::vector<std::size_t> visited;
        set.ForEach([&](std::size_t cell) { visited.push_back(cell); });
        EXPECT_EQ(visited, listed) << size;
    }
}

TEST(CellSet, AFullSetHoldsEveryCellAndNoneBeyond) {
    for (const std::size_t size : kSizes) {
        CellSet set;
        set.Reset(size, true);
        EXPECT_EQ(set.Count(), static_cast<int>(size));
        // Ranks start at 1 and cells at 0, so in a full set of 64 the 64th member is cell 63.
        EXPECT_EQ(set.Kth(static_cast<int>(size)), size - 1);
        set.Erase(0);
        set.Erase(0);  // erasing twice changes nothing more
        EXPECT_EQ(set.Count(), static_cast<int>(size) - 1);
    }
}

}  // namespace
}  // namespace sortgrid
