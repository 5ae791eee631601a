// Helpers for the picture tests: reading the generated files, taking a JPEG
// apart marker by marker, decoding it with libjpeg, and the banner
// inventory as the galleries define it (independent of the generator).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kz::test {

std::vector<uint8_t> read_picture_file(const std::string& name);

struct JpegComponent {
    int id = 0, h = 0, v = 0, quant_table = 0;
};

struct JpegScan {
    std::vector<int> component_ids;
    int ss = 0, se = 0, ah = 0, al = 0;
};

struct JpegSegment {
    uint8_t marker = 0;
    std::vector<uint8_t> payload;  // without the length field
    bool starts_with(std::string_view prefix) const;
};

struct JpegStructure {
    std::string error;                  // empty when the file was taken apart completely
    std::vector<JpegSegment> segments;  // every marker segment in file order (SOS included)
    uint8_t frame_marker = 0;           // 0xC0, 0xC2, ...
    int precision = 0, width = 0, height = 0;
    std::vector<JpegComponent> components;
    std::vector<JpegScan> scans;
    std::optional<int> restart_interval;
    int restart_markers = 0;
    bool restart_markers_in_sequence = true;
    bool eoi_last = false;

    std::vector<const JpegSegment*> segments_with(uint8_t marker) const;
};

JpegStructure parse_jpeg(std::span<const uint8_t> bytes);

struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
    int max_channel(int x, int y) const;
};

// libjpeg with its default settings; nullopt on any libjpeg error.
std::optional<RgbPicture> decode_jpeg(std::span<const uint8_t> bytes);

enum class BannerCoding { Baseline, Spectral, Successive };

struct BannerFacts {
    std::string name;  // "hero_5_1"
    int height = 168;
    BannerCoding coding = BannerCoding::Baseline;
    bool restart_markers = true;
    bool save_for_web = false;
};

std::vector<BannerFacts> banner_inventory();

}  // namespace kz::test
