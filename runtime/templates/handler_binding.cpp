// Handler words become routines once, after the block is read; event lookup
// then follows a unit's event-table source within its window, as long as the
// source names a unit of the same control type. A chain can come back on
// itself in a damaged block, so it stops at the first unit it would pass twice.
#include "runtime/templates/templates.h"

namespace kz::tpl {

BoundBindings bind_handlers(const Block& block, const HandlerRoutine* table, uint32_t count) {
    BoundBindings bound(block.windows.size());
    for (size_t w = 0; w < block.windows.size(); ++w) {
        const WindowEntry& window = block.windows[w];
        bound[w].resize(window.units.size());
        for (size_t u = 0; u < window.units.size(); ++u) {
            for (const Binding& b : window.units[u].bindings) {
                if (b.handler != kNoHandler && (b.handler >= count || table == nullptr)) {
                    throw TemplateReadError("handler word outside the program's handler table");
                }
                const HandlerRoutine* routine = b.handler == kNoHandler ? nullptr : &table[b.handler];
                bound[w][u].push_back({b.event, routine});
            }
        }
    }
    return bound;
}

namespace {

int unit_index(const WindowEntry& window, uint32_t unit_id) {
    for (size_t i = 0; i < window.unit_ids.size() && i < window.units.size(); ++i) {
        if (window.unit_ids[i] == unit_id) return static_cast<int>(i);
    }
    return -1;
}

// The unit whose bindings apply to `start`: the chain stops at a source that
// is missing, of another control type, or already passed (a cycle).
int follow_event_source(const WindowEntry& window, int start) {
    std::vector<bool> passed(window.units.size(), false);
    int current = start;
    for (;;) {
        passed[static_cast<size_t>(current)] = true;
        const UnitItem& unit = window.units[static_cast<size_t>(current)];
        if (unit.event_source == 0) return current;
        const int next = unit_index(window, unit.event_source);
        if (next < 0 || passed[static_cast<size_t>(next)]) return current;
        if (window.units[static_cast<size_t>(next)].control_type != unit.control_type) return current;
        current = next;
    }
}

}  // namespace

HandlerLookup find_handler(const Block& block, const BoundBindings& bindings, uint32_t window_id, uint32_t unit_id,
                           int32_t event, bool (*type_raises_events)(uint32_t control_type)) {
    using Status = HandlerLookup::Status;
    size_t w = 0;
    while (w < block.windows.size() && block.windows[w].window_id != window_id) ++w;
    if (w == block.windows.size()) return {Status::NoWindow, nullptr};
    const WindowEntry& window = block.windows[w];
    const int start = unit_id == 0 ? (window.units.empty() ? -1 : 0) : unit_index(window, unit_id);
    if (start < 0) return {Status::NoUnit, nullptr};
    const int source = follow_event_source(window, start);
    const UnitItem& unit = window.units[static_cast<size_t>(source)];
    if (type_raises_events != nullptr && !type_raises_events(unit.control_type)) return {Status::NoEvents, nullptr};
    if (w >= bindings.size() || static_cast<size_t>(source) >= bindings[w].size()) return {Status::NoHandler, nullptr};
    for (const BoundBinding& b : bindings[w][static_cast<size_t>(source)]) {
        if (b.event != event) continue;
        if (b.routine == nullptr) return {Status::NoHandler, nullptr};
        return {Status::Found, b.routine};
    }
    return {Status::NoHandler, nullptr};
}

}  // namespace kz::tpl
