// The font check: one fontconfig listing by character set, on a worker, and
// at most one line on standard error.
#include "runtime/core/font_check.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <mutex>

namespace kz::core {
namespace {

// 运行时出错 错误 确定 英雄 皮肤 记录: the error box and the captions.
constexpr FcChar32 kSample[] = {0x8FD0, 0x884C, 0x65F6, 0x51FA, 0x9519, 0x8BEF, 0x786E,
                                0x5B9A, 0x82F1, 0x96C4, 0x76AE, 0x80A4, 0x8BB0, 0x5F55};

bool some_font_covers_the_sample() {
    if (!FcInit()) return true;  // nothing to tell without fontconfig
    FcCharSet* wanted = FcCharSetCreate();
    for (FcChar32 c : kSample) FcCharSetAddChar(wanted, c);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, fields);
    bool covered = fonts && fonts->nfont > 0;
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(wanted);
    return covered;
}

}  // namespace

void check_fonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (some_font_covers_the_sample()) return;
        std::fputs(
            "kestrow-zorvik: no installed font has the Chinese characters of the texts, so they show as "
            "boxes; install the Debian package fonts-arphic-uming\n",
            stderr);
    });
}

}  // namespace kz::core
