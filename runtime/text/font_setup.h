// Starting the text machinery ahead of the first caption.
//
// Makes the run's Pango context on a thread and loads the default GUI font
// there (fontconfig, the font file, shaping data, the first glyphs), so
// calling this early lets that work overlap whatever the program does before
// it first draws text. Calls after the first do nothing.
#pragma once

namespace kz::text {

void start_font_setup();

}  // namespace kz::text
