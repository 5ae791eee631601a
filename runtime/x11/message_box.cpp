/*
 * Runs a modal box with an event loop of its own: the message is printed, measured with Pango,
 * painted into an image surface and presented, and then events are pulled from the platform until
 * one of them ends the box. lay_out fixes the size and the button's rectangle, so it has to come
 * before the surface is created and painted. paint changes the surface and present_all puts it on
 * the screen, which is why an expose needs the second alone. Two flags carry a click from its
 * press to its release.
 */
#include "runtime/x11/message_box.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>

namespace kz::x11 {
namespace {

constexpr int kMargin = 16;
constexpr int kIcon = 32;
constexpr int kTextWidth = 420;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr const char* kFont = "Sans 10";
constexpr const char* kButtonText = "确定";

// The caller owns the returned layout and releases it with g_object_unref. A wrap width of 0
// leaves the text unwrapped, as for the button's label; otherwise lines break between words, and
// inside a word that is too long for the line.
PangoLayout* make_layout(cairo_t* cr, const std::string& text, int wrap_width) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kFont);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    if (wrap_width > 0) {
        pango_layout_set_width(layout, wrap_width * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

void draw_stop_icon(cairo_t* cr, double cx, double cy) {
    const double r = kIcon / 2.0;
    cairo_arc(cr, cx, cy, r, 0, 2 * 3.14159265358979);
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double d = r * 0.45;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    // A second move_to starts a new subpath, so the two strokes of the cross are not joined by a
    // line.
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    cairo_stroke(cr);
}

}  // namespace

MessageBox::~MessageBox() {
    if (m_window) m_platform.destroy_window(m_window);
    if (m_surface) cairo_surface_destroy(m_surface);
}

void MessageBox::lay_out(const std::string& text_utf8) {
    // The runtime's texts end lines with CR LF; Pango breaks at either.
    m_text = text_utf8;
    // Measuring needs a cairo context but no pixels, so a 1x1 surface serves. paint builds its
    // layout with the same font and wrap width, so the size found here fits what is drawn later.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(probe);
    PangoLayout* layout = make_layout(cr, m_text, kTextWidth);
    pango_layout_get_pixel_size(layout, &m_text_width, &m_text_height);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(probe);
    // The text starts at 64 (two margins and the icon), with 32 left free at its right. A text 100
    // wide asks for 196 and gets the minimum of 280; one 420 wide gets 516. A single line lower
    // than the icon gives a height of 108, and in a 280 by 108 box the button lies at (96, 64).
    m_width = std::max(kMargin * 3 + kIcon + m_text_width + kMargin, 2 * kMargin + kButtonWidth + 160);
    m_height = kMargin + std::max(kIcon, m_text_height) + kMargin + kButtonHeight + kMargin;
    m_button = Rect{(m_width - kButtonWidth) / 2, m_height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
}

void MessageBox::paint() {
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    draw_stop_icon(cr, kMargin + kIcon / 2.0, kMargin + kIcon / 2.0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    PangoLayout* text = make_layout(cr, m_text, kTextWidth);
    cairo_move_to(cr, kMargin * 2 + kIcon, kMargin);
    pango_cairo_show_layout(cr, text);
    g_object_unref(text);
    // The button looks pressed while a click that began on it is held over it; dragging off raises
    // it again without giving up the click.
    bool sunk = m_armed && m_pressed_inside;
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp.
    cairo_rectangle(cr, m_button.x + 0.5, m_button.y + 0.5, m_button.w - 1, m_button.h - 1);
    cairo_set_source_rgb(cr, sunk ? 0.8 : 0.98, sunk ? 0.8 : 0.98, sunk ? 0.8 : 0.98);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    PangoLayout* label = make_layout(cr, kButtonText, 0);
    int lw = 0, lh = 0;
    pango_layout_get_pixel_size(label, &lw, &lh);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, m_button.x + (m_button.w - lw) / 2.0, m_button.y + (m_button.h - lh) / 2.0);
    pango_cairo_show_layout(cr, label);
    g_object_unref(label);
    cairo_destroy(cr);
    // present_all reads the surface's memory directly, so cairo must have finished its drawing
    // there first.
    cairo_surface_flush(m_surface);
}

void MessageBox::present_all() {
    m_platform.present(m_window, Rect{0, 0, m_width, m_height}, cairo_image_surface_get_data(m_surface),
                       cairo_image_surface_get_stride(m_surface));
}

bool MessageBox::over_button(int x, int y) const { return m_button.contains(x, y); }

std::vector<PlatformEvent> MessageBox::run(const std::string& title_utf8, const std::string& text_utf8) {
    // Printed before anything is created, so the message still reaches standard error when no
    // window can be made.
    std::fprintf(stderr, "%s: %s\n", title_utf8.c_str(), text_utf8.c_str());
    std::fflush(stderr);
    lay_out(text_utf8);
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    paint();
    Rect screen = m_platform.primary_monitor();
    TopLevelParams params;
    params.x = screen.x + (screen.w - m_width) / 2;
    params.y = screen.y + (screen.h - m_height) / 2;
    params.width = m_width;
    params.height = m_height;
    params.caption_utf8 = title_utf8;
    params.taskbar = false;
    params.modal = true;
    m_window = m_platform.create_window(params);
    std::vector<PlatformEvent> others;
    if (!m_window) return others;
    m_platform.show_window(m_window, true);
    present_all();
    PlatformEvent event;
    while (m_platform.next_event(event, true)) {
        // These two are tested before the window comparison because they end the box whatever
        // window they name. They are handed back too, so the caller still learns of them after the
        // box is gone.
        if (event.kind == PlatformEvent::Kind::DisplayLost || event.kind == PlatformEvent::Kind::WakeUp) {
            others.push_back(event);
            break;
        }
        if (event.window != m_window) {
            others.push_back(event);
            continue;
        }
        if (handle(event)) break;
    }
    return others;
}

// Cases that break out of the switch have changed the button's look and lead to a repaint; those
// that return false leave the picture as it was.
bool MessageBox::handle(const PlatformEvent& event) {
    using Kind = PlatformEvent::Kind;
    bool left = event.button == PlatformEvent::Button::Left;
    switch (event.kind) {
        case Kind::Expose:
            present_all();
            return false;
        case Kind::CloseRequest:
            return true;
        case Kind::KeyPress:
            return event.key == PlatformEvent::Key::Escape || event.key == PlatformEvent::Key::Enter;
        case Kind::ButtonPress:
            // The button takes a click only when the press began on it.
            if (!left || !over_button(event.x, event.y)) return false;
            m_armed = m_pressed_inside = true;
            break;
        case Kind::MouseMove:
            // Motion matters during an armed click and when the pointer crosses the button's edge,
            // so moving about within or outside the button costs no repaint.
            if (!m_armed || m_pressed_inside == over_button(event.x, event.y)) return false;
            m_pressed_inside = !m_pressed_inside;
            break;
        case Kind::ButtonRelease:
            if (!left || !m_armed) return false;
            if (over_button(event.x, event.y)) return true;
            // Letting go outside the button abandons the click; the box stays open and needs a new
            // press on the button.
            m_armed = m_pressed_inside = false;
            break;
        default:
            return false;
    }
    paint();
    present_all();
    return false;
}

}  // namespace kz::x11
