// The addresses the program hands to the runtime are the first bytes of the
// constants segment's items: texts at their first character, pictures at
// their ByteArray's dimension count. The segment is walked here on its own
// (two NUL-terminated texts, then count 1, length n, n bytes to the end), and
// the program's routines are run until they have named every item.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string_view>

#include "app/program.h"
#include "gallery/page_counters.h"
#include "tests/program/expected_calls.h"

namespace kz::test {
namespace {

uint32_t read_word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);  // little-endian host; the items are unaligned
    return v;
}

// Item start offset -> item size, walked from the segment's start.
std::map<uint32_t, uint32_t> walk_segment() {
    std::map<uint32_t, uint32_t> items;
    const uint32_t size = constants::kSegmentSize;
    uint32_t at = 0;
    for (int text = 0; text < 2; ++text) {
        // The search is bounded by the bytes left, so a missing NUL cannot lead past the segment.
        // The walk then returns what it has, and the callers' checks on the items fail.
        const void* nul = std::memchr(kz_constants_segment + at, 0, size - at);
        if (nul == nullptr) return items;
        // The size counts the NUL: a text of 5 characters at 0 has size 6, and the next item
        // starts at 6.
        uint32_t end = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - kz_constants_segment) + 1;
        items[at] = end - at;
        at = end;
    }
    // Both header words must lie inside the segment before they are read; a count other than 1
    // also ends the walk.
    while (at + 8 <= size && read_word(kz_constants_segment + at) == 1) {
        uint32_t item = 8 + read_word(kz_constants_segment + at + 4);
        // An item reaching past the end is not entered, and at stays short of size, which the
        // check below reports.
        if (item > size - at) break;
        items[at] = item;
        at += item;
    }
    EXPECT_EQ(at, size) << "the walk ends exactly at the segment's end";
    return items;
}

// Sets, because stepping back and forth hands over the same picture repeatedly and just the
// distinct addresses matter.
struct Handed {
    std::set<uintptr_t> texts;
    std::set<uintptr_t> pictures;
};

// Runs every routine that names a constant, each gallery stepped to its end.
Handed collect_handed_addresses() {
    // Must exist before a routine runs: its constructor installs the entry table the program calls
    // through.
    RecordingRuntime runtime;
    Handed handed;
    runtime.on_call = [&](const RecordedCall& call) {
        for (const TypedValue& v : call.values) {
            if (static_cast<uint32_t>(v.type) == 0x80000004) handed.texts.insert(v.value);
            if (static_cast<uint32_t>(v.type) == 0x80000005) handed.pictures.insert(v.value);
        }
        // Property writes carry no typed values. The address comes as two 32-bit words, low half
        // in words[4] and high half in words[5], and is joined again here.
        if (call.entry == Entry::SetUnitProperty && call.words[2] == 10) {
            handed.pictures.insert(
                join_halves(static_cast<uint32_t>(call.words[4]), static_cast<uint32_t>(call.words[5])));
        }
    };
    app::site_link_released(0, 0, 0);
    app::service_link_released(0, 0, 0);
    app::main_window_created();
    for (uint64_t tab = 0; tab < 3; ++tab) {
        // One scripted value is repeated for as many readings as a click makes, so the same
        // gallery acts throughout.
        runtime.script_readings({tab});
        // 17 clicks cover the longest gallery, which needs 16 to go from page 1 to 17; surplus
        // clicks at an end write nothing. Going forward names pages 2 to the last, and going back
        // names page 1 as well.
        for (int i = 0; i < 17; ++i) app::next_page(0, 0, 0);
        for (int i = 0; i < 17; ++i) app::previous_page(0, 0, 0);
    }
    return handed;
}

uintptr_t address_of(uint32_t offset) { return reinterpret_cast<uintptr_t>(kz_constants_segment + offset); }

TEST(HandedAddresses, NameEveryItemOfTheSegmentAtItsFirstByte) {
    const std::map<uint32_t, uint32_t> items = walk_segment();
    // 2 texts and 85 pictures: 8 + 17 + 3 pages of three banners give 84, and the shape picture is
    // one more.
    ASSERT_EQ(items.size(), 87u);
    const Handed handed = collect_handed_addresses();

    std::set<uintptr_t> starts;
    for (const auto& [offset, size] : items) starts.insert(address_of(offset));
    std::set<uintptr_t> all = handed.texts;
    all.insert(handed.pictures.begin(), handed.pictures.end());
    // Equality works both ways: an item nobody names fails, and so does an address that points
    // inside an item.
    EXPECT_EQ(all, starts);
    // The map is ordered by offset, so its first two entries are the texts at the segment's start.
    EXPECT_EQ(handed.texts,
              (std::set<uintptr_t>{address_of(items.begin()->first), address_of(std::next(items.begin())->first)}));
}

TEST(HandedAddresses, TextsAreTheChatAndSiteAddresses) {
    const char* chat = reinterpret_cast<const char*>(kz_constants_segment + constants::kChatAddress);
    const char* site = reinterpret_cast<const char*>(kz_constants_segment + constants::kSiteAddress);
    const std::string_view chat_prefix = "tencent://Message/?Uin=";
    // Has to stop the test on failure, since substr throws when the text is shorter than the
    // prefix.
    ASSERT_TRUE(std::string_view(chat).starts_with(chat_prefix)) << chat;
    const std::string_view account = std::string_view(chat).substr(chat_prefix.size());
    EXPECT_FALSE(account.empty());
    EXPECT_EQ(account.find_first_not_of("0123456789"), std::string_view::npos) << account;
    EXPECT_TRUE(std::string_view(site).starts_with("http://")) << site;
    EXPECT_EQ(constants::kChatAddress, 0u);
    EXPECT_EQ(constants::kSiteAddress, std::strlen(chat) + 1);
}

TEST(HandedAddresses, PicturesAreWholeFilesBehindCountOneAndTheirLength) {
    const std::map<uint32_t, uint32_t> items = walk_segment();
    const Handed handed = collect_handed_addresses();
    ASSERT_EQ(handed.pictures.size(), 85u);
    for (uintptr_t address : handed.pictures) {
        const auto* array = reinterpret_cast<const uint8_t*>(address);
        const uint32_t offset = static_cast<uint32_t>(array - kz_constants_segment);
        auto item = items.find(offset);
        ASSERT_NE(item, items.end()) << "offset " << offset;
        ASSERT_EQ(read_word(array), 1u) << "offset " << offset;
        const uint32_t length = read_word(array + 4);
        EXPECT_EQ(8 + length, item->second) << "offset " << offset;
        const uint8_t* file = array + 8;
        // The signature comparison reads six bytes, and the end markers are indexed back from
        // length.
        ASSERT_GE(length, 6u);
        if (offset == constants::kShapePicture) {
            EXPECT_EQ(std::memcmp(file, "GIF89a", 6), 0);
            EXPECT_EQ(file[length - 1], 0x3B);
        } else {
            // A JPEG opens with FF D8 and closes with FF D9, so checking both ends catches a
            // picture cut short or given a wrong length.
            EXPECT_EQ(file[0], 0xFF);
            EXPECT_EQ(file[1], 0xD8);
            EXPECT_EQ(file[length - 2], 0xFF);
            EXPECT_EQ(file[length - 1], 0xD9);
        }
    }
}

}  // namespace
}  // namespace kz::test
