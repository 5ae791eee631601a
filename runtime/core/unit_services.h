// What a unit asks of the runtime: raising its events, which calls the bound
// handler first and tells whether the unit's own behaviour may follow, and
// taking the mouse, and the shell. Units reach the runtime through nothing else.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "runtime/platform.h"

namespace kz::core {

class Unit;

class UnitServices {
public:
    // Calls the handler bound to `event` of `unit`; false keeps the input
    // from the unit (the handler returned Logical false, or the unit is gone).
    virtual bool raise(Unit& unit, int32_t event, std::initializer_list<int32_t> args) = 0;
    // Every mouse event goes to `unit` until released; with `until_release`
    // the capture ends with the next left release.
    virtual void set_capture(Unit& unit, bool until_release) = 0;
    virtual void release_capture(Unit& unit) = 0;
    virtual bool holds_capture(const Unit& unit) const = 0;
    // Asks the desktop's shell to open `address`; the windows keep painting
    // meanwhile, and a shell that does not answer in time counts as failed.
    virtual bool open_address(const std::string& address, ShowState show, NativeWindow owner) = 0;

protected:
    ~UnitServices() = default;
};

}  // namespace kz::core
