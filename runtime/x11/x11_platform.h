// Opening the X11 desktop as the runtime's platform.
#pragma once

#include <memory>
#include <string>

#include "runtime/platform.h"

namespace kz {

// The platform on the display named by $DISPLAY; null with a message in
// `error` when there is no display to open.
std::unique_ptr<Platform> open_x11_platform(std::string* error);

}  // namespace kz
