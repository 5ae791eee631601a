// Converting the descriptions' UTF-8 texts to GBK (code page 936), the
// encoding of every text in the window template block and the constants
// segment. Conversion goes through iconv; a text that GBK cannot hold is a
// build error, never a silently altered byte.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace kz::assets {

struct GbkError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws GbkError when `utf8` is not valid UTF-8 or holds a character that
// GBK has no code for.
std::string to_gbk(std::string_view utf8);

}  // namespace kz::assets
