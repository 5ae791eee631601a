// Turns the desktop's events into unit input.
//
// Mouse input goes to the unit that holds the capture, else to the unit under
// the pointer (stacking order, shown units only, children clipped to their
// container). A disabled window takes no mouse and no keys at all, hover
// changes included. The pointer leaving a window ends the hover there, as a
// move outside every unit would. A left press within the desktop's double-click time and
// distance of the previous one, on the same unit, is a double-click press.
// A left press on the bare background or on a draggable unit of a window that
// moves freely starts the desktop's move. Esc with no modifier held asks the
// focused window to close when its EscCloses is set.
#pragma once

#include <cstdint>

#include "runtime/platform.h"

namespace kz::core {

class Runtime;
class LiveWindow;
class Unit;

class InputRouter {
public:
    explicit InputRouter(Runtime& runtime) : m_runtime(runtime) {}

    void handle(const PlatformEvent& event);

    // A unit takes the mouse: every mouse event goes to it until released.
    // With `until_release` the capture ends with the next left release and is
    // the desktop's too; without, it lives in the runtime alone (hover).
    void set_capture(Unit& unit, bool until_release);
    void release_capture(Unit& unit);
    bool holds_capture(const Unit& unit) const { return m_capture == &unit; }

    void forget_unit(Unit& unit);
    void forget_window(LiveWindow& window);
    void window_disabled(LiveWindow& window);

private:
    struct Target {
        LiveWindow* window = nullptr;
        Unit* unit = nullptr;
        int x = 0, y = 0;  // in the window's coordinates
    };
    Target target_for(const PlatformEvent& event) const;
    void mouse_move(const PlatformEvent& event);
    void pointer_left(const PlatformEvent& event);
    void left_press(const PlatformEvent& event);
    void left_release(const PlatformEvent& event);
    void key_press(const PlatformEvent& event);
    void set_hover(Unit* unit);
    void update_cursor(LiveWindow& window, Unit* unit);
    bool is_double_click(const PlatformEvent& event, const Unit* unit);
    void deliver_press(const Target& t, const PlatformEvent& event, bool double_click);

    Runtime& m_runtime;
    Unit* m_capture = nullptr;
    bool m_capture_until_release = false;
    Unit* m_hover = nullptr;
    NativeWindow m_cursor_window = 0;
    CursorShape m_cursor_shape = CursorShape::Arrow;
    bool m_have_last_press = false;
    const Unit* m_last_press_unit = nullptr;
    uint32_t m_last_press_time = 0;
    int m_last_press_x = 0, m_last_press_y = 0;
};

}  // namespace kz::core
