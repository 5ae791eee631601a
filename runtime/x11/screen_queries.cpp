/*
 * Reads the state of monitors and foreign windows straight from the X server, keeping nothing
 * between calls. Property reads go through read_property, which copies Xlib's buffer into a vector
 * and frees it, and callers then check format and item count before using the bytes. Queries on
 * windows that may disappear run inside an ErrorTrap, so a vanished window shows up as a missing
 * value and not as a printed error.
 */
#include "runtime/x11/screen_queries.h"

#include <vector>

#include "runtime/x11/error_handlers.h"
#include "runtime/x11/xlib.h"

namespace kz::x11 {
namespace {

// An output that is switched off has no CRTC and gives nullopt, which lets the caller go on to the
// next output.
std::optional<Rect> crtc_rect(Display* display, XRRScreenResources* resources, RROutput output) {
    XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
    if (!info) return std::nullopt;
    std::optional<Rect> rect;
    if (info->crtc != kNone) {
        if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
            if (crtc->width > 0 && crtc->height > 0)
                rect = Rect{crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
            XRRFreeCrtcInfo(crtc);
        }
    }
    XRRFreeOutputInfo(info);
    return rect;
}

std::optional<Rect> randr_monitor(Display* display) {
    int event_base = 0, error_base = 0;
    if (!XRRQueryExtension(display, &event_base, &error_base)) return std::nullopt;
    Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (!resources) return std::nullopt;
    std::optional<Rect> rect;
    RROutput primary = XRRGetOutputPrimary(display, root);
    if (primary != kNone) rect = crtc_rect(display, resources, primary);
    // Runs when no primary output is set or the primary one has no usable CRTC; the first output
    // that yields a rectangle ends the loop.
    for (int i = 0; !rect && i < resources->noutput; ++i) rect = crtc_rect(display, resources, resources->outputs[i]);
    XRRFreeScreenResources(resources);
    return rect;
}

// Reads up to 65536 units of 32 bits, that is 256 KiB, and anything beyond is left out. The item
// count is zeroed first, so a failed read cannot leave a caller with the count of an earlier one.
std::vector<unsigned char> read_property(Display* display, Window window, Atom name, Atom type, int* format,
                                         unsigned long* items) {
    Atom actual_type = kNone;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    *items = 0;
    std::vector<unsigned char> bytes;
    if (XGetWindowProperty(display, window, name, 0, 1 << 16, False, type, &actual_type, format, items, &after,
                           &data) == Success &&
        data) {
        if (actual_type != kNone) {
            // Xlib hands out 32-bit items as C longs, so with 8-byte longs three atoms take 24
            // bytes, not 12. Callers must therefore read such data as long.
            size_t unit = *format == 32 ? sizeof(long) : static_cast<size_t>(*format / 8);
            bytes.assign(data, data + *items * unit);
        }
        XFree(data);
    }
    return bytes;
}

std::optional<Window> window_property(Display* display, Window window, Atom name) {
    int format = 0;
    unsigned long items = 0;
    auto bytes = read_property(display, window, name, XA_WINDOW, &format, &items);
    // A property of another type comes back with its real format but no items, so the format alone
    // does not prove that there is a value to read.
    if (format != 32 || items < 1) return std::nullopt;
    return static_cast<Window>(*reinterpret_cast<const long*>(bytes.data()));
}

std::vector<Window> children_of(Display* display, Window window) {
    Window root = kNone, parent = kNone;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        result.assign(children, children + count);
        if (children) XFree(children);
    }
    return result;
}

}  // namespace

Rect primary_monitor_rect(Display* display) {
    if (auto rect = randr_monitor(display)) return *rect;
    int screen = DefaultScreen(display);
    return Rect{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
}

std::optional<std::string> window_title(Display* display, const Atoms& atoms, Window window) {
    int format = 0;
    unsigned long items = 0;
    auto bytes = read_property(display, window, atoms.net_wm_name, atoms.utf8_string, &format, &items);
    // An absent, empty or differently typed _NET_WM_NAME falls through to WM_NAME, whose bytes are
    // returned as stored, without conversion.
    if (format == 8 && items > 0) return std::string(bytes.begin(), bytes.end());
    bytes = read_property(display, window, XA_WM_NAME, AnyPropertyType, &format, &items);
    if (format == 8 && items > 0) return std::string(bytes.begin(), bytes.end());
    return std::nullopt;
}

Window find_top_level_by_title(Display* display, const Atoms& atoms, const std::string& title) {
    ErrorTrap trap(display);  // windows of other programs may vanish while we look
    // A window manager's frame holds the client one or two levels down.
    std::vector<Window> level = children_of(display, DefaultRootWindow(display));
    // Searches level by level: the root's children, then their children, then one level more. A
    // match nearer the root therefore wins over a deeper one. A window without a title gives
    // nullopt, which equals no string, not even an empty one.
    for (int depth = 0; depth < 3 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            if (window_title(display, atoms, w) == title) return w;
            for (Window inner : children_of(display, w)) next.push_back(inner);
        }
        level = std::move(next);
    }
    return 0;
}

bool window_manager_supports(Display* display, const Atoms& atoms, Atom feature) {
    Window root = DefaultRootWindow(display);
    auto check = window_property(display, root, atoms.net_supporting_wm_check);
    if (!check) return false;
    {
        // A window manager that has ended leaves its properties on the root;
        // its check window is gone then.
        ErrorTrap trap(display);
        // The root's property names a check window, and that window must carry the same property
        // pointing to itself. Comparing the optionals also rejects a window that has no such
        // property, and the error count catches one that no longer exists.
        auto self = window_property(display, *check, atoms.net_supporting_wm_check);
        if (trap.sync_and_count() != 0 || self != check) return false;
    }
    int format = 0;
    unsigned long items = 0;
    auto bytes = read_property(display, root, atoms.net_supported, XA_ATOM, &format, &items);
    const long* list = reinterpret_cast<const long*>(bytes.data());
    // The format test keeps the loop from reading the bytes as longs when the property is of
    // another format or could not be read.
    for (unsigned long i = 0; format == 32 && i < items; ++i)
        if (static_cast<Atom>(list[i]) == feature) return true;
    return false;
}

}  // namespace kz::x11
