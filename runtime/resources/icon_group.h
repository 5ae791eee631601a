// Reading the program's icon group: a standard .ico file.
//
// The file is an ICONDIR (reserved 0, type 1, image count) followed by one
// 16-byte directory entry per image and the images themselves. Each image is
// read as a device-independent bitmap: a BITMAPINFOHEADER whose height counts
// the colour bitmap and the AND mask together, a palette for 1, 4 and 8 bits
// per pixel, the colour rows bottom-up, then the 1-bit AND mask rows
// bottom-up, every row padded to four bytes. A 32-bit image takes its alpha
// from its own fourth channel (from the mask when every alpha is zero); the
// others are opaque where the mask bit is clear and transparent where it is
// set.
//
// A file whose header or directory is broken, or whose entries point outside
// it, gives no images at all. An entry of a kind not read here (PNG-compressed,
// run-length encoded, not square, larger than 256) is passed over.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/platform.h"

namespace kz {

// The images in file order, each as non-premultiplied ARGB rows top-down.
std::vector<IconImage> read_icon_group(std::span<const uint8_t> ico);

}  // namespace kz
