// Window management of the X11 backend: creating and destroying top-level
// windows, showing, moving, shaping, presenting, cursors, the pointer grab,
// and the shell requests. Event translation lives in x11_backend_events.cpp.
#include "runtime/x11/x11_backend.h"

#include <vector>

#include "runtime/x11/error_handlers.h"
#include "runtime/x11/gio_shell.h"
#include "runtime/x11/screen_queries.h"
#include "runtime/x11/window_properties.h"
#include "runtime/x11/xlib.h"

namespace kz::x11 {
namespace {

constexpr long kWindowEvents = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                               StructureNotifyMask | FocusChangeMask | PropertyChangeMask | LeaveWindowMask;

}  // namespace

std::unique_ptr<X11Backend> X11Backend::open(const X11Options& options, std::string* error) {
    install_error_handlers();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = XDisplayName(nullptr);
        if (error) *error = std::string("cannot open the X display \"") + (name ? name : "") + "\"";
        return nullptr;
    }
    return std::make_unique<X11Backend>(display, options);
}

X11Backend::X11Backend(Display* display, const X11Options& options)
    : m_display(display),
      m_options(options),
      m_atoms(Atoms::intern(display)),
      m_root(DefaultRootWindow(display)),
      m_visual(DefaultVisual(display, DefaultScreen(display))),
      m_depth(DefaultDepth(display, DefaultScreen(display))) {
    XSetIOErrorExitHandler(m_display, &X11Backend::on_display_lost, this);
    m_leader = create_leader_window(m_display, m_atoms);
    m_gc = XCreateGC(m_display, m_leader, 0, nullptr);
    XFlush(m_display);
}

// Called by Xlib once the connection is lost, after the message. From here
// on nothing touches the display: find() knows no window, next_event reports
// DisplayLost, and the release frees only this side's memory.
void X11Backend::on_display_lost(Display*, void* self) { static_cast<X11Backend*>(self)->m_lost = true; }

X11Backend::~X11Backend() {
    if (m_lost) {
        for (auto& [xid, top] : m_windows)
            if (top.image) top.image->forget_server();
        m_windows.clear();
        return;
    }
    m_move.cancel();
    if (m_capture != kNone) XUngrabPointer(m_display, CurrentTime);
    for (auto& [xid, top] : m_windows) {
        top.image.reset();
        XDestroyWindow(m_display, xid);
    }
    m_windows.clear();
    if (m_hand != kNone) XFreeCursor(m_display, m_hand);
    if (m_arrow != kNone) XFreeCursor(m_display, m_arrow);
    XFreeGC(m_display, m_gc);
    XDestroyWindow(m_display, m_leader);
    XCloseDisplay(m_display);
}

X11Backend::TopLevel* X11Backend::find(NativeWindow w) {
    if (m_lost) return nullptr;
    auto it = m_windows.find(static_cast<Window>(w));
    return it == m_windows.end() ? nullptr : &it->second;
}

bool X11Backend::presents_with_shm(NativeWindow w) const {
    auto it = m_windows.find(static_cast<Window>(w));
    return it != m_windows.end() && it->second.image && it->second.image->uses_shm();
}

Rect X11Backend::primary_monitor() { return m_lost ? Rect{} : primary_monitor_rect(m_display); }

NativeWindow X11Backend::create_window(const TopLevelParams& params) {
    if (m_lost || params.width <= 0 || params.height <= 0) return 0;
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = kNone;  // the core paints every pixel; no flash of a background
    attributes.border_pixel = 0;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kWindowEvents;
    attributes.colormap = DefaultColormap(m_display, DefaultScreen(m_display));
    Window xid = XCreateWindow(m_display, m_root, params.x, params.y, static_cast<unsigned>(params.width),
                               static_cast<unsigned>(params.height), 0, m_depth, InputOutput, m_visual,
                               CWBackPixmap | CWBorderPixel | CWBitGravity | CWEventMask | CWColormap, &attributes);
    set_top_level_properties(m_display, m_atoms, xid, m_leader, params);
    TopLevel& top = m_windows[xid];
    top.xid = xid;
    top.x = params.x;
    top.y = params.y;
    top.width = params.width;
    top.height = params.height;
    top.image =
        std::make_unique<WindowImage>(m_display, m_visual, m_depth, params.width, params.height, m_options.use_shm);
    XFlush(m_display);
    return xid;
}

void X11Backend::destroy_window(NativeWindow w) {
    TopLevel* top = find(w);
    if (!top) return;
    Window xid = top->xid;
    forget(xid);
    XDestroyWindow(m_display, xid);
    XFlush(m_display);
}

void X11Backend::forget(Window xid) {
    if (m_move.window() == xid) m_move.cancel();
    if (m_capture == xid) set_capture(0);
    if (m_handed_move == xid) m_handed_move = kNone;
    if (m_pending_move.window == xid) m_pending_move = {};
    m_windows.erase(xid);
    std::erase_if(m_queue, [xid](const PlatformEvent& e) { return e.window == xid; });
}

void X11Backend::show_window(NativeWindow w, bool activate) {
    TopLevel* top = find(w);
    if (!top) return;
    top->focus_when_mapped = activate;
    XMapRaised(m_display, top->xid);
    if (activate && top->mapped) give_focus(*top);
    XFlush(m_display);
}

void X11Backend::hide_window(NativeWindow w) {
    TopLevel* top = find(w);
    if (!top) return;
    top->focus_when_mapped = false;
    XWithdrawWindow(m_display, top->xid, DefaultScreen(m_display));
    XFlush(m_display);
}

void X11Backend::move_window(NativeWindow w, int x, int y) {
    TopLevel* top = find(w);
    if (!top) return;
    top->x = x;
    top->y = y;
    XMoveWindow(m_display, top->xid, x, y);
    XFlush(m_display);
}

void X11Backend::resize_window(NativeWindow w, int width, int height) {
    TopLevel* top = find(w);
    if (!top || width <= 0 || height <= 0) return;
    top->width = width;
    top->height = height;
    TopLevelParams fixed;
    fixed.x = top->x;
    fixed.y = top->y;
    fixed.width = width;
    fixed.height = height;
    set_size_hints(m_display, top->xid, fixed);  // the window manager keeps the size fixed at the new one
    XResizeWindow(m_display, top->xid, static_cast<unsigned>(width), static_cast<unsigned>(height));
    top->image = std::make_unique<WindowImage>(m_display, m_visual, m_depth, width, height, m_options.use_shm);
    XFlush(m_display);
}

void X11Backend::iconify(NativeWindow w) {
    if (TopLevel* top = find(w)) XIconifyWindow(m_display, top->xid, DefaultScreen(m_display));
    XFlush(m_display);
}

void X11Backend::set_focus(NativeWindow w) {
    TopLevel* top = find(w);
    if (!top) return;
    if (top->mapped)
        give_focus(*top);
    else
        top->focus_when_mapped = true;
}

// A window manager is asked to activate the window as well; a bare server
// only knows the input focus.
void X11Backend::give_focus(TopLevel& top) {
    top.focus_when_mapped = false;
    {
        ErrorTrap trap(m_display);  // not viewable yet under a window manager that maps the frame later
        XSetInputFocus(m_display, top.xid, RevertToParent, CurrentTime);
    }
    if (window_manager_supports(m_display, m_atoms, m_atoms.net_active_window)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = top.xid;
        event.xclient.message_type = m_atoms.net_active_window;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // from an application
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XFlush(m_display);
}

// The core keeps input from a disabled window itself; the window manager is
// told not to give it the focus, so that the keyboard stays with its dialog.
void X11Backend::set_enabled(NativeWindow w, bool enabled) {
    TopLevel* top = find(w);
    if (!top) return;
    set_wm_hints(m_display, top->xid, m_leader, enabled);
    XFlush(m_display);
}

// WM_TRANSIENT_FOR the owner: a stacking window manager keeps the dialog
// above it, also when a click on the owner raises the owner.
void X11Backend::set_owner(NativeWindow dialog, NativeWindow owner) {
    TopLevel* top = find(dialog);
    TopLevel* parent = find(owner);
    if (!top || !parent) return;
    XSetTransientForHint(m_display, top->xid, parent->xid);
    XFlush(m_display);
}

void X11Backend::set_region(NativeWindow w, const std::vector<Rect>* rects) {
    TopLevel* top = find(w);
    if (!top) return;
    if (!rects) {
        XShapeCombineMask(m_display, top->xid, ShapeBounding, 0, 0, kNone, ShapeSet);
        XShapeCombineMask(m_display, top->xid, ShapeInput, 0, 0, kNone, ShapeSet);
        top->shaped = false;
    } else {
        std::vector<XRectangle> list;
        list.reserve(rects->size());
        for (const Rect& r : *rects)
            if (!r.empty())
                list.push_back({static_cast<short>(r.x), static_cast<short>(r.y), static_cast<unsigned short>(r.w),
                                static_cast<unsigned short>(r.h)});
        for (int kind : {ShapeBounding, ShapeInput})
            XShapeCombineRectangles(m_display, top->xid, kind, 0, 0, list.data(), static_cast<int>(list.size()),
                                    ShapeSet, Unsorted);
        top->shaped = true;
    }
    XFlush(m_display);
}

void X11Backend::present(NativeWindow w, const Rect& dirty, const uint8_t* pixels, int stride) {
    TopLevel* top = find(w);
    if (!top || !top->image) return;
    top->image->put(top->xid, m_gc, dirty, pixels, stride);
}

namespace {

constexpr long kMoveResizeMove = 8;     // _NET_WM_MOVERESIZE_MOVE
constexpr long kMoveResizeCancel = 11;  // _NET_WM_MOVERESIZE_CANCEL

bool left_button_held(Display* display, Window window) {
    Window root = kNone, child = kNone;
    int px = 0, py = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    return XQueryPointer(display, window, &root, &child, &px, &py, &wx, &wy, &mask) && (mask & Button1Mask);
}

}  // namespace

void X11Backend::send_move_resize(Window window, int root_x, int root_y, long action) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_atoms.net_wm_moveresize;
    event.xclient.format = 32;
    event.xclient.data.l[0] = root_x;
    event.xclient.data.l[1] = root_y;
    event.xclient.data.l[2] = action;
    event.xclient.data.l[3] = Button1;
    event.xclient.data.l[4] = 1;  // from an application
    XSendEvent(m_display, m_root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(m_display);
}

// A click that is not a drag never moves the window: the move goes to the
// window manager only once the pointer moves with the button still held (see
// on_motion), and not at all when the button is already up. Should the
// release still reach the program after the hand-over, the window manager's
// move is cancelled (see on_button), or it would take the next click to end it.
void X11Backend::begin_move(NativeWindow w, int root_x, int root_y) {
    TopLevel* top = find(w);
    if (!top || m_move.active()) return;
    if (window_manager_supports(m_display, m_atoms, m_atoms.net_wm_moveresize)) {
        if (left_button_held(m_display, top->xid)) m_pending_move = {top->xid, root_x, root_y};
        return;
    }
    m_capture = kNone;
    m_move.begin(m_display, top->xid, root_x, root_y, top->x, top->y);
}

void X11Backend::hand_move_over() {
    PendingMove move = m_pending_move;
    m_pending_move = {};
    XUngrabPointer(m_display, CurrentTime);
    m_capture = kNone;
    m_handed_move = move.window;
    send_move_resize(move.window, move.root_x, move.root_y, kMoveResizeMove);
}

void X11Backend::cancel_handed_move(int root_x, int root_y) {
    Window moving = m_handed_move;
    m_handed_move = kNone;
    if (moving != kNone) send_move_resize(moving, root_x, root_y, kMoveResizeCancel);
}

Cursor X11Backend::cursor_for(CursorShape shape) {
    Cursor& cached = shape == CursorShape::Hand ? m_hand : m_arrow;
    if (cached != kNone) return cached;
    const char* names[2] = {"left_ptr", "default"};
    unsigned fallback = XC_left_ptr;
    if (shape == CursorShape::Hand) {
        names[0] = "hand2";
        names[1] = "pointer";
        fallback = XC_hand2;
    }
    for (const char* name : names)
        if (cached == kNone) cached = XcursorLibraryLoadCursor(m_display, name);
    if (cached == kNone) cached = XCreateFontCursor(m_display, fallback);
    return cached;
}

void X11Backend::set_cursor(NativeWindow w, CursorShape shape) {
    TopLevel* top = find(w);
    if (!top) return;
    XDefineCursor(m_display, top->xid, cursor_for(shape));
    XFlush(m_display);
}

void X11Backend::set_capture(NativeWindow w) {
    if (m_lost || m_move.active()) return;  // the move holds the pointer until its release
    TopLevel* top = find(w);
    if (!top) {
        if (m_capture != kNone) XUngrabPointer(m_display, CurrentTime);
        m_capture = kNone;
    } else {
        int grabbed = XGrabPointer(m_display, top->xid, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, kNone, kNone, CurrentTime);
        m_capture = grabbed == GrabSuccess ? top->xid : kNone;
    }
    XFlush(m_display);
}

bool X11Backend::shell_open(const std::string& address, ShowState, NativeWindow) { return gio_open_address(address); }

NativeWindow X11Backend::find_window_by_title(const std::string& title) {
    if (m_lost) return 0;
    return find_top_level_by_title(m_display, m_atoms, title);
}

std::optional<std::string> X11Backend::html_open_command() { return gio_html_open_command(); }

bool X11Backend::start_program(const std::vector<std::string>& argv, ShowState) { return spawn_program(argv); }

}  // namespace kz::x11
