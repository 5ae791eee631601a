// Routing desktop events to windows and units.
#include "runtime/core/input_router.h"

#include <cstdlib>

#include "runtime/core/live_window.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window_unit.h"

namespace kz::core {

// Mouse events are resolved by target_for() to a window, a unit and a point in that window; the
// handlers then subtract the unit's rectangle so that the unit gets its own coordinates. The
// capture, the hovered unit, the last press and the last cursor set are remembered between events.
// The units among these are raw pointers, so a unit must pass through forget_unit(), and a window
// through forget_window(), before it is freed. Key presses go by window alone, and mouse buttons
// other than the left one are dropped.
void InputRouter::handle(const PlatformEvent& event) {
    using Kind = PlatformEvent::Kind;
    switch (event.kind) {
        case Kind::MouseMove:
            mouse_move(event);
            break;
        case Kind::Leave:
            pointer_left(event);
            break;
        case Kind::ButtonPress:
            if (event.button == PlatformEvent::Button::Left) left_press(event);
            break;
        case Kind::ButtonRelease:
            if (event.button == PlatformEvent::Button::Left) left_release(event);
            break;
        case Kind::KeyPress:
            key_press(event);
            break;
        default:
            break;
    }
}

// A live capture overrides the window the event came from. If that is another window, the point is
// rebuilt from root coordinates: root_x 500 with the captured window at x 300 gives 200. The point
// may then be negative or beyond the window's edge. Without a capture, both window and unit can be
// null.
InputRouter::Target InputRouter::target_for(const PlatformEvent& event) const {
    Target t;
    if (m_capture && m_capture->alive()) {
        t.window = &m_capture->window();
        t.unit = m_capture;
        bool same = t.window->native() == event.window;
        t.x = same ? event.x : event.root_x - t.window->x();
        t.y = same ? event.y : event.root_y - t.window->y();
        return t;
    }
    t.window = m_runtime.window_for_native(event.window);
    t.x = event.x;
    t.y = event.y;
    if (t.window) t.unit = t.window->hit_test(t.x, t.y);
    return t;
}

void InputRouter::mouse_move(const PlatformEvent& event) {
    Target t = target_for(event);
    if (!t.window || !t.window->enabled()) return;
    // Hover changes first, so a unit gets mouse_enter() ahead of its first mouse_move().
    set_hover(t.unit);
    if (t.unit) {
        Rect r = t.unit->window_rect();
        t.unit->mouse_move(t.x - r.x, t.y - r.y);
    }
    // Tested again because the unit's handler may have changed the capture or what lies under the
    // pointer.
    Unit* under = t.window->hit_test(t.x, t.y);
    if (t.window->alive()) update_cursor(*t.window, m_capture ? m_capture : under);
}

void InputRouter::pointer_left(const PlatformEvent& event) {
    LiveWindow* w = m_runtime.window_for_native(event.window);
    if (!w || !w->enabled()) return;
    // A capture for a held button is not told, so a drag that leaves the window goes on until the
    // release.
    if (m_capture && m_capture->alive() && &m_capture->window() == w && !m_capture_until_release) {
        Unit* holder = m_capture;
        holder->pointer_left_window();
    }
    if (m_hover && &m_hover->window() == w) set_hover(nullptr);
}

void InputRouter::set_hover(Unit* unit) {
    if (unit == m_hover) return;
    Unit* old = m_hover;
    // Set before either callback runs. If mouse_leave() leads to another hover change, or the new
    // unit is forgotten, m_hover no longer equals `unit` and the enter call is dropped.
    m_hover = unit;
    if (old && old->alive()) old->mouse_leave();
    if (unit && unit->alive() && m_hover == unit) unit->mouse_enter();
}

void InputRouter::update_cursor(LiveWindow& window, Unit* unit) {
    CursorShape shape = unit ? unit->cursor() : CursorShape::Arrow;
    if (window.native() == m_cursor_window && shape == m_cursor_shape) return;
    m_cursor_window = window.native();
    m_cursor_shape = shape;
    m_runtime.platform().set_cursor(window.native(), shape);
}

bool InputRouter::is_double_click(const PlatformEvent& event, const Unit* unit) {
    Platform& p = m_runtime.platform();
    bool dbl = m_have_last_press && m_last_press_unit == unit &&
               event.time_ms - m_last_press_time <= p.double_click_time_ms() &&
               std::abs(event.root_x - m_last_press_x) <= p.double_click_distance() &&
               std::abs(event.root_y - m_last_press_y) <= p.double_click_distance();
    // A double click uses up the history: of four quick presses on one unit, the second and fourth
    // are double, the third single.
    m_have_last_press = !dbl;
    m_last_press_unit = unit;
    m_last_press_time = event.time_ms;
    m_last_press_x = event.root_x;
    m_last_press_y = event.root_y;
    return dbl;
}

void InputRouter::left_press(const PlatformEvent& event) {
    Target t = target_for(event);
    if (!t.window || !t.window->enabled() || !t.unit) return;
    bool dbl = is_double_click(event, t.unit);
    WindowUnit& own = t.window->window_unit();
    bool bare = t.unit == &own;
    // A draggable unit does not get the press that starts a move, while the bare background gets
    // it before the move begins. A held capture rules the move out.
    if (own.move_freely() && !m_capture && (bare || t.unit->allows_drag())) {
        LiveWindow* w = t.window;
        if (bare) deliver_press(t, event, dbl);
        // The press handler may have destroyed the window.
        if (w->alive()) m_runtime.platform().begin_move(w->native(), event.root_x, event.root_y);
        return;
    }
    deliver_press(t, event, dbl);
}

void InputRouter::deliver_press(const Target& t, const PlatformEvent& event, bool double_click) {
    Rect r = t.unit->window_rect();
    t.unit->left_press(t.x - r.x, t.y - r.y, event.modifiers, double_click);
}

void InputRouter::left_release(const PlatformEvent& event) {
    Target t = target_for(event);
    if (!t.window || !t.window->enabled() || !t.unit) return;
    Unit* unit = t.unit;
    Rect r = unit->window_rect();
    unit->left_release(t.x - r.x, t.y - r.y, event.modifiers);
    // Compared after the handler, which may have released the capture or given it to another unit.
    // A hover capture outlives the click.
    if (m_capture == unit && m_capture_until_release) release_capture(*unit);
}

void InputRouter::key_press(const PlatformEvent& event) {
    LiveWindow* w = m_runtime.window_for_native(event.window);
    if (!w || !w->enabled()) return;
    if (event.key == PlatformEvent::Key::Escape && event.modifiers == 0 && w->window_unit().esc_closes())
        m_runtime.close_request(*w);
}

// Only a capture for a held button becomes the desktop's: a hover capture
// must not take clicks meant for another program's window over the unit.
void InputRouter::set_capture(Unit& unit, bool until_release) {
    if (m_capture && m_capture_until_release && !until_release) m_runtime.platform().set_capture(0);
    m_capture = &unit;
    m_capture_until_release = until_release;
    if (until_release) m_runtime.platform().set_capture(unit.window().native());
}

void InputRouter::release_capture(Unit& unit) {
    if (m_capture != &unit) return;
    m_capture = nullptr;
    if (m_capture_until_release) m_runtime.platform().set_capture(0);
    m_capture_until_release = false;
}

// A disabled window shows the default pointer and keeps no capture.
void InputRouter::window_disabled(LiveWindow& window) {
    if (m_capture && m_capture->alive() && &m_capture->window() == &window) release_capture(*m_capture);
    if (!window.native()) return;
    // Recorded together with the platform call, so that update_cursor() later compares with the
    // arrow really shown.
    m_cursor_window = window.native();
    m_cursor_shape = CursorShape::Arrow;
    m_runtime.platform().set_cursor(window.native(), CursorShape::Arrow);
}

void InputRouter::forget_unit(Unit& unit) {
    if (m_capture == &unit) release_capture(unit);
    if (m_hover == &unit) m_hover = nullptr;
    // A new unit could get the same address, and a press on it would then pass for the second of a
    // pair.
    if (m_last_press_unit == &unit) {
        m_last_press_unit = nullptr;
        m_have_last_press = false;
    }
}

void InputRouter::forget_window(LiveWindow& window) {
    for (Unit* u : window.live_units()) forget_unit(*u);
    if (m_cursor_window == window.native()) m_cursor_window = 0;
}

}  // namespace kz::core
