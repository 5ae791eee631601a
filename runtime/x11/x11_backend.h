// The runtime's platform on an X11 display.
//
// Each top-level window is a plain override-free X window made borderless by
// its hints; it has a WindowImage through which the core's surface reaches
// the screen. Events are read in next_event: it drains what Xlib has queued
// and, only when asked to wait, blocks in poll() on the connection, so an idle
// program uses no CPU. Each X event is translated into zero or more
// PlatformEvents kept in a small queue; the events of a move the backend runs
// itself never reach that queue. The backend draws no widget of its own.
#pragma once

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "runtime/platform.h"
#include "runtime/x11/atoms.h"
#include "runtime/x11/pointer_move.h"
#include "runtime/x11/window_image.h"
#include "runtime/x11/xlib.h"

namespace kz::x11 {

struct X11Options {
    bool use_shm = true;  // MIT-SHM when the server offers it
};

class X11Backend final : public Platform {
public:
    // Null with a message when the display cannot be opened.
    static std::unique_ptr<X11Backend> open(const X11Options& options, std::string* error);
    X11Backend(Display* display, const X11Options& options);
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    Rect primary_monitor() override;
    NativeWindow create_window(const TopLevelParams& params) override;
    void destroy_window(NativeWindow w) override;
    void show_window(NativeWindow w, bool activate) override;
    void hide_window(NativeWindow w) override;
    void move_window(NativeWindow w, int x, int y) override;
    void resize_window(NativeWindow w, int width, int height) override;
    void iconify(NativeWindow w) override;
    void set_focus(NativeWindow w) override;
    void set_enabled(NativeWindow w, bool enabled) override;
    void set_owner(NativeWindow dialog, NativeWindow owner) override;
    void set_region(NativeWindow w, const std::vector<Rect>* rects) override;
    void present(NativeWindow w, const Rect& dirty, const uint8_t* pixels, int stride) override;
    void begin_move(NativeWindow w, int root_x, int root_y) override;
    void set_cursor(NativeWindow w, CursorShape shape) override;
    void set_capture(NativeWindow w) override;
    bool next_event(PlatformEvent& out, bool wait) override;
    void watch_wakeup(int fd) override { m_wake_fd = fd; }
    uint32_t double_click_time_ms() override { return 500; }
    int double_click_distance() override { return 4; }
    bool shell_open(const std::string& address, ShowState show, NativeWindow owner) override;
    NativeWindow find_window_by_title(const std::string& title) override;
    std::optional<std::string> html_open_command() override;
    bool start_program(const std::vector<std::string>& argv, ShowState show) override;

    Display* display() const { return m_display; }
    Window leader() const { return m_leader; }
    bool presents_with_shm(NativeWindow w) const;

    // Translates one X event into the queue.
    void translate(XEvent& event);

private:
    struct TopLevel {
        Window xid = kNone;
        int x = 0, y = 0, width = 0, height = 0;
        bool mapped = false;
        bool iconified = false;
        bool focus_when_mapped = false;
        bool shaped = false;
        std::unique_ptr<WindowImage> image;
    };

    TopLevel* find(NativeWindow w);
    // Drops the record of a window, its grab, move and queued events.
    void forget(Window xid);
    void push(PlatformEvent event) { m_queue.push_back(event); }
    bool wait_for_connection(int timeout_ms);
    void give_focus(TopLevel& top);
    // One translator per X event type, each of the same shape.
    using Translator = void (X11Backend::*)(XEvent&);
    using TranslatorTable = std::array<Translator, LASTEvent>;
    static const TranslatorTable& translators();
    void on_button(XEvent& event);
    void on_motion(XEvent& event);
    void on_leave(XEvent& event);
    void on_key(XEvent& event);
    void on_expose(XEvent& event);
    void on_focus(XEvent& event);
    void on_configure(XEvent& event);
    void on_client_message(XEvent& event);
    void on_map_change(XEvent& event);
    void on_destroy(XEvent& event);
    void on_property(XEvent& event);
    void on_mapping(XEvent& event);
    void set_iconified(TopLevel& top, bool iconified, uint32_t time);
    void finish_own_move(Window moved);
    void send_move_resize(Window window, int root_x, int root_y, long action);
    void cancel_handed_move(int root_x, int root_y);
    void hand_move_over();
    Cursor cursor_for(CursorShape shape);

    static void on_display_lost(Display* display, void* self);

    Display* m_display = nullptr;
    bool m_lost = false;  // the connection is gone: no Xlib call any more
    int m_wake_fd = -1;
    X11Options m_options;
    Atoms m_atoms;
    Window m_root = kNone;
    Window m_leader = kNone;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    GC m_gc = nullptr;
    std::map<Window, TopLevel> m_windows;
    std::deque<PlatformEvent> m_queue;
    Cursor m_hand = kNone;
    Cursor m_arrow = kNone;
    Window m_capture = kNone;
    PointerMove m_move;
    // A move asked for on a press, handed to the window manager on the first
    // motion with the button held; the window whose move it was asked to run.
    struct PendingMove {
        Window window = kNone;
        int root_x = 0, root_y = 0;
    };
    PendingMove m_pending_move;
    Window m_handed_move = kNone;
};

}  // namespace kz::x11
