#include "run/run_files.h"

#include "cli/output_options.h"
#include "core/quoted.h"
#include "io/output_file.h"
#include "io/record.h"
#include "run/run_record.h"
#include "run/thinned_adapter.h"
#include "tables/measure_table.h"

namespace common {

int FinishRunFiles(const experiment::Adapter& adapter, const cli::Invocation& invocation,
                   std::optional<std::uint64_t> seed, const std::string& started,
                   const RowThinning& thinning, std::ostream& err) {
    const std::string program(adapter.Program());
    int status = 0;
    for (HeldOutput& held : TakeHeldRunOutputs()) {
        Record record = SingleRunRecord(adapter, invocation, seed, started);
        record.rows = held.rows;
        std::string error;
        if (held.what == cli::kStatsOutput.file) {
            record.rows = RowsKeptText(thinning);
            record.measures = ChosenMeasureGroups().Chosen();
        }
        const std::string path = held.file.Path();
        if (!CommitWithRecord(held.file, record, error)) {
            err << program << ": writing the " << held.what << " to " << Quoted(path)
                << " failed: " << error << "; the file was not written\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace common
