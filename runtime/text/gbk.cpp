// GBK to UTF-8 through iconv.
//
// The program's texts are GBK. iconv converts them a run at a time; a byte
// sequence that is no GBK character (or is cut off at the end) becomes one
// U+FFFD and conversion goes on behind it, so a text always converts.
// Plain ASCII, the common case, is copied as it is.
#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "runtime/text/text.h"

namespace kz::text {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

iconv_t open_converter() {
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "GB18030");
    return cd;
}

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Appends everything that converts; on a bad sequence appends U+FFFD and
// skips one byte.
void convert(iconv_t cd, std::string_view gbk, std::string& out) {
    char* in = const_cast<char*>(gbk.data());
    size_t in_left = gbk.size();
    char buffer[1024];
    while (in_left > 0) {
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        size_t result = iconv(cd, &in, &in_left, &dst, &dst_left);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
        out.append(replacement);  // EILSEQ, or EINVAL for a sequence cut off at the end
        ++in;
        --in_left;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) {
    if (is_ascii(gbk)) return std::string(gbk);
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    iconv_t cd = open_converter();
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No GBK converter at all: keep the ASCII and mark the rest.
        for (char c : gbk) out.append(static_cast<unsigned char>(c) < 0x80 ? std::string_view(&c, 1) : replacement);
        return out;
    }
    convert(cd, gbk, out);
    iconv_close(cd);
    return out;
}

}  // namespace kz::text
