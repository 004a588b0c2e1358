#include "measures.h"

#include <cmath>

#include "relocation.h"

namespace sortgrid {

std::optional<double> SimilarShare(const World& world) {
    long like = 0;
    long occupied = 0;
    for (const Resident& resident : world.Residents()) {
        if (resident.row == 0) continue;
        const int own = world.LikeNeighbours(resident.row, resident.column, resident.group);
        like += own;
        occupied += world.OccupiedNeighbours(resident.row, resident.column);
    }
    if (occupied == 0) return std::nullopt;
    return static_cast<double>(like) / static_cast<double>(occupied);
}

double ContentShare(const World& world, double minimum) {
    int residents = 0;
    int content = 0;
    for (int n = 1; n <= world.ResidentCount(); ++n) {
        if (world.Residents()[n].row == 0) continue;
        ++residents;
        if (IsContent(world, n, minimum)) ++content;
    }
    return residents == 0 ? 0.0 : static_cast<double>(content) / residents;
}

GroupMeasures MeasureGroups(const World& world, double minimum) {
    std::array<long, kMostGroups> like{}, occupied{};
    std::array<int, kMostGroups> residents{}, content{};
    for (int n = 1; n <= world.ResidentCount(); ++n) {
        const Resident& resident = world.Residents()[n];
        if (resident.row == 0) continue;
        const auto g = static_cast<std::size_t>(resident.group - 1);
        like[g] += world.LikeNeighbours(resident.row, resident.column, resident.group);
        occupied[g] += world.OccupiedNeighbours(resident.row, resident.column);
        ++residents[g];
        if (IsContent(world, n, minimum)) ++content[g];
    }
    GroupMeasures measures;
    for (std::size_t g = 0; g < kMostGroups; ++g) {
        if (occupied[g] != 0)
            measures.similar[g] = static_cast<double>(like[g]) / static_cast<double>(occupied[g]);
        if (residents[g] != 0) measures.content[g] = static_cast<double>(content[g]) / residents[g];
    }
    return measures;
}

BlockIndices MeasureBlocks(const World& world, int block) {
    const int side = world.Side();
    const int blocks = (side + block - 1) / block;  // a side's blocks
    std::vector<std::array<int, kMostGroups>> counts(static_cast<std::size_t>(blocks) * blocks);
    std::vector<int> here(counts.size(), 0);  // each block's residents
    std::array<long, kMostGroups> totals{};
    for (const Resident& resident : world.Residents()) {
        if (resident.row == 0) continue;
        const auto at = static_cast<std::size_t>((resident.row - 1) / block * blocks +
                                                 (resident.column - 1) / block);
        ++counts[at][static_cast<std::size_t>(resident.group - 1)];
        ++here[at];
        ++totals[static_cast<std::size_t>(resident.group - 1)];
    }
    long all = 0;
    int present = 0;  // groups with residents
    for (const long total : totals) {
        all += total;
        present += total != 0;
    }
    BlockIndices indices;
    if (world.Groups() == kGroups && totals[0] != 0 && totals[1] != 0) {
        double sum = 0.0;
        for (const auto& count : counts)
            sum += std::abs(count[0] / static_cast<double>(totals[0]) -
                            count[1] / static_cast<double>(totals[1]));
        indices.dissimilarity = sum / 2.0;
    } else if (world.Groups() > kGroups && present >= 2) {
        double spread = 0.0;  // sum of P (1 - P)
        for (const long total : totals) {
            const double share = static_cast<double>(total) / static_cast<double>(all);
            spread += share * (1.0 - share);
        }
        double sum = 0.0;
        for (std::size_t b = 0; b < counts.size(); ++b) {
            if (here[b] == 0) continue;
            for (std::size_t g = 0; g < kMostGroups; ++g) {
                const double share = static_cast<double>(totals[g]) / static_cast<double>(all);
                sum += std::abs(counts[b][g] - here[b] * share);  // t |p - P|
            }
        }
        indices.dissimilarity = sum / (2.0 * static_cast<double>(all) * spread);
    }
    for (std::size_t g = 0; g < kMostGroups; ++g) {
        const auto own = static_cast<double>(totals[g]);
        if (own == 0.0 || own == static_cast<double>(all)) continue;
        double exposure = 0.0;  // xPx: the mean share of own group in a member's block
        for (std::size_t b = 0; b < counts.size(); ++b) {
            if (here[b] != 0)
                exposure += (counts[b][g] / own) * (counts[b][g] / static_cast<double>(here[b]));
        }
        const double share = own / static_cast<double>(all);
        indices.isolation[g] = (exposure - share) / (1.0 - share);
    }
    return indices;
}

std::optional<double> InterfaceDensity(const World& world) {
    // Each pair counted from both its residents in both sums alike.
    long unlike = 0;
    long occupied = 0;
    for (const Resident& resident : world.Residents()) {
        if (resident.row == 0) continue;
        const int around = world.OccupiedNeighbours(resident.row, resident.column);
        occupied += around;
        unlike += around - world.LikeNeighbours(resident.row, resident.column, resident.group);
    }
    if (occupied == 0) return std::nullopt;
    return static_cast<double>(unlike) / static_cast<double>(occupied);
}

RoundMeasures MeasuresRecorder::Measure(const RunState& run, const World& world, double minimum,
                                        int block) {
    RoundMeasures measures;
    measures.round = run.roundCounter;
    cells_.Resize(world.ResidentCount());
    if (run.roundCounter > 0) {
        measures.movers = run.movedCount;
        // A resident moves only at its own visit, once a round at most, and always into
        // another cell: those living elsewhere than at the last measure are the round's moves.
        int moved = 0;
        for (int n = 1; n <= world.ResidentCount(); ++n) {
            const Resident& resident = world.Residents()[n];
            if (cells_[n] != TargetCell{resident.row, resident.column}) ++moved;
        }
        measures.moved = moved;
    }
    for (int n = 1; n <= world.ResidentCount(); ++n)
        cells_[n] = {world.Residents()[n].row, world.Residents()[n].column};
    measures.similar = SimilarShare(world);
    measures.content = ContentShare(world, minimum);

    const common::MeasureGroups& asked = common::ChosenMeasureGroups();
    if (asked.Has(kGroupsGroup)) {
        const GroupMeasures groups = MeasureGroups(world, minimum);
        measures.similar1 = groups.similar[0];
        measures.similar2 = groups.similar[1];
        measures.similar3 = groups.similar[2];
        measures.similar4 = groups.similar[3];
        measures.similar5 = groups.similar[4];
        measures.content1 = groups.content[0];
        measures.content2 = groups.content[1];
        measures.content3 = groups.content[2];
        measures.content4 = groups.content[3];
        measures.content5 = groups.content[4];
    }
    if (asked.Has(kIndicesGroup)) {
        const BlockIndices indices = MeasureBlocks(world, block);
        measures.dissimilarity = indices.dissimilarity;
        measures.isolation1 = indices.isolation[0];
        measures.isolation2 = indices.isolation[1];
        measures.isolation3 = indices.isolation[2];
        measures.isolation4 = indices.isolation[3];
        measures.isolation5 = indices.isolation[4];
        measures.interface = InterfaceDensity(world);
    }
    if (asked.Has(kClustersGroup)) {
        labels_.resize(static_cast<std::size_t>(world.Shape().Cells()));
        std::array<long, kMostGroups> residents{};
        std::size_t cell = 0;
        for (int row = 1; row <= world.Side(); ++row) {
            for (int column = 1; column <= world.Side(); ++column, ++cell) {
                const int n = world.Grid().at(row, column);
                const std::uint32_t group = n == 0 ? 0 : world.Residents()[n].group;
                labels_[cell] = group;
                if (group != 0) ++residents[group - 1];
            }
        }
        const common::ClusterSummary& summary =
            clusters_.Count(labels_, world.Side(), world.Shape().neighbourhood,
                            static_cast<std::uint32_t>(world.Groups()));
        measures.clusters = static_cast<int>(summary.count);
        measures.clusterSize = summary.WeightedMeanSize();
        std::optional<double>* largest[] = {&measures.largest1, &measures.largest2,
                                            &measures.largest3, &measures.largest4,
                                            &measures.largest5};
        for (std::size_t g = 0; g < static_cast<std::size_t>(world.Groups()); ++g) {
            if (residents[g] == 0) continue;
            *largest[g] = static_cast<double>(summary.largestOfLabel[g + 1]) /
                          static_cast<double>(residents[g]);
        }
    }
    if (asked.Has(kSettledGroup) && run.settledRound != 0) measures.settled = run.settledRound;
    return measures;
}

}  // namespace sortgrid
