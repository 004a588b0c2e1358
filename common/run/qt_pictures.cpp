#include "run/qt_pictures.h"

#include <atomic>
#include <mutex>

#include "core/program_module.h"

namespace common {
namespace {

std::atomic<const QtPictures*> linked{nullptr};

}  // namespace

const QtPictures* QtPictureWriter(std::string& error) {
    if (const QtPictures* pictures = linked.load()) return pictures;
    static std::once_flag once;
    static const QtPictures* loaded = nullptr;
    static std::string failed;
    std::call_once(once, [] {
        loaded = LoadProgramModule<QtPictures>(kQtModuleName, "Qt module", kQtPicturesEntry,
                                               kQtModuleVersion, failed);
    });
    if (loaded == nullptr) error = failed;
    return loaded;
}

void UseLinkedQtPictures(const QtPictures& pictures) {
    linked.store(&pictures);
}

}  // namespace common
