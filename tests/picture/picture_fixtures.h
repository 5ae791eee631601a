// Small pictures for the tests, written with libjpeg and giflib themselves.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kz::test {

using Bytes = std::vector<uint8_t>;

// An RGB image, 3 bytes a pixel, row by row.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t pixel(int x, int y) const;  // 0x00RRGGBB
};

// A smooth picture with some colour in it, which JPEG keeps closely.
RgbImage gradient_image(int width, int height);

// Panels with texture and edges, closer to a photograph's cost to decode.
RgbImage banner_image(int width, int height);

enum class JpegLayout {
    Baseline,
    BaselineWithRestarts,     // a restart marker after every MCU row
    SpectralSelection,        // progressive, 7 scans, no successive approximation
    SuccessiveApproximation,  // progressive as jpeg_simple_progression makes it
};

struct JpegOptions {
    JpegLayout layout = JpegLayout::Baseline;
    bool grayscale = false;
    bool adobe_without_jfif = false;  // an Adobe segment (transform 1 for YCbCr) instead of JFIF
    int quality = 95;
};

// Three components sampled 1 x 1, as the built-in pictures are.
Bytes encode_jpeg(const RgbImage& image, const JpegOptions& options);

// The same bytes decoded by plain libjpeg into RGB (grey repeated), or an
// empty image when libjpeg fails.
RgbImage libjpeg_decode(std::span<const uint8_t> jpeg);

// What a bare libjpeg user does, the benchmarks' yardstick: default settings,
// RGB rows into `rgb` (resized to fit), no recovery from libjpeg errors.
void plain_libjpeg_decode(std::span<const uint8_t> jpeg, std::vector<uint8_t>& rgb);

// Byte offset of the first marker FF `code` in a JPEG file, or -1.
long find_marker(const Bytes& jpeg, uint8_t code);

struct GifImageSpec {
    int screen_w = 0, screen_h = 0;
    std::vector<uint32_t> global_colours;  // 0x00RRGGBB; empty: no global table
    int background_index = 0;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> local_colours;  // empty: no local table
    std::vector<uint8_t> indices;         // width * height, row by row
    bool interlaced = false;
    int transparent_index = -1;  // >= 0: a graphic control extension (GIF89a)
};

Bytes encode_gif(const GifImageSpec& spec, bool gif89);

}  // namespace kz::test
