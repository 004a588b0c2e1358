#pragma once
// Pictures in the formats other than PNG (--picture FILE.jpg, .bmp, ...): Qt's image writer, in
// the Qt module (populace-qt.so, common/sweep/qt_module) that a run loads only for such a
// picture, so that the programs without a window link no Qt. PNG is libpng's (canvas/png.h).
// The window's program links the module's code instead and hands it over (UseLinkedQtPictures).
//
// The module and the programs are built together from this header; kQtModuleVersion changes
// whenever the classes that the module hands out change, so that a module of another build is
// refused rather than called.

#include <cstdint>
#include <string>
#include <vector>

namespace common {

/// Qt's image writer, as the Qt module offers it.
class QtPictures {
  public:
    /// The formats the writer offers here, in lower case and sorted ("bmp", "jpeg", ...).
    virtual std::vector<std::string> Formats() const = 0;
    /// `width` x `height` pixels (0xFFRRGGBB, rows `width` apart) as the bytes of a picture file
    /// in `format` (one of Formats()); empty should the encoding fail.
    virtual std::string Encode(const std::uint32_t* pixels, int width, int height,
                               const std::string& format) const = 0;

  protected:
    ~QtPictures() = default;
};

/// Changes with any change to the classes the Qt module hands out (this one, PlotDrawing).
inline constexpr int kQtModuleVersion = 1;
/// The module's file name.
inline constexpr const char* kQtModuleName = "populace-qt.so";
/// The module's function for pictures, by name: `const QtPictures* populace_qt_pictures(int
/// version)`, null when `version` is not the module's own.
inline constexpr const char* kQtPicturesEntry = "populace_qt_pictures";

/// The image writer: the one handed over by UseLinkedQtPictures, or else the Qt module's, loaded
/// on the first call and kept (program_module.h says where it is looked for). Null when it is
/// missing or cannot be loaded, with `error` saying why in one line ("no Qt module:
/// populace-qt.so is neither beside the program nor in '/usr/lib/populace'").
const QtPictures* QtPictureWriter(std::string& error);

/// Hands over the image writer of a program that links the module's code (the window's).
void UseLinkedQtPictures(const QtPictures& pictures);

}  // namespace common
