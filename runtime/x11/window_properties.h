// The properties a top-level window carries before it is first mapped, so
// that any window manager sees it as the program means it: no decorations
// (_MOTIF_WM_HINTS), the program's own position and a fixed size
// (WM_NORMAL_HINTS), the caption (_NET_WM_NAME in UTF-8 and WM_NAME), the
// class, the process id, the icons, the close protocol, and for a dialog no
// taskbar entry and the modal state. A dialog is transient for the hidden
// leader until the runtime names the window it belongs to (set_owner).
#pragma once

#include <string>

#include "runtime/platform.h"
#include "runtime/x11/atoms.h"
#include "runtime/x11/xlib.h"

namespace kz::x11 {

constexpr const char* kClassName = "kestrow-zorvik";
constexpr const char* kClassClass = "Kestrow-Zorvik";

void set_top_level_properties(Display* display, const Atoms& atoms, Window window, Window leader,
                              const TopLevelParams& params);

// WM_NORMAL_HINTS: the position, and the size as the only size allowed.
void set_size_hints(Display* display, Window window, const TopLevelParams& params);

// WM_HINTS: the window's group and whether the window manager may give it the
// focus (a window disabled for a dialog may not).
void set_wm_hints(Display* display, Window window, Window leader, bool takes_focus);

// The caption as _NET_WM_NAME (UTF-8) and WM_NAME.
void set_caption(Display* display, const Atoms& atoms, Window window, const std::string& caption_utf8);

// The hidden, never-mapped window that owns the dialogs and groups every window.
Window create_leader_window(Display* display, const Atoms& atoms);

}  // namespace kz::x11
