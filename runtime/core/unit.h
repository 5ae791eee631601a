// One live unit (control) of a loaded window: its place in its container, its
// show state, its pointer, and the hooks through which the input router and
// the painter reach the unit type's own behaviour.
//
// Geometry: rect() is relative to the container's client area; the window's
// own unit has the window's size at (0, 0). Children are kept in stacking
// order, the topmost first. Input arrives in the unit's client coordinates.
// A unit raises its events through raise(), which calls the bound handler
// first and tells whether the unit's own behaviour may follow; raising and
// the mouse capture are all it asks of the runtime (see unit_services.h).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/core/unit_services.h"
#include "runtime/platform.h"
#include "runtime/types.h"

namespace kz::core {

class LiveWindow;

class Unit {
public:
    Unit(LiveWindow& window, int index);
    virtual ~Unit() = default;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    LiveWindow& window() const { return *m_window; }
    int index() const { return m_index; }
    UnitId id() const { return m_id; }
    bool alive() const { return m_alive; }
    void mark_dead() { m_alive = false; }

    Rect rect() const { return m_rect; }
    void set_rect(const Rect& r);
    Rect window_rect() const;  // in the window's coordinates
    // `inner`, given relative to `outer`'s top-left corner, in `outer`'s
    // coordinates; held within +-2^30, so that deep nesting cannot overflow.
    static Rect offset_into(const Rect& outer, const Rect& inner);
    Unit* container() const { return m_container; }
    void set_container(Unit* c) { m_container = c; }
    std::vector<Unit*>& children() { return m_children; }
    int page() const { return m_page; }
    void set_page(int p) { m_page = p; }

    bool shown() const { return m_shown; }
    void set_shown(bool shown);
    bool enabled() const { return m_enabled; }
    virtual void set_enabled(bool enabled) { m_enabled = enabled; }
    // Shown, and every container up to the window shown too.
    bool visible_on_screen() const;

    CursorShape cursor() const { return m_cursor; }
    void set_cursor(CursorShape c) { m_cursor = c; }
    virtual CursorShape default_cursor() const { return CursorShape::Arrow; }

    virtual bool is_container() const { return false; }
    // A press on it starts the window's move when the window moves freely.
    virtual bool allows_drag() const { return false; }
    // The unit's type takes a second quick press as a double click.
    virtual bool takes_double_clicks() const { return false; }
    // Tells whether a hidden unit of page `page` may be shown now (tab pages).
    virtual bool page_is_current(int) const { return true; }
    // A child of this container is being destroyed.
    virtual void child_removed(Unit&) {}
    // The unit has just been shown (set_shown(true) on a hidden unit).
    virtual void on_shown() {}

    virtual void paint(cairo_t*) {}
    // paint() covers every pixel of the unit's rectangle.
    virtual bool opaque() const { return false; }
    virtual void mouse_enter() {}
    virtual void mouse_leave() {}
    virtual void mouse_move(int, int) {}
    // The pointer left the window while this unit held the capture for its
    // own hover (not for a held button).
    virtual void pointer_left_window() {}
    // The press and release as the router delivers them: the handler first.
    void left_press(int x, int y, int32_t keys, bool double_click);
    void left_release(int x, int y, int32_t keys);

    virtual uint64_t get_own(int32_t) { return 0; }
    virtual void set_own(int32_t, uint64_t) {}

    void invalidate();

protected:
    virtual void on_press(int, int) {}
    virtual void on_release(int, int) {}
    virtual void on_double_press(int x, int y) { on_press(x, y); }
    // Calls the handler bound to `event`; false: keep the input from the unit.
    bool raise(int32_t event, std::initializer_list<int32_t> args = {});
    // Raising, the mouse capture: what the unit may ask of the runtime.
    UnitServices& services() const { return *m_services; }
    bool contains_client(int x, int y) const { return x >= 0 && y >= 0 && x < m_rect.w && y < m_rect.h; }

private:
    LiveWindow* m_window;
    UnitServices* m_services;
    int m_index = 0;
    UnitId m_id = 0;
    bool m_alive = true;
    Rect m_rect;
    Unit* m_container = nullptr;
    std::vector<Unit*> m_children;
    int m_page = 0;
    bool m_shown = false;
    bool m_enabled = true;
    CursorShape m_cursor = CursorShape::Arrow;
};

}  // namespace kz::core
