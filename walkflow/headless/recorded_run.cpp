#include "recorded_run.h"

#include <ostream>
#include <sstream>

#include "measures.h"
#include "random_source.h"
#include "run.h"

namespace walkflow {

void AppendRunMeasures(const HeadlessChoices& choices, std::uint64_t seed, std::string& rows) {
    World world;
    common::RandomSource random;
    random.Pin(seed);
    RunState run;
    std::ostream noLog(nullptr);
    std::ostringstream table;
    StatsTable stats(table);
    RecordingView view(choices, noLog, &stats, nullptr);
    BitBtn1Click(world, random, view, run);
    rows.append(table.str(), kMeasuresHeader.size() + 1);
}

}  // namespace walkflow
