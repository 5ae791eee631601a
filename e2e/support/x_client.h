// The tests' own connection to the X server: finding windows, reading their
// place and properties, reading pixels of the screen, and driving the pointer
// and keyboard through xdotool as a user would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Xlib's own names, without its header and its macros.
typedef struct _XDisplay Display;
typedef unsigned long Window;

namespace kz::e2e {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Pixels read from the screen, row by row.
struct Capture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    Rgb at(int x, int y) const;
    // How many pixels of the box (capture coordinates) are within `tolerance` of `colour`.
    int count_near(const Box& box, Rgb colour, int tolerance) const;
    // How many pixels of the box differ from the same pixels of `other`.
    int count_different(const Capture& other, const Box& box) const;
};

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool ok() const { return m_display != nullptr; }
    Display* display() const { return m_display; }
    const std::string& name() const { return m_name; }

    // The first viewable top-level window (looking one level into frames)
    // whose WM_CLASS instance is `instance` and, when given, whose title is `title`.
    Window find_window(const std::string& instance, const std::optional<std::string>& title = {});
    std::vector<Window> find_windows(const std::string& instance);
    bool viewable(Window w);
    // The window's rectangle on the screen.
    std::optional<Box> geometry(Window w);
    std::optional<std::string> title(Window w);
    std::vector<long> cardinals(Window w, const char* property);
    std::vector<std::string> atom_names(Window w, const char* property);
    // The window manager's stacking order of its clients, bottom first.
    std::vector<Window> stacking();
    // Whether `upper` is stacked above `lower` in the window manager's order.
    bool stacked_above(Window upper, Window lower);
    Window input_focus();
    // Destroys another client's window, as `xdotool windowclose` would.
    void destroy_window(Window w);
    // A plain window of this client at (x, y), mapped over everything without
    // the window manager (as a popping browser window lands on top).
    Window map_cover(const Box& box);

    Capture capture(const Box& screen_box);
    Capture capture_window(Window w);  // the window's rectangle as seen on the screen

    // Input through xdotool (XTEST); each call returns once xdotool has ended.
    bool move_pointer(int x, int y);
    bool click(int x, int y, int button = 1);
    bool button_down(int button = 1);
    bool button_up(int button = 1);
    bool key(const std::string& keys);  // e.g. "Escape", "shift+Escape"
    bool xdotool(const std::vector<std::string>& args);
    // A round trip: the server has handled every request made so far.
    void sync();

private:
    Display* m_display = nullptr;
    std::string m_name;
};

}  // namespace kz::e2e
