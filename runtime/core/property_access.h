// GetUnitProperty and SetUnitProperty.
//
// Common properties 0 to 7 live in the unit's item of the working template; a
// write also changes the live unit when it exists, and a read of the geometry,
// Visible or Disabled takes the live unit's state. Own properties (index 8 and
// up) belong to the live unit. A window the templates do not hold, and an own
// property of a unit without a live control, are fatal runtime errors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/types.h"

namespace kz::core {

class Runtime;
class Unit;

class PropertyAccess {
public:
    explicit PropertyAccess(Runtime& runtime) : m_runtime(runtime) {}
    uint64_t get(WindowId window, UnitId unit, int32_t property, int32_t member);
    void set(WindowId window, UnitId unit, int32_t property, int32_t member, uint32_t low, uint32_t high);

private:
    struct Found {
        size_t template_index = 0;
        int index = -1;
        Unit* live = nullptr;
    };
    Found find(WindowId window, UnitId unit, int32_t property);
    static uint64_t live_common(Unit& unit, int32_t property);
    void apply_common(Unit& unit, int32_t property, int64_t stored);

    Runtime& m_runtime;
};

}  // namespace kz::core
