#include "measures.h"
#include "measures_block.h"

std::string docs::SortgridMeasures() {
    return MeasuresBlock("sortgrid", sortgrid::kMeasures);
}
