// The X atoms the backend uses, interned once in one round trip.
#pragma once

#include "runtime/x11/xlib.h"

namespace kz::x11 {

// A plain value, free to copy: it holds numbers and owns nothing on the server. A new member also
// needs its row in the table in intern(), or it stays kNone.
struct Atoms {
    Atom wm_protocols = kNone;
    Atom wm_delete_window = kNone;
    Atom wm_state = kNone;
    Atom wm_change_state = kNone;
    Atom utf8_string = kNone;
    Atom net_wm_name = kNone;
    Atom net_wm_icon_name = kNone;
    Atom net_wm_pid = kNone;
    Atom net_wm_icon = kNone;
    Atom net_wm_state = kNone;
    Atom net_wm_state_skip_taskbar = kNone;
    Atom net_wm_state_skip_pager = kNone;
    Atom net_wm_state_modal = kNone;
    Atom net_wm_window_type = kNone;
    Atom net_wm_window_type_normal = kNone;
    Atom net_wm_window_type_dialog = kNone;
    Atom net_wm_moveresize = kNone;
    Atom net_supported = kNone;
    Atom net_supporting_wm_check = kNone;
    Atom net_active_window = kNone;
    Atom motif_wm_hints = kNone;

    // Needs an open display and waits for the server's reply. The numbers belong to that display's
    // server and mean nothing on another.
    static Atoms intern(Display* display);
};

}  // namespace kz::x11
