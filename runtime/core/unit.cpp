// The unit base: geometry, show state, and the handler-first delivery of
// presses and releases.
#include "runtime/core/unit.h"

#include <algorithm>

#include "runtime/core/live_window.h"

namespace kz::core {

// Reads the id and the rectangle from the window's working template, so that template must already
// list a unit at `index`.
Unit::Unit(LiveWindow& window, int index)
    : m_window(&window),
      m_services(&window.services()),
      m_index(index),
      m_id(window.working().entry().unit_ids[static_cast<size_t>(index)]) {
    const auto& item = window.working().unit(index);
    m_rect = {item.left, item.top, item.width, item.height};
}

// The old place is invalidated before m_rect changes and the new one after, because invalidate()
// works from the current rectangle.
void Unit::set_rect(const Rect& r) {
    if (r == m_rect) return;
    invalidate();
    m_rect = r;
    invalidate();
}

Rect Unit::offset_into(const Rect& outer, const Rect& inner) {
    auto add = [](int a, int b) {
        // The sum is made in 64 bits: 2^30 + 2^30 is 2^31, too big for an int, and comes back as
        // 2^30.
        constexpr int64_t limit = int64_t{1} << 30;
        return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, -limit, limit));
    };
    return {add(outer.x, inner.x), add(outer.y, inner.y), inner.w, inner.h};
}

Rect Unit::window_rect() const {
    if (!m_container) return {0, 0, m_rect.w, m_rect.h};
    return offset_into(m_container->window_rect(), m_rect);
}

void Unit::set_shown(bool shown) {
    if (shown == m_shown) return;
    // invalidate() skips a hidden unit, so hiding must call it before the flag falls and showing
    // after it rises.
    if (m_shown) invalidate();
    m_shown = shown;
    if (m_shown) {
        invalidate();
        on_shown();
    }
}

bool Unit::visible_on_screen() const {
    for (const Unit* u = this; u; u = u->m_container) {
        // The outermost unit's own flag is not asked; a window not yet shown does not hide its
        // units here.
        if (u->m_container && !u->m_shown) return false;
    }
    return true;
}

void Unit::invalidate() {
    if (m_container && !visible_on_screen()) return;
    m_window->invalidate(window_rect());
}

void Unit::left_press(int x, int y, int32_t keys, bool double_click) {
    // A double click goes straight to the unit, without raising LeftButtonPressed.
    if (double_click && takes_double_clicks()) {
        on_double_press(x, y);
        return;
    }
    // False can also mean that the unit is gone, so nothing of it is touched afterwards.
    if (!raise(event::LeftButtonPressed, {x, y, keys})) return;
    on_press(x, y);
}

void Unit::left_release(int x, int y, int32_t keys) {
    if (!raise(event::LeftButtonReleased, {x, y, keys})) return;
    on_release(x, y);
}

bool Unit::raise(int32_t event, std::initializer_list<int32_t> args) { return m_services->raise(*this, event, args); }

}  // namespace kz::core
