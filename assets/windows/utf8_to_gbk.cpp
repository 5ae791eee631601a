// iconv converts in one pass into a buffer of twice the input's size, which
// always suffices: a GBK character never takes more bytes than its UTF-8 form.
#include "assets/windows/utf8_to_gbk.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace kz::assets {

std::string to_gbk(std::string_view utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw GbkError("iconv cannot convert UTF-8 to GBK");
    std::vector<char> in(utf8.begin(), utf8.end());
    std::vector<char> out(utf8.size() * 2 + 1);
    char* in_ptr = in.data();
    size_t in_left = in.size();
    char* out_ptr = out.data();
    size_t out_left = out.size();
    size_t done = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1) || in_left != 0) throw GbkError("text has no GBK form: " + std::string(utf8));
    return std::string(out.data(), out.size() - out_left);
}

}  // namespace kz::assets
