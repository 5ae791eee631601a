// The hyperlink box: hover and capture, the press with its fallback, painting.
#include "runtime/core/hyperlink_box.h"

#include "runtime/core/colour.h"
#include "runtime/core/command_line.h"
#include "runtime/core/live_window.h"
#include "runtime/templates/templates.h"
#include "runtime/text/text.h"

namespace kz::core {

HyperlinkBox::HyperlinkBox(LiveWindow& window, int index, tpl::HyperlinkData data)
    : Unit(window, index), m_data(std::move(data)) {}

void HyperlinkBox::take_capture() { services().set_capture(*this, false); }

// Hover is tied to the mouse capture. The first move sets it and takes the capture, so that moves
// outside the box still arrive here and the second branch can end the hover.
void HyperlinkBox::mouse_move(int x, int y) {
    if (!m_hovered) {
        m_hovered = true;
        invalidate();
        take_capture();
    } else if (!contains_client(x, y)) {
        m_hovered = false;
        services().release_capture(*this);
        // Repaints in the colour without hover.
        invalidate();
    } else if (!services().holds_capture(*this)) {
        // Still hovered and inside, but the capture has been lost in the meantime: take it again,
        // or leaving the box would go unnoticed.
        take_capture();
    }
}

// Ends the hover when the pointer leaves the window, where no further move may come to do it.
void HyperlinkBox::pointer_left_window() {
    if (!m_hovered) return;
    m_hovered = false;
    services().release_capture(*this);
    invalidate();
}

void HyperlinkBox::on_press(int, int) {
    bool ok = open_link();
    m_visited = ok;
    if (ok) invalidate();
}

bool HyperlinkBox::open_link() {
    // Kind 1 is a web link; every other value is treated as mail.
    bool web = m_data.link_kind == 1;
    const std::string& taken = web ? m_data.web_address : m_data.mail_address;
    if (taken.empty()) return false;
    std::string link = web ? taken : "mailto:" + taken;
    // The registered command is tried only after open_address reports failure.
    if (services().open_address(link, ShowState::Show, 0)) return true;
    return open_through_fallback(link);
}

bool HyperlinkBox::open_through_fallback(const std::string& link) {
    Platform& p = window().platform();
    std::optional<std::string> registered = p.html_open_command();
    if (!registered) return false;
    std::vector<std::string> argv = fallback_arguments(*registered, link);
    // Empty when the registered command does not parse or has nothing before its placeholder. The
    // link is then not appended either, so it can never end up as the program to start.
    if (argv.empty()) return false;
    return p.start_program(argv, ShowState::Show);
}

void HyperlinkBox::paint(cairo_t* cr) {
    set_source_rgb(cr, rgb_from_colour_word(m_data.background_colour));
    cairo_paint(cr);
    const std::string* shown = &m_data.caption;
    // Without a caption the address itself is shown, for mail without the "mailto:" prefix.
    if (shown->empty()) shown = m_data.link_kind == 1 ? &m_data.web_address : &m_data.mail_address;
    if (shown->empty()) return;
    // Hover takes precedence over visited, so a visited link under the pointer still gets the
    // hover colour.
    uint32_t colour = m_hovered ? m_data.hover_colour : m_visited ? m_data.visited_colour : m_data.normal_colour;
    text::FontSpec font =
        tpl::font_present(m_data.font) ? text::font_from_logfont(m_data.font) : text::default_gui_font();
    text::draw_centred_line(cr, {0, 0, rect().w, rect().h}, text::gbk_to_utf8(*shown), font,
                            rgb_from_colour_word(colour));
}

}  // namespace kz::core
