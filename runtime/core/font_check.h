// Telling the user once when no installed font can show the program's
// Chinese texts: Pango would draw every such character as a box, silently.
#pragma once

namespace kz::core {

// Looks for an installed font that has the characters of the runtime's and
// the program's captions; when there is none, writes one line on standard
// error naming the Debian package to install. Pure work for one of the
// runtime's workers, which the runtime hands it once its first frame is out,
// so that it neither delays that frame nor loads fontconfig a second time
// beside the text's own start-up. Calls after the first do nothing.
void check_fonts();

}  // namespace kz::core
