// The JPEG reader walks the markers itself: marker segments by their length
// fields, entropy-coded data byte by byte (FF 00 is a stuffed byte, FF D0 to
// D7 a restart marker, anything else ends the scan).
#include "tests/picture_gen/picture_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "tests/picture/picture_fixtures.h"

namespace kz::test {
namespace {

// Reads picture files, takes a JPEG apart and states which coding each banner must have.
// parse_jpeg walks from marker to marker; note_segment picks frame, scan and restart facts out of
// the payloads, and after a scan header skip_entropy_data finds the next marker. They all write
// into one JpegStructure, whose error stays empty only when an end marker was reached. Pixels come
// separately from libjpeg_decode, and banner_inventory builds its list from names alone, without
// opening a file.
int be16(std::span<const uint8_t> b, size_t at) { return b[at] << 8 | b[at + 1]; }

void read_frame(JpegStructure& j, const std::vector<uint8_t>& p) {
    if (p.size() < 6) return;
    j.precision = p[0], j.height = p[1] << 8 | p[2], j.width = p[3] << 8 | p[4];
    // Stops at the count announced in p[5] or at the end of the payload, whichever comes first.
    // Each component takes three bytes: id, sampling, quantisation table. A sampling byte of 0x11
    // gives h 1 and v 1.
    for (size_t i = 6; i + 2 < p.size() && j.components.size() < p[5]; i += 3)
        j.components.push_back({p[i], p[i + 1] >> 4, p[i + 1] & 15, p[i + 2]});
}

void read_scan(JpegStructure& j, const std::vector<uint8_t>& p) {
    JpegScan s;
    size_t n = p.empty() ? 0 : p[0];
    // The payload is a count, n pairs of id and table selector, then three bytes. For n = 3 that
    // makes 10 bytes, with ids at 1, 3, 5 and ss, se, ah/al at 7, 8, 9. A shorter payload records
    // no scan.
    if (p.size() < 1 + 2 * n + 3) return;
    for (size_t i = 0; i < n; ++i) s.component_ids.push_back(p[1 + 2 * i]);
    s.ss = p[1 + 2 * n], s.se = p[2 + 2 * n], s.ah = p[3 + 2 * n] >> 4, s.al = p[3 + 2 * n] & 15;
    j.scans.push_back(s);
}

// Skips the entropy-coded data that starts at `at`; returns the next marker's position.
size_t skip_entropy_data(JpegStructure& j, std::span<const uint8_t> b, size_t at) {
    // Restart numbers begin at 0 again in each scan and wrap from 7 to 0.
    int expected = 0;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) {
            ++at;
            continue;
        }
        uint8_t next = b[at + 1];
        if (next == 0x00) {
            at += 2;
            continue;
        }
        if (next >= 0xD0 && next <= 0xD7) {
            j.restart_markers_in_sequence &= next - 0xD0 == expected;
            expected = (expected + 1) % 8;
            ++j.restart_markers, at += 2;
            continue;
        }
        if (next == 0xFF) {
            // Only one byte is skipped, because the second FF may itself begin the next marker.
            ++at;
            continue;
        }
        return at;
    }
    return b.size();
}

void note_segment(JpegStructure& j, const JpegSegment& s) {
    // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
    // conditioning).
    if (s.marker >= 0xC0 && s.marker <= 0xCF && s.marker != 0xC4 && s.marker != 0xC8 && s.marker != 0xCC) {
        j.frame_marker = s.marker;
        read_frame(j, s.payload);
    } else if (s.marker == 0xDA) {
        read_scan(j, s.payload);
    } else if (s.marker == 0xDD && s.payload.size() >= 2) {
        j.restart_interval = s.payload[0] << 8 | s.payload[1];
    }
}

}  // namespace

std::vector<uint8_t> read_picture_file(const std::string& name) {
    // A file that cannot be opened gives an empty vector, which parse_jpeg reports as having no
    // SOI.
    std::ifstream in(std::string(KZ_PICTURE_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool JpegSegment::starts_with(std::string_view prefix) const {
    return payload.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), payload.begin());
}

// The pointers refer into segments, so they hold only while this structure lives and its segments
// stay unchanged.
std::vector<const JpegSegment*> JpegStructure::segments_with(uint8_t marker) const {
    std::vector<const JpegSegment*> out;
    for (const auto& s : segments)
        if (s.marker == marker) out.push_back(&s);
    return out;
}

JpegStructure parse_jpeg(std::span<const uint8_t> b) {
    JpegStructure j;
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return j.error = "no SOI", j;
    size_t at = 2;
    while (at + 1 < b.size()) {
        if (b[at] != 0xFF) return j.error = "no marker at " + std::to_string(at), j;
        uint8_t marker = b[at + 1];
        if (marker == 0xD9) {
            j.eoi_last = at + 2 == b.size();
            return j;
        }
        if (at + 4 > b.size()) break;
        // The length counts its own two bytes but not the marker. A length of 14 gives 12 payload
        // bytes from at + 4, and the next marker is looked for 16 bytes further on.
        size_t length = size_t(be16(b, at + 2));
        if (length < 2 || at + 2 + length > b.size()) return j.error = "bad segment length", j;
        JpegSegment s{marker, std::vector<uint8_t>(b.begin() + at + 4, b.begin() + at + 2 + length)};
        // Must come before the move below, which takes the payload out of s.
        note_segment(j, s);
        j.segments.push_back(std::move(s));
        at += 2 + length;
        if (marker == 0xDA) at = skip_entropy_data(j, b, at);
    }
    j.error = "no EOI";
    return j;
}

int RgbPicture::max_channel(int x, int y) const {
    const uint8_t* p = at(x, y);
    return std::max({int(p[0]), int(p[1]), int(p[2])});
}

std::optional<RgbPicture> decode_jpeg(std::span<const uint8_t> bytes) {
    RgbImage image = libjpeg_decode(bytes);
    if (image.width == 0) return std::nullopt;
    return RgbPicture{image.width, image.height, std::move(image.rgb)};
}

std::vector<BannerFacts> banner_inventory() {
    // Every banner not coded as baseline, the two successive ones included.
    const std::set<std::string> progressive = {"hero_1_3",  "hero_3_1",  "hero_3_2",  "hero_4_2",  "hero_4_3",
                                               "skin_3_2",  "skin_6_3",  "skin_7_1",  "skin_7_2",  "skin_7_3",
                                               "skin_8_1",  "skin_8_3",  "skin_10_1", "skin_10_3", "skin_11_1",
                                               "skin_11_3", "skin_12_1", "skin_12_2", "skin_12_3", "skin_13_1",
                                               "skin_13_2", "skin_13_3", "skin_14_3", "skin_17_1", "skin_17_2"};
    std::vector<BannerFacts> out;
    for (auto [gallery, pages] : {std::pair{"hero", 8}, {"skin", 17}, {"other", 3}})
        for (int page = 1; page <= pages; ++page)
            for (int row = 1; row <= 3; ++row) {
                BannerFacts f;
                f.name = std::string(gallery) + "_" + std::to_string(page) + "_" + std::to_string(row);
                f.height = f.name == "hero_5_1" || f.name == "skin_13_2" ? 169 : 168;
                bool successive = f.name == "hero_1_3" || f.name == "hero_4_2";
                // successive is tested first: those two names are in the set as well and would
                // otherwise become Spectral.
                f.coding = successive                  ? BannerCoding::Successive
                           : progressive.count(f.name) ? BannerCoding::Spectral
                                                       : BannerCoding::Baseline;
                f.restart_markers = f.coding == BannerCoding::Baseline && f.name != "hero_7_2";
                f.save_for_web = successive || f.name == "hero_7_2";
                out.push_back(f);
            }
    return out;
}

}  // namespace kz::test
