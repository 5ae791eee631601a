// Any bytes given as a picture: recognising and decoding must not crash or
// leak, and a decoded picture's region must lie inside it without overlaps
// in area (the rectangles never cover more than the picture), and the region
// taken straight from the file must equal the decoded picture's region.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "runtime/picture/picture.h"
#include "runtime/picture/picture_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    const kz::PictureKind kind = kz::recognise_picture(bytes);
    std::optional<kz::Picture> picture = kz::decode_picture(bytes);
    if (!picture) {
        if (kz::region_from_picture_file(bytes, 0xFFFFFFu)) std::abort();
        return 0;
    }
    if (kind == kz::PictureKind::None || picture->width() <= 0 || picture->height() <= 0) std::abort();
    for (uint32_t transparent : {0xFFFFFFu, picture->pixel(0, 0)}) {
        uint64_t area = 0;
        const std::vector<kz::Rect> region = kz::region_from_picture(*picture, transparent);
        std::optional<std::vector<kz::Rect>> from_file = kz::region_from_picture_file(bytes, transparent);
        if (!from_file || *from_file != region) std::abort();
        for (const kz::Rect& r : region) {
            if (r.empty() || r.x < 0 || r.y < 0 || r.x + r.w > picture->width() || r.y + r.h > picture->height())
                std::abort();
            area += static_cast<uint64_t>(r.w) * r.h;
        }
        if (area > static_cast<uint64_t>(picture->width()) * picture->height()) std::abort();
    }
    return 0;
}
