/*
 * Tells the window manager about a window by writing X properties on it, without mapping or
 * flushing. Lists of 32-bit values go through one helper that replaces the whole property, so each
 * list is built completely before it is sent. A new top-level window gets the full set in a single
 * pass, which needs the leader window to exist already. The size, focus and caption setters are
 * also callable alone, and the leader shares the identity and caption code.
 */
#include "runtime/x11/window_properties.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "runtime/x11/xlib.h"

namespace kz::x11 {
namespace {

// Format 32 means an array of C long to Xlib, even where long has 64 bits; a vector of 32-bit
// integers would be misread there. The count passed is items, not bytes.
void set_cardinals(Display* display, Window window, Atom name, Atom type, const std::vector<long>& values) {
    XChangeProperty(display, window, name, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

void set_no_decorations(Display* display, const Atoms& atoms, Window window) {
    // flags (decorations given), functions, decorations (none), input mode, status
    set_cardinals(display, window, atoms.motif_wm_hints, atoms.motif_wm_hints, {2, 0, 0, 0, 0});
}

void set_identity(Display* display, const Atoms& atoms, Window window) {
    // XClassHint has non-const members, but XSetClassHint only reads the strings, so the casts are
    // harmless.
    XClassHint class_hint{const_cast<char*>(kClassName), const_cast<char*>(kClassClass)};
    XSetClassHint(display, window, &class_hint);
    char host[256] = {};
    // The last byte stays zero, so a truncated host name is still terminated.
    gethostname(host, sizeof host - 1);
    char* host_list[] = {host};
    XTextProperty machine{};
    if (XStringListToTextProperty(host_list, 1, &machine)) {
        XSetWMClientMachine(display, window, &machine);
        // Xlib allocated the value, and XSetWMClientMachine has already sent its bytes.
        XFree(machine.value);
    }
    // A process id means something only on its own host, hence the client machine set above.
    set_cardinals(display, window, atoms.net_wm_pid, XA_CARDINAL, {static_cast<long>(getpid())});
}

// Each size once, in the best colour depth the group holds for it (the first
// such image on a tie), largest first.
std::vector<const IconImage*> best_per_size(const std::vector<IconImage>& icons) {
    std::vector<const IconImage*> best;
    for (const IconImage& icon : icons) {
        // Readers find the next image by width times height, so a wrong pixel count would shift
        // everything after it. A size of 16 needs exactly 256 pixels. The cast widens the product
        // before it can overflow int.
        if (icon.size <= 0 || icon.argb.size() != static_cast<size_t>(icon.size) * icon.size) continue;
        auto same = std::find_if(best.begin(), best.end(), [&](const IconImage* b) { return b->size == icon.size; });
        // The result points into the caller's vector, which must outlive it. Sizes 32 (8 bit), 16
        // (32 bit), 32 (32 bit) give the last image, then the 16.
        if (same == best.end())
            best.push_back(&icon);
        else if (icon.bit_count > (*same)->bit_count)
            *same = &icon;
    }
    std::stable_sort(best.begin(), best.end(),
                     [](const IconImage* a, const IconImage* b) { return a->size > b->size; });
    return best;
}

// _NET_WM_ICON: width, height, then the pixels, each a CARDINAL (a long in Xlib).
void set_icons(Display* display, const Atoms& atoms, Window window, const std::vector<IconImage>* icons) {
    if (!icons || icons->empty()) return;
    std::vector<long> data;
    for (const IconImage* icon : best_per_size(*icons)) {
        data.push_back(icon->size);
        data.push_back(icon->size);
        // Sizes 32 and 16 together make 2 + 1024 + 2 + 256 = 1284 items.
        for (uint32_t pixel : icon->argb) data.push_back(static_cast<long>(pixel));
    }
    if (!data.empty()) set_cardinals(display, window, atoms.net_wm_icon, XA_CARDINAL, data);
}

void set_dialog_state(Display* display, const Atoms& atoms, Window window, Window leader,
                      const TopLevelParams& params) {
    // Collected first because a second replacing write would drop the earlier atoms. A modal
    // window without a taskbar entry ends up with three.
    std::vector<long> state;
    if (!params.taskbar) {
        XSetTransientForHint(display, window, leader);
        state.push_back(static_cast<long>(atoms.net_wm_state_skip_taskbar));
        state.push_back(static_cast<long>(atoms.net_wm_state_skip_pager));
    }
    if (params.modal) state.push_back(static_cast<long>(atoms.net_wm_state_modal));
    if (!state.empty()) set_cardinals(display, window, atoms.net_wm_state, XA_ATOM, state);
    Atom type = params.modal ? atoms.net_wm_window_type_dialog : atoms.net_wm_window_type_normal;
    set_cardinals(display, window, atoms.net_wm_window_type, XA_ATOM, {static_cast<long>(type)});
}

// The unsigned char matters: where char is signed, bytes from 0x80 up would compare as negative.
// An empty string counts as ASCII.
bool is_ascii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

void set_size_hints(Display* display, Window window, const TopLevelParams& params) {
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | USPosition | PSize | PMinSize | PMaxSize;
    hints->x = params.x;
    hints->y = params.y;
    // Equal minimum and maximum forbid resizing by the user, so resize_window must renew these
    // hints before it asks for another size.
    hints->width = hints->min_width = hints->max_width = params.width;
    hints->height = hints->min_height = hints->max_height = params.height;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

void set_wm_hints(Display* display, Window window, Window leader, bool takes_focus) {
    XWMHints* hints = XAllocWMHints();
    // The property is replaced whole, so set_enabled rewrites state and group too when it changes
    // only the input hint.
    hints->flags = InputHint | StateHint | WindowGroupHint;
    hints->input = takes_focus ? True : False;
    hints->initial_state = NormalState;
    hints->window_group = leader;
    XSetWMHints(display, window, hints);
    XFree(hints);
}

void set_caption(Display* display, const Atoms& atoms, Window window, const std::string& caption_utf8) {
    auto bytes = reinterpret_cast<const unsigned char*>(caption_utf8.data());
    int length = static_cast<int>(caption_utf8.size());
    XChangeProperty(display, window, atoms.net_wm_name, atoms.utf8_string, 8, PropModeReplace, bytes, length);
    XChangeProperty(display, window, atoms.net_wm_icon_name, atoms.utf8_string, 8, PropModeReplace, bytes, length);
    // WM_NAME is Latin-1 by the book; a caption beyond ASCII goes as UTF8_STRING,
    // which the window managers that ignore _NET_WM_NAME still show best.
    Atom type = is_ascii(caption_utf8) ? XA_STRING : atoms.utf8_string;
    XChangeProperty(display, window, XA_WM_NAME, type, 8, PropModeReplace, bytes, length);
    XChangeProperty(display, window, XA_WM_ICON_NAME, type, 8, PropModeReplace, bytes, length);
}

void set_top_level_properties(Display* display, const Atoms& atoms, Window window, Window leader,
                              const TopLevelParams& params) {
    set_no_decorations(display, atoms, window);
    set_size_hints(display, window, params);
    set_wm_hints(display, window, leader, true);
    set_identity(display, atoms, window);
    set_caption(display, atoms, window, params.caption_utf8);
    set_icons(display, atoms, window, params.icons);
    set_dialog_state(display, atoms, window, leader, params);
    Atom protocols[] = {atoms.wm_delete_window};
    // With this protocol announced, a close request arrives as a client message that
    // on_client_message turns into CloseRequest; otherwise the window manager may simply cut the
    // connection.
    XSetWMProtocols(display, window, protocols, 1);
    XChangeProperty(display, window, XInternAtom(display, "WM_CLIENT_LEADER", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&leader), 1);
}

Window create_leader_window(Display* display, const Atoms& atoms) {
    // X rejects a zero width or height, so 1 by 1 is the smallest possible. The caller owns the
    // window and destroys it.
    Window leader = XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0);
    set_identity(display, atoms, leader);
    set_caption(display, atoms, leader, kClassClass);
    return leader;
}

}  // namespace kz::x11
