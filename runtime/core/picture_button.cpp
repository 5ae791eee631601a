// The picture button: faces, press and release, Clicked.
#include "runtime/core/picture_button.h"

#include "runtime/core/live_window.h"

namespace kz::core {

// Slot order must match the Face enum, since a Face value is used as the index into m_slots. The
// byte pointers lead into m_data, the button's own copy, so that member has to stay in place while
// the slots are in use.
PictureButton::PictureButton(LiveWindow& window, int index, tpl::PictureButtonData data)
    : Unit(window, index), m_data(std::move(data)) {
    m_slots[0].bytes = &m_data.normal_picture;
    m_slots[1].bytes = &m_data.hot_picture;
    m_slots[2].bytes = &m_data.pressed_picture;
    m_slots[3].bytes = &m_data.disabled_picture;
    for (Slot& slot : m_slots) slot.picture = window.template_pictures().take(*slot.bytes);
}

// The order of the tests decides: disabled beats everything, and a button of type 1 that is
// checked looks pressed even without the mouse. While a press is held with the pointer dragged
// outside, neither Pressed nor Hot applies, so an unchecked button shows Normal.
PictureButton::Face PictureButton::face() const {
    if (!enabled()) return Face::Disabled;
    bool toggled_on = m_data.button_type == 1 && m_data.checked != 0;
    if ((m_pressed && m_inside) || toggled_on) return Face::Pressed;
    if (m_hot && !m_pressed) return Face::Hot;
    return Face::Normal;
}

// A face without a decoded picture falls back to Normal, at most one step deep; null means that
// Normal has none either, and paint then draws nothing.
const Picture* PictureButton::picture_for(Face face) {
    const std::optional<Picture>& picture = m_slots[static_cast<int>(face)].picture.get();
    if (picture) return &*picture;
    return face == Face::Normal ? nullptr : picture_for(Face::Normal);
}

void PictureButton::on_shown() { m_slots[static_cast<int>(Face::Normal)].picture.start(); }

void PictureButton::paint(cairo_t* cr) {
    const Picture* pic = picture_for(face());
    if (!pic) return;
    cairo_set_source_surface(cr, pic->surface(), 0, 0);
    cairo_paint(cr);
}

void PictureButton::mouse_enter() {
    m_hot = true;
    invalidate();
}

void PictureButton::mouse_leave() {
    m_hot = false;
    invalidate();
}

void PictureButton::mouse_move(int x, int y) {
    bool inside = contains_client(x, y);
    if (m_pressed && inside != m_inside) {
        m_inside = inside;
        invalidate();
    } else if (!m_pressed && inside && !m_hot) {
        m_hot = true;
        invalidate();
    }
}

void PictureButton::set_enabled(bool enabled) {
    Unit::set_enabled(enabled);
    invalidate();
}

void PictureButton::on_press(int, int) {
    m_pressed = true;
    m_inside = true;
    services().set_capture(*this, true);
    invalidate();
}

void PictureButton::on_release(int x, int y) {
    // Kept because a release can come without a press on this button, and that must not click.
    bool was_pressed = m_pressed;
    m_pressed = false;
    m_hot = contains_client(x, y);
    services().release_capture(*this);
    invalidate();
    if (!was_pressed || !contains_client(x, y) || !enabled()) return;
    // The toggle comes before the event, so a Clicked handler already sees the new state.
    if (m_data.button_type == 1) m_data.checked = m_data.checked ? 0 : 1;
    m_hot = false;
    window().paint_dirty();
    raise(event::Clicked);
}

}  // namespace kz::core
