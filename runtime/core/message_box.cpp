// Layout, painting and input of the runtime's message box.
#include "runtime/core/message_box.h"

#include <algorithm>
#include <cstdio>

#include "runtime/text/text.h"

namespace kz::core {
namespace {

// Draws an error box of fixed width and runs its own event loop until the box is dismissed. The
// constructor measures the text and fixes every position; run() then makes the surface and the
// window and passes the box's events to handle(), which returns true to close. Events of other
// windows go to the caller's callback meanwhile. The button's look depends on two flags: m_armed
// lasts from press to release, and m_pressed_inside tells whether the pointer is over the button
// during that time.
constexpr int kMargin = 16;
constexpr int kIcon = 32;
constexpr int kTextWidth = 420;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 28;
constexpr const char* kButtonText = "确定";

void draw_stop_icon(cairo_t* cr, double cx, double cy) {
    const double r = kIcon / 2.0;
    cairo_arc(cr, cx, cy, r, 0, 2 * 3.14159265358979);
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // With r = 16 this is 7.2, so the cross stays well inside the circle.
    const double d = r * 0.45;
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    cairo_move_to(cr, cx + d, cy - d);
    cairo_line_to(cr, cx - d, cy + d);
    cairo_stroke(cr);
}

}  // namespace

MessageBox::MessageBox(Platform& platform, std::string title_utf8, std::string text_utf8)
    : m_platform(platform), m_title(std::move(title_utf8)), m_text(std::move(text_utf8)) {
    lay_out();
}

MessageBox::~MessageBox() {
    // Either handle can be empty, when run() was not called or gave up early.
    if (m_window) m_platform.destroy_window(m_window);
    if (m_surface) cairo_surface_destroy(m_surface);
}

void MessageBox::lay_out() {
    int text_height = text::wrapped_text_height(m_text, text::default_gui_font(), kTextWidth);
    // The area is at least as tall as the icon. A text 20 high gets 32, making the box 16 + 32 +
    // 16 + 28 + 16 = 108 high; its width is 64 + 420 + 16 = 500, and the button lies at (206, 64).
    m_text_area = {kMargin * 2 + kIcon, kMargin, kTextWidth, std::max(text_height, kIcon)};
    m_width = m_text_area.x + kTextWidth + kMargin;
    m_height = kMargin + m_text_area.h + kMargin + kButtonHeight + kMargin;
    m_button = {(m_width - kButtonWidth) / 2, m_height - kMargin - kButtonHeight, kButtonWidth, kButtonHeight};
}

void MessageBox::paint() {
    cairo_t* cr = cairo_create(m_surface);
    cairo_set_source_rgb(cr, 0.94, 0.94, 0.94);
    cairo_paint(cr);
    draw_stop_icon(cr, kMargin + kIcon / 2.0, kMargin + kIcon / 2.0);
    text::FontSpec font = text::default_gui_font();
    text::draw_label_text(cr, m_text_area, m_text, font, 0x000000, text::HAlign::Left, text::VAlign::Top, true);
    bool sunk = m_armed && m_pressed_inside;
    double face = sunk ? 0.8 : 0.98;
    // The half pixel centres the one-pixel outline on whole pixels, which keeps it sharp and
    // within the button's rectangle.
    cairo_rectangle(cr, m_button.x + 0.5, m_button.y + 0.5, m_button.w - 1, m_button.h - 1);
    cairo_set_source_rgb(cr, face, face, face);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    text::draw_centred_line(cr, m_button, kButtonText, font, 0x000000);
    cairo_destroy(cr);
    // Needed before present() reads the pixel data directly.
    cairo_surface_flush(m_surface);
}

void MessageBox::present() {
    m_platform.present(m_window, {0, 0, m_width, m_height}, cairo_image_surface_get_data(m_surface),
                       cairo_image_surface_get_stride(m_surface));
}

void MessageBox::run(const std::function<void(const PlatformEvent&)>& others) {
    // Written first, so the message gets out even when no surface or window can be made.
    std::fprintf(stderr, "%s: %s\n", m_title.c_str(), m_text.c_str());
    std::fflush(stderr);
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) return;
    paint();
    Rect screen = m_platform.primary_monitor();
    TopLevelParams params;
    // The monitor's own origin is added, as it need not be 0. A monitor 1920 wide at x 0 puts a
    // box 500 wide at 710.
    params.x = screen.x + (screen.w - m_width) / 2;
    params.y = screen.y + (screen.h - m_height) / 2;
    params.width = m_width;
    params.height = m_height;
    params.caption_utf8 = m_title;
    params.message_utf8 = m_text;
    params.taskbar = true;  // no owner window: findable through its own taskbar entry
    m_window = m_platform.create_window(params);
    if (!m_window) return;
    m_platform.show_window(m_window, true);
    present();
    PlatformEvent event;
    while (m_platform.next_event(event, true)) {
        using Kind = PlatformEvent::Kind;
        // Tested ahead of the window comparison, so either event ends the box whichever window it
        // names.
        if (event.kind == Kind::DisplayLost || event.kind == Kind::WakeUp) return;
        if (event.window != m_window) {
            if (others) others(event);
        } else if (handle(event)) {
            return;
        }
    }
}

// Cases that change the button's look break out to the repaint at the end; the others return at
// once.
bool MessageBox::handle(const PlatformEvent& event) {
    using Kind = PlatformEvent::Kind;
    bool left = event.button == PlatformEvent::Button::Left;
    switch (event.kind) {
        case Kind::Expose:
            present();
            return false;
        case Kind::CloseRequest:
        case Kind::Destroyed:
            return true;
        case Kind::KeyPress:
            return event.key == PlatformEvent::Key::Escape || event.key == PlatformEvent::Key::Enter;
        case Kind::ButtonPress:
            if (!left || !m_button.contains(event.x, event.y)) return false;
            m_armed = m_pressed_inside = true;
            break;
        case Kind::MouseMove:
            // Goes on only when the pointer crosses the button's edge during a press, so other
            // moves cost no repaint.
            if (!m_armed || m_pressed_inside == m_button.contains(event.x, event.y)) return false;
            m_pressed_inside = !m_pressed_inside;
            break;
        case Kind::ButtonRelease:
            if (!left || !m_armed) return false;
            // Closing takes a press and a release both on the button. A release elsewhere disarms
            // it and the box stays open.
            if (m_button.contains(event.x, event.y)) return true;
            m_armed = m_pressed_inside = false;
            break;
        default:
            return false;
    }
    paint();
    present();
    return false;
}

}  // namespace kz::core
