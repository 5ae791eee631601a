// LOGFONT records to font requests.
//
// A LOGFONTA is 60 bytes: the height as a 32-bit integer at 0, the weight at
// 16, the italic, underline and strike-out bytes at 20 to 22, the character
// set at 23 and a zero-terminated GBK face name of up to 32 bytes at 28. A
// negative height is the character height in pixels and a positive one the
// cell height; both are taken as the pixel height. The runtime maps the face
// names itself, since fontconfig would give "宋体" a sans face.
#include <cstring>

#include "runtime/text/text.h"

namespace kz::text {
namespace {

constexpr const char* song_family = "AR PL UMing CN";
constexpr size_t logfont_size = 60;
constexpr size_t face_offset = 28;
constexpr size_t face_size = 32;

int32_t read_int32(std::span<const uint8_t> bytes, size_t offset) {
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);  // little-endian, as the record is
    return value;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string map_face(std::string_view face_utf8) {
    if (face_utf8.empty() || face_utf8 == "宋体" || equals_ignoring_case(face_utf8, "SimSun")) return song_family;
    return std::string(face_utf8);
}

}  // namespace

FontSpec default_gui_font() {
    FontSpec spec;
    spec.family = song_family;
    spec.pixel_height = 12;
    spec.weight = 400;
    return spec;
}

FontSpec font_from_logfont(std::span<const uint8_t> logfont) {
    FontSpec spec = default_gui_font();
    if (logfont.size() != logfont_size) return spec;
    int64_t height = read_int32(logfont, 0);
    if (height != 0) spec.pixel_height = static_cast<int>(height < 0 ? -height : height);
    int32_t weight = read_int32(logfont, 16);
    if (weight > 0) spec.weight = weight;  // 0 is "don't care": normal
    spec.italic = logfont[20] != 0;
    spec.underline = logfont[21] != 0;
    spec.strike_out = logfont[22] != 0;
    auto face = reinterpret_cast<const char*>(logfont.data() + face_offset);
    spec.family = map_face(gbk_to_utf8(std::string_view(face, strnlen(face, face_size))));
    return spec;
}

}  // namespace kz::text
