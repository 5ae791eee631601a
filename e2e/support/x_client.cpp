/*
 * Finds, reads and drives windows from outside the program that owns them. One Xlib connection
 * answers the questions about windows, properties and pixels; pointer and key input goes through a
 * separate xdotool process per action, on the same display. X errors are swallowed, so a window
 * that vanishes shows up in a query as an empty or false result. Captures are cut out of the root
 * window and therefore show what is on the screen.
 */
#include "e2e/support/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>

#include "e2e/support/child_process.h"

namespace kz::e2e {
namespace {

// Bottommost child first, as XQueryTree lists them; empty when the window is gone.
std::vector<Window> children(Display* d, Window w) {
    Window root = 0, parent = 0;
    Window* list = nullptr;
    unsigned n = 0;
    std::vector<Window> out;
    if (XQueryTree(d, w, &root, &parent, &list, &n)) {
        out.assign(list, list + n);
        if (list) XFree(list);
    }
    return out;
}

std::optional<std::string> class_instance(Display* d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint)) return std::nullopt;
    std::string instance = hint.res_name ? hint.res_name : "";
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return instance;
}

// Xlib's default handler would end the test process on an X error such as BadWindow.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Outside the capture the result is -1 in each channel, which no real pixel has. Inside, 0x2050a0
// gives {32, 80, 160}.
Rgb Capture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    uint32_t p = pixels[static_cast<size_t>(y) * width + x];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

// The tolerance is inclusive and per channel: {255, 0, 0} with 60 takes red from 195 up and green
// and blue up to 60.
int Capture::count_near(const Box& box, Rgb colour, int tolerance) const {
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            Rgb p = at(x, y);
            if (std::abs(p.r - colour.r) <= tolerance && std::abs(p.g - colour.g) <= tolerance &&
                std::abs(p.b - colour.b) <= tolerance)
                ++n;
        }
    return n;
}

// A pixel that lies in only one of the captures counts as different, so against an empty capture a
// filled one differs all over.
int Capture::count_different(const Capture& other, const Box& box) const {
    int n = 0;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x)
            if (!(at(x, y) == other.at(x, y))) ++n;
    return n;
}

XClient::XClient(const std::string& display) : m_name(display) {
    XSetErrorHandler(ignore_errors);  // windows of the program under test may vanish while we look
    m_display = XOpenDisplay(display.c_str());
}

XClient::~XClient() {
    if (m_display) XCloseDisplay(m_display);
}

bool XClient::viewable(Window w) {
    XWindowAttributes a{};
    // IsViewable also needs every ancestor mapped, so a client inside an unmapped frame does not
    // count.
    return XGetWindowAttributes(m_display, w, &a) && a.map_state == IsViewable;
}

// Window managers put a client one (openbox) or two (icewm) levels below
// their frame.
std::vector<Window> XClient::find_windows(const std::string& instance) {
    std::vector<Window> found;
    std::vector<Window> level = children(m_display, DefaultRootWindow(m_display));
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            if (class_instance(m_display, w) == instance && viewable(w)) {
                found.push_back(w);
                // A match is not searched further; a window that fails either test still has its
                // children looked at one level down, up to three levels in all.
                continue;
            }
            for (Window inner : children(m_display, w)) next.push_back(inner);
        }
        level = std::move(next);
    }
    return found;
}

Window XClient::find_window(const std::string& instance, const std::optional<std::string>& wanted) {
    for (Window w : find_windows(instance))
        if (!wanted || title(w) == wanted) return w;
    return 0;
}

std::optional<Box> XClient::geometry(Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(m_display, w, &a)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame; translating (0, 0) gives the place on the screen. A client at (5, 24) in a frame at
    // (515, 156) yields (520, 180).
    if (!XTranslateCoordinates(m_display, w, DefaultRootWindow(m_display), 0, 0, &x, &y, &child)) return std::nullopt;
    return Box{x, y, a.width, a.height};
}

std::optional<std::string> XClient::title(Window w) {
    Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    for (auto [name, type] : {std::pair{XInternAtom(m_display, "_NET_WM_NAME", False), utf8},
                              std::pair{static_cast<Atom>(XA_WM_NAME), static_cast<Atom>(AnyPropertyType)}}) {
        Atom actual = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // The length counts 32-bit units, so up to 16384 bytes are read. Without a usable
        // _NET_WM_NAME the loop goes on to WM_NAME, whose bytes are returned unconverted.
        if (XGetWindowProperty(m_display, w, name, 0, 4096, False, type, &actual, &format, &items, &after, &data) ==
                Success &&
            data) {
            std::string s(reinterpret_cast<char*>(data), items);
            XFree(data);
            if (format == 8 && actual != 0) return s;
        }
    }
    return std::nullopt;
}

std::vector<long> XClient::cardinals(Window w, const char* property) {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    Atom name = XInternAtom(m_display, property, False);
    if (XGetWindowProperty(m_display, w, name, 0, 1 << 22, False, AnyPropertyType, &actual, &format, &items, &after,
                           &data) == Success &&
        data) {
        // Xlib hands format 32 items over as longs, even where a long has 64 bits. Any type is
        // accepted, so atom and window lists come through here too.
        if (format == 32) out.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + items);
        XFree(data);
    }
    return out;
}

std::vector<std::string> XClient::atom_names(Window w, const char* property) {
    std::vector<std::string> names;
    for (long atom : cardinals(w, property)) {
        char* name = XGetAtomName(m_display, static_cast<Atom>(atom));
        if (name) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

std::vector<Window> XClient::stacking() {
    std::vector<Window> out;
    // A window manager keeps this list on the root window, bottom to top. Without one it is
    // missing and the result is empty.
    for (long w : cardinals(DefaultRootWindow(m_display), "_NET_CLIENT_LIST_STACKING"))
        out.push_back(static_cast<Window>(w));
    return out;
}

bool XClient::stacked_above(Window upper, Window lower) {
    std::vector<Window> order = stacking();
    auto u = std::find(order.begin(), order.end(), upper);
    auto l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

Window XClient::input_focus() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return focus;
}

void XClient::destroy_window(Window w) {
    XDestroyWindow(m_display, w);
    XSync(m_display, False);
}

Window XClient::map_cover(const Box& b) {
    XSetWindowAttributes a{};
    // Keeps a window manager from framing or moving the cover, so it lies exactly at b.
    a.override_redirect = True;
    a.background_pixel = 0x2050a0;
    Window w = XCreateWindow(m_display, DefaultRootWindow(m_display), b.x, b.y, static_cast<unsigned>(b.w),
                             static_cast<unsigned>(b.h), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &a);
    // With button events selected, a click stops at the cover instead of passing up to the root
    // window.
    XSelectInput(m_display, w, ButtonPressMask | ButtonReleaseMask);
    XMapRaised(m_display, w);
    XSync(m_display, False);
    return w;
}

void XClient::sync() { XSync(m_display, False); }

Capture XClient::capture(const Box& b) {
    Capture c;
    // XGetImage fails when the box reaches beyond the screen; the capture then stays without
    // pixels.
    XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), b.x, b.y, static_cast<unsigned>(b.w),
                              static_cast<unsigned>(b.h), AllPlanes, ZPixmap);
    if (!image) return c;
    c.width = b.w;
    c.height = b.h;
    c.pixels.resize(static_cast<size_t>(b.w) * b.h);
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x)
            c.pixels[static_cast<size_t>(y) * b.w + x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xffffff;
    XDestroyImage(image);
    return c;
}

Capture XClient::capture_window(Window w) {
    auto g = geometry(w);
    return g ? capture(*g) : Capture{};
}

bool XClient::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess p;
    if (!p.start(argv, {{"DISPLAY", m_name}})) return false;
    auto status = p.wait(10000);
    XSync(m_display, False);
    // False on a timeout as well as on a failure status; 127 means xdotool could not be run.
    return status == 0;
}

bool XClient::move_pointer(int x, int y) {
    Window root = 0, child = 0;
    int px = 0, py = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    // xdotool's --sync waits for the pointer to move, which it never does when it is there already.
    if (XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &px, &py, &wx, &wy, &mask) && px == x &&
        py == y)
        return true;
    return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
}

// The chain stops at the first failure, so no button goes down unless the pointer arrived. Press
// and release are separate xdotool runs.
bool XClient::click(int x, int y, int button) { return move_pointer(x, y) && button_down(button) && button_up(button); }

bool XClient::button_down(int button) { return xdotool({"mousedown", std::to_string(button)}); }
bool XClient::button_up(int button) { return xdotool({"mouseup", std::to_string(button)}); }
bool XClient::key(const std::string& keys) { return xdotool({"key", keys}); }

}  // namespace kz::e2e
