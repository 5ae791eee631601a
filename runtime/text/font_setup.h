// Starting the text machinery ahead of the first caption.
//
// Making the run's Pango font map starts fontconfig's initialisation (Pango
// does it on a thread of its own), so calling this early lets that work
// overlap whatever the program does before it first draws text.
#pragma once

namespace kz::text {

void start_font_setup();

}  // namespace kz::text
