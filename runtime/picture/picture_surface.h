// The surfaces that the decoders write their pictures into.
#pragma once

#include <cairo.h>

namespace kz::picture {

// A CAIRO_FORMAT_RGB24 image surface of width x height whose memory is not
// cleared first, since a decoder writes every one of its pixels: a picture
// that replaces another one of its size then costs no pass over memory that
// is written again at once. An error surface when it cannot be made (the
// caller checks cairo_surface_status and destroys it either way).
cairo_surface_t* create_picture_surface(int width, int height);

}  // namespace kz::picture
