#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/one_based.h"
#include "run_state.h"
#include "tables/grid_clusters.h"
#include "tables/measure_table.h"
#include "world.h"

namespace sortgrid {

/// The measures of one round, taken after its visits. Round 0 is the population of the set-up.
struct RoundMeasures {
    int round = 0;
    /// Residents that set out to move, as the round line shows them; none at the set-up.
    std::optional<int> movers;
    /// Movers that found a cell; none at the set-up.
    std::optional<int> moved;
    /// Like neighbours summed over all residents, divided by their occupied neighbours summed
    /// (vacant neighbours count in neither sum), over the world's neighbourhood; none when no
    /// resident has a neighbour.
    std::optional<double> similar;
    /// Share of the residents content at the run's Minimum by the world's rule (like neighbours
    /// / 4 >= Minimum in the original world).
    double content = 0.0;

    /// Per group (kGroupsGroup), [group - 1]: `similar` over the group's residents (like
    /// neighbours / occupied neighbours; none when they have no occupied neighbour), and the
    /// share of them content (none when the group has no resident).
    std::optional<double> similar1, similar2, similar3, similar4, similar5;
    std::optional<double> content1, content2, content3, content4, content5;
    /// The indices over blocks of B x B cells (kIndicesGroup): the dissimilarity index
    /// (Duncan and Duncan 1955), 1/2 x the sum over blocks of |g1 / G1 - g2 / G2|; per group the
    /// normalised isolation index eta^2 (Bell 1954; Massey and Denton 1988),
    /// (sum over blocks of (x / X)(x / t) - P) / (1 - P) with P = X / T, t the block's
    /// residents; and the interface density, unlike occupied neighbour pairs / occupied
    /// neighbour pairs.
    std::optional<double> dissimilarity;
    std::optional<double> isolation1, isolation2, isolation3, isolation4, isolation5;
    std::optional<double> interface;
    /// The clusters (kClustersGroup): same-group cells connected through the neighbourhood,
    /// wrapping round the edges: their number, their size-weighted mean size, and per group the
    /// largest cluster's share of the group's residents.
    std::optional<int> clusters;
    std::optional<double> clusterSize;
    std::optional<double> largest1, largest2, largest3, largest4, largest5;
    /// The first round in which nobody moved (kSettledGroup); empty while there has been none.
    std::optional<int> settled;
};

/// The groups of measures a run reports only when asked (--measures).
inline constexpr std::string_view kGroupsGroup = "groups";
inline constexpr std::string_view kIndicesGroup = "indices";
inline constexpr std::string_view kClustersGroup = "clusters";
inline constexpr std::string_view kSettledGroup = "settled";

/// The measures of each group: `similar` and `content` over its residents alone.
struct GroupMeasures {
    std::array<std::optional<double>, kMostGroups> similar;
    std::array<std::optional<double>, kMostGroups> content;
};
GroupMeasures MeasureGroups(const World& world, double minimum);

/// The block indices over blocks of `block` x `block` cells counted from cell (1, 1); the
/// blocks at the far edges are cut short when `block` does not divide the side. With more than
/// two groups the dissimilarity is the multi-group index, sum over blocks and groups of
/// t |p - P| / (2 T sum of P (1 - P)) (t a block's residents, p a group's share of them, P its
/// share of all T), which is the two groups' index for two.
struct BlockIndices {
    std::optional<double> dissimilarity;
    std::array<std::optional<double>, kMostGroups> isolation;
};
BlockIndices MeasureBlocks(const World& world, int block);

/// Unlike occupied neighbour pairs / occupied neighbour pairs; none without a pair.
std::optional<double> InterfaceDensity(const World& world);

/// `similar` and `content` of a population; residents that live nowhere (row 0) are left out.
std::optional<double> SimilarShare(const World& world);
double ContentShare(const World& world, double minimum);

/// Takes the measures of one run, round by round: after the set-up, then after each round's
/// visits. It keeps where each resident lived at the last measure, so that it can tell which
/// residents moved since.
class MeasuresRecorder {
  public:
    /// The measures after round run.roundCounter (0: the set-up), at the run's Minimum; the
    /// block indices, when asked, over blocks of `block` cells a side.
    RoundMeasures Measure(const RunState& run, const World& world, double minimum, int block = 5);

  private:
    common::OneBasedVector<TargetCell> cells_;
    std::vector<std::uint32_t> labels_;
    common::ClusterCounter clusters_;
};

/// The measure table: the --stats columns, the plot pane's curves and numbers, --help.
inline constexpr common::MeasureTable<RoundMeasures, 29> kMeasures{
    .unit = "round",
    .unitField = &RoundMeasures::round,
    .taken = "each round taken after its visits",
    .measures = {{
        {"movers", "residents that set out to move, as in the round line (empty in row 0)",
         common::MeasureKind::kCount, common::PlotScale::kRight, &RoundMeasures::movers},
        {"moved", "movers that found a cell (empty in row 0)", common::MeasureKind::kCount,
         common::PlotScale::kNone, &RoundMeasures::moved},
        {"similar",
         "like neighbours / occupied neighbours, summed over all residents (\"percent similar\" "
         "as a fraction)",
         common::MeasureKind::kShare, common::PlotScale::kLeft, &RoundMeasures::similar},
        {"content", "the share of residents content at the run's Minimum",
         common::MeasureKind::kShare, common::PlotScale::kLeft, &RoundMeasures::content},
        {"similar_1",
         "similar over group 1's residents (empty when they have no occupied neighbour)",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::similar1,
         kGroupsGroup},
        {"similar_2", "similar over group 2's residents", common::MeasureKind::kShare,
         common::PlotScale::kNone, &RoundMeasures::similar2, kGroupsGroup},
        {"content_1", "the share of group 1's residents content at the run's Minimum",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::content1,
         kGroupsGroup},
        {"content_2", "the share of group 2's residents content at the run's Minimum",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::content2,
         kGroupsGroup},
        {"similar_3", "similar over group 3's residents (empty with fewer groups)",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::similar3,
         kGroupsGroup},
        {"similar_4", "similar over group 4's residents", common::MeasureKind::kShare,
         common::PlotScale::kNone, &RoundMeasures::similar4, kGroupsGroup},
        {"similar_5", "similar over group 5's residents", common::MeasureKind::kShare,
         common::PlotScale::kNone, &RoundMeasures::similar5, kGroupsGroup},
        {"content_3", "the share of group 3's residents content at its Minimum",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::content3,
         kGroupsGroup},
        {"content_4", "the share of group 4's residents content at its Minimum",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::content4,
         kGroupsGroup},
        {"content_5", "the share of group 5's residents content at its Minimum",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::content5,
         kGroupsGroup},
        {"dissimilarity",
         "the dissimilarity index over blocks of --block-size cells a side: 1/2 x sum over "
         "blocks of |g1/G1 - g2/G2| (Duncan and Duncan 1955)",
         common::MeasureKind::kIndex, common::PlotScale::kNone, &RoundMeasures::dissimilarity,
         kIndicesGroup},
        {"isolation_1",
         "group 1's normalised isolation eta^2 over the blocks: (sum of (x/X)(x/t) - P)/(1 - P), "
         "P = X/T (Bell 1954; Massey and Denton 1988)",
         common::MeasureKind::kIndex, common::PlotScale::kNone, &RoundMeasures::isolation1,
         kIndicesGroup},
        {"isolation_2", "group 2's normalised isolation eta^2 over the blocks",
         common::MeasureKind::kIndex, common::PlotScale::kNone, &RoundMeasures::isolation2,
         kIndicesGroup},
        {"isolation_3", "group 3's normalised isolation eta^2 over the blocks",
         common::MeasureKind::kIndex, common::PlotScale::kNone, &RoundMeasures::isolation3,
         kIndicesGroup},
        {"isolation_4", "group 4's normalised isolation eta^2 over the blocks",
         common::MeasureKind::kIndex, common::PlotScale::kNone, &RoundMeasures::isolation4,
         kIndicesGroup},
        {"isolation_5", "group 5's normalised isolation eta^2 over the blocks",
         common::MeasureKind::kIndex, common::PlotScale::kNone, &RoundMeasures::isolation5,
         kIndicesGroup},
        {"interface",
         "the interface density: unlike occupied neighbour pairs / occupied neighbour pairs "
         "(1 - similar)",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::interface,
         kIndicesGroup},
        {"clusters",
         "same-group cells connected through the neighbourhood's nearest four or eight cells "
         "(whatever --radius), wrapping round the edges: their number",
         common::MeasureKind::kCount, common::PlotScale::kNone, &RoundMeasures::clusters,
         kClustersGroup},
        {"cluster_size", "the clusters' size-weighted mean size (sum of s^2 / sum of s)",
         common::MeasureKind::kSize, common::PlotScale::kNone, &RoundMeasures::clusterSize,
         kClustersGroup},
        {"largest_1", "group 1's largest cluster's share of group 1's residents",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::largest1,
         kClustersGroup},
        {"largest_2", "group 2's largest cluster's share of group 2's residents",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::largest2,
         kClustersGroup},
        {"largest_3", "group 3's largest cluster's share of group 3's residents",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::largest3,
         kClustersGroup},
        {"largest_4", "group 4's largest cluster's share of group 4's residents",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::largest4,
         kClustersGroup},
        {"largest_5", "group 5's largest cluster's share of group 5's residents",
         common::MeasureKind::kShare, common::PlotScale::kNone, &RoundMeasures::largest5,
         kClustersGroup},
        {"settled",
         "the first round in which nobody moved, from that round on (empty while there has "
         "been none)",
         common::MeasureKind::kCount, common::PlotScale::kNone, &RoundMeasures::settled,
         kSettledGroup},
    }}};

}  // namespace sortgrid
