// The advanced tab control: a stack of pages holding units, headers hidden.
//
// It paints its whole area in its background colour, its page area (the
// control less one pixel at each edge) in the current page's colour or, when
// the page has none, in the page-area colour, and a one-pixel frame around
// the page area. Writing CurrentTab with another page raises PageChanging
// (refusable), makes the page current, hides the units of the other pages,
// shows those of the new page whose visible flag is set, and raises
// PageChanged; the page already current only repaints the control's area.
#pragma once

#include <vector>

#include "runtime/core/unit.h"
#include "runtime/template_model.h"

namespace kz::core {

class TabControl : public Unit {
public:
    TabControl(LiveWindow& window, int index, tpl::TabControlData data, tpl::PageList pages);

    bool is_container() const override { return true; }
    bool page_is_current(int page) const override { return page == m_current; }
    int current() const { return m_current; }
    int page_count() const { return static_cast<int>(m_pages.pages.size()); }

    // Building: the units of each page in the order of the control's list.
    void add_page_unit(int page, Unit& unit);
    void child_removed(Unit& unit) override;
    void select(int page);

    void paint(cairo_t* cr) override;
    bool opaque() const override { return true; }
    uint64_t get_own(int32_t number) override;
    void set_own(int32_t number, uint64_t value) override;

private:
    void show_page_units(int page);

    tpl::TabControlData m_data;
    tpl::PageList m_pages;
    std::vector<std::vector<Unit*>> m_page_units;
    int m_current = 0;
};

}  // namespace kz::core
