// The window's own unit: background painting and its own properties.
#include "runtime/core/window_unit.h"

#include <algorithm>

#include "runtime/core/colour.h"
#include "runtime/core/live_window.h"

namespace kz::core {

namespace own {
constexpr int32_t Border = 1;
constexpr int32_t BackgroundColour = 2;
constexpr int32_t PictureMode = 4;
constexpr int32_t Position = 10;
constexpr int32_t EscCloses = 14;
constexpr int32_t MoveFreely = 19;
}  // namespace own

// m_background is made from m_data, not from the moved `data`, so m_data must stay declared before
// it in the class.
WindowUnit::WindowUnit(LiveWindow& window, tpl::WindowData data)
    : Unit(window, 0),
      m_data(std::move(data)),
      m_background(window.template_pictures().take(m_data.background_picture)) {}

void WindowUnit::paint(cairo_t* cr) {
    const std::optional<Picture>& background = m_background.get();
    set_source_rgb(cr, rgb_from_colour_word(m_data.background_colour));
    if (!background) {
        cairo_paint(cr);
        return;
    }
    // The colour shows only where no picture is drawn: beside and below a
    // picture at its natural size; nowhere under a tiled one.
    if (m_data.picture_mode != 1) {
        // Under the even-odd rule the area inside both rectangles is left out. With a 300 x 200
        // window and a 100 x 80 picture, the fill covers the strip right of x = 100 and the one
        // below y = 80. std::min keeps the inner rectangle within the outer; the part of a larger
        // picture sticking out would otherwise be filled too.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, 0, 0, rect().w, rect().h);
        cairo_rectangle(cr, 0, 0, std::min(background->width(), rect().w), std::min(background->height(), rect().h));
        cairo_fill(cr);
        // Put back by hand, since the save and restore in paint_picture() do not cover this
        // change.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    paint_picture(cr, *background);
}

void WindowUnit::paint_picture(cairo_t* cr, const Picture& picture) const {
    cairo_save(cr);
    if (m_data.picture_mode == 1) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture.surface());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_set_source(cr, pattern);
        // Drops only this function's reference; the context keeps its own while the pattern is its
        // source.
        cairo_pattern_destroy(pattern);
        cairo_paint(cr);
    } else {
        cairo_rectangle(cr, 0, 0, picture.width(), picture.height());
        // Limits the paint to the picture's area; cairo_restore() lifts the clip again.
        cairo_clip(cr);
        cairo_set_source_surface(cr, picture.surface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

// An unknown number gives 0, which a caller cannot tell from a property that is 0.
uint64_t WindowUnit::get_own(int32_t number) {
    switch (number) {
        case own::Border:
            return m_data.border;
        case own::BackgroundColour:
            return m_data.background_colour;
        case own::PictureMode:
            return m_data.picture_mode;
        case own::Position:
            return m_data.position;
        case own::EscCloses:
            return m_data.esc_closes;
        case own::MoveFreely:
            return m_data.move_freely;
        default:
            return 0;
    }
}

// Only the low 32 bits of the value count. Border and PictureMode can be read but not set: they
// end in the default case.
void WindowUnit::set_own(int32_t number, uint64_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    switch (number) {
        case own::Position:
            // Stored; only minimizing acts on a shown window, and never again later.
            m_data.position = v;
            if (v == 2 && window().mapped()) window().platform().iconify(window().native());
            break;
        case own::BackgroundColour:
            m_data.background_colour = v;
            // The colour is read again at each paint, so a repaint is all the change needs.
            invalidate();
            break;
        case own::EscCloses:
            m_data.esc_closes = v;
            break;
        case own::MoveFreely:
            m_data.move_freely = v;
            break;
        default:
            break;
    }
}

void WindowUnit::set_enabled(bool enabled) {
    Unit::set_enabled(enabled);
    window().set_enabled(enabled);
}

}  // namespace kz::core
