#include "sweep/plot_drawing.h"

#include <atomic>
#include <mutex>

#include "core/program_module.h"

namespace common {
namespace {

std::atomic<const PlotDrawing*> linked{nullptr};

}  // namespace

const PlotDrawing* PlotDrawer(std::string& error) {
    if (const PlotDrawing* drawing = linked.load()) return drawing;
    static std::once_flag once;
    static const PlotDrawing* loaded = nullptr;
    static std::string failed;
    std::call_once(once, [] {
        loaded = LoadProgramModule<PlotDrawing>(kQtModuleName, "Qt module", kPlotDrawingEntry,
                                                kQtModuleVersion, failed);
    });
    if (loaded == nullptr) error = failed;
    return loaded;
}

void UseLinkedPlotDrawing(const PlotDrawing& drawing) {
    linked.store(&drawing);
}

}  // namespace common
