/*
 * Drags a window under a pointer grab: begin checks the button, grabs and records the starting
 * points, take feeds motion to follow until the first button is released, and m_window doubles as
 * the mark of an active move.
 */
#include "runtime/x11/pointer_move.h"

namespace kz::x11 {

bool PointerMove::begin(Display* display, Window window, int root_x, int root_y, int window_x, int window_y) {
    Window root = kNone, child = kNone;
    int px = 0, py = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    // With the button already up, no release would come to end the move, so this is asked before
    // grabbing.
    if (!XQueryPointer(display, window, &root, &child, &px, &py, &wx, &wy, &mask) || !(mask & Button1Mask))
        return false;
    int grabbed = XGrabPointer(display, window, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                               GrabModeAsync, GrabModeAsync, kNone, kNone, CurrentTime);
    if (grabbed != GrabSuccess) return false;
    m_display = display;
    m_window = window;
    m_start_root_x = root_x;
    m_start_root_y = root_y;
    m_x = m_start_x = window_x;
    m_y = m_start_y = window_y;
    follow(px, py);  // the pointer may have travelled since the press
    return true;
}

PointerMove::Step PointerMove::take(const XEvent& event) {
    if (!active()) return Step::NotMine;
    switch (event.type) {
        case MotionNotify:
            follow(event.xmotion.x_root, event.xmotion.y_root);
            return Step::Taken;
        case kButtonPress:
            return Step::Taken;
        case kButtonRelease:
            if (event.xbutton.button != Button1) return Step::Taken;
            follow(event.xbutton.x_root, event.xbutton.y_root);
            finish();
            return Step::Finished;
        default:
            return Step::NotMine;
    }
}

void PointerMove::follow(int root_x, int root_y) {
    // Measured from the press rather than from the last motion, so rounding or skipped events add
    // no drift: a press at 500 on a window at 400, with the pointer now at 510, gives 410.
    int x = m_start_x + root_x - m_start_root_x;
    int y = m_start_y + root_y - m_start_root_y;
    if (x == m_x && y == m_y) return;
    m_x = x;
    m_y = y;
    XMoveWindow(m_display, m_window, x, y);
}

void PointerMove::finish() {
    XUngrabPointer(m_display, CurrentTime);
    XFlush(m_display);
    // This ends active(), so window() is already kNone when take returns Finished; x() and y()
    // keep the last position.
    m_window = kNone;
}

void PointerMove::cancel() {
    if (active()) finish();
}

}  // namespace kz::x11
