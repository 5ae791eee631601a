// The small interface the runtime core needs from a desktop.
//
// The core owns every decision: which window and unit an input belongs to,
// whether a window is enabled, what is painted. A backend only turns the
// desktop's events into PlatformEvents, presents the pixels the core painted
// and carries out the few window-manager and shell requests below.
//
// Backends and what they support:
//
//   feature                         headless   x11
//   top-level windows, position     yes        yes (borderless, WM hints)
//   resize                          yes        yes (fixed-size hints follow)
//   present dirty rectangles        yes        yes (MIT-SHM or XPutImage)
//   window region (shape)           yes        yes (XShape bounding + input)
//   system move                     yes        yes (_NET_WM_MOVERESIZE or own grab)
//   iconify / restore               yes        yes (restore is the WM's)
//   cursor (arrow, hand)            yes        yes (cursor theme)
//   focus                           yes        yes
//   owner / taskbar presence        yes        yes (transient for its owner)
//   wait for input, wake-up fd      yes        yes (poll on the connection)
//   shell open, ".htm" fallback     yes        yes (GIO)
//
// Coordinates: x, y of events are relative to the window's top-left corner;
// root_x, root_y to the screen's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kz {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

using NativeWindow = uint64_t;  // 0 is no window

// Show states as the shell understands them.
enum class ShowState : int32_t { Hide = 0, ShowNormal = 1, Minimize = 6, Show = 5, ShowNoActivate = 8 };

enum class CursorShape { Arrow, Hand };

// One icon image, non-premultiplied ARGB, row by row.
struct IconImage {
    int size = 0;
    std::vector<uint32_t> argb;
    int bit_count = 0;  // its colour depth in the icon file (1, 4, 8, 24 or 32); 0 when unknown
};

struct TopLevelParams {
    int x = 0, y = 0, width = 0, height = 0;
    std::string caption_utf8;
    bool taskbar = true;  // false: owned by the runtime's hidden window, no taskbar button
    bool modal = false;   // loaded as a dialog
    const std::vector<IconImage>* icons = nullptr;
    // A message box's text (the runtime paints the box itself), for a desktop
    // that reads it out or records it; empty for every other window.
    std::string message_utf8{};
};

struct PlatformEvent {
    enum class Kind {
        None,
        MouseMove,
        Leave,  // the pointer left the window (no button held)
        ButtonPress,
        ButtonRelease,
        KeyPress,
        CloseRequest,  // the window manager asks the window to close
        Expose,        // repaint `area` from the window's surface
        FocusIn,
        FocusOut,
        Iconified,
        Restored,
        Moved,        // the window now lies at root_x, root_y
        Destroyed,    // another program destroyed the window
        WakeUp,       // the descriptor given to watch_wakeup is readable
        DisplayLost,  // the desktop is gone; the program must end
    };
    enum class Button { Left = 1, Middle = 2, Right = 3 };
    enum class Key { Other, Escape, Enter };

    Kind kind = Kind::None;
    NativeWindow window = 0;
    int x = 0, y = 0;
    int root_x = 0, root_y = 0;
    Button button = Button::Left;
    Key key = Key::Other;
    int32_t modifiers = 0;  // 1 Ctrl, 2 Shift, 4 Alt
    uint32_t time_ms = 0;   // the desktop's event time, for double clicks
    Rect area;

    // An event that names only its kind and window; the other fields as above.
    static PlatformEvent for_window(Kind kind, NativeWindow window) {
        PlatformEvent e;
        e.kind = kind;
        e.window = window;
        return e;
    }
};

class Platform {
public:
    virtual ~Platform() = default;

    // The primary monitor's rectangle in screen coordinates.
    virtual Rect primary_monitor() = 0;

    // Top-level windows are created hidden.
    virtual NativeWindow create_window(const TopLevelParams& params) = 0;
    virtual void destroy_window(NativeWindow w) = 0;
    virtual void show_window(NativeWindow w, bool activate) = 0;
    virtual void hide_window(NativeWindow w) = 0;
    virtual void move_window(NativeWindow w, int x, int y) = 0;
    // The window's new outer size; what it showed is presented again.
    virtual void resize_window(NativeWindow w, int width, int height) = 0;
    virtual void iconify(NativeWindow w) = 0;
    virtual void set_focus(NativeWindow w) = 0;
    // Tells the desktop a window takes no input (modal dialogs): it is not to
    // be given the focus. The core filters input itself whatever the desktop does.
    virtual void set_enabled(NativeWindow w, bool enabled) = 0;
    // Makes `dialog` belong to `owner`: the desktop keeps it above `owner` and
    // offers it the focus in the owner's place.
    virtual void set_owner(NativeWindow dialog, NativeWindow owner) = 0;

    // The window's region as rectangles in window coordinates; nullptr: none.
    virtual void set_region(NativeWindow w, const std::vector<Rect>* rects) = 0;

    // Shows `dirty` of the window from a premultiplied ARGB32 surface of the
    // window's size (Cairo's image format), `stride` bytes per row.
    virtual void present(NativeWindow w, const Rect& dirty, const uint8_t* pixels, int stride) = 0;

    // Starts the desktop's move of the window after a left press at root_x, root_y.
    virtual void begin_move(NativeWindow w, int root_x, int root_y) = 0;
    virtual void set_cursor(NativeWindow w, CursorShape shape) = 0;
    // Sends every mouse event to this window until released (0 releases). The
    // core asks for it only while a mouse button is held.
    virtual void set_capture(NativeWindow w) = 0;

    // Takes the next event; with `wait`, blocks until one arrives. Returns false
    // when there is none (only without `wait`).
    virtual bool next_event(PlatformEvent& out, bool wait) = 0;
    // From now on a readable `fd` (-1: none) is an event too: WakeUp, reported
    // once the desktop's own events are taken. The descriptor is not read.
    virtual void watch_wakeup(int fd) = 0;
    virtual uint32_t double_click_time_ms() = 0;
    virtual int double_click_distance() = 0;

    // The shell: opens an address with the handler for its scheme. The bytes go
    // unchanged. Returns whether the shell took it. The runtime calls it on a
    // thread of its own while the loop's thread goes on with the other calls,
    // and may stop waiting for it: it must share nothing with them unguarded,
    // and once it has begun it must not need the platform object to live.
    virtual bool shell_open(const std::string& address, ShowState show, NativeWindow owner) = 0;
    // The first top-level window of any program whose title is `title`, or 0.
    virtual NativeWindow find_window_by_title(const std::string& title) = 0;
    // The command line registered for opening ".htm" files, if any.
    virtual std::optional<std::string> html_open_command() = 0;
    // Starts a program directly (never through a shell). Returns whether it started.
    virtual bool start_program(const std::vector<std::string>& argv, ShowState show) = 0;
};

}  // namespace kz
