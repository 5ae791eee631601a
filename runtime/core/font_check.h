// Telling the user once when no installed font can show the program's
// Chinese texts: Pango would draw every such character as a box, silently.
#pragma once

namespace kz::core {

// Looks, on a thread of its own, for an installed font that has the
// characters of the runtime's and the program's captions; when there is none,
// writes one line on standard error naming the Debian package to install.
// Calls after the first do nothing.
void check_fonts_in_background();

}  // namespace kz::core
