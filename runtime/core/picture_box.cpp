// The picture box: placement by display mode, painting, the Picture property.
#include "runtime/core/picture_box.h"

#include <algorithm>

#include "runtime/byte_array.h"
#include "runtime/core/colour.h"
#include "runtime/core/live_window.h"

namespace kz::core {

namespace own {
constexpr int32_t BackgroundColour = 1;
constexpr int32_t Picture = 2;
constexpr int32_t DisplayMode = 3;
}  // namespace own

namespace {

// Draws `pic` scaled to w x h from the origin, edges repeated, with a
// bilinear filter.
void draw_scaled(cairo_t* cr, const Picture& pic, int w, int h) {
    cairo_scale(cr, static_cast<double>(w) / pic.width(), static_cast<double>(h) / pic.height());
    cairo_set_source_surface(cr, pic.surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
}

// The picture as a box of w x h in `display_mode` draws it, when that scales
// it; pure work for the worker that decoded it.
std::optional<Picture> fit_to_box(const Picture& pic, uint32_t display_mode, int w, int h) {
    Rect at = PictureBox::placement(display_mode, w, h, pic.width(), pic.height());
    if (at.empty() || (at.w == pic.width() && at.h == pic.height())) return std::nullopt;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, at.w, at.h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    cairo_t* cr = cairo_create(surface);
    draw_scaled(cr, pic, at.w, at.h);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return Picture(surface);
}

}  // namespace

PictureBox::PictureBox(LiveWindow& window, int index, tpl::PictureBoxData data)
    : Unit(window, index), m_data(std::move(data)) {
    m_picture = window.template_pictures().take(m_data.picture);
    m_bytes = std::make_shared<const std::vector<uint8_t>>(std::move(m_data.picture));
    m_data.picture.clear();
}

Rect PictureBox::placement(uint32_t display_mode, int w, int h, int pw, int ph) {
    if (display_mode == 1) return {0, 0, w, h};
    if (display_mode != 2) return {0, 0, pw, ph};
    int sw = pw, sh = ph;
    if (pw > w || ph > h) {
        // The factor is held as a double; each side is the exact product of
        // the side and that factor, truncated (a long double holds it exactly).
        double scale = std::min(static_cast<double>(w) / pw, static_cast<double>(h) / ph);
        sw = static_cast<int>(static_cast<long double>(pw) * scale);
        sh = static_cast<int>(static_cast<long double>(ph) * scale);
    }
    return {(w - sw) / 2, (h - sh) / 2, sw, sh};
}

void PictureBox::paint(cairo_t* cr) {
    set_source_rgb(cr, rgb_from_colour_word(m_data.background_colour));
    const std::optional<Picture>& picture = m_picture.get();
    Rect at =
        picture ? placement(m_data.display_mode, rect().w, rect().h, picture->width(), picture->height()) : Rect{};
    if (at.empty()) {
        cairo_paint(cr);
        return;
    }
    // The background colour only where the picture leaves room.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_rectangle(cr, 0, 0, rect().w, rect().h);
    cairo_rectangle(cr, at.x, at.y, at.w, at.h);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    const Picture& pic = *picture;
    cairo_save(cr);
    cairo_rectangle(cr, at.x, at.y, at.w, at.h);
    cairo_clip(cr);
    cairo_translate(cr, at.x, at.y);
    // A picture scaled on its worker already draws as it is: it was scaled
    // to the same size, and so by the same factors, as here.
    const std::optional<Picture>& fitted = m_picture.fitted();
    if (at.w == pic.width() && at.h == pic.height()) {
        cairo_set_source_surface(cr, pic.surface(), 0, 0);
        cairo_paint(cr);
    } else if (fitted && at.w == fitted->width() && at.h == fitted->height()) {
        cairo_set_source_surface(cr, fitted->surface(), 0, 0);
        cairo_paint(cr);
    } else {
        draw_scaled(cr, pic, at.w, at.h);
    }
    cairo_restore(cr);
}

void PictureBox::set_picture(std::span<const uint8_t> bytes) {
    m_bytes = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    const uint32_t mode = m_data.display_mode;
    const int w = rect().w, h = rect().h;
    m_picture = decode_on_worker(window().workers(), m_bytes,
                                 [mode, w, h](const Picture& pic) { return fit_to_box(pic, mode, w, h); });
    invalidate();
}

uint64_t PictureBox::get_own(int32_t number) {
    switch (number) {
        case own::BackgroundColour:
            return m_data.background_colour;
        case own::DisplayMode:
            return m_data.display_mode;
        default:
            return 0;
    }
}

void PictureBox::set_own(int32_t number, uint64_t value) {
    switch (number) {
        case own::Picture: {
            // The value is the address of a ByteArray.
            set_picture(byte_array::contents(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(value))));
            break;
        }
        case own::BackgroundColour:
            m_data.background_colour = static_cast<uint32_t>(value);
            invalidate();
            break;
        case own::DisplayMode:
            m_data.display_mode = static_cast<uint32_t>(value);
            invalidate();
            break;
        default:
            break;
    }
}

}  // namespace kz::core
