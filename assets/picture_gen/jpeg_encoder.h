// Encoding a drawn picture as a JPEG with libjpeg, with the coding the
// built-in pictures share: YCbCr with every component sampled 1 x 1, component
// identifiers 1, 2, 3, quantisation table 0 for Y and 1 for Cb and Cr,
// Huffman coding, an Adobe APP14 segment (transform 1) and no JFIF APP0; then
// Exif and XMP, an editor segment (Photoshop, or the save-for-web "Ducky"
// segment) and, when asked, an ICC profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/picture_gen/canvas.h"

namespace kz::pictures {

enum class ScanScript {
    Sequential,               // baseline, one interleaved scan
    SpectralSelection,        // progressive, 7 scans, no successive approximation
    SuccessiveApproximation,  // progressive, 14 scans with refinement scans
};

enum class EditorSegment { Photoshop, SaveForWeb };

struct JpegSettings {
    int quality = 90;
    unsigned restart_interval = 0;  // MCUs; 0 writes no restart markers
    ScanScript scans = ScanScript::Sequential;
    EditorSegment editor = EditorSegment::Photoshop;
    bool icc_profile = false;
    std::string title;  // named in the XMP packet
};

std::vector<uint8_t> encode_jpeg(const RgbImage& image, const JpegSettings& settings);

}  // namespace kz::pictures
