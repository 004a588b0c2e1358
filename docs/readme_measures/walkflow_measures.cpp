#include "measures.h"
#include "measures_block.h"

std::string docs::WalkflowMeasures() {
    return MeasuresBlock("walkflow", walkflow::kMeasures);
}
