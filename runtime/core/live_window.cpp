// A loaded window: unit ownership, hit testing, the dirty region and painting.
#include "runtime/core/live_window.h"

#include <algorithm>
#include <new>

#include "runtime/core/runtime.h"
#include "runtime/core/window_unit.h"

namespace kz::core {

// A window's units sit in slots by template index, slot 0 being the window's own unit, while hit
// testing and painting follow each unit's list of children, topmost first. Changes are collected
// by invalidate() in a dirty region; paint_dirty() repaints that region into an off-screen surface
// and presents it, and expose() sends finished pixels again. Painting waits until the window is
// mapped. Destroyed controls leave their slots and their container's list but stay allocated in
// m_dead_units.
LiveWindow::LiveWindow(Runtime& runtime, size_t template_index, tpl::WorkingTemplate& working, bool dialog)
    : m_runtime(&runtime),
      m_working(&working),
      m_template_index(template_index),
      m_dialog(dialog),
      m_pictures(runtime.workers()) {
    m_id = working.entry().window_id;
    m_units.resize(working.entry().units.size());
    const auto& own = working.unit(0);
    m_x = own.left;
    m_y = own.top;
    m_width = std::max(own.width, 0);
    m_height = std::max(own.height, 0);
    // The surface is at least 1 by 1 pixel, while m_width and m_height keep the real size, which
    // may be 0.
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(m_width, 1), std::max(m_height, 1));
    m_dirty = cairo_region_create();
    if (cairo_surface_status(m_surface) == CAIRO_STATUS_NO_MEMORY) {
        // A constructor that throws gets no destructor call, so both handles are released here.
        cairo_region_destroy(m_dirty);
        cairo_surface_destroy(m_surface);
        throw std::bad_alloc();  // the runtime's out-of-memory error
    }
}

LiveWindow::~LiveWindow() {
    cairo_region_destroy(m_dirty);
    cairo_surface_destroy(m_surface);
}

Platform& LiveWindow::platform() const { return m_runtime->platform(); }

workers::WorkerPool& LiveWindow::workers() const { return m_runtime->workers(); }

UnitServices& LiveWindow::services() const { return *m_runtime; }

bool LiveWindow::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height) return true;
    // Created before the old surface is dropped, so that a failure leaves the window as it was.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_destroy(m_surface);
    m_surface = surface;
    m_width = width;
    m_height = height;
    cairo_rectangle_int_t bounds{0, 0, m_width, m_height};
    cairo_region_intersect_rectangle(m_dirty, &bounds);
    if (m_units[0]) {
        Rect r = m_units[0]->rect();
        m_units[0]->set_rect({r.x, r.y, width, height});
    }
    if (m_native) platform().resize_window(m_native, width, height);
    invalidate_all();
    return true;
}

// The index is not checked and must lie within the template's unit count. A unit already in the
// slot is freed at once, not kept as in destroy_control().
void LiveWindow::set_unit(int index, std::unique_ptr<Unit> unit) {
    m_units[static_cast<size_t>(index)] = std::move(unit);
}

Unit* LiveWindow::unit_at(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_units.size()) return nullptr;
    return m_units[static_cast<size_t>(index)].get();
}

Unit* LiveWindow::find_unit(UnitId id) const { return unit_at(m_working->find_unit(id)); }

// Relies on slot 0 being filled with a WindowUnit; there is no null check.
WindowUnit& LiveWindow::window_unit() const { return static_cast<WindowUnit&>(*m_units[0]); }

// The list is a snapshot, so a caller may destroy controls while walking it; their memory stays
// valid in m_dead_units.
std::vector<Unit*> LiveWindow::live_units() const {
    std::vector<Unit*> out;
    for (const auto& u : m_units)
        if (u) out.push_back(u.get());
    return out;
}

void LiveWindow::unlink_unit(Unit& unit) {
    if (Unit* c = unit.container()) {
        auto& siblings = c->children();
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &unit), siblings.end());
        c->child_removed(unit);
    }
    // Walks a copy, because each destroy_control() call takes its child out of the original list.
    for (Unit* child : std::vector<Unit*>(unit.children())) destroy_control(*child);
}

// A second call on the same unit does nothing. The unit is hidden while still linked, then marked
// dead and forgotten by the runtime before its children follow through unlink_unit(), so they
// reach m_dead_units ahead of it.
void LiveWindow::destroy_control(Unit& unit) {
    if (unit.index() == 0 || !unit.alive()) return;
    unit.set_shown(false);
    unit.mark_dead();
    m_runtime->forget_unit(unit);
    unlink_unit(unit);
    // The move leaves the slot null, so unit_at() and live_units() no longer find the control.
    auto& slot = m_units[static_cast<size_t>(unit.index())];
    m_dead_units.push_back(std::move(slot));
}

void LiveWindow::mark_dead() {
    m_alive = false;
    for (auto& u : m_units)
        if (u) u->mark_dead();
}

void LiveWindow::set_enabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (m_native) platform().set_enabled(m_native, enabled);
}

void LiveWindow::show(bool activate) {
    platform().show_window(m_native, activate);
    // Only the step from hidden to shown asks for a full repaint.
    if (!m_mapped) {
        m_mapped = true;
        invalidate_all();
    }
}

void LiveWindow::hide() {
    platform().hide_window(m_native);
    m_mapped = false;
}

// Goes down the tree, turning the point into each container's coordinates: window point (50, 40)
// in a child at (30, 20) becomes (20, 20) for that child's own children. The first match is the
// topmost. Hidden and disabled children are passed over, so the point falls to whatever lies
// behind them, in the end the container.
Unit* LiveWindow::hit_test(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || !m_units[0]) return nullptr;
    Unit* current = m_units[0].get();
    int cx = x, cy = y;
    for (bool descended = true; descended;) {
        descended = false;
        for (Unit* child : current->children()) {
            if (!child->shown() || !child->enabled() || !child->rect().contains(cx, cy)) continue;
            cx -= child->rect().x;
            cy -= child->rect().y;
            current = child;
            descended = true;
            break;
        }
    }
    return current;
}

void LiveWindow::invalidate(const Rect& area) {
    cairo_rectangle_int_t r{area.x, area.y, area.w, area.h};
    cairo_rectangle_int_t bounds{0, 0, m_width, m_height};
    cairo_region_t* piece = cairo_region_create_rectangle(&r);
    cairo_region_intersect_rectangle(piece, &bounds);
    cairo_region_union(m_dirty, piece);
    cairo_region_destroy(piece);
}

bool LiveWindow::has_dirty() const { return !cairo_region_is_empty(m_dirty); }

void LiveWindow::paint_dirty() {
    if (!m_mapped || !has_dirty() || !m_units[0]) return;
    cairo_t* cr = cairo_create(m_surface);
    paint_unit(cr, *m_units[0], {0, 0, m_width, m_height}, m_dirty);
    // A Cairo context keeps its first error, so one check after all the painting is enough. When
    // this throws, the dirty region is still pending.
    bool out_of_memory = cairo_status(cr) == CAIRO_STATUS_NO_MEMORY;
    cairo_destroy(cr);
    if (out_of_memory) throw std::bad_alloc();
    cairo_surface_flush(m_surface);
    // Present each dirty rectangle; many small ones go as their extents.
    int n = cairo_region_num_rectangles(m_dirty);
    std::vector<Rect> areas;
    // Nine scattered rectangles go out as one bounding box. It may take in pixels that were not
    // dirty, which the surface already holds.
    if (n <= 8) {
        for (int i = 0; i < n; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(m_dirty, i, &r);
            areas.push_back({r.x, r.y, r.width, r.height});
        }
    } else {
        cairo_rectangle_int_t e;
        cairo_region_get_extents(m_dirty, &e);
        areas.push_back({e.x, e.y, e.width, e.height});
    }
    // Replaced before presenting, so that an area invalidated during the calls below stays pending
    // for the next paint.
    cairo_region_destroy(m_dirty);
    m_dirty = cairo_region_create();
    for (const Rect& a : areas) present_area(a);
}

namespace {

// cairo_clip() can only narrow the current clip, so the caller has to save and restore the context
// around this.
void clip_to(cairo_t* cr, const cairo_region_t* region) {
    cairo_new_path(cr);
    int n = cairo_region_num_rectangles(region);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
}

}  // namespace

// Paints `unit`, lying at `at` in window coordinates, where `area` needs it,
// then its shown children from the bottom of the stack to the top.
void LiveWindow::paint_unit(cairo_t* cr, Unit& unit, const Rect& at, const cairo_region_t* area) {
    // The children get this part and not `area`, which keeps them from painting outside their
    // container.
    cairo_region_t* inside = cairo_region_copy(area);
    cairo_rectangle_int_t bounds{at.x, at.y, at.w, at.h};
    cairo_region_intersect_rectangle(inside, &bounds);
    if (cairo_region_is_empty(inside)) {
        cairo_region_destroy(inside);
        return;
    }
    // A separate copy, since the children still need the pixels they cover. A unit 100 wide whose
    // opaque child fills the left 40 columns paints only the right 60, and one that is covered
    // completely is not painted.
    cairo_region_t* own = cairo_region_copy(inside);
    for (Unit* child : unit.children()) {
        if (!child->shown() || !child->opaque()) continue;
        Rect r = Unit::offset_into(at, child->rect());
        cairo_rectangle_int_t covered{r.x, r.y, r.w, r.h};
        cairo_region_subtract_rectangle(own, &covered);
    }
    if (!cairo_region_is_empty(own)) {
        cairo_save(cr);
        // Clipped before the translation because the region is in window coordinates; after it the
        // unit paints from its own corner as (0, 0).
        clip_to(cr, own);
        cairo_translate(cr, at.x, at.y);
        unit.paint(cr);
        cairo_restore(cr);
    }
    cairo_region_destroy(own);
    auto& stack = unit.children();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        Unit& child = **it;
        if (!child.shown()) continue;
        paint_unit(cr, child, Unit::offset_into(at, child.rect()), inside);
    }
    cairo_region_destroy(inside);
}

void LiveWindow::expose(const Rect& area) {
    if (!m_mapped || !has_dirty()) {
        present_area(area);
        return;
    }
    cairo_rectangle_int_t r{area.x, area.y, area.w, area.h};
    cairo_region_t* stale = cairo_region_create_rectangle(&r);
    // With columns 0 to 99 exposed and 60 to 99 dirty, only 0 to 59 are presented now.
    cairo_region_subtract(stale, m_dirty);
    for (int i = 0, n = cairo_region_num_rectangles(stale); i < n; ++i) {
        cairo_region_get_rectangle(stale, i, &r);
        present_area({r.x, r.y, r.width, r.height});
    }
    cairo_region_destroy(stale);
}

void LiveWindow::present_area(const Rect& area) {
    if (!m_native || area.empty()) return;
    // The platform gets the start of the whole surface and its stride, not a pointer to the corner
    // of `area`.
    platform().present(m_native, area, cairo_image_surface_get_data(m_surface),
                       cairo_image_surface_get_stride(m_surface));
}

}  // namespace kz::core
