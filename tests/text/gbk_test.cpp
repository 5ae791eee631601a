/*
 * Checks gbk_to_utf8 on text that converts whole and on text with bytes it must replace with
 * U+FFFD.
 */
#include <gtest/gtest.h>

#include "runtime/text/text.h"

namespace kz::text {
namespace {

using namespace std::literals;

TEST(GbkToUtf8, ConvertsTheRuntimesTexts) {
    struct Case {
        std::string_view gbk, utf8;
    };
    // The sv suffix keeps the literal's full length, so the text after the embedded NUL is
    // compared too.
    const Case cases[] = {
        {"\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED\x21"sv, "运行时出错!"sv},
        {"\xB4\xED\xCE\xF3\xB4\xFA\xC2\xEB\xA3\xBA"sv, "错误代码："sv},
        {"\xCE\xA8\xD2\xBB\xB9\xD9\xCD\xF8\xA3\xBA"
         "http://x.cn/"sv,
         "唯一官网：http://x.cn/"sv},
        {"\xCB\xCE\xCC\xE5"sv, "宋体"sv},
        {"plain ASCII\r\n"sv, "plain ASCII\r\n"sv},
        {""sv, ""sv},
        {"a\0b"sv, "a\0b"sv},
    };
    for (const Case& c : cases) EXPECT_EQ(gbk_to_utf8(c.gbk), c.utf8) << testing::PrintToString(c.gbk);
}

TEST(GbkToUtf8, ReplacesBadBytesAndGoesOn) {
    struct Case {
        std::string_view gbk, utf8;
    };
    // \xFF and B are separate literals because \xFFB would be read as one escape. A lead byte
    // without a trail consumes only itself: after \x81 the space is still converted.
    const Case cases[] = {
        {"A\xFF"
         "B"sv,
         "A\uFFFDB"sv},                         // no GBK byte at all
        {"\xCB\xCE\xCC"sv, "宋\uFFFD"sv},       // a character cut off at the end
        {"\x81\x20\xCB\xCE"sv, "\uFFFD 宋"sv},  // a lead byte without its trail
        {"\xFF\xFF\xFF"sv, "\uFFFD\uFFFD\uFFFD"sv},
    };
    for (const Case& c : cases) EXPECT_EQ(gbk_to_utf8(c.gbk), c.utf8) << testing::PrintToString(c.gbk);
}

}  // namespace
}  // namespace kz::text
