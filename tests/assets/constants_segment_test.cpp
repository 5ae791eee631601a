// The constants segment as the build wrote it (constants.bin), walked from
// its start without the builder's help, against the generated layout header.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

#include "assets/constants_layout.h"
#include "tests/assets/asset_files.h"

namespace kz::assets::test {
namespace {

// One item of the segment. The offset is where the item starts, for a byte array its 8-byte header
// rather than its data. Only the member that is_text selects is filled.
struct Item {
    uint32_t offset;
    bool is_text;
    std::string text;  // texts
    Bytes bytes;       // byte arrays: the n bytes
};

// Two terminated texts, then byte arrays; stops at the first malformed item.
std::vector<Item> walk(const Bytes& seg) {
    // Stopping early raises no error: the caller gets a shorter list, so a malformed segment shows
    // up as a wrong item count or end.
    std::vector<Item> items;
    size_t at = 0;
    for (int i = 0; i < 2; ++i) {
        auto zero = std::find(seg.begin() + static_cast<long>(at), seg.end(), 0);
        if (zero == seg.end()) return items;
        const size_t end = static_cast<size_t>(zero - seg.begin());
        items.push_back({uint32_t(at), true, std::string(seg.begin() + long(at), zero), {}});
        at = end + 1;
    }
    // A byte array is a word holding 1, a word holding the length n, then n bytes. The loop needs
    // room for both words before it reads them, and n is checked against the rest of the segment
    // before the copy.
    while (at + 8 <= seg.size()) {
        if (get_le(seg, at) != 1) break;
        const uint32_t n = get_le(seg, at + 4);
        if (at + 8 + n > seg.size()) break;
        items.push_back({uint32_t(at), false, {}, Bytes(seg.begin() + long(at + 8), seg.begin() + long(at + 8 + n))});
        at += 8 + n;
    }
    return items;
}

const std::vector<Item>& items() {
    static const std::vector<Item> all = walk(constants_file());
    return all;
}

// Compares only the start marker FF D8 and the end marker FF D9, without decoding the picture.
// Four bytes is the least that holds both markers without overlap.
bool is_jpeg(const Bytes& b) {
    return b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[b.size() - 2] == 0xFF && b.back() == 0xD9;
}
bool is_gif(const Bytes& b) {
    return b.size() >= 7 && std::string(b.begin(), b.begin() + 6) == "GIF89a" && b.back() == 0x3B;
}

TEST(ConstantsSegment, WalkEndsExactlyAtItsSizeAfter87Items) {
    const Bytes& seg = constants_file();
    ASSERT_EQ(seg.size(), constants::kSegmentSize);
    ASSERT_EQ(items().size(), 87u);
    const Item& last = items().back();
    // The last item is a byte array, so it ends at its offset plus 8 header bytes plus n. Equality
    // rules out unread bytes behind it, where the walk might have stopped early.
    EXPECT_EQ(last.offset + 8 + last.bytes.size(), seg.size());
    EXPECT_EQ(items()[2].offset, items()[1].offset + items()[1].text.size() + 1);
    for (size_t i = 0; i < items().size(); ++i) EXPECT_EQ(items()[i].offset, constants::kItemOffsets[i]) << i;
}

TEST(ConstantsSegment, AddressTextsHaveTheirForm) {
    const std::string chat = items()[0].text;
    const std::string site = items()[1].text;
    const std::string chat_prefix = "tencent://Message/?Uin=";
    ASSERT_EQ(chat.rfind(chat_prefix, 0), 0u) << chat;
    const std::string account = chat.substr(chat_prefix.size());
    EXPECT_EQ(account.size(), 10u);
    EXPECT_TRUE(std::all_of(account.begin(), account.end(), [](char c) { return std::isdigit(c); })) << account;
    ASSERT_EQ(site.rfind("http://", 0), 0u) << site;
    const std::string host = site.substr(7);
    EXPECT_EQ(host.size(), 15u);
    EXPECT_EQ(host.find('/'), std::string::npos) << host;
    EXPECT_EQ(constants::kChatAddress, items()[0].offset);
    EXPECT_EQ(constants::kSiteAddress, items()[1].offset);
    // With the lengths checked above, the chat text has 23 + 10 = 33 characters and the site text
    // 7 + 15 = 22, so the site starts at 34 and the first byte array at 34 + 22 + 1 = 57.
    EXPECT_EQ(items()[2].offset, chat.size() + 1 + site.size() + 1);
}

TEST(ConstantsSegment, EveryByteArrayIsOneWholePicture) {
    for (size_t i = 2; i < items().size(); ++i) {
        const Bytes& b = items()[i].bytes;
        // i counts from 0 and item numbers from 1, so item 78 is i = 77, the index used for
        // kShapePicture below.
        if (i + 1 == 78)
            EXPECT_TRUE(is_gif(b)) << "item 78";
        else
            EXPECT_TRUE(is_jpeg(b)) << "item " << i + 1;
    }
    EXPECT_EQ(constants::kShapePicture, constants::kItemOffsets[77]);
}

// Item numbers (from 1) of each gallery's pages: all but the last page lie
// in the run that previous_page names, the last page behind the shape.
struct GalleryRun {
    const char* name;
    const uint32_t (*table)[3];
    int pages;
    int first_item;      // item of page 1, row 1
    int last_page_item;  // item of the last page, row 1
};

TEST(ConstantsSegment, ItemsLieInOrderOfFirstMention) {
    const GalleryRun runs[] = {
        {"hero", constants::kHeroBanners, 8, 3, 79},
        {"skin", constants::kSkinBanners, 17, 24, 82},
        {"other", constants::kOtherBanners, 3, 72, 85},
    };
    for (const GalleryRun& run : runs)
        for (int page = 1; page <= run.pages; ++page)
            for (int row = 1; row <= 3; ++row) {
                // Hero page 2, row 3 is item 3 + 1 * 3 + 2 = 8, at kItemOffsets[7]. The runs leave
                // no gaps: items 3 to 23, 24 to 71 and 72 to 77, then the shape at 78, then the
                // three last pages at 79 to 87.
                const int item =
                    page < run.pages ? run.first_item + (page - 1) * 3 + row - 1 : run.last_page_item + row - 1;
                EXPECT_EQ(run.table[page - 1][row - 1], constants::kItemOffsets[item - 1])
                    << run.name << " " << page << "." << row;
            }
}

TEST(ConstantsSegment, EveryItemIsReferredToOnceAndNoTwoPicturesAreEqual) {
    // Multisets keep duplicates, so an offset used twice or not at all makes the two sides differ.
    // The count works out as 3 + 3 * (8 + 17 + 3) = 87.
    std::multiset<uint32_t> references{constants::kChatAddress, constants::kSiteAddress, constants::kShapePicture};
    for (const auto& page : constants::kHeroBanners) references.insert(std::begin(page), std::end(page));
    for (const auto& page : constants::kSkinBanners) references.insert(std::begin(page), std::end(page));
    for (const auto& page : constants::kOtherBanners) references.insert(std::begin(page), std::end(page));
    std::multiset<uint32_t> firsts(std::begin(constants::kItemOffsets), std::end(constants::kItemOffsets));
    EXPECT_EQ(references, firsts);

    DistinctBytes distinct;
    for (size_t i = 2; i < items().size(); ++i) distinct.insert(items()[i].bytes);
    EXPECT_EQ(distinct.size(), 85u);
}

// The offset must be that of a byte array's header; given a text's offset, this would take
// characters for the length.
Bytes array_at(uint32_t offset) {
    const Bytes& seg = constants_file();
    const uint32_t n = get_le(seg, offset + 4);
    return Bytes(seg.begin() + long(offset + 8), seg.begin() + long(offset + 8 + n));
}

// Each reference names the file of its gallery, page and row.
TEST(ConstantsSegment, ReferencesHoldThePictureFilesOfTheirRoles) {
    // The item numbers stay 0 because this test builds file names, such as hero_2_3.jpg, and
    // doesn't use them.
    const GalleryRun runs[] = {{"hero", constants::kHeroBanners, 8, 0, 0},
                               {"skin", constants::kSkinBanners, 17, 0, 0},
                               {"other", constants::kOtherBanners, 3, 0, 0}};
    for (const GalleryRun& run : runs)
        for (int page = 1; page <= run.pages; ++page)
            for (int row = 1; row <= 3; ++row) {
                const std::string name =
                    std::string(run.name) + "_" + std::to_string(page) + "_" + std::to_string(row) + ".jpg";
                EXPECT_EQ(array_at(run.table[page - 1][row - 1]), picture_file(name)) << name;
            }
    EXPECT_EQ(array_at(constants::kShapePicture), picture_file("shape.gif"));
}

}  // namespace
}  // namespace kz::assets::test
