// Building a window and its units from the working template.
#include "runtime/core/window_builder.h"

#include <algorithm>

#include "runtime/core/hyperlink_box.h"
#include "runtime/core/picture_box.h"
#include "runtime/core/picture_button.h"
#include "runtime/core/runtime.h"
#include "runtime/core/tab_control.h"
#include "runtime/core/transparent_label.h"
#include "runtime/core/window_unit.h"
#include "runtime/resources/icon_group.h"
#include "runtime/text/text.h"

namespace kz::core {

namespace {

// The units that the template lists on a tab control's pages after its first.
std::vector<uint32_t> on_later_tab_pages(const tpl::WindowEntry& entry) {
    std::vector<uint32_t> ids;
    for (const tpl::UnitItem& item : entry.units) {
        if (item.control_type != unit_type::TabControl) continue;
        auto first_break = std::ranges::find(item.children, 0u);
        ids.insert(ids.end(), first_break, item.children.end());
    }
    return ids;
}

}  // namespace

WindowBuilder::WindowBuilder(Runtime& runtime, size_t template_index, bool dialog)
    : m_runtime(runtime), m_template(template_index), m_dialog(dialog) {}

void WindowBuilder::centre(const Rect& monitor, int w, int h, int& x, int& y) {
    x = monitor.x + (monitor.w - w) / 2;
    y = monitor.y + (monitor.h - h) / 2;
}

LiveWindow* WindowBuilder::build() {
    if (!check_template()) return nullptr;
    m_owned = std::make_unique<LiveWindow>(m_runtime, m_template, m_runtime.working(m_template), m_dialog);
    m_window = m_owned.get();
    if (cairo_surface_status(m_window->surface()) != CAIRO_STATUS_SUCCESS) return nullptr;
    m_start_hidden.assign(m_window->working().entry().units.size(), false);
    decode_pictures_ahead();
    if (!create_window()) return nullptr;
    m_runtime.add_window(std::move(m_owned));
    if (!create_controls()) {
        m_runtime.remove_window(*m_window);
        return nullptr;
    }
    place_in_containers();
    make_cursors();
    show_controls();
    LiveWindow& w = *m_window;
    WindowUnit& own = w.window_unit();
    m_runtime.raise(own, event::Created, {});
    if (w.alive()) m_runtime.raise(own, event::Moved, {});
    if (w.alive()) m_runtime.raise(own, event::SizeChanged, {});
    if (!w.alive()) return &w;
    if (w.working().unit(0).flags & tpl::flag::Visible) {
        own.set_shown(true);
        w.show(true);
        if (own.data().position == 2) w.platform().iconify(w.native());
    }
    return &w;
}

bool WindowBuilder::check_template() {
    const tpl::WindowEntry& entry = m_runtime.working(m_template).entry();
    if (entry.units.empty()) return false;
    for (const tpl::UnitItem& item : entry.units) {
        if (!tpl::geometry_held(item)) return false;
    }
    return check_containers(entry);
}

// Finds each control's container: none named (0) or the window's own unit
// is the window; otherwise a tab control other than the unit itself. Each
// chain is followed to the window once; a chain that meets a unit it has
// passed, or a container that cannot hold units, fails the check.
bool WindowBuilder::check_containers(const tpl::WindowEntry& entry) {
    const tpl::WorkingTemplate& working = m_runtime.working(m_template);
    const size_t n = entry.units.size();
    m_containers.assign(n, 0);
    for (size_t i = 1; i < n; ++i) {
        uint32_t id = entry.units[i].container;
        int c = id == 0 ? 0 : working.find_unit(id);
        if (c < 0 || static_cast<size_t>(c) == i) return false;
        if (c > 0 && entry.units[static_cast<size_t>(c)].control_type != unit_type::TabControl) return false;
        m_containers[i] = c;
    }
    enum : uint8_t { Unknown, OnPath, Leads };
    std::vector<uint8_t> state(n, Unknown);
    state[0] = Leads;
    std::vector<size_t> path;
    for (size_t i = 1; i < n; ++i) {
        path.clear();
        size_t at = i;
        while (state[at] == Unknown) {
            state[at] = OnPath;
            path.push_back(at);
            at = static_cast<size_t>(m_containers[at]);
        }
        if (state[at] == OnPath) return false;
        for (size_t u : path) state[u] = Leads;
    }
    return true;
}

// The window's background picture and the banners of the picture boxes that
// the window shows at once decode on workers while the native window and the
// units are made; each unit takes its picture when it is made and waits for
// it at its first paint. The banners of boxes on later tab pages start
// decoding only when their page is first shown.
void WindowBuilder::decode_pictures_ahead() {
    const tpl::WindowEntry& entry = m_window->working().entry();
    TemplatePictures& pictures = m_window->template_pictures();
    using Start = TemplatePictures::Start;
    if (entry.units.empty()) return;
    if (entry.units[0].control_type == unit_type::Window) {
        if (auto d = tpl::read_window_data(entry.units[0].type_data))
            pictures.announce(d->background_picture, Start::Now);
    }
    const std::vector<uint32_t> later_pages = on_later_tab_pages(entry);
    for (size_t i = 1; i < entry.units.size() && i < entry.unit_ids.size(); ++i) {
        if (entry.units[i].control_type != unit_type::PictureBox) continue;
        bool later = std::ranges::find(later_pages, entry.unit_ids[i]) != later_pages.end();
        if (auto d = tpl::read_picture_box_data(entry.units[i].type_data))
            pictures.announce(d->picture, later ? Start::WhenShown : Start::Now);
    }
}

bool WindowBuilder::create_window() {
    const tpl::UnitItem& item = m_window->working().unit(0);
    if (item.control_type != unit_type::Window) return false;
    std::optional<tpl::WindowData> data = tpl::read_window_data(item.type_data);
    if (!data) return false;
    TopLevelParams params;
    params.x = item.left;
    params.y = item.top;
    if (data->position == 1)
        centre(m_runtime.platform().primary_monitor(), item.width, item.height, params.x, params.y);
    params.width = m_window->width();
    params.height = m_window->height();
    params.caption_utf8 = text::gbk_to_utf8(data->caption);
    params.taskbar = !m_dialog && data->show_in_taskbar != 0;
    params.modal = m_dialog;
    // The program's icon group serves every window whose template has none
    // (or one that cannot be read) of its own.
    if (!data->icon.empty()) m_window->own_icons() = read_icon_group(data->icon);
    params.icons = m_window->own_icons().empty() ? m_runtime.program_icons() : &m_window->own_icons();
    auto own = std::make_unique<WindowUnit>(*m_window, std::move(*data));
    WindowUnit* unit = own.get();
    m_window->set_unit(0, std::move(own));
    m_window->set_position(params.x, params.y);
    m_window->set_native(m_runtime.platform().create_window(params));
    if (item.flags & tpl::flag::Disabled) unit->set_enabled(false);
    return true;
}

bool WindowBuilder::create_controls() {
    int n = static_cast<int>(m_window->working().entry().units.size());
    for (int i = n - 1; i >= 1; --i) {
        std::unique_ptr<Unit> unit = make_control(i);
        if (!unit) return false;
        if (m_window->working().unit(i).flags & tpl::flag::Disabled) unit->set_enabled(false);
        m_window->set_unit(i, std::move(unit));
    }
    return true;
}

std::unique_ptr<Unit> WindowBuilder::make_control(int index) {
    const tpl::UnitItem& item = m_window->working().unit(index);
    LiveWindow& w = *m_window;
    switch (item.control_type) {
        case unit_type::PictureBox:
            if (auto d = tpl::read_picture_box_data(item.type_data)) return std::make_unique<PictureBox>(w, index, *d);
            break;
        case unit_type::HyperlinkBox:
            if (auto d = tpl::read_hyperlink_data(item.type_data)) return std::make_unique<HyperlinkBox>(w, index, *d);
            break;
        case unit_type::PictureButton:
            if (auto d = tpl::read_picture_button_data(item.type_data))
                return std::make_unique<PictureButton>(w, index, *d);
            break;
        case unit_type::TransparentLabel:
            if (auto d = tpl::read_label_data(item.type_data)) return std::make_unique<TransparentLabel>(w, index, *d);
            break;
        case unit_type::TabControl:
            if (auto d = tpl::read_tab_control_data(item.type_data)) {
                if (auto pages = tpl::read_page_list(d->tab_list))
                    return std::make_unique<TabControl>(w, index, *d, *pages);
            }
            break;
        default:
            break;
    }
    return nullptr;
}

void WindowBuilder::place_in_containers() {
    LiveWindow& w = *m_window;
    int n = static_cast<int>(w.working().entry().units.size());
    for (int i = 1; i < n; ++i) {
        Unit* unit = w.unit_at(i);
        Unit* container = w.unit_at(m_containers[static_cast<size_t>(i)]);
        unit->set_container(container);
        container->children().push_back(unit);  // template order: the first listed on top
    }
    for (int i = 0; i < n; ++i) {
        if (w.unit_at(i)->is_container()) place_on_pages(*w.unit_at(i));
    }
}

namespace {

// A tab control opens on the page its CurrentTab names; any other container
// shows the first page of its list.
bool on_current_page(const TabControl* tab, int page) { return tab ? tab->current() == page : page == 0; }

}  // namespace

void WindowBuilder::place_on_pages(Unit& container) {
    LiveWindow& w = *m_window;
    auto* tab = dynamic_cast<TabControl*>(&container);
    std::vector<bool> listed(w.working().entry().units.size(), false);
    int page = 0;
    for (uint32_t id : w.working().unit(container.index()).children) {
        if (id == 0) {
            ++page;
            continue;
        }
        Unit* unit = w.find_unit(id);
        if (!unit || unit->container() != &container || listed[static_cast<size_t>(unit->index())]) continue;
        listed[static_cast<size_t>(unit->index())] = true;
        unit->set_page(page);
        if (!on_current_page(tab, page)) m_start_hidden[static_cast<size_t>(unit->index())] = true;
        if (tab) tab->add_page_unit(page, *unit);
    }
    // The units its list leaves out belong to page 0.
    for (Unit* unit : container.children()) {
        if (!tab || listed[static_cast<size_t>(unit->index())]) continue;
        tab->add_page_unit(0, *unit);
        if (!on_current_page(tab, 0)) m_start_hidden[static_cast<size_t>(unit->index())] = true;
    }
}

void WindowBuilder::make_cursors() {
    for (Unit* unit : m_window->live_units()) {
        tpl::MousePointer p = tpl::resolve_mouse_pointer(m_window->working().unit(unit->index()).mouse_pointer);
        CursorShape shape = unit->default_cursor();
        if (p.kind == tpl::MousePointer::Kind::Standard) {
            shape = p.standard == kHandPointer ? CursorShape::Hand : CursorShape::Arrow;
        }
        unit->set_cursor(shape);
    }
}

void WindowBuilder::show_controls() {
    LiveWindow& w = *m_window;
    int n = static_cast<int>(w.working().entry().units.size());
    for (int i = 1; i < n; ++i) {
        bool visible = w.working().unit(i).flags & tpl::flag::Visible;
        w.unit_at(i)->set_shown(visible && !m_start_hidden[static_cast<size_t>(i)]);
    }
}

}  // namespace kz::core
