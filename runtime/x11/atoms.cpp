/*
 * Turns a table of atom names into the server's numbers with one XInternAtoms call, then stores
 * each number through the member pointer in the same row.
 */
#include "runtime/x11/atoms.h"

#include <array>
#include <utility>

namespace kz::x11 {

Atoms Atoms::intern(Display* display) {
    Atoms a;
    // The row count is written out: a row added without raising 21 does not compile, while a count
    // above the rows leaves null names and null pointers for the loops below.
    std::array<std::pair<const char*, Atom*>, 21> names{{
        {"WM_PROTOCOLS", &a.wm_protocols},
        {"WM_DELETE_WINDOW", &a.wm_delete_window},
        {"WM_STATE", &a.wm_state},
        {"WM_CHANGE_STATE", &a.wm_change_state},
        {"UTF8_STRING", &a.utf8_string},
        {"_NET_WM_NAME", &a.net_wm_name},
        {"_NET_WM_ICON_NAME", &a.net_wm_icon_name},
        {"_NET_WM_PID", &a.net_wm_pid},
        {"_NET_WM_ICON", &a.net_wm_icon},
        {"_NET_WM_STATE", &a.net_wm_state},
        {"_NET_WM_STATE_SKIP_TASKBAR", &a.net_wm_state_skip_taskbar},
        {"_NET_WM_STATE_SKIP_PAGER", &a.net_wm_state_skip_pager},
        {"_NET_WM_STATE_MODAL", &a.net_wm_state_modal},
        {"_NET_WM_WINDOW_TYPE", &a.net_wm_window_type},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &a.net_wm_window_type_normal},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &a.net_wm_window_type_dialog},
        {"_NET_WM_MOVERESIZE", &a.net_wm_moveresize},
        {"_NET_SUPPORTED", &a.net_supported},
        {"_NET_SUPPORTING_WM_CHECK", &a.net_supporting_wm_check},
        {"_NET_ACTIVE_WINDOW", &a.net_active_window},
        {"_MOTIF_WM_HINTS", &a.motif_wm_hints},
    }};
    std::array<char*, names.size()> strings{};
    std::array<Atom, names.size()> atoms{};
    for (size_t i = 0; i < names.size(); ++i) strings[i] = const_cast<char*>(names[i].first);
    // False makes the server create names it does not know yet, so an atom no client has used
    // still gets a number instead of None.
    XInternAtoms(display, strings.data(), static_cast<int>(strings.size()), False, atoms.data());
    // Row i of the table matches atoms[i]; the pointers lead into the local a, so they are used
    // before it is returned.
    for (size_t i = 0; i < names.size(); ++i) *names[i].second = atoms[i];
    return a;
}

}  // namespace kz::x11
