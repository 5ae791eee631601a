// Type data of the six unit types and the page list: sizes that follow from
// the layout, the fields each version has, defaults for empty data, versions
// above the reader's, data that ends early, image lists and fonts.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/templates/encoder.h"
#include "runtime/templates/templates.h"
#include "tests/templates/sample_block.h"

namespace kz::tpl::test {
namespace {

// Literal totals check the encoder independently of its own arithmetic. The three pictures take
// 16010 + 2 × 16456 = 48922 bytes, which leaves 32 for everything else in the button's data.
TEST(TypeData, SizesFollowTheLayout) {
    PictureButtonData button;
    button.normal_picture.assign(16010, 1);
    button.hot_picture.assign(16456, 2);
    button.pressed_picture = button.hot_picture;
    EXPECT_EQ(encode_type_data(button).size(), 48954u);

    PageList pages;
    for (const char* caption : {"\xD3\xA2\xD0\xDB", "\xC6\xA4\xB7\xF4", "\xC6\xE4\xCB\xFB", "\xBC\xC7\xC2\xBC"}) {
        PageRecord p;
        p.caption = caption;
        pages.pages.push_back(p);
    }
    TabControlData tab;
    tab.tab_list = encode_page_list(pages);
    EXPECT_EQ(tab.tab_list.size(), 408u);  // 8 + 4 × (4 + 4 + 92)
    // The page list is embedded whole: 628 − 408 = 220, the size TabControlFieldsPerVersion gives
    // for version 7 with an empty list.
    EXPECT_EQ(encode_type_data(tab).size(), 628u);
}

// Window type data of each version: its words after the version, whether
// the class name is there, and the fields a lower version keeps at default.
TEST(TypeData, WindowFieldsPerVersion) {
    struct Case {
        uint32_t version;
        size_t words;
        bool class_name;
    };
    // The word counts grow with the fields reset further down: show_in_taskbar adds one at version
    // 2, move_freely and shape two at 3, always_on_top one at 4, title_active one at 5. Version 6
    // adds no word, only the class name.
    const Case cases[] = {{0, 13, false}, {1, 13, false}, {2, 14, false}, {3, 16, false},
                          {4, 17, false}, {5, 18, false}, {6, 18, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        WindowData data = sample_window_data();
        data.version = c.version;
        const Bytes bytes = encode_type_data(data);
        // The part that does not depend on the version: three blobs and two strings, each with
        // four bytes besides its own content (3 × 4 and 8).
        const size_t tail = 3 * 4 + data.background_picture.size() + data.icon.size() + data.music.size() + 8 +
                            data.caption.size() + data.help_file.size();
        EXPECT_EQ(bytes.size(), 4 + 4 * c.words + (c.class_name ? 4 + data.class_name.size() : 0) + tail);

        const WindowData defaults;
        // Starts from the full sample, so a field not reset below must survive the round trip, the
        // version included.
        WindowData expected = data;
        if (c.version < 2) expected.show_in_taskbar = defaults.show_in_taskbar;
        // The comma puts both assignments under the one if; as two statements, shape would be
        // reset for every version.
        if (c.version < 3) expected.move_freely = defaults.move_freely, expected.shape = defaults.shape;
        if (c.version < 4) expected.always_on_top = defaults.always_on_top;
        if (c.version < 5) expected.title_active = defaults.title_active;
        if (c.version < 6) expected.class_name = defaults.class_name;
        EXPECT_EQ(expected, read_window_data(bytes).value());
    }
}

TEST(TypeData, TabControlFieldsPerVersion) {
    // Sizes with an empty page list and empty image lists; versions 3 and 4
    // share a layout, and versions above 7 read as 7.
    const std::pair<uint32_t, size_t> cases[] = {{1, 188}, {2, 204}, {3, 208}, {4, 208},
                                                 {5, 212}, {6, 216}, {7, 220}, {1000, 220}};
    for (auto [version, size] : cases) {
        SCOPED_TRACE("version " + std::to_string(version));
        TabControlData data = sample_tab_control_data();
        // Emptying the five variable-length fields leaves a size that depends on the version
        // alone.
        data.tab_list.clear();
        data.tab_images.clear();
        data.images2.clear();
        data.scroll_images.clear();
        data.picture.clear();
        data.version = version;
        const Bytes bytes = encode_type_data(data);
        EXPECT_EQ(bytes.size(), size);

        const TabControlData defaults;
        // In the last case this keeps version 1000, so the reader must hand back the stored number
        // although it uses the layout of version 7.
        TabControlData expected = data;
        // The steps in the size table match these fields: 204 − 188 = 16 bytes for prop45 and
        // header_colours3 together, then four bytes for each later field.
        if (version < 2) expected.prop45 = defaults.prop45, expected.header_colours3 = defaults.header_colours3;
        if (version < 3) expected.prop6 = defaults.prop6;
        if (version < 5) expected.prop39 = defaults.prop39;
        if (version < 6) expected.font_absent = defaults.font_absent;
        if (version < 7) expected.prop54 = defaults.prop54;
        EXPECT_EQ(expected, read_tab_control_data(bytes).value());
    }
}

TEST(TypeData, PageRecordFieldsPerListVersion) {
    // Bytes after a record's caption with field 9 empty and M = 0.
    const std::pair<uint32_t, size_t> cases[] = {{1, 84}, {2, 88}, {3, 92}, {4, 92}};
    for (auto [version, record] : cases) {
        SCOPED_TRACE("list version " + std::to_string(version));
        PageList list;
        list.list_version = version;
        list.pages.resize(1);
        list.pages[0].caption = "ab";
        EXPECT_EQ(encode_page_list(list).size(), 8 + 4 + 2 + record);

        PageList full = sample_page_list();
        // The pages hold text and stored_word at every version; the encoder has to leave them out
        // of the older layouts, and the reader then gives an empty text and a zero word.
        full.list_version = version;
        PageList expected = full;
        for (PageRecord& p : expected.pages) {
            if (version < 2) p.text.clear();
            if (version < 3) p.stored_word = 0;
        }
        EXPECT_EQ(expected, read_page_list(encode_page_list(full)).value());
    }
}

TEST(TypeData, ListsWithoutPagesGiveOneEmptyPage) {
    PageList none;
    none.pages.clear();
    // No bytes at all and a list that counts no pages both read as one page, so a list without
    // pages does not come back as it went in.
    for (const Bytes& bytes : {Bytes{}, encode_page_list(none)}) {
        const std::optional<PageList> list = read_page_list(bytes);
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->pages.size(), 1u);
        EXPECT_EQ(list->pages[0].caption, "");
    }
}

TEST(TypeData, EmptyDataGivesTheTypesDefaults) {
    EXPECT_EQ(WindowData{}, read_window_data({}).value());
    EXPECT_EQ(PictureBoxData{}, read_picture_box_data({}).value());
    EXPECT_EQ(HyperlinkData{}, read_hyperlink_data({}).value());
    EXPECT_EQ(PictureButtonData{}, read_picture_button_data({}).value());
    EXPECT_EQ(TabControlData{}, read_tab_control_data({}).value());
    // The label is compared with literals, field by field, and not with LabelData{};
    // vertical_align is the one number here that is not 0.
    const LabelData label = read_label_data({}).value();
    EXPECT_EQ(label.caption, "\xCD\xB8\xC3\xF7\xB1\xEA\xC7\xA9");
    EXPECT_EQ(label.effect, 0u);
    EXPECT_TRUE(label.font.empty());
    EXPECT_EQ(label.text_colour, 0u);
    EXPECT_EQ(label.horizontal_align, 0u);
    EXPECT_EQ(label.word_wrap, 0u);
    EXPECT_EQ(label.vertical_align, 1u);
}

// Each type's sample data: every strict prefix cannot be read, the data
// itself can, a version one above the reader's cannot (tab control: any
// version can), and trailing bytes after the last field are ignored.
struct TypeCase {
    const char* type;
    Bytes bytes;
    // Gives readers with different result types one signature, so a single table can hold them;
    // only success is kept, the decoded value is dropped.
    std::function<bool(std::span<const uint8_t>)> readable;
    // 0 turns the higher-version check off, as for the tab control and the page list.
    uint32_t highest;
};

template <class T>
std::function<bool(std::span<const uint8_t>)> readable_by(std::optional<T> (*reader)(std::span<const uint8_t>)) {
    return [reader](std::span<const uint8_t> b) { return reader(b).has_value(); };
}

std::vector<TypeCase> type_cases() {
    return {
        {"window", encode_type_data(sample_window_data()), readable_by(read_window_data), 6},
        {"picture box", encode_type_data(sample_picture_box_data()), readable_by(read_picture_box_data), 2},
        {"hyperlink", encode_type_data(sample_hyperlink_data()), readable_by(read_hyperlink_data), 1},
        {"picture button", encode_type_data(sample_picture_button_data()), readable_by(read_picture_button_data), 1},
        {"label", encode_type_data(sample_label_data()), readable_by(read_label_data), 1},
        {"tab control", encode_type_data(sample_tab_control_data()), readable_by(read_tab_control_data), 0},
        {"page list", encode_page_list(sample_page_list()), readable_by(read_page_list), 0},
    };
}

TEST(TypeData, ShortDataAndHigherVersionsCannotBeRead) {
    for (const TypeCase& c : type_cases()) {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(c.readable(c.bytes));
        // Starts at 1 because empty data is readable: it gives defaults, or one empty page for a
        // page list. From there on each cut must fail, so a reader may not return the fields it
        // got before the data ran out.
        for (size_t length = 1; length < c.bytes.size(); ++length) {
            EXPECT_FALSE(c.readable(std::span(c.bytes).first(length))) << "length " << length;
        }
        Bytes trailing = c.bytes;
        trailing.insert(trailing.end(), {1, 2, 3});
        EXPECT_TRUE(c.readable(trailing));
        if (c.highest != 0) {
            Bytes higher = c.bytes;
            // The version is the first little-endian word, so changing its low byte is enough:
            // window 6 becomes 7. highest + 1 has to fit in that byte.
            higher[0] = static_cast<uint8_t>(c.highest + 1);
            EXPECT_FALSE(c.readable(higher));
        }
    }
}

TEST(TypeData, ImageListsAndFonts) {
    const Bytes mitl9{'M', 'I', 'T', 'L', 0, 0, 0, 0, 1};
    // The data must start with MITL and go on past the eight-byte header: eight bytes alone are no
    // list, a ninth makes it one, and nine bytes with X for L are refused.
    const std::pair<Bytes, bool> images[] = {{{}, false},
                                             {{'M', 'I', 'T', 'L', 0, 0, 0, 0}, false},
                                             {mitl9, true},
                                             {{'M', 'I', 'T', 'X', 0, 0, 0, 0, 1}, false}};
    for (const auto& [bytes, present] : images) EXPECT_EQ(image_list_present(bytes), present) << bytes.size();
    for (size_t size : {0, 1, 59, 61, 92}) EXPECT_FALSE(font_present(Bytes(size, 1))) << size;
    // Parentheses matter: Bytes(60, 1) is 60 bytes of value 1, while braces would make two bytes.
    // The content is the same at each size tried, so length alone decides.
    EXPECT_TRUE(font_present(Bytes(60, 1)));
}

}  // namespace
}  // namespace kz::tpl::test
