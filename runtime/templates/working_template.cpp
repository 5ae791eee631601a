// A WorkingTemplate reads a window's entry as read from the block until the
// first common property write, which makes it a copy of its own; writes
// change the copy only, and restore() puts the entry back as it was read. A
// template that nothing writes to so costs no copy.
#include <algorithm>

#include "runtime/templates/little_endian.h"
#include "runtime/templates/templates.h"

namespace kz::tpl {

namespace {

constexpr int64_t kPositionLimit = kGeometryLimit;
constexpr int64_t kSizeLimit = kGeometryLimit;

int32_t clamp_to(int64_t value, int64_t low, int64_t high) {
    return static_cast<int32_t>(std::clamp(value, low, high));
}

int64_t flag_value(uint32_t flags, uint32_t bit) { return (flags & bit) != 0 ? 1 : 0; }

void set_flag(uint32_t& flags, uint32_t bit, int64_t value) { flags = value != 0 ? (flags | bit) : (flags & ~bit); }

int64_t pointer_position(const Bytes& array) {
    const MousePointer pointer = resolve_mouse_pointer(array);
    switch (pointer.kind) {
        case MousePointer::Kind::Default:
            return 0;
        case MousePointer::Kind::Standard:
            return mouse_pointer_position(pointer.standard);
        case MousePointer::Kind::CursorFile:
            return -1;
    }
    return 0;
}

Bytes pointer_array(int32_t number) {
    Bytes out;
    put_le(out, static_cast<uint32_t>(number));
    return out;
}

}  // namespace

bool geometry_held(const UnitItem& item) {
    auto within = [](int32_t v, int64_t low, int64_t high) { return v >= low && v <= high; };
    return within(item.left, -kPositionLimit, kPositionLimit) && within(item.top, -kPositionLimit, kPositionLimit) &&
           within(item.width, 0, kSizeLimit) && within(item.height, 0, kSizeLimit);
}

WorkingTemplate::WorkingTemplate(const WindowEntry& entry) : m_original(&entry) {}

int WorkingTemplate::find_unit(uint32_t unit_id) const {
    const WindowEntry& e = entry();
    for (size_t i = 0; i < e.unit_ids.size() && i < e.units.size(); ++i) {
        if (e.unit_ids[i] == unit_id) return static_cast<int>(i);
    }
    return -1;
}

bool WorkingTemplate::valid(int index) const { return index >= 0 && static_cast<size_t>(index) < entry().units.size(); }

int64_t WorkingTemplate::get_common(int index, int32_t property) const {
    if (!valid(index)) return 0;
    const UnitItem& u = unit(index);
    switch (property) {
        case 0:
            return u.left;
        case 1:
            return u.top;
        case 2:
            return u.width;
        case 3:
            return u.height;
        case 5:
            return flag_value(u.flags, flag::Visible);
        case 6:
            return flag_value(u.flags, flag::Disabled);
        case 7:
            return pointer_position(u.mouse_pointer);
        default:
            return 0;  // 4, the tag, is a text: see tag()
    }
}

void WorkingTemplate::set_common(int index, int32_t property, int64_t value) {
    if (!valid(index)) return;
    before_write();
    UnitItem& u = m_entry.units[static_cast<size_t>(index)];
    switch (property) {
        case 0:
            u.left = clamp_to(value, -kPositionLimit, kPositionLimit);
            break;
        case 1:
            u.top = clamp_to(value, -kPositionLimit, kPositionLimit);
            break;
        case 2:
            u.width = clamp_to(value, 0, kSizeLimit);
            break;
        case 3:
            u.height = clamp_to(value, 0, kSizeLimit);
            break;
        case 5:
            set_flag(u.flags, flag::Visible, value);
            break;
        case 6:
            set_flag(u.flags, flag::Disabled, value);
            break;
        case 7:
            u.mouse_pointer = pointer_array(mouse_pointer_number(static_cast<int32_t>(value)));
            break;
        default:
            break;  // 4, the tag, is a text: see set_tag()
    }
}

const std::string& WorkingTemplate::tag(int index) const { return unit(index).tag; }

void WorkingTemplate::set_tag(int index, std::string tag) {
    if (!valid(index)) return;
    before_write();
    m_entry.units[static_cast<size_t>(index)].tag = std::move(tag);
}

void WorkingTemplate::restore() {
    m_entry = {};
    m_own = false;
}

void WorkingTemplate::mark_build() {
    m_built = true;
    m_kept = Kept::Nothing;
    m_as_built.reset();
}

void WorkingTemplate::back_to_build() {
    if (m_kept == Kept::Copy) {
        m_entry = std::move(*m_as_built);
        m_own = true;
    } else if (m_kept == Kept::Original) {
        restore();
    }
    m_as_built.reset();
    m_kept = Kept::Nothing;
    m_built = false;
}

// Keeps the entry as built before the first write since mark_build(), and
// makes the working copy on the first write of all.
void WorkingTemplate::before_write() {
    if (m_built && m_kept == Kept::Nothing) {
        if (m_own) {
            m_as_built = m_entry;
            m_kept = Kept::Copy;
        } else {
            m_kept = Kept::Original;
        }
    }
    if (!m_own) {
        m_entry = *m_original;
        m_own = true;
    }
}

}  // namespace kz::tpl
