// A loaded window: its units, its native top-level window, its pixels.
//
// The window owns one Cairo ARGB32 surface of its size. Units invalidate
// rectangles in window coordinates; paint_dirty() repaints the dirty region
// into the surface (the window's background, then the units from the bottom
// of each stack to the top, each clipped to its container) and presents it.
// A unit's own paint leaves out what its shown opaque children cover, since
// they paint every pixel of their rectangles anyway.
// An Expose only presents again from the surface, and only the part of it
// that no repaint is pending for: that part is presented by the repaint, so
// an Expose before the first paint presents nothing. Destroyed controls and a
// destroyed window are marked dead and kept until the outer loop is between
// events, so that code still on the stack never touches freed memory.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "runtime/core/template_pictures.h"
#include "runtime/core/unit.h"
#include "runtime/platform.h"
#include "runtime/templates/templates.h"

namespace kz::core {

class Runtime;
class UnitServices;
class WindowUnit;

class LiveWindow {
public:
    LiveWindow(Runtime& runtime, size_t template_index, tpl::WorkingTemplate& working, bool dialog);
    ~LiveWindow();
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    // What the window's units may ask of the runtime.
    UnitServices& services() const;
    Platform& platform() const;
    tpl::WorkingTemplate& working() const { return *m_working; }
    size_t template_index() const { return m_template_index; }
    WindowId id() const { return m_id; }
    bool dialog() const { return m_dialog; }

    // Units by template index; null for a unit not made or destroyed.
    void set_unit(int index, std::unique_ptr<Unit> unit);
    Unit* unit_at(int index) const;
    Unit* find_unit(UnitId id) const;
    WindowUnit& window_unit() const;
    std::vector<Unit*> live_units() const;
    // Destroys one control (not the window's own unit) and its children.
    void destroy_control(Unit& unit);

    NativeWindow native() const { return m_native; }
    void set_native(NativeWindow n) { m_native = n; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    void set_position(int x, int y) {
        m_x = x;
        m_y = y;
    }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // A new outer size: a new surface of that size, the desktop's window
    // resized and everything painted anew. False when no surface of that
    // size can be had; the window then keeps its size.
    bool resize(int width, int height);

    bool alive() const { return m_alive; }
    void mark_dead();
    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled);
    bool closing() const { return m_closing; }
    void set_closing(bool closing) { m_closing = closing; }
    bool mapped() const { return m_mapped; }
    void show(bool activate);
    void hide();

    // The windows this dialog disabled, with the enabled state each had.
    struct DisabledRecord {
        WindowId window = 0;
        bool was_enabled = true;
    };
    std::vector<DisabledRecord>& disabled_records() { return m_disabled; }

    // The unit under a point in window coordinates, or null outside the window.
    Unit* hit_test(int x, int y) const;

    void invalidate(const Rect& area);
    void invalidate_all() { invalidate({0, 0, m_width, m_height}); }
    bool has_dirty() const;
    void paint_dirty();
    void present_area(const Rect& area);
    // The desktop lost `area`: presents it again where no repaint is pending.
    void expose(const Rect& area);
    cairo_surface_t* surface() const { return m_surface; }
    // The window's template pictures, each decoded once for this build.
    TemplatePictures& template_pictures() { return m_pictures; }
    // The runtime's workers, for pictures written later.
    workers::WorkerPool& workers() const;
    // The icon images of a window whose template carries an icon of its own.
    std::vector<IconImage>& own_icons() { return m_own_icons; }

private:
    void paint_unit(cairo_t* cr, Unit& unit, const Rect& at, const cairo_region_t* area);
    void unlink_unit(Unit& unit);

    Runtime* m_runtime;
    tpl::WorkingTemplate* m_working;
    size_t m_template_index = 0;
    WindowId m_id = 0;
    bool m_dialog = false;
    TemplatePictures m_pictures;
    std::vector<std::unique_ptr<Unit>> m_units;
    std::vector<std::unique_ptr<Unit>> m_dead_units;
    NativeWindow m_native = 0;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    bool m_alive = true;
    bool m_enabled = true;
    bool m_closing = false;
    bool m_mapped = false;
    std::vector<DisabledRecord> m_disabled;
    std::vector<IconImage> m_own_icons;
    cairo_surface_t* m_surface = nullptr;
    cairo_region_t* m_dirty = nullptr;
};

}  // namespace kz::core
