// Moving a window by the pointer without a window manager: the pointer is
// grabbed on the window, every motion moves the window by the pointer's travel
// since the press, and the button's release ends the move. The events of the
// move are the move's own; none of them reaches the core.
#pragma once

#include "runtime/x11/xlib.h"

namespace kz::x11 {

class PointerMove {
public:
    enum class Step { NotMine, Taken, Finished };

    // Starts moving `window`, which lies at (window_x, window_y), after a press
    // at (root_x, root_y). Returns false when the button is already up or the
    // pointer cannot be grabbed.
    bool begin(Display* display, Window window, int root_x, int root_y, int window_x, int window_y);
    // Looks at one event while a move is active.
    Step take(const XEvent& event);
    void cancel();

    bool active() const { return m_window != kNone; }
    Window window() const { return m_window; }
    int x() const { return m_x; }
    int y() const { return m_y; }

private:
    void follow(int root_x, int root_y);
    void finish();

    Display* m_display = nullptr;
    Window m_window = kNone;
    int m_start_root_x = 0, m_start_root_y = 0;
    int m_start_x = 0, m_start_y = 0;
    int m_x = 0, m_y = 0;
};

}  // namespace kz::x11
