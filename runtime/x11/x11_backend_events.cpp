// Event translation of the X11 backend.
//
// next_event hands out what is already queued, then drains Xlib's queue, and
// only when asked to wait blocks in poll() on the connection's descriptor with
// no timeout. Translation, by X event type:
//   ButtonPress/Release (buttons 1-3)  -> ButtonPress/ButtonRelease
//   MotionNotify (compressed)          -> MouseMove
//   LeaveNotify (normal, no button)    -> Leave
//   LeaveNotify (normal, button held)  -> MouseMove at the pointer, outside
//   KeyPress                           -> KeyPress (Escape, Return, other)
//   Expose                             -> Expose of the area
//   FocusIn/FocusOut (not grab noise)  -> FocusIn/FocusOut
//   ConfigureNotify with a new place   -> Moved
//   WM_STATE / Map / Unmap changes     -> Iconified/Restored
//   WM_DELETE_WINDOW                   -> CloseRequest
//   DestroyNotify (by another client)  -> Destroyed
// While the backend moves a window itself, the pointer's events belong to the
// move; its end is reported as Moved.
#include <poll.h>

#include <cerrno>

#include "runtime/types.h"
#include "runtime/x11/x11_backend.h"
#include "runtime/x11/xlib.h"

namespace kz::x11 {
namespace {

int32_t modifiers_of(unsigned state) {
    int32_t m = 0;
    if (state & ControlMask) m |= keys::Ctrl;
    if (state & ShiftMask) m |= keys::Shift;
    if (state & Mod1Mask) m |= keys::Alt;
    return m;
}

// The fields every pointer event shares.
PlatformEvent pointer_event(PlatformEvent::Kind kind, Window window, int x, int y, int x_root, int y_root,
                            unsigned state, Time time) {
    PlatformEvent out;
    out.kind = kind;
    out.window = window;
    out.x = x;
    out.y = y;
    out.root_x = x_root;
    out.root_y = y_root;
    out.modifiers = modifiers_of(state);
    out.time_ms = static_cast<uint32_t>(time);
    return out;
}

}  // namespace

bool X11Backend::next_event(PlatformEvent& out, bool wait) {
    for (;;) {
        if (m_lost) {
            out = PlatformEvent::for_window(PlatformEvent::Kind::DisplayLost, 0);
            return true;
        }
        if (!m_queue.empty()) {
            out = m_queue.front();
            m_queue.pop_front();
            return true;
        }
        if (XPending(m_display) > 0 && !m_lost) {
            XEvent event;
            XNextEvent(m_display, &event);
            translate(event);
            continue;
        }
        if (m_lost) continue;
        if (wait_for_connection(wait ? -1 : 0)) {
            out = PlatformEvent::for_window(PlatformEvent::Kind::WakeUp, 0);
            return true;
        }
        if (!wait) return false;
    }
}

// Blocks up to `timeout_ms` (-1: no limit) in poll() on the connection and the
// wake-up descriptor; true when the wake-up descriptor is readable.
bool X11Backend::wait_for_connection(int timeout_ms) {
    if (timeout_ms != 0) XFlush(m_display);
    pollfd fds[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake_fd, POLLIN, 0}};
    int count = m_wake_fd >= 0 ? 2 : 1;
    int ready = 0;
    do {
        ready = poll(fds, static_cast<nfds_t>(count), timeout_ms);
    } while (ready < 0 && errno == EINTR);
    // A closed connection shows as readable; Xlib's read then reports it.
    return ready > 0 && count == 2 && (fds[1].revents & POLLIN);
}

const X11Backend::TranslatorTable& X11Backend::translators() {
    static const TranslatorTable table = [] {
        TranslatorTable t{};
        t[kButtonPress] = &X11Backend::on_button;
        t[kButtonRelease] = &X11Backend::on_button;
        t[MotionNotify] = &X11Backend::on_motion;
        t[LeaveNotify] = &X11Backend::on_leave;
        t[kKeyPress] = &X11Backend::on_key;
        t[kExpose] = &X11Backend::on_expose;
        t[kFocusIn] = &X11Backend::on_focus;
        t[kFocusOut] = &X11Backend::on_focus;
        t[ConfigureNotify] = &X11Backend::on_configure;
        t[ClientMessage] = &X11Backend::on_client_message;
        t[DestroyNotify] = &X11Backend::on_destroy;
        t[MapNotify] = &X11Backend::on_map_change;
        t[UnmapNotify] = &X11Backend::on_map_change;
        t[PropertyNotify] = &X11Backend::on_property;
        t[MappingNotify] = &X11Backend::on_mapping;
        return t;
    }();
    return table;
}

void X11Backend::translate(XEvent& event) {
    if (m_move.active()) {
        Window moving = m_move.window();
        PointerMove::Step step = m_move.take(event);
        if (step == PointerMove::Step::Finished) finish_own_move(moving);
        if (step != PointerMove::Step::NotMine) return;
    }
    if (event.type < 0 || event.type >= static_cast<int>(translators().size())) return;
    if (Translator t = translators()[static_cast<size_t>(event.type)]) (this->*t)(event);
}

// A press ends any move handed to the window manager; the left release ends
// a move not yet handed over (a click), and reaching the program it means
// that a handed-over move never took the pointer: cancel it.
void X11Backend::on_button(XEvent& event) {
    const XButtonEvent& e = event.xbutton;
    if (!find(e.window) || e.button < Button1 || e.button > Button3) return;  // wheel "buttons" are not clicks
    bool press = event.type == kButtonPress;
    if (press) {
        m_handed_move = kNone;
    } else if (e.button == Button1) {
        m_pending_move = {};
        cancel_handed_move(e.x_root, e.y_root);
    }
    PlatformEvent out = pointer_event(press ? PlatformEvent::Kind::ButtonPress : PlatformEvent::Kind::ButtonRelease,
                                      e.window, e.x, e.y, e.x_root, e.y_root, e.state, e.time);
    out.button = e.button == Button1   ? PlatformEvent::Button::Left
                 : e.button == Button2 ? PlatformEvent::Button::Middle
                                       : PlatformEvent::Button::Right;
    push(out);
}

// Only the newest of a run of motions over the same window matters.
void X11Backend::on_motion(XEvent& event) {
    XEvent next;
    while (XPending(m_display) > 0) {
        XPeekEvent(m_display, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
        XNextEvent(m_display, &event);
    }
    const XMotionEvent& e = event.xmotion;
    if (!find(e.window)) return;
    if (m_pending_move.window == e.window && (e.state & Button1Mask)) hand_move_over();
    push(pointer_event(PlatformEvent::Kind::MouseMove, e.window, e.x, e.y, e.x_root, e.y_root, e.state, e.time));
}

// A leave with no button held is the pointer leaving the window. While a
// button is held the window keeps the pointer's events, so the leave is only
// the pointer's new place: outside the window, or (-1, -1) when it went onto
// a window stacked above this one.
void X11Backend::on_leave(XEvent& event) {
    const XCrossingEvent& e = event.xcrossing;
    TopLevel* top = find(e.window);
    if (!top || e.mode != NotifyNormal) return;
    constexpr unsigned any_button = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    if (!(e.state & any_button)) {
        push(pointer_event(PlatformEvent::Kind::Leave, e.window, 0, 0, e.x_root, e.y_root, e.state, e.time));
        return;
    }
    bool inside = e.x >= 0 && e.y >= 0 && e.x < top->width && e.y < top->height;
    push(pointer_event(PlatformEvent::Kind::MouseMove, e.window, inside ? -1 : e.x, inside ? -1 : e.y, e.x_root,
                       e.y_root, e.state, e.time));
}

void X11Backend::on_key(XEvent& event) {
    XKeyEvent& e = event.xkey;
    if (!find(e.window)) return;
    KeySym sym = XLookupKeysym(&e, 0);
    PlatformEvent out =
        pointer_event(PlatformEvent::Kind::KeyPress, e.window, e.x, e.y, e.x_root, e.y_root, e.state, e.time);
    out.key = sym == XK_Escape                           ? PlatformEvent::Key::Escape
              : (sym == XK_Return || sym == XK_KP_Enter) ? PlatformEvent::Key::Enter
                                                         : PlatformEvent::Key::Other;
    push(out);
}

void X11Backend::on_expose(XEvent& event) {
    const XExposeEvent& e = event.xexpose;
    if (!find(e.window)) return;
    PlatformEvent out = PlatformEvent::for_window(PlatformEvent::Kind::Expose, e.window);
    out.area = Rect{e.x, e.y, e.width, e.height};
    push(out);
}

void X11Backend::on_focus(XEvent& event) {
    const XFocusChangeEvent& e = event.xfocus;
    if (!find(e.window) || e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer ||
        e.detail == NotifyInferior)
        return;
    push(PlatformEvent::for_window(
        event.type == kFocusIn ? PlatformEvent::Kind::FocusIn : PlatformEvent::Kind::FocusOut, e.window));
}

void X11Backend::on_mapping(XEvent& event) { XRefreshKeyboardMapping(&event.xmapping); }

// Under a window manager the window's own coordinates are relative to its
// frame, so the place on the screen is asked of the server.
void X11Backend::on_configure(XEvent& event) {
    const XConfigureEvent& e = event.xconfigure;
    TopLevel* top = find(e.window);
    if (!top || m_move.window() == e.window) return;  // a move reports once, at its end
    int x = e.x, y = e.y;
    if (!e.send_event) {
        Window child = kNone;
        XTranslateCoordinates(m_display, top->xid, m_root, 0, 0, &x, &y, &child);
    }
    if (x == top->x && y == top->y) return;
    top->x = x;
    top->y = y;
    PlatformEvent out = PlatformEvent::for_window(PlatformEvent::Kind::Moved, top->xid);
    out.root_x = x;
    out.root_y = y;
    push(out);
}

void X11Backend::on_client_message(XEvent& event) {
    const XClientMessageEvent& e = event.xclient;
    if (!find(e.window) || e.message_type != m_atoms.wm_protocols || e.format != 32) return;
    if (static_cast<Atom>(e.data.l[0]) != m_atoms.wm_delete_window) return;
    PlatformEvent out = PlatformEvent::for_window(PlatformEvent::Kind::CloseRequest, e.window);
    out.time_ms = static_cast<uint32_t>(e.data.l[1]);
    push(out);
}

void X11Backend::on_map_change(XEvent& event) {
    bool mapped = event.type == MapNotify;
    Window w = mapped ? event.xmap.window : event.xunmap.window;
    TopLevel* top = find(w);
    if (!top) return;
    top->mapped = mapped;
    if (mapped) {
        if (top->iconified) set_iconified(*top, false, 0);
        if (top->focus_when_mapped) give_focus(*top);
    }
}

// Another client destroyed one of the windows: it is forgotten here without
// a request of its own, and the core treats it as destroyed.
void X11Backend::on_destroy(XEvent& event) {
    const XDestroyWindowEvent& e = event.xdestroywindow;
    if (e.event != e.window || !find(e.window)) return;
    forget(e.window);
    push(PlatformEvent::for_window(PlatformEvent::Kind::Destroyed, e.window));
}

void X11Backend::on_property(XEvent& event) {
    const XPropertyEvent& e = event.xproperty;
    TopLevel* top = find(e.window);
    if (!top || e.atom != m_atoms.wm_state || e.state != PropertyNewValue) return;
    Atom type = kNone;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(m_display, top->xid, m_atoms.wm_state, 0, 2, False, m_atoms.wm_state, &type, &format, &items,
                           &after, &data) != Success ||
        !data)
        return;
    long state = (format == 32 && items >= 1) ? reinterpret_cast<long*>(data)[0] : WithdrawnState;
    XFree(data);
    if (state == IconicState)
        set_iconified(*top, true, static_cast<uint32_t>(e.time));
    else if (state == NormalState)
        set_iconified(*top, false, static_cast<uint32_t>(e.time));
}

void X11Backend::set_iconified(TopLevel& top, bool iconified, uint32_t time) {
    if (top.iconified == iconified) return;
    top.iconified = iconified;
    PlatformEvent out =
        PlatformEvent::for_window(iconified ? PlatformEvent::Kind::Iconified : PlatformEvent::Kind::Restored, top.xid);
    out.time_ms = time;
    push(out);
}

// Once the server has carried out every move of the drag, the notifications
// of its steps are dropped and the end is reported once.
void X11Backend::finish_own_move(Window moved) {
    TopLevel* top = find(moved);
    if (!top) return;
    XSync(m_display, False);
    XEvent stale;
    while (XCheckTypedWindowEvent(m_display, moved, ConfigureNotify, &stale)) {
    }
    top->x = m_move.x();
    top->y = m_move.y();
    PlatformEvent out = PlatformEvent::for_window(PlatformEvent::Kind::Moved, moved);
    out.root_x = top->x;
    out.root_y = top->y;
    push(out);
}

}  // namespace kz::x11
