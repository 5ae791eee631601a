// The transparent label's painting.
#include "runtime/core/transparent_label.h"

#include "runtime/core/colour.h"
#include "runtime/templates/templates.h"
#include "runtime/text/text.h"

namespace kz::core {

// Draws the label's caption and no background of its own. Font, alignment and the UTF-8 text are
// worked out from the stored data at each paint, so nothing is cached between paints.
TransparentLabel::TransparentLabel(LiveWindow& window, int index, tpl::LabelData data)
    : Unit(window, index), m_data(std::move(data)) {}

void TransparentLabel::paint(cairo_t* cr) {
    if (m_data.caption.empty()) return;
    text::FontSpec font =
        tpl::font_present(m_data.font) ? text::font_from_logfont(m_data.font) : text::default_gui_font();
    // Stored alignments above 2 are replaced before the cast: a 7 becomes 0 here and 1 for the
    // vertical one.
    auto halign = static_cast<text::HAlign>(m_data.horizontal_align <= 2 ? m_data.horizontal_align : 0);
    auto valign = static_cast<text::VAlign>(m_data.vertical_align <= 2 ? m_data.vertical_align : 1);
    text::draw_label_text(cr, {0, 0, rect().w, rect().h}, text::gbk_to_utf8(m_data.caption), font,
                          rgb_from_colour_word(m_data.text_colour), halign, valign, m_data.word_wrap != 0);
}

}  // namespace kz::core
