// The generated version record through read_version_record, the layout's
// round trip, and broken records.
#include "runtime/resources/version_record.h"

#include <gtest/gtest.h>

#include "runtime/templates/little_endian.h"
#include "tests/picture_gen/picture_files.h"

namespace kz::test {
namespace {

TEST(VersionRecord, GeneratedRecordHoldsVersionsAndTheStringTableInOrder) {
    std::vector<uint8_t> bytes = read_picture_file("version.bin");
    auto r = read_version_record(bytes);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->file_version, (std::array<uint16_t, 4>{1, 9, 1, 4}));
    EXPECT_EQ(r->product_version, (std::array<uint16_t, 4>{1, 9, 1, 4}));
    EXPECT_EQ(r->file_flags, 0u);
    EXPECT_EQ(r->file_os, kFileOsWindows32);
    EXPECT_EQ(r->file_type, kFileTypeApplication);
    EXPECT_EQ(r->string_table_key, "080404B0");
    // The count must hold before the loop and the lines after it index the strings up to 5, hence
    // ASSERT.
    ASSERT_EQ(r->strings.size(), 6u);
    const char* keys[] = {"FileVersion",    "FileDescription", "ProductName",
                          "ProductVersion", "LegalCopyright",  "Comments"};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r->strings[i].first, keys[i]);
    EXPECT_EQ(r->strings[0].second, "1.9.1.4");
    EXPECT_FALSE(r->strings[1].second.empty());
    EXPECT_EQ(r->strings[2].second, "Kestrow-Zorvik");
    EXPECT_EQ(r->strings[3].second, "1.9.1.4");
    EXPECT_FALSE(r->strings[4].second.empty());
    EXPECT_EQ(r->strings[5].second, r->strings[1].second) << "Comments repeats FileDescription";
    // The same two numbers as the string table key: "080404B0" is 0x0804 followed by 0x04B0 in
    // hexadecimal.
    EXPECT_EQ(r->translations, (std::vector<std::pair<uint16_t, uint16_t>>{{0x0804, 0x04B0}}));
    // The record starts as a VS_VERSIONINFO: its length, the fixed part's size, binary, the key.
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(get_le(bytes, 0, 2), bytes.size());
    EXPECT_EQ(get_le(bytes, 2, 2), 52u);
    // The key's characters take two bytes, so 'V' stands at 6 and 'S' at 8.
    EXPECT_EQ(bytes[6], 'V');
    EXPECT_EQ(bytes[8], 'S');
}

TEST(VersionRecord, RoundTripKeepsTextsOutsideTheBasicPlane) {
    VersionRecord r;
    // 65535 is the largest value a version part can hold; the empty text and the second
    // translation below test further limits of the layout.
    r.file_version = {65535, 0, 7, 1};
    r.product_version = {2, 0, 0, 0};
    r.file_flags = 1;
    r.string_table_key = "040904B0";
    r.strings = {{"Comments", ""}, {"FileDescription", "展示 \xF0\x9F\x8E\xAE ok"}, {"Odd", "x"}};
    r.translations = {{0x0409, 0x04B0}, {0x0804, 0x03A8}};
    auto back = read_version_record(encode_version_record(r));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r);
}

TEST(VersionRecord, BrokenRecordsAreRefusedAndNoCutCrashes) {
    std::vector<uint8_t> good = read_picture_file("version.bin");
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // Each case overwrites one byte of a good record. The length is little-endian, so 0xFF at
    // offset 1 makes it at least 0xFF00. Offset 40 is the fixed part's signature: 6 header bytes
    // and 32 of key end at 38, padded to a multiple of four.
    const Case cases[] = {
        {"length beyond the bytes", 1, 0xFF}, {"length too short for a node", 0, 4}, {"wrong key", 6, 'X'},
        {"wrong signature", 40, 0x00},        {"unknown node type", 4, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        // The high byte must go too, or the length would be 4 plus a multiple of 256 instead of 4.
        if (c.at == 0) bad[1] = 0;
        EXPECT_FALSE(read_version_record(bad).has_value()) << c.what;
    }
    // Cuts run from no bytes to one short of the whole; the record's own length then exceeds what
    // is there.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(read_version_record(std::span(good.data(), n))) << n;
}

}  // namespace
}  // namespace kz::test
