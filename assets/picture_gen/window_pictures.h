// The pictures the two window templates hold, drawn to their layouts:
// the main window's background (bars, cells and their captions), the notice
// window's picture (frame, heading, rule, notice text, confirm button) and the
// two faces of the gallery buttons.
#pragma once

#include "assets/picture_gen/canvas.h"

namespace kz::pictures {

constexpr Rgb kBarGrey{91, 90, 88};
constexpr Rgb kBlack{0, 0, 0};

RgbImage paint_main_background();
RgbImage paint_notice_picture();
// `hot`: the face under the pointer (and pressed): brighter, with a bluish rim.
RgbImage paint_button_face(bool hot);

}  // namespace kz::pictures
