#include "measures.h"
#include "measures_block.h"

std::string docs::NormgridMeasures() {
    return MeasuresBlock("normgrid", normgrid::kMeasures);
}
