#pragma once

namespace common::ui {

/// Where a control sits, in pixels: left and top relative to its parent's client area (the
/// form's, or a panel's for the panel's children), and its width and height. Windows keep one
/// constexpr ControlPlace per control of their layout table; controls never move or grow when
/// the window is resized.
struct ControlPlace {
    int left = 0, top = 0, width = 0, height = 0;

    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    friend constexpr bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

/// One row of a window's layout table: a control by its layout name (its Qt objectName), its
/// place, and the layout name of the control it lies in (the window's own for the window).
struct LayoutEntry {
    const char* name;
    ControlPlace place;
    const char* parent;
};

/// A window's layout name (its Qt objectName, the parent of the controls that lie in the
/// window itself), its caption, its screen position (left, top of the frame) and its outer size
/// (frame included).
struct FormPlace {
    const char* name;
    const char* caption;
    ControlPlace outer;
};

/// The frame that the outer size is taken to include: 4-pixel borders and a 22-pixel title bar.
/// The client area is the outer size less this, grown where needed to show every control whole.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 30;

}  // namespace common::ui
