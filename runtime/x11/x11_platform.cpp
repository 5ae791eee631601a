/*
 * Forwards to X11Backend::open with an empty first argument, passing error through.
 */
#include "runtime/x11/x11_platform.h"

#include "runtime/x11/x11_backend.h"

namespace kz {

std::unique_ptr<Platform> open_x11_platform(std::string* error) { return x11::X11Backend::open({}, error); }

}  // namespace kz
