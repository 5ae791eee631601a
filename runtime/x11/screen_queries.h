// Questions the backend asks of the X server about things it does not own:
// the primary monitor's rectangle, top-level windows by title, and whether a
// window manager that offers _NET_WM_MOVERESIZE is running.
#pragma once

#include <optional>
#include <string>

#include "runtime/platform.h"
#include "runtime/x11/atoms.h"
#include "runtime/x11/xlib.h"

namespace kz::x11 {

// XRandR's primary output's CRTC, else the first output that has a CRTC,
// else the whole screen.
Rect primary_monitor_rect(Display* display);

// The title of a window: _NET_WM_NAME, else WM_NAME.
std::optional<std::string> window_title(Display* display, const Atoms& atoms, Window window);

// The first top-level window whose title is `title`, looking one level into
// window-manager frames; 0 when there is none.
Window find_top_level_by_title(Display* display, const Atoms& atoms, const std::string& title);

// Whether a live window manager lists `feature` in _NET_SUPPORTED.
bool window_manager_supports(Display* display, const Atoms& atoms, Atom feature);

}  // namespace kz::x11
