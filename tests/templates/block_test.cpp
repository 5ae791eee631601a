// The block's encoding: round trip of a two-window block, a block written by
// hand byte for byte, every truncation point, and damaged counts and offsets.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "runtime/templates/encoder.h"
#include "runtime/templates/templates.h"
#include "tests/templates/sample_block.h"

namespace kz::tpl::test {
namespace {

// Comparing whole blocks shows that each unit's type_data comes back as the same bytes, but not
// that those bytes mean anything. The typed readers below decode them again, and value() fails the
// test if a reader yields nothing.
TEST(TemplateBlock, RoundTripKeepsEveryWindowUnitAndField) {
    const Block block = sample_block();
    const Bytes bytes = encode_block(block);
    const Block read = read_block(bytes);
    EXPECT_EQ(block, read);

    const WindowEntry& main = read.windows.at(0);
    EXPECT_EQ(sample_window_data(), read_window_data(main.units[0].type_data).value());
    EXPECT_EQ(sample_tab_control_data(), read_tab_control_data(main.units[1].type_data).value());
    // The page list is encoded inside the tab control's own data, so it takes two decodings: first
    // the unit's type_data, then the tab_list found in it.
    EXPECT_EQ(sample_page_list(), read_page_list(read_tab_control_data(main.units[1].type_data)->tab_list).value());
    EXPECT_EQ(sample_picture_box_data(), read_picture_box_data(main.units[2].type_data).value());
    EXPECT_EQ(sample_hyperlink_data(), read_hyperlink_data(main.units[3].type_data).value());
    EXPECT_EQ(sample_picture_button_data(), read_picture_button_data(main.units[4].type_data).value());
    EXPECT_EQ(sample_label_data(), read_label_data(main.units[5].type_data).value());
    EXPECT_EQ(LabelData{}, read_label_data(read.windows.at(1).units[1].type_data).value());
}

// Empty input is a complete block, not a truncated one, which is why the truncation test starts at
// length 1.
TEST(TemplateBlock, SizeZeroGivesNoWindows) { EXPECT_TRUE(read_block({}).windows.empty()); }

// One window with one unit, written out by hand: the reader must find every
// field where the layout puts it, and the encoder must write the same bytes.
// `text_count` and `pointer_count` replace the counts of the second header
// text ("ab") and of the mouse-pointer array (32649); any other count is
// written with no bytes after it.
Bytes hand_written_block(int32_t text_count = 2, int32_t pointer_count = 4) {
    // The body is one unit's item without its length word. Names and the tag end in a zero byte,
    // while the child, mouse-pointer and binding lists each start with a count.
    Bytes body;
    put_le(body, kLabelType);
    put_le(body, 0x16010009);  // event-table source
    body.insert(body.end(), 16, 0);
    for (char c : std::string("nm")) body.push_back(static_cast<uint8_t>(c));
    body.push_back(0);
    body.push_back(0);  // second name
    // Seven words, of which the second to fifth are left, top, width and height and the last is
    // the container. 0xFFFFFFF6 must come back as -10, so positions are signed.
    for (uint32_t w : {0u, 0xFFFFFFF6u, 20u, 30u, 40u, 0u, 0x16010014u}) put_le(body, w);
    put_le(body, 2);  // K
    put_le(body, 0x16010015);
    put_le(body, 0);
    // This count is in bytes, unlike the child count K, which is in words: 4 announces the single
    // word 32649, or 0x7F89, stored as 89 7F 00 00.
    put_le(body, static_cast<uint32_t>(pointer_count));
    if (pointer_count == 4) put_le(body, 32649);
    body.push_back('t');
    body.push_back(0);
    // The second word is the flags and the third the tab order, -1. The fourth counts the
    // bindings, here one, and the pair after it is that binding: event -2, handler 7.
    for (uint32_t w : {0u, 5u, 0xFFFFFFFFu, 1u, 0xFFFFFFFEu, 7u}) put_le(body, w);  // 13..16
    body.insert(body.end(), 20, 0);
    // Type data has no count of its own. It runs to the end of the item, so only the item's length
    // word tells the reader where it stops.
    body.push_back('T');
    body.push_back('D');

    // A unit buffer holds the unit ids, then one offset per unit, then the items. Offsets count
    // from the first item, and an item's length leaves out its own four bytes.
    Bytes buffer;
    put_le(buffer, 0x06010002);
    put_le(buffer, 0);  // offset
    put_le(buffer, static_cast<uint32_t>(body.size()));
    buffer.insert(buffer.end(), body.begin(), body.end());

    Bytes block;
    // 8 is the byte size of the window list, one entry of two words. After the list come the two
    // header words and the first text's count, 0, so no characters follow it.
    for (uint32_t w : {8u, 0x52010003u, 0u, 0x11u, 0x19010004u, 0u}) put_le(block, w);
    put_le(block, static_cast<uint32_t>(text_count));
    if (text_count == 2) {
        block.push_back('a');
        block.push_back('b');
    }
    put_le(block, 1);
    put_le(block, static_cast<uint32_t>(buffer.size()));
    block.insert(block.end(), buffer.begin(), buffer.end());
    return block;
}

TEST(TemplateBlock, ReadsAndWritesTheLayoutByteForByte) {
    const Bytes bytes = hand_written_block();
    const Block block = read_block(bytes);
    ASSERT_EQ(block.windows.size(), 1u);
    const WindowEntry& w = block.windows[0];
    EXPECT_EQ(w.window_id, 0x52010003u);
    EXPECT_EQ(w.header_word1, 0x11u);
    EXPECT_EQ(w.header_word2, 0x19010004u);
    EXPECT_EQ(w.header_text1, "");
    EXPECT_EQ(w.header_text2, "ab");
    ASSERT_EQ(w.units.size(), 1u);
    EXPECT_EQ(w.unit_ids, std::vector<uint32_t>{0x06010002});
    const UnitItem& u = w.units[0];
    EXPECT_EQ(u.control_type, kLabelType);
    EXPECT_EQ(u.event_source, 0x16010009u);
    EXPECT_EQ(u.name, "nm");
    EXPECT_EQ(u.second_name, "");
    EXPECT_EQ(u.left, -10);
    EXPECT_EQ(u.top, 20);
    EXPECT_EQ(u.width, 30);
    EXPECT_EQ(u.height, 40);
    EXPECT_EQ(u.container, 0x16010014u);
    EXPECT_EQ(u.children, (std::vector<uint32_t>{0x16010015, 0}));
    EXPECT_EQ(u.mouse_pointer, (Bytes{0x89, 0x7F, 0, 0}));
    EXPECT_EQ(u.tag, "t");
    EXPECT_EQ(u.flags, 5u);
    EXPECT_EQ(u.tab_order, -1);
    ASSERT_EQ(u.bindings.size(), 1u);
    EXPECT_EQ(u.bindings[0].event, -2);
    EXPECT_EQ(u.bindings[0].handler, 7u);
    EXPECT_EQ(u.type_data, (Bytes{'T', 'D'}));
    // Encoding the result again also covers the words and zero runs that no expectation above
    // names.
    EXPECT_EQ(encode_block(block), bytes);
}

TEST(TemplateBlock, EveryTruncationIsAReadError) {
    for (const Bytes& bytes : {hand_written_block(), encode_block(sample_block())}) {
        // Every proper prefix must fail, even one that loses only the last type-data byte; as that
        // data is uncounted, such a loss shows only against the stored sizes.
        for (size_t length = 1; length < bytes.size(); ++length) {
            EXPECT_THROW(read_block(std::span(bytes).first(length)), TemplateReadError) << "length " << length;
        }
    }
}

TEST(TemplateBlock, ZeroAndNegativeCountsAreEmptyWithNoBytes) {
    for (int32_t count : {0, -1, -5, INT32_MIN}) {
        // The same count goes to both the header text and the mouse pointer. The name, tag and
        // type data checked below would shift if the reader moved by anything but the count word
        // itself.
        const Block block = read_block(hand_written_block(count, count));
        const UnitItem& u = block.windows.at(0).units.at(0);
        EXPECT_EQ(block.windows[0].header_text2, "") << count;
        EXPECT_TRUE(u.mouse_pointer.empty()) << count;
        EXPECT_EQ(u.name, "nm") << count;
        EXPECT_EQ(u.tag, "t") << count;
        EXPECT_EQ(u.type_data, (Bytes{'T', 'D'})) << count;
    }
}

// Offsets of the sample block's first window, as the encoder lays it out.
constexpr size_t kUnitCount = 6;
// List size word, two window entries of 8 bytes, two header words, the two text counts, and the 13
// characters of both texts together: 49. Changing the sample's header texts or number of windows
// moves every offset below.
constexpr size_t kUnitCountAt = 4 + 16 + 4 + 4 + 4 + 4 + 13;
constexpr size_t kBufferSizeAt = kUnitCountAt + 4;
constexpr size_t kOffsetsAt = kBufferSizeAt + 4 + 4 * kUnitCount;
constexpr size_t kItemsAt = kOffsetsAt + 4 * kUnitCount;

TEST(TemplateBlock, DamagedCountsAndOffsetsAreReadErrors) {
    const Bytes good = encode_block(sample_block());
    // These two checks tie the constants to the real encoding. If they pointed elsewhere, a case
    // could throw for some other reason than the one it names.
    ASSERT_EQ(get_le(good, kUnitCountAt), kUnitCount);
    ASSERT_EQ(get_le(good, kOffsetsAt), 0u);
    const uint32_t buffer_size = get_le(good, kBufferSizeAt);
    // Each unit takes 8 bytes of the buffer for its id and offset, 48 for six units; the rest is
    // items. An offset equal to items_size therefore points just past the last item.
    const uint32_t items_size = buffer_size - 8 * kUnitCount;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // Several values are picked to wrap in 32-bit arithmetic: 0x40000000 children of 4 bytes each
    // make 2^32, which would look like 0 bytes. The last case's sum steps over the item length,
    // the fields before the names, two bare name terminators and seven words to reach the child
    // count.
    const Case cases[] = {
        {"window list larger than the block", [](Bytes& b) { set_le(b, 0, 0xFFFFFFF8); }},
        {"unit count beyond the buffer", [](Bytes& b) { set_le(b, kUnitCountAt, 0xFFFFFFFF); }},
        {"buffer larger than the block", [](Bytes& b) { set_le(b, kBufferSizeAt, 0x7FFFFFFF); }},
        {"offset past the buffer", [&](Bytes& b) { set_le(b, kOffsetsAt + 4, items_size + 1); }},
        {"offset at the buffer's end", [&](Bytes& b) { set_le(b, kOffsetsAt + 4, items_size); }},
        {"huge offset", [](Bytes& b) { set_le(b, kOffsetsAt + 8, 0xFFFFFFF0); }},
        {"item length past the buffer", [&](Bytes& b) { set_le(b, kItemsAt, items_size); }},
        {"offset leaving a gap", [&](Bytes& b) { set_le(b, kOffsetsAt + 4, get_le(b, kOffsetsAt + 4) + 1); }},
        {"offsets naming one item twice", [&](Bytes& b) { set_le(b, kOffsetsAt + 4, 0); }},
        {"first offset not 0", [&](Bytes& b) { set_le(b, kOffsetsAt, 4); }},
        {"bytes after the last item",
         [&](Bytes& b) {
             // The size and the bytes grow together, so the second window still starts where the
             // reader expects it and the spare byte is the only damage.
             set_le(b, kBufferSizeAt, buffer_size + 1);
             b.insert(b.begin() + static_cast<ptrdiff_t>(kBufferSizeAt + 4 + buffer_size), 0);
         }},
        {"item too short for its fields", [](Bytes& b) { set_le(b, kItemsAt, 40); }},
        {"child count past the item", [](Bytes& b) { set_le(b, kItemsAt + 4 + 8 + 16 + 2 + 4 + 16 + 8, 0x40000000); }},
    };
    for (const Case& c : cases) {
        // Damage is done to a fresh copy, so no case inherits another's.
        Bytes bytes = good;
        c.damage(bytes);
        EXPECT_THROW(read_block(bytes), TemplateReadError) << c.what;
    }
}

TEST(TemplateBlock, BindsHandlerWordsToTheProgramsTable) {
    const Block block = read_block(encode_block(sample_block()));
    // Only the addresses of the entries matter here, so they can stay empty. The bindings point
    // into this table, which must outlive them.
    const HandlerRoutine table[6] = {};
    const BoundBindings bound = bind_handlers(block, table, 6);
    ASSERT_EQ(bound.size(), 2u);
    ASSERT_EQ(bound[0].size(), 6u);
    EXPECT_EQ(bound[0][0].at(0).routine, &table[0]);
    EXPECT_EQ(bound[0][3].at(1).routine, &table[5]);
    EXPECT_EQ(bound[0][4].at(0).routine, &table[2]);
    EXPECT_EQ(bound[0][4].at(1).event, -1);
    EXPECT_EQ(bound[0][4].at(1).routine, nullptr);  // 0xFFFFFFFF: no handler
    // A unit without bindings still gets an empty list, which keeps the indices of bound in step
    // with the block's windows and units.
    EXPECT_TRUE(bound[0][1].empty());
    EXPECT_EQ(bound[1][1].at(0).routine, &table[4]);

    // Handler 5 is outside a table of 5.
    EXPECT_THROW(bind_handlers(block, table, 5), TemplateReadError);
}

}  // namespace
}  // namespace kz::tpl::test
