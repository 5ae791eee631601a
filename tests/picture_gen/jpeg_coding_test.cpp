// The coding facts of every generated JPEG, read from the files themselves:
// frame type and size, components and sampling, tables, metadata segments,
// restart intervals and markers, the scan scripts and the final EOI.
#include <gtest/gtest.h>

#include "tests/picture_gen/picture_files.h"

namespace kz::test {
namespace {

// Checks how the generated JPEG files are coded. Each parameterised test reads one file, has
// parse_jpeg take it apart and gives the result to expect_common_coding, then compares the rest
// with that picture's own facts. Metadata segments are recognised by their leading bytes. Both of
// these tests end with a libjpeg decode, because the marker walk steps over the compressed data
// without interpreting it. A separate test pins the totals of the banner inventory that drives the
// first one.
uint32_t be32(const std::vector<uint8_t>& p, size_t at) {
    return uint32_t(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
}

// Orientation from the Exif segment's first IFD; 0 when absent.
int exif_orientation(const JpegSegment& s) {
    const std::vector<uint8_t>& p = s.payload;
    // 14 bytes cover the 6-byte prefix and the 8-byte TIFF header, so u32(10) below stays in
    // range. The view needs its explicit length because a plain literal would end at the first
    // NUL.
    if (p.size() < 14 || !s.starts_with(std::string_view("Exif\0\0", 6))) return 0;
    bool little = p[6] == 'I';
    auto u16 = [&](size_t at) { return little ? p[at] | p[at + 1] << 8 : p[at] << 8 | p[at + 1]; };
    auto u32 = [&](size_t at) {
        return little ? uint32_t(u16(at) | u16(at + 2) << 16) : uint32_t(u16(at) << 16 | u16(at + 2));
    };
    // The IFD offset counts from the TIFF header, which starts at payload byte 6. An offset of 8
    // gives ifd 14, with the entry count at 14 and the first entry at 16.
    size_t ifd = 6 + u32(10);
    if (ifd + 2 > p.size()) return 0;
    for (int i = 0, n = u16(ifd); i < n && ifd + 2 + 12 * (i + 1) <= p.size(); ++i) {
        size_t e = ifd + 2 + 12 * i;
        // An entry has 12 bytes: tag, type, count, then the value at e + 8. Type 3 is a 16-bit
        // value, which sits in the first two value bytes in either byte order.
        if (u16(e) == 0x0112 && u16(e + 2) == 3) return u16(e + 8);
    }
    return 0;
}

// The coding shared by every built-in JPEG.
void expect_common_coding(const JpegStructure& j) {
    // A failed ASSERT leaves only this function; the calling test carries on with its own checks.
    ASSERT_TRUE(j.error.empty()) << j.error;
    EXPECT_TRUE(j.eoi_last);
    EXPECT_EQ(j.precision, 8);
    ASSERT_EQ(j.components.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(j.components[c].id, c + 1);
        // 1x1 sampling for all three components makes an MCU one 8x8 block, which
        // expected_restart_markers relies on.
        EXPECT_EQ(j.components[c].h, 1);
        EXPECT_EQ(j.components[c].v, 1);
        EXPECT_EQ(j.components[c].quant_table, c == 0 ? 0 : 1);
    }
    EXPECT_FALSE(j.segments_with(0xDB).empty());
    EXPECT_FALSE(j.segments_with(0xC4).empty()) << "Huffman tables";
    EXPECT_TRUE(j.segments_with(0xE0).empty()) << "no JFIF";
    EXPECT_TRUE(j.segments_with(0xFE).empty()) << "no comment";
    auto adobe = j.segments_with(0xEE);
    ASSERT_EQ(adobe.size(), 1u);
    ASSERT_TRUE(adobe[0]->starts_with("Adobe"));
    ASSERT_EQ(adobe[0]->payload.size(), 12u);
    EXPECT_EQ(adobe[0]->payload[11], 1) << "transform 1: YCbCr";
    int exif = 0, xmp = 0;
    for (const JpegSegment* s : j.segments_with(0xE1)) {
        if (s->starts_with(std::string_view("Exif\0\0", 6))) {
            ++exif;
            EXPECT_EQ(exif_orientation(*s), 1);
        }
        if (s->starts_with(std::string_view("http://ns.adobe.com/xap/1.0/\0", 29))) ++xmp;
    }
    EXPECT_EQ(exif, 1);
    EXPECT_EQ(xmp, 1);
}

bool has_icc(const JpegStructure& j) {
    for (const JpegSegment* s : j.segments_with(0xE2))
        if (s->starts_with(std::string_view("ICC_PROFILE\0", 12))) return true;
    return false;
}

int photoshop_segments(const JpegStructure& j) {
    int n = 0;
    for (const JpegSegment* s : j.segments_with(0xED))
        n += s->starts_with(std::string_view("Photoshop 3.0\0", 14)) && s->payload.size() > 18 &&
             std::string_view(reinterpret_cast<const char*>(&s->payload[14]), 4) == "8BIM";
    return n;
}

int ducky_segments(const JpegStructure& j) {
    int n = 0;
    for (const JpegSegment* s : j.segments_with(0xEC)) n += s->starts_with("Ducky");
    return n;
}

int expected_restart_markers(const JpegStructure& j) {
    // Both divisions round up. At 862x168 there are 108 * 21 = 2268 MCUs, and an interval of 108,
    // one MCU row, cuts them into 21 runs with 20 markers between them and none after the last.
    // The caller must first make sure that restart_interval holds a value.
    int mcus = ((j.width + 7) / 8) * ((j.height + 7) / 8);
    return (mcus + *j.restart_interval - 1) / *j.restart_interval - 1;
}

// Every coefficient of every component ends at full precision, each refinement
// continuing from the point where the scan before it stopped.
void expect_complete_scan_script(const JpegStructure& j) {
    // bit[id][k] is the lowest bit position sent so far for a coefficient. Component ids 1 to 3
    // index it directly, so row 0 stays unused.
    int bit[4][64];
    for (auto& component : bit)
        for (int& b : component) b = -1;  // -1: not coded yet
    for (const JpegScan& s : j.scans)
        for (int id : s.component_ids)
            for (int k = s.ss; k <= s.se; ++k) {
                int& b = bit[id][k];
                // A first scan (ah 0) must find the coefficient uncoded; a refinement must name
                // the position where the last scan stopped. With ah 0, al 1 followed by ah 1, al
                // 0, b goes from -1 to 1 to 0.
                EXPECT_TRUE(s.ah == 0 ? b == -1 : b == s.ah) << "component " << id << " coefficient " << k;
                b = s.al;
            }
    // A coefficient that no scan covered is still -1 here and fails just like one left short of
    // bit 0.
    for (int id = 1; id <= 3; ++id)
        for (int k = 0; k < 64; ++k) EXPECT_EQ(bit[id][k], 0) << "component " << id << " coefficient " << k;
}

class BannerCodingTest : public testing::TestWithParam<BannerFacts> {};

TEST_P(BannerCodingTest, HasTheGalleryCoding) {
    const BannerFacts& f = GetParam();
    std::vector<uint8_t> bytes = read_picture_file(f.name + ".jpg");
    JpegStructure j = parse_jpeg(bytes);
    expect_common_coding(j);
    EXPECT_EQ(j.width, 862);
    EXPECT_EQ(j.height, f.height);
    EXPECT_FALSE(has_icc(j));
    EXPECT_EQ(photoshop_segments(j), f.save_for_web ? 0 : 1);
    EXPECT_EQ(ducky_segments(j), f.save_for_web ? 1 : 0);
    if (f.coding == BannerCoding::Baseline) {
        EXPECT_EQ(j.frame_marker, 0xC0);
        EXPECT_EQ(j.scans.size(), 1u);
    } else {
        EXPECT_EQ(j.frame_marker, 0xC2);
        bool successive = f.coding == BannerCoding::Successive;
        EXPECT_EQ(j.scans.size(), successive ? 14u : 7u);
        bool any_refinement = false;
        // Pure spectral selection sends each coefficient once at full precision, so ah and al are
        // 0 in every scan.
        for (const JpegScan& s : j.scans) any_refinement |= s.ah != 0 || s.al != 0;
        EXPECT_EQ(any_refinement, successive);
        expect_complete_scan_script(j);
    }
    if (f.restart_markers) {
        ASSERT_TRUE(j.restart_interval.has_value());
        EXPECT_EQ(*j.restart_interval, 108);
        EXPECT_EQ(j.restart_markers, expected_restart_markers(j));
        EXPECT_TRUE(j.restart_markers_in_sequence);
    } else {
        // An interval of 0 switches restarts off, so it counts the same as having no DRI segment.
        EXPECT_TRUE(!j.restart_interval || *j.restart_interval == 0);
        EXPECT_EQ(j.restart_markers, 0);
    }
    auto decoded = decode_jpeg(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 862);
    EXPECT_EQ(decoded->height, f.height);
}

INSTANTIATE_TEST_SUITE_P(AllBanners, BannerCodingTest, testing::ValuesIn(banner_inventory()),
                         [](const testing::TestParamInfo<BannerFacts>& info) { return info.param.name; });

TEST(BannerInventory, CountsMatchTheGalleries) {
    int progressive = 0, successive = 0, tall = 0, without_restarts = 0;
    for (const BannerFacts& f : banner_inventory()) {
        progressive += f.coding != BannerCoding::Baseline;
        successive += f.coding == BannerCoding::Successive;
        tall += f.height == 169;
        without_restarts += f.coding == BannerCoding::Baseline && !f.restart_markers;
    }
    EXPECT_EQ(banner_inventory().size(), 84u);
    EXPECT_EQ(progressive, 25);
    EXPECT_EQ(successive, 2);
    EXPECT_EQ(tall, 2);
    EXPECT_EQ(without_restarts, 1);
}

struct WindowPictureFacts {
    const char* file;
    int width, height, restart_interval;
    bool icc;
};

class WindowPictureCodingTest : public testing::TestWithParam<WindowPictureFacts> {};

TEST_P(WindowPictureCodingTest, IsBaselineWithItsRestartInterval) {
    const WindowPictureFacts& f = GetParam();
    std::vector<uint8_t> bytes = read_picture_file(f.file);
    JpegStructure j = parse_jpeg(bytes);
    expect_common_coding(j);
    EXPECT_EQ(j.frame_marker, 0xC0);
    EXPECT_EQ(j.width, f.width);
    EXPECT_EQ(j.height, f.height);
    ASSERT_TRUE(j.restart_interval.has_value());
    EXPECT_EQ(*j.restart_interval, f.restart_interval);
    EXPECT_EQ(j.restart_markers, expected_restart_markers(j));
    EXPECT_EQ(has_icc(j), f.icc);
    EXPECT_EQ(photoshop_segments(j), 1);
    if (f.icc) {
        const JpegSegment* icc = j.segments_with(0xE2).front();
        // The 14 leading bytes are the 12-byte signature, the chunk number and the chunk count.
        // With a single chunk the whole profile follows, so its own size field must equal the rest
        // of the payload.
        ASSERT_GE(icc->payload.size(), 14u + 132u);
        EXPECT_EQ(icc->payload[12], 1);  // chunk 1
        EXPECT_EQ(icc->payload[13], 1);  // of 1
        EXPECT_EQ(be32(icc->payload, 14), icc->payload.size() - 14) << "profile size field";
        EXPECT_EQ(std::string(icc->payload.begin() + 14 + 36, icc->payload.begin() + 14 + 40), "acsp");
    }
    auto decoded = decode_jpeg(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, f.width);
}

INSTANTIATE_TEST_SUITE_P(WindowPictures, WindowPictureCodingTest,
                         testing::Values(WindowPictureFacts{"main_background.jpg", 880, 720, 110, true},
                                         WindowPictureFacts{"notice.jpg", 392, 200, 49, true},
                                         WindowPictureFacts{"button_normal.jpg", 106, 22, 14, false},
                                         WindowPictureFacts{"button_hot.jpg", 106, 22, 14, false}),
                         [](const testing::TestParamInfo<WindowPictureFacts>& info) {
                             std::string name = info.param.file;
                             // googletest takes only letters, digits and underscores in these
                             // names, so the extension is cut off: notice.jpg becomes notice.
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace kz::test
