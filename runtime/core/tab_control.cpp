// The advanced tab control: painting and the page switch.
#include "runtime/core/tab_control.h"

#include <algorithm>

#include "runtime/core/colour.h"
#include "runtime/core/live_window.h"

namespace kz::core {

namespace own {
// Keeps the index of the current page and, for each page, a list of units the control does not
// own. A write of CurrentTab goes through set_own to select, which asks first and then switches
// the units' shown state. Painting needs only the index and the stored colours.
constexpr int32_t CurrentTab = 4;
constexpr int32_t HideHeaders = 5;
}  // namespace own

TabControl::TabControl(LiveWindow& window, int index, tpl::TabControlData data, tpl::PageList pages)
    : Unit(window, index), m_data(std::move(data)), m_pages(std::move(pages)) {
    // Painting reads the current page's colours unchecked, so at least one page has to exist.
    if (m_pages.pages.empty()) m_pages.pages.emplace_back();
    m_current = static_cast<int>(m_data.current_tab);
    // A stored tab outside the pages falls back to the first: 5 with three pages gives 0.
    if (m_current < 0 || m_current >= page_count()) m_current = 0;
}

void TabControl::add_page_unit(int page, Unit& unit) {
    if (page < 0) return;
    // The lists grow on demand: a first unit for page 2 also creates empty lists for pages 0 and
    // 1.
    if (static_cast<size_t>(page) >= m_page_units.size()) m_page_units.resize(static_cast<size_t>(page) + 1);
    m_page_units[static_cast<size_t>(page)].push_back(&unit);
}

void TabControl::child_removed(Unit& unit) {
    for (auto& units : m_page_units) units.erase(std::remove(units.begin(), units.end(), &unit), units.end());
}

void TabControl::select(int n) {
    if (n < 0 || n >= page_count()) return;
    if (n == m_current) {
        invalidate();
        return;
    }
    if (!raise(event::PageChanging, {n})) return;
    // Set before any unit is shown, so page_is_current already answers for the new page.
    m_current = n;
    invalidate();
    show_page_units(n);
    raise(event::PageChanged);
}

void TabControl::show_page_units(int n) {
    for (size_t page = 0; page < m_page_units.size(); ++page) {
        // Walks a copy, so the loop stays valid if child_removed edits the list meanwhile.
        for (Unit* unit : std::vector<Unit*>(m_page_units[page])) {
            if (!unit->alive()) continue;
            if (static_cast<int>(page) != n) {
                unit->set_shown(false);
            } else if (window().working().unit(unit->index()).flags & tpl::flag::Visible) {
                unit->set_shown(true);
            }
        }
    }
}

void TabControl::paint(cairo_t* cr) {
    int w = rect().w, h = rect().h;
    set_source_rgb(cr, rgb_from_colour_word(m_data.background_colour));
    cairo_paint(cr);
    int32_t page_colour = m_pages.pages[static_cast<size_t>(m_current)].colours[0];
    // A page colour of -1 means the page has none of its own.
    uint32_t area = page_colour != -1 ? static_cast<uint32_t>(page_colour) : m_data.page_area_colour;
    set_source_rgb(cr, rgb_from_colour_word(area));
    cairo_rectangle(cr, 1, 1, w - 2, h - 2);
    cairo_fill(cr);
    set_source_rgb(cr, rgb_from_colour_word(m_data.frame_colour));
    cairo_set_line_width(cr, 1);
    // The half-pixel offset centres the line on whole pixels: with w = 100 it runs from 0.5 to
    // 99.5 and covers columns 0 and 99.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(cr);
}

uint64_t TabControl::get_own(int32_t number) {
    switch (number) {
        case own::CurrentTab:
            return static_cast<uint32_t>(m_current);
        case own::HideHeaders:
            return m_data.hide_headers;
        default:
            return 0;
    }
}

void TabControl::set_own(int32_t number, uint64_t value) {
    // Only the low 32 bits count, so 0xFFFFFFFF becomes -1, which select ignores.
    if (number == own::CurrentTab) select(static_cast<int32_t>(static_cast<uint32_t>(value)));
}

}  // namespace kz::core
