#pragma once
// The README's list of a program's measures, made from the program's measure table, so that
// the README says what --stats writes and the plot pane draws.

#include <cstddef>
#include <string>
#include <string_view>

#include "tables/measure_table.h"

namespace docs {

/// The plot column of a measure: the value axis it is drawn against, or that it is only a
/// number under the plot.
constexpr std::string_view ScaleName(common::PlotScale scale) {
    switch (scale) {
        case common::PlotScale::kLeft:
            return "left";
        case common::PlotScale::kRight:
            return "right";
        case common::PlotScale::kNone:
            return "none";
    }
    return "";
}

/// "program, when a row is taken:" and a Markdown table with a line per measure.
template <typename Row, std::size_t N>
std::string MeasuresBlock(std::string_view program, const common::MeasureTable<Row, N>& table) {
    std::string block = std::string(program) + ", " + std::string(table.taken) + ":\n\n";
    block += "| Column | Kind | Plot | Meaning |\n|---|---|---|---|\n";
    for (const common::Measure<Row>& measure : table.measures) {
        std::string definition;
        for (char c : measure.definition) {
            if (c == '|') definition += '\\';  // a bar would end the table's cell
            definition += c;
        }
        block.append("| `").append(measure.column).append("` | ");
        block.append(common::KindName(measure.kind)).append(" | ");
        block.append(ScaleName(measure.scale)).append(" | ");
        block.append(definition);
        if (!measure.group.empty())
            block.append(" (with `--measures ").append(measure.group).append("`)");
        block.append(" |\n");
    }
    return block;
}

// One per program, each in a source of its own (the three models' headers share names).
std::string NormgridMeasures();
std::string WalkflowMeasures();
std::string SortgridMeasures();

}  // namespace docs
