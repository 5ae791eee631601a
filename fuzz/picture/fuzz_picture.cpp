// Any bytes given as a picture: recognising and decoding must not crash or
// leak, and a decoded picture's region must lie inside it without overlaps
// in area (the rectangles never cover more than the picture).
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/picture/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    const kz::PictureKind kind = kz::recognise_picture(bytes);
    std::optional<kz::Picture> picture = kz::decode_picture(bytes);
    if (!picture) return 0;
    if (kind == kz::PictureKind::None || picture->width() <= 0 || picture->height() <= 0) std::abort();
    for (uint32_t transparent : {0xFFFFFFu, picture->pixel(0, 0)}) {
        uint64_t area = 0;
        for (const kz::Rect& r : kz::region_from_picture(*picture, transparent)) {
            if (r.empty() || r.x < 0 || r.y < 0 || r.x + r.w > picture->width() || r.y + r.h > picture->height())
                std::abort();
            area += static_cast<uint64_t>(r.w) * r.h;
        }
        if (area > static_cast<uint64_t>(picture->width()) * picture->height()) std::abort();
    }
    return 0;
}
