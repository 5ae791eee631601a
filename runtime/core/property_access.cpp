// Reading and writing unit properties.
#include "runtime/core/property_access.h"

#include "runtime/core/fatal_error.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window_unit.h"

namespace kz::core {

// Resolves a window and unit for both get and set. fatal throws, so callers receive only a valid
// template index and unit index; live stays null while the window is not open, which is fine for
// common properties.
PropertyAccess::Found PropertyAccess::find(WindowId window, UnitId unit, int32_t property) {
    int t = m_runtime.find_template(window);
    if (t < 0) m_runtime.fatal(0, fatal_text::kWindowNotInTemplates);
    Found f;
    f.template_index = static_cast<size_t>(t);
    f.index = m_runtime.working(f.template_index).find_unit(unit);
    if (LiveWindow* live = m_runtime.live_window(window)) f.live = live->unit_at(f.index);
    // An own property needs the live control; a unit the window does not hold
    // has neither a control nor an item.
    if ((property >= prop::OwnBase && !f.live) || f.index < 0) m_runtime.fatal(0, fatal_text::kWindowNotLoaded);
    return f;
}

// Tag and MousePointer are read from the working template even when the unit is live, because
// live_common has no case for them and would answer 0. Own numbers are rebased first: OwnBase + 1
// reaches the unit as 1.
uint64_t PropertyAccess::get(WindowId window, UnitId unit, int32_t property, int32_t) {
    if (property < 0) return 0;
    Found f = find(window, unit, property);
    if (property >= prop::OwnBase) return f.live->get_own(property - prop::OwnBase);
    if (f.live && property != prop::Tag && property != prop::MousePointer) return live_common(*f.live, property);
    return static_cast<uint64_t>(m_runtime.working(f.template_index).get_common(f.index, property));
}

// Index 0 is the window's own unit, whose geometry and state come from the LiveWindow instead of
// the unit. The cast through uint32_t leaves the upper half zero: a Left of -5 is returned as
// 4294967291.
uint64_t PropertyAccess::live_common(Unit& unit, int32_t property) {
    bool own = unit.index() == 0;
    LiveWindow& w = unit.window();
    Rect r = unit.rect();
    switch (property) {
        case prop::Left:
            return static_cast<uint32_t>(own ? w.x() : r.x);
        case prop::Top:
            return static_cast<uint32_t>(own ? w.y() : r.y);
        case prop::Width:
            return static_cast<uint32_t>(own ? w.width() : r.w);
        case prop::Height:
            return static_cast<uint32_t>(own ? w.height() : r.h);
        case prop::Visible:
            return (own ? w.mapped() : unit.shown()) ? 1 : 0;
        case prop::Disabled:
            return (own ? !w.enabled() : !unit.enabled()) ? 1 : 0;
        default:
            return 0;
    }
}

void PropertyAccess::set(WindowId window, UnitId unit, int32_t property, int32_t, uint32_t low, uint32_t high) {
    if (property < 0) return;
    Found f = find(window, unit, property);
    if (property >= prop::OwnBase) {
        // An own value may need all 64 bits, such as the ByteArray address a picture box takes for
        // its Picture; common properties use the low half alone.
        f.live->set_own(property - prop::OwnBase, join_halves(low, high));
        return;
    }
    tpl::WorkingTemplate& working = m_runtime.working(f.template_index);
    // The template is written first and then read back, so the live unit receives the value as
    // stored. With no live unit the write ends here and takes effect when the window is built.
    working.set_common(f.index, property, static_cast<int32_t>(low));
    if (f.live) apply_common(*f.live, property, working.get_common(f.index, property));
}

void PropertyAccess::apply_common(Unit& unit, int32_t property, int64_t stored) {
    LiveWindow& w = unit.window();
    bool own = unit.index() == 0;
    int v = static_cast<int>(stored);
    Rect r = unit.rect();
    switch (property) {
        case prop::Left:
        case prop::Top:
            if (own) {
                // One write changes one coordinate; the other is taken from the window's current
                // state, not from the template.
                int x = property == prop::Left ? v : w.x(), y = property == prop::Top ? v : w.y();
                // Recording the position here lets a read straight after the write see it, without
                // waiting for the desktop's Moved event.
                w.set_position(x, y);
                w.platform().move_window(w.native(), x, y);
            } else {
                unit.set_rect(property == prop::Left ? Rect{v, r.y, r.w, r.h} : Rect{r.x, v, r.w, r.h});
            }
            break;
        case prop::Width:
        case prop::Height:
            if (own) {
                int width = property == prop::Width ? v : w.width(), height = property == prop::Height ? v : w.height();
                // The template already holds the new size when a failed resize raises the fatal
                // error.
                if (!w.resize(width, height)) m_runtime.fatal(0, fatal_text::kOutOfMemory);
            } else {
                unit.set_rect(property == prop::Width ? Rect{r.x, r.y, v, r.h} : Rect{r.x, r.y, r.w, v});
            }
            break;
        case prop::Visible:
            if (own) {
                unit.set_shown(v != 0);
                if (v)
                    w.show(false);
                else
                    w.hide();
            } else {
                // A unit of a tab page that is not current stays hidden until its page comes.
                bool page_current = !unit.container() || unit.container()->page_is_current(unit.page());
                // On a page that is not current, writing 1 leaves the unit hidden, and a read of
                // Visible reports the live state, not the stored 1.
                unit.set_shown(v != 0 && page_current);
            }
            break;
        case prop::Disabled:
            // The property is the inverse of the unit's flag: a stored 1 calls set_enabled(false).
            unit.set_enabled(v == 0);
            break;
        case prop::MousePointer: {
            int32_t number = tpl::mouse_pointer_number(v);
            // 0 restores the unit's own default cursor, and numbers other than the hand's fall
            // back to the arrow.
            unit.set_cursor(number == 0              ? unit.default_cursor()
                            : number == kHandPointer ? CursorShape::Hand
                                                     : CursorShape::Arrow);
            break;
        }
        // Tag ends here: it has no live counterpart and exists only in the template.
        default:
            break;
    }
}

}  // namespace kz::core
