// Every Xlib header the backend uses, included in one place.
//
// Xlib defines None, KeyPress, ButtonPress, ButtonRelease, Expose, FocusIn,
// FocusOut and CursorShape as macros, which are also names of the runtime's own enumerators.
// This header keeps their values as constants and removes the macros, so the
// backend can use both; include it instead of any X11 header.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

namespace kz::x11 {
constexpr unsigned long kNone = None;
constexpr int kKeyPress = KeyPress;
constexpr int kButtonPress = ButtonPress;
constexpr int kButtonRelease = ButtonRelease;
constexpr int kExpose = Expose;
constexpr int kFocusIn = FocusIn;
constexpr int kFocusOut = FocusOut;
}  // namespace kz::x11

#undef None
#undef KeyPress
#undef ButtonPress
#undef ButtonRelease
#undef Expose
#undef FocusIn
#undef FocusOut
#undef CursorShape
