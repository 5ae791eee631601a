/*
 * Encodes generated images as JPEGs in several layouts and checks that decode_picture gives the
 * very pixels libjpeg gives. The fixtures are checked too, since a layout test proves something
 * only if the encoder really wrote that layout. The remaining tests splice in metadata, which must
 * change nothing, or cut and patch the bytes, which must give no picture.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/picture/picture.h"
#include "tests/picture/picture_fixtures.h"

namespace kz {
namespace {

using test::JpegLayout;
using test::JpegOptions;

// The largest difference in any of the three colour channels; the top byte is ignored. For
// 0x102030 and 0x0E2533 the differences are 2, 5 and 3, so the result is 5.
int channel_distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

// Decoded pixels must equal plain libjpeg's RGB output of the same bytes and
// lie close to the source image.
void expect_decodes_like_libjpeg(const test::Bytes& jpeg, const test::RgbImage& source, bool grey) {
    ASSERT_EQ(recognise_picture(jpeg), PictureKind::Jpeg);
    std::optional<Picture> picture = decode_picture(jpeg);
    ASSERT_TRUE(picture.has_value());
    // Holds for grey files as well: they too must come out as RGB24.
    ASSERT_EQ(cairo_image_surface_get_format(picture->surface()), CAIRO_FORMAT_RGB24);
    ASSERT_EQ(picture->width(), source.width);
    ASSERT_EQ(picture->height(), source.height);
    test::RgbImage reference = test::libjpeg_decode(jpeg);
    ASSERT_EQ(reference.width, source.width);
    int worst = 0;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            uint32_t got = picture->pixel(x, y);
            // Equality is exact, so any decoder setting that alters pixel values must match the
            // one in libjpeg_decode.
            ASSERT_EQ(got, reference.pixel(x, y)) << x << "," << y;
            // The source is in colour, so a grey file cannot be measured against it; equal
            // channels are checked instead and worst stays 0.
            if (grey) {
                ASSERT_TRUE(((got >> 16) & 0xFF) == (got & 0xFF) && ((got >> 8) & 0xFF) == (got & 0xFF))
                    << x << "," << y;
            } else {
                worst = std::max(worst, channel_distance(got, source.pixel(x, y)));
            }
        }
    // JPEG is lossy, so the source is matched only within 12 steps per channel.
    EXPECT_LE(worst, 12);
}

struct LayoutCase {
    const char* name;
    // The second value selects greyscale. With the third set, the file carries an Adobe segment
    // and no JFIF one, as HaveTheMarkersTheyClaim checks.
    JpegOptions options;
};

class JpegLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(JpegLayouts, DecodeToTheSourcePixels) {
    // Sides that are no multiple of 8 leave partial MCUs at the right and bottom.
    test::RgbImage source = test::gradient_image(61, 43);
    // 61 is 7 * 8 + 5 and 43 is 5 * 8 + 3, so the last blocks hold 5 real columns and 3 real rows.
    test::Bytes jpeg = test::encode_jpeg(source, GetParam().options);
    expect_decodes_like_libjpeg(jpeg, source, GetParam().options.grayscale);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegLayouts,
    testing::Values(LayoutCase{"Baseline", {JpegLayout::Baseline, false, false}},
                    LayoutCase{"BaselineRestarts", {JpegLayout::BaselineWithRestarts, false, true}},
                    LayoutCase{"SpectralSelection", {JpegLayout::SpectralSelection, false, true}},
                    LayoutCase{"SuccessiveApproximation", {JpegLayout::SuccessiveApproximation, false, true}},
                    LayoutCase{"Grayscale", {JpegLayout::Baseline, true, false}},
                    LayoutCase{"GrayscaleProgressive", {JpegLayout::SuccessiveApproximation, true, false}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(JpegFixtures, HaveTheMarkersTheyClaim) {
    test::RgbImage source = test::gradient_image(61, 43);
    test::Bytes restarts = test::encode_jpeg(source, {JpegLayout::BaselineWithRestarts, false, true});
    EXPECT_GE(test::find_marker(restarts, 0xDD), 0);   // DRI
    EXPECT_GE(test::find_marker(restarts, 0xD0), 0);   // RST0
    EXPECT_EQ(test::find_marker(restarts, 0xE0), -1);  // no JFIF
    EXPECT_GE(test::find_marker(restarts, 0xEE), 0);   // Adobe
    test::Bytes spectral = test::encode_jpeg(source, {JpegLayout::SpectralSelection, false, true});
    EXPECT_GE(test::find_marker(spectral, 0xC2), 0);  // progressive SOF
    int scans = 0;
    // Counting raw byte pairs works because entropy data never holds 0xFF followed by 0xDA: a data
    // byte of 0xFF is followed by a stuffed zero.
    for (size_t i = 0; i + 1 < spectral.size(); ++i) scans += spectral[i] == 0xFF && spectral[i + 1] == 0xDA;
    EXPECT_EQ(scans, 7);
}

// Exif orientation 6 (turn right) and an ICC profile segment change nothing:
// the picture keeps its size and its pixels.
TEST(JpegMetadata, IsNotApplied) {
    // The sides differ, so a picture turned by the orientation tag would come out as 20 x 48.
    test::RgbImage source = test::gradient_image(48, 20);
    const test::Bytes plain = test::encode_jpeg(source, {JpegLayout::Baseline, false, true});
    // The length 0x22 counts itself but not the marker: 34 + 2 = 36 bytes. The one directory entry
    // is tag 0x0112 with the value 6, little-endian.
    const test::Bytes exif = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0,
                              1,    0,    0x12, 0x01, 3,   0,   1,   0,   0, 0, 6,   0,   0,    0, 0, 0, 0, 0};
    test::Bytes icc = {0xFF, 0xE2, 0x00, 0x20, 'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, 1, 1};
    // Brings the segment to 34 bytes, its stated length of 0x20 plus the marker.
    icc.resize(icc.size() + 16, 0x55);  // no real profile: a decoder that read it would have to give up
    // Both segments go directly after the two SOI bytes, ahead of everything else in the file.
    test::Bytes tagged(plain.begin(), plain.begin() + 2);
    tagged.insert(tagged.end(), exif.begin(), exif.end());
    tagged.insert(tagged.end(), icc.begin(), icc.end());
    tagged.insert(tagged.end(), plain.begin() + 2, plain.end());
    std::optional<Picture> a = decode_picture(plain), b = decode_picture(tagged);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b->width(), 48);
    ASSERT_EQ(b->height(), 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(a->pixel(x, y), b->pixel(x, y)) << x << "," << y;
}

// Every proper prefix of a file is damaged: none may decode or crash.
TEST(JpegDamage, EveryTruncationGivesNoPicture) {
    test::RgbImage source = test::gradient_image(24, 16);
    // One sequential and one progressive file. A cut progressive file can already hold a coarse
    // version of the whole image, and that must be refused too.
    for (JpegLayout layout : {JpegLayout::BaselineWithRestarts, JpegLayout::SuccessiveApproximation}) {
        test::Bytes jpeg = test::encode_jpeg(source, {layout, false, true, 90});
        ASSERT_TRUE(decode_picture(jpeg).has_value());
        // Runs from the empty input to the file lacking just its last byte. libjpeg's own memory
        // source merely warns at an early end and supplies an EOI, so the refusal has to cover
        // warnings of that kind.
        for (size_t n = 0; n < jpeg.size(); ++n)
            EXPECT_FALSE(decode_picture(std::span(jpeg.data(), n)).has_value()) << "prefix of " << n << " bytes";
    }
}

TEST(JpegDamage, CorruptFilesGiveNoPicture) {
    test::RgbImage source = test::gradient_image(40, 32);
    const test::Bytes good = test::encode_jpeg(source, {JpegLayout::Baseline, false, true});
    const long sof = test::find_marker(good, 0xC0);
    const long sos = test::find_marker(good, 0xDA);
    // The offsets are cast to size_t and used as indices below, so a marker that was not found
    // (-1) must stop the test here.
    ASSERT_GT(sof, 0);
    ASSERT_GT(sos, sof);
    struct Case {
        const char* name;
        test::Bytes bytes;
    };
    std::vector<Case> cases;
    test::Bytes garbage = {0xFF, 0xD8};
    // The remainder is at most 250, so no byte is 0xFF and no further marker follows SOI.
    for (int i = 0; i < 600; ++i) garbage.push_back(static_cast<uint8_t>((i * 37 + 11) % 251));
    cases.push_back({"garbage after SOI", garbage});
    test::Bytes early_eoi = good;
    // The offset points at the 0xFF byte; the marker code is the byte after it.
    early_eoi[static_cast<size_t>(sof) + 1] = 0xD9;  // EOI where the frame header belongs
    cases.push_back({"EOI instead of SOF", early_eoi});
    test::Bytes lossless = good;
    lossless[static_cast<size_t>(sof) + 1] = 0xC3;  // a lossless frame, which libjpeg does not decode
    cases.push_back({"unsupported SOF", lossless});
    test::Bytes marker_in_scan = good;
    // The scan header of a three-component image takes 14 bytes with its marker, so offset 40 lies
    // well inside the entropy data.
    marker_in_scan[static_cast<size_t>(sos) + 40] = 0xFF;
    marker_in_scan[static_cast<size_t>(sos) + 41] = 0xC4;  // a DHT marker in the middle of the entropy data
    cases.push_back({"marker in scan", marker_in_scan});
    test::Bytes no_sof = good;
    // Removes the marker and its segment. The big-endian length counts its own two bytes but not
    // the marker, hence the extra 2: with three components 17 + 2 = 19 bytes go.
    no_sof.erase(no_sof.begin() + sof, no_sof.begin() + sof + 2 + (good[sof + 2] << 8 | good[sof + 3]));
    cases.push_back({"no frame header", no_sof});
    for (const Case& c : cases) EXPECT_FALSE(decode_picture(c.bytes).has_value()) << c.name;
}

}  // namespace
}  // namespace kz
