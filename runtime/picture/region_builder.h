// Building a window region row by row: each row is cut into runs of pixels
// whose colour differs from the transparent colour; consecutive rows with the
// same runs form one band, and each run of a band becomes one rectangle as
// high as the band. The rectangles come out sorted by band and then by
// column, and a picture with no transparent pixel gives a single rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/platform.h"

namespace kz::picture {

class RegionBuilder {
public:
    RegionBuilder(int width, uint32_t transparent_rgb);
    // The next row: `width` pixels of 0x??RRGGBB (the top byte is ignored).
    void add_row(const uint32_t* row);
    // The next row, the same as the one added last (there must be one).
    void repeat_row() { ++m_row; }
    std::vector<Rect> finish();

private:
    struct Run {
        int x0 = 0, x1 = 0;  // columns [x0, x1)
        friend bool operator==(const Run&, const Run&) = default;
    };
    void emit_band(int end_row);

    int m_width = 0;
    uint32_t m_transparent = 0;
    int m_row = 0;
    int m_band_top = 0;
    std::vector<Run> m_band, m_current;
    std::vector<Rect> m_rects;
};

}  // namespace kz::picture
