/*
 * Checks how font_from_logfont turns a raw 60-byte record into a FontSpec, and what it returns
 * when the length is wrong. logfont() lays out the records for the first two tests. The last test
 * reads no record: it asks Pango for the family that the other two expect as substitute and
 * default.
 */
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <vector>

#include "runtime/text/text.h"

namespace kz::text {
namespace {

using namespace std::literals;

std::vector<uint8_t> logfont(int32_t height, int32_t weight, std::string_view face_gbk, uint8_t italic = 0,
                             uint8_t underline = 0, uint8_t strike = 0) {
    // Zero fill leaves the unset fields at 0 and ends a face shorter than 32 bytes with a NUL; a
    // 32-byte face fills the record to its end (28 + 32 = 60) without one.
    std::vector<uint8_t> lf(60, 0);
    std::memcpy(lf.data(), &height, 4);
    std::memcpy(lf.data() + 16, &weight, 4);
    lf[20] = italic;
    lf[21] = underline;
    lf[22] = strike;
    lf[23] = 134;  // GB2312
    lf[24] = 3;    // precisions, quality, pitch: read by nobody
    lf[25] = 2;
    lf[26] = 1;
    lf[27] = 2;
    std::memcpy(lf.data() + 28, face_gbk.data(), std::min<size_t>(face_gbk.size(), 32));
    return lf;
}

TEST(FontFromLogfont, MapsFacesAndSizes) {
    struct Case {
        std::vector<uint8_t> record;
        FontSpec expected;
    };
    // The sign of the height is dropped, a height of 0 gives 12 and a weight of 0 gives 400.
    // SimSun matches in either letter case. The last face takes all 32 bytes, so it must be read
    // without a terminator.
    const Case cases[] = {
        {logfont(-24, 400, "\xCB\xCE\xCC\xE5"sv), {"AR PL UMing CN", 24, 400}},  // 宋体
        {logfont(-12, 400, "SimSun"), {"AR PL UMing CN", 12, 400}},
        {logfont(-12, 0, "simsun"), {"AR PL UMing CN", 12, 400}},
        {logfont(16, 700, "\xBA\xDA\xCC\xE5"sv), {"黑体", 16, 700}},  // positive: cell height
        {logfont(-9, 400, "DejaVu Sans", 1, 1, 1), {"DejaVu Sans", 9, 400, true, true, true}},
        {logfont(0, 400, ""), {"AR PL UMing CN", 12, 400}},
        {logfont(-14, 400, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"), {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 14, 400}},
    };
    for (const Case& c : cases) {
        FontSpec got = font_from_logfont(c.record);
        EXPECT_EQ(got.family, c.expected.family);
        EXPECT_EQ(got.pixel_height, c.expected.pixel_height) << got.family;
        EXPECT_EQ(got.weight, c.expected.weight) << got.family;
        EXPECT_EQ(got.italic, c.expected.italic) << got.family;
        EXPECT_EQ(got.underline, c.expected.underline) << got.family;
        EXPECT_EQ(got.strike_out, c.expected.strike_out) << got.family;
    }
}

TEST(FontFromLogfont, OtherLengthsGiveTheDefaultGuiFont) {
    const FontSpec def = default_gui_font();
    EXPECT_EQ(def.family, "AR PL UMing CN");
    EXPECT_EQ(def.pixel_height, 12);
    EXPECT_EQ(def.weight, 400);
    for (size_t size : {0u, 59u, 61u, 92u}) {
        std::vector<uint8_t> record = logfont(-30, 700, "Other");
        // At 59 bytes only a zero at the end of the face is lost, so the length alone must reject
        // the record.
        record.resize(size);
        FontSpec got = font_from_logfont(record);
        EXPECT_EQ(got.family, def.family);
        EXPECT_EQ(got.pixel_height, def.pixel_height);
        EXPECT_EQ(got.weight, def.weight);
    }
}

// The mapped family must be installed: fontconfig gives it back by that name.
TEST(FontFromLogfont, SongFaceIsInstalled) {
    PangoFontDescription* desc = pango_font_description_from_string("AR PL UMing CN 12px");
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoFont* font = pango_font_map_load_font(pango_cairo_font_map_get_default(), context, desc);
    ASSERT_NE(font, nullptr);
    PangoFontDescription* loaded = pango_font_describe(font);
    // Loading can fall back to another font when the family is missing, so a non-null result
    // proves little and this name decides. The string belongs to loaded and must be read before
    // the free.
    EXPECT_STREQ(pango_font_description_get_family(loaded), "AR PL UMing CN");
    pango_font_description_free(loaded);
    g_object_unref(font);
    g_object_unref(context);
    pango_font_description_free(desc);
}

}  // namespace
}  // namespace kz::text
