// The metadata segments written into every generated JPEG. None of them is
// read by the runtime; they give the files the make-up of pictures saved by
// an image editor. Every segment is fixed content (no dates, no host data),
// so the files come out the same on every build.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kz::pictures {

// APP1 "Exif\0\0" + a little-endian TIFF with one IFD holding Orientation = 1.
std::vector<uint8_t> exif_segment();
// APP1 "http://ns.adobe.com/xap/1.0/\0" + an XMP packet naming the picture.
std::vector<uint8_t> xmp_segment(const std::string& title);
// APP13 "Photoshop 3.0\0" + 8BIM image resources (resolution, IPTC version).
std::vector<uint8_t> photoshop_segment();
// APP12 "Ducky" save-for-web segment with its quality block.
std::vector<uint8_t> ducky_segment(int quality);
// A small ICC v2 display profile: sRGB primaries, D50 white, gamma 2.2 curves.
std::vector<uint8_t> srgb_icc_profile();

}  // namespace kz::pictures
