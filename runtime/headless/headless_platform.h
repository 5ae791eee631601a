// The headless platform: a simulated desktop in memory, the runtime's test seam.
//
// Supports every feature of the platform interface (see runtime/platform.h).
// A simulated screen (1920 x 1080 unless set) holds top-level windows as pixel
// buffers, copies of what the runtime presented, in a z-order with optional
// regions. Tests inject input at screen coordinates; a mouse event goes to the
// window holding the capture, else to the window that got the press while a
// button is held, else to the topmost shown, not minimized window whose
// region contains the point, in that window's coordinates. A move that takes
// the pointer from one window to another window or to none first sends Leave
// to the window it left, unless a button is held or that window holds the
// capture. Keys go to the focused window. Every effect the runtime asks for is
// recorded.
//
// Scripted driving: whenever the runtime waits for input and none is queued,
// a readable wake-up descriptor is reported first; else the next step runs (it may inspect the state, inject input or
// call the runtime; a step that injects nothing gives the loop one turn); once the steps are used up, waiting gives
// DisplayLost, so a test can never hang. A begin_move is carried out here: while the left button stays down, moves
// shift the window and reach no program; the release ends the move.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace kz {

class HeadlessPlatform : public Platform {
public:
    struct Window {
        NativeWindow id = 0;
        TopLevelParams params;
        int x = 0, y = 0, width = 0, height = 0;
        bool mapped = false;
        bool minimized = false;
        bool enabled = true;
        NativeWindow owner = 0;  // set_owner's: the window this one belongs to
        std::optional<std::vector<Rect>> region;
        CursorShape cursor = CursorShape::Arrow;
        std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
        int presents = 0;
        std::vector<Rect> presented;  // every rectangle presented, in order
        int icon_count = 0;
        const void* icons = nullptr;  // which icon list the window was given
    };
    struct ShellRequest {
        std::string address;
        ShowState show = ShowState::ShowNormal;
        NativeWindow owner = 0;
        int presents_before_return = -1;  // presents of all windows when the shell returned
    };
    struct MessageBoxShown {
        std::string title, text;  // UTF-8
    };
    struct ProgramStart {
        std::vector<std::string> argv;
        ShowState show = ShowState::Show;
    };
    struct MoveStart {
        NativeWindow window = 0;
        int root_x = 0, root_y = 0;
    };
    using Step = std::function<void(HeadlessPlatform&)>;
    // The widest and highest window it makes (that of a Cairo image surface).
    static constexpr int kMaxSide = 32767;

    HeadlessPlatform();
    ~HeadlessPlatform() override;

    // ---- the simulated desktop ----
    void set_screen(int width, int height);
    void set_shell_result(bool ok);
    // The shell takes `ms` milliseconds to answer; -1: it answers only when
    // the platform goes (a shell that hangs).
    void set_shell_delay(int ms);
    void set_html_command(std::optional<std::string> command) { m_html_command = std::move(command); }
    void set_start_result(bool ok) { m_start_ok = ok; }
    void add_titled_window(const std::string& title, NativeWindow id) { m_titled[title] = id; }
    // Whether the simulated user answers a message box with Enter as soon as it
    // shows (the default); tests that answer it themselves turn this off.
    void set_answer_boxes(bool answer) { m_answer_boxes = answer; }

    // ---- input, at screen coordinates ----
    void advance(uint32_t ms) { m_time += ms; }
    void set_modifiers(int32_t modifiers) { m_modifiers = modifiers; }
    void move_to(int x, int y);
    void press(int x, int y, PlatformEvent::Button button = PlatformEvent::Button::Left);
    void release(int x, int y, PlatformEvent::Button button = PlatformEvent::Button::Left);
    // A move there, then press and release; a second click() follows well
    // after the double-click time unless advance() is used in between.
    void click(int x, int y);
    void double_click(int x, int y);
    void key(PlatformEvent::Key key, int32_t modifiers = 0);
    void restore(NativeWindow w);  // the user restores a minimized window
    void expose(NativeWindow w, const Rect& area);
    // Any event as a desktop might send it, queued unchanged.
    void send(const PlatformEvent& event) { m_queue.push_back(event); }
    // One that names only its kind and window (a close request, focus, ...).
    void send(PlatformEvent::Kind kind, NativeWindow w) { send(PlatformEvent::for_window(kind, w)); }
    // The desktop loses a window's pixels (as an uncovered window does).
    void scribble(NativeWindow w, uint32_t rgb);

    // ---- scripted driving ----
    void add_step(Step step) { m_steps.push_back(std::move(step)); }
    void add_steps(std::vector<Step> steps);
    size_t steps_left() const { return m_steps.size(); }
    size_t pending_events() const { return m_queue.size(); }

    // ---- what happened ----
    const Window* window(NativeWindow w) const;
    // Live windows, topmost first.
    std::vector<NativeWindow> windows() const;
    NativeWindow topmost() const;
    NativeWindow window_by_caption(const std::string& caption_utf8) const;
    uint32_t pixel(NativeWindow w, int x, int y) const;
    NativeWindow focus() const { return m_focus; }
    NativeWindow capture() const { return m_capture; }
    const std::vector<MessageBoxShown>& message_boxes() const { return m_boxes; }
    const std::vector<ShellRequest>& shell_requests() const { return m_shell; }
    const std::vector<ProgramStart>& program_starts() const { return m_starts; }
    const std::vector<MoveStart>& move_starts() const { return m_moves; }
    int html_command_queries() const { return m_html_queries; }
    // Windows created, message boxes not counted.
    int created_windows() const { return m_created; }

    // ---- Platform ----
    Rect primary_monitor() override { return m_screen; }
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
    void set_capture(NativeWindow w) override { m_capture = w; }
    bool next_event(PlatformEvent& out, bool wait) override;
    void watch_wakeup(int fd) override { m_wake_fd = fd; }
    uint32_t double_click_time_ms() override { return m_double_click_time; }
    int double_click_distance() override { return m_double_click_distance; }
    bool shell_open(const std::string& address, ShowState show, NativeWindow owner) override;
    NativeWindow find_window_by_title(const std::string& title) override;
    std::optional<std::string> html_open_command() override;
    bool start_program(const std::vector<std::string>& argv, ShowState show) override;

private:
    Window* find(NativeWindow w);
    bool window_contains(const Window& w, int x, int y) const;
    NativeWindow window_at(int x, int y) const;
    NativeWindow mouse_target(int x, int y) const;
    // A pointer event at screen (x, y) for `target`, in its coordinates.
    PlatformEvent pointer_event(PlatformEvent::Kind kind, NativeWindow target, int x, int y) const;
    void queue_mouse(PlatformEvent::Kind kind, int x, int y, PlatformEvent::Button button);
    void queue_leave(NativeWindow left, int x, int y);
    void raise_to_top(NativeWindow w);
    void focus_next();

    Rect m_screen{0, 0, 1920, 1080};
    std::map<NativeWindow, Window> m_windows;
    std::vector<NativeWindow> m_z;  // topmost first
    NativeWindow m_next_id = 1;
    NativeWindow m_focus = 0;
    NativeWindow m_capture = 0;
    NativeWindow m_grab = 0;  // the window that got the press while a button is held
    int m_buttons_down = 0;
    int m_pointer_x = 0, m_pointer_y = 0;
    NativeWindow m_pointer_window = 0;  // the window the pointer was last moved into
    int32_t m_modifiers = 0;
    uint32_t m_time = 10000;
    uint32_t m_double_click_time = 500;
    int m_double_click_distance = 2;
    std::deque<PlatformEvent> m_queue;
    std::deque<Step> m_steps;
    int m_wake_fd = -1;
    // The move in progress.
    NativeWindow m_moving = 0;
    int m_move_x = 0, m_move_y = 0;
    // Shell requests come on threads of their own: what they share with the
    // loop's thread is guarded by the gate (which a copied platform starts afresh).
    struct Gate {
        Gate() = default;
        Gate(const Gate&) {}
        Gate& operator=(const Gate&) { return *this; }
        std::mutex mutex;
        std::condition_variable changed;
        int running = 0;
        bool going = false;
    };
    mutable Gate m_gate;
    bool m_shell_ok = true;
    int m_shell_delay = 0;
    int m_presents_total = 0;
    bool m_start_ok = true;
    std::optional<std::string> m_html_command;
    std::map<std::string, NativeWindow> m_titled;
    std::vector<MessageBoxShown> m_boxes;
    std::vector<ShellRequest> m_shell;
    std::vector<ProgramStart> m_starts;
    std::vector<MoveStart> m_moves;
    int m_html_queries = 0;
    bool m_answer_boxes = true;
    int m_created = 0;
};

}  // namespace kz
