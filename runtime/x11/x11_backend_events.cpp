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
// While the backend moves a window itself, the pointer's events belong to the
// move; its end is reported as Moved.
#include <poll.h>

#include <cerrno>

#include "runtime/x11/x11_backend.h"
#include "runtime/x11/xlib.h"

namespace kz::x11 {
namespace {

int32_t modifiers_of(unsigned state) {
    int32_t m = 0;
    if (state & ControlMask) m |= 1;
    if (state & ShiftMask) m |= 2;
    if (state & Mod1Mask) m |= 4;
    return m;
}

}  // namespace

bool X11Backend::next_event(PlatformEvent& out, bool wait) {
    for (;;) {
        if (!m_queue.empty()) {
            out = m_queue.front();
            m_queue.pop_front();
            return true;
        }
        if (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            translate(event);
            continue;
        }
        if (!wait) return false;
        wait_for_connection();
    }
}

bool X11Backend::wait_for_connection() {
    XFlush(m_display);
    pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&fd, 1, -1);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;  // a closed connection shows as readable; Xlib's read then reports it
}

void X11Backend::translate(XEvent& event) {
    if (m_move.active()) {
        Window moving = m_move.window();
        PointerMove::Step step = m_move.take(event);
        if (step == PointerMove::Step::Finished) finish_own_move(moving);
        if (step != PointerMove::Step::NotMine) return;
    }
    switch (event.type) {
        case kButtonPress:
            translate_button(event.xbutton, PlatformEvent::Kind::ButtonPress);
            break;
        case kButtonRelease:
            translate_button(event.xbutton, PlatformEvent::Kind::ButtonRelease);
            break;
        case MotionNotify:
            translate_motion(event);
            break;
        case LeaveNotify:
            translate_leave(event.xcrossing);
            break;
        case kKeyPress:
            translate_key(event.xkey);
            break;
        case kExpose: {
            const XExposeEvent& e = event.xexpose;
            if (!find(e.window)) break;
            PlatformEvent out;
            out.kind = PlatformEvent::Kind::Expose;
            out.window = e.window;
            out.area = Rect{e.x, e.y, e.width, e.height};
            push(out);
            break;
        }
        case kFocusIn:
        case kFocusOut: {
            const XFocusChangeEvent& e = event.xfocus;
            if (!find(e.window) || e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyPointer ||
                e.detail == NotifyInferior)
                break;
            PlatformEvent out;
            out.kind = event.type == kFocusIn ? PlatformEvent::Kind::FocusIn : PlatformEvent::Kind::FocusOut;
            out.window = e.window;
            push(out);
            break;
        }
        case ConfigureNotify:
            translate_configure(event.xconfigure);
            break;
        case ClientMessage:
            translate_client_message(event.xclient);
            break;
        case MapNotify:
            translate_map_change(event.xmap.window, true);
            break;
        case UnmapNotify:
            translate_map_change(event.xunmap.window, false);
            break;
        case PropertyNotify:
            translate_wm_state(event.xproperty);
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        default:
            break;
    }
}

void X11Backend::translate_button(const XButtonEvent& e, PlatformEvent::Kind kind) {
    if (!find(e.window) || e.button < Button1 || e.button > Button3) return;  // wheel "buttons" are not clicks
    PlatformEvent out;
    out.kind = kind;
    out.window = e.window;
    out.x = e.x;
    out.y = e.y;
    out.root_x = e.x_root;
    out.root_y = e.y_root;
    out.button = e.button == Button1   ? PlatformEvent::Button::Left
                 : e.button == Button2 ? PlatformEvent::Button::Middle
                                       : PlatformEvent::Button::Right;
    out.modifiers = modifiers_of(e.state);
    out.time_ms = static_cast<uint32_t>(e.time);
    push(out);
}

// Only the newest of a run of motions over the same window matters.
void X11Backend::translate_motion(XEvent& event) {
    XEvent next;
    while (XPending(m_display) > 0) {
        XPeekEvent(m_display, &next);
        if (next.type != MotionNotify || next.xmotion.window != event.xmotion.window) break;
        XNextEvent(m_display, &event);
    }
    const XMotionEvent& e = event.xmotion;
    if (!find(e.window)) return;
    PlatformEvent out;
    out.kind = PlatformEvent::Kind::MouseMove;
    out.window = e.window;
    out.x = e.x;
    out.y = e.y;
    out.root_x = e.x_root;
    out.root_y = e.y_root;
    out.modifiers = modifiers_of(e.state);
    out.time_ms = static_cast<uint32_t>(e.time);
    push(out);
}

// A leave with no button held is the pointer leaving the window. While a
// button is held the window keeps the pointer's events, so the leave is only
// the pointer's new place: outside the window, or (-1, -1) when it went onto
// a window stacked above this one.
void X11Backend::translate_leave(const XCrossingEvent& e) {
    TopLevel* top = find(e.window);
    if (!top || e.mode != NotifyNormal) return;
    constexpr unsigned any_button = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    PlatformEvent out;
    out.window = e.window;
    out.root_x = e.x_root;
    out.root_y = e.y_root;
    out.modifiers = modifiers_of(e.state);
    out.time_ms = static_cast<uint32_t>(e.time);
    if (!(e.state & any_button)) {
        out.kind = PlatformEvent::Kind::Leave;
    } else {
        bool inside = e.x >= 0 && e.y >= 0 && e.x < top->width && e.y < top->height;
        out.kind = PlatformEvent::Kind::MouseMove;
        out.x = inside ? -1 : e.x;
        out.y = inside ? -1 : e.y;
    }
    push(out);
}

void X11Backend::translate_key(XKeyEvent& e) {
    if (!find(e.window)) return;
    KeySym sym = XLookupKeysym(&e, 0);
    PlatformEvent out;
    out.kind = PlatformEvent::Kind::KeyPress;
    out.window = e.window;
    out.x = e.x;
    out.y = e.y;
    out.root_x = e.x_root;
    out.root_y = e.y_root;
    out.key = sym == XK_Escape                           ? PlatformEvent::Key::Escape
              : (sym == XK_Return || sym == XK_KP_Enter) ? PlatformEvent::Key::Enter
                                                         : PlatformEvent::Key::Other;
    out.modifiers = modifiers_of(e.state);
    out.time_ms = static_cast<uint32_t>(e.time);
    push(out);
}

// Under a window manager the window's own coordinates are relative to its
// frame, so the place on the screen is asked of the server.
void X11Backend::translate_configure(const XConfigureEvent& e) {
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
    PlatformEvent out;
    out.kind = PlatformEvent::Kind::Moved;
    out.window = top->xid;
    out.root_x = x;
    out.root_y = y;
    push(out);
}

void X11Backend::translate_client_message(const XClientMessageEvent& e) {
    if (!find(e.window) || e.message_type != m_atoms.wm_protocols || e.format != 32) return;
    if (static_cast<Atom>(e.data.l[0]) != m_atoms.wm_delete_window) return;
    PlatformEvent out;
    out.kind = PlatformEvent::Kind::CloseRequest;
    out.window = e.window;
    out.time_ms = static_cast<uint32_t>(e.data.l[1]);
    push(out);
}

void X11Backend::translate_map_change(Window w, bool mapped) {
    TopLevel* top = find(w);
    if (!top) return;
    top->mapped = mapped;
    if (mapped) {
        if (top->iconified) set_iconified(*top, false, 0);
        if (top->focus_when_mapped) give_focus(*top);
    }
}

void X11Backend::translate_wm_state(const XPropertyEvent& e) {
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
    PlatformEvent out;
    out.kind = iconified ? PlatformEvent::Kind::Iconified : PlatformEvent::Kind::Restored;
    out.window = top.xid;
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
    PlatformEvent out;
    out.kind = PlatformEvent::Kind::Moved;
    out.window = moved;
    out.root_x = top->x;
    out.root_y = top->y;
    push(out);
}

}  // namespace kz::x11
