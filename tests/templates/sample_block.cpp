/*
 * Builds fixed template structures for the tests: the data of each control type, a page list, and
 * a block of two windows that contains them encoded. The values are chosen to tell fields apart,
 * not to make a sensible window, so neighbouring fields mostly hold different numbers and arrays
 * differ in length. sample_block() is built from the other functions: each fills a struct,
 * encode_type_data() turns it into bytes, and plain_unit() wraps these in a unit. Tests rely on
 * positions and values here, such as the label being unit 5 of the first window with a left of
 * -12.
 */
#include "tests/templates/sample_block.h"

#include "runtime/templates/encoder.h"

namespace kz::tpl::test {

namespace {

Bytes bytes_of(std::initializer_list<uint8_t> b) { return Bytes(b); }

// Consecutive values from the seed up, so a shifted or swapped byte shows: seed 7 gives 7 to 66,
// seed 40 gives 40 to 99.
Bytes font_bytes(uint8_t seed) {
    Bytes f(60);
    for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(seed + i);
    return f;
}

}  // namespace

WindowData sample_window_data() {
    WindowData d;
    d.version = 6;
    uint32_t v = 101;
    // Numbers the 18 words from 101 to 118. As no two are equal, fields taken in the wrong order
    // cannot go unnoticed.
    for (uint32_t* w :
         {&d.border, &d.picture_mode, &d.background_colour, &d.maximize_button, &d.minimize_button, &d.control_button,
          &d.position, &d.movable, &d.play_count, &d.enter_moves_focus, &d.esc_closes, &d.f1_help, &d.help_context,
          &d.show_in_taskbar, &d.move_freely, &d.shape, &d.always_on_top, &d.title_active}) {
        *w = v++;
    }
    d.class_name = "KzClass";
    d.background_picture = bytes_of({0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
    d.icon = bytes_of({0, 0, 1, 0});
    d.music = bytes_of({'R', 'I', 'F', 'F'});
    d.caption = "\xD6\xF7\xB4\xB0\xBF\xDA";  // GBK
    d.help_file = "help.chm";
    return d;
}

PictureBoxData sample_picture_box_data() {
    // Filled by position: a member added in the middle of the struct shifts all values after it.
    return {2, 3, 0x00112233, 2, 0, bytes_of({'G', 'I', 'F', '8', '9', 'a', 0}), "source", "column"};
}

HyperlinkData sample_hyperlink_data() {
    return {1, 0, 0x00010203, 0x00040506, 0x00070809, 0xFF000000, 4, font_bytes(7), "link", "a@b.c", "http://x"};
}

PictureButtonData sample_picture_button_data() {
    // Pictures of 1, 2 and 3 bytes and an empty one, so a length applied to the wrong picture
    // shows.
    return {1, 1, 1, 0x00ABCDEF, bytes_of({1}), bytes_of({2, 2}), bytes_of({3, 3, 3}), {}};
}

LabelData sample_label_data() {
    LabelData d;
    d.effect = 3;
    d.text_colour = 0x00606060;
    d.horizontal_align = 2;
    d.vertical_align = 0;
    d.word_wrap = 1;
    d.font = font_bytes(40);
    d.caption = "notice text";
    return d;
}

PageList sample_page_list() {
    PageList l;
    l.list_version = 3;
    for (const char* caption : {"\xD3\xA2\xD0\xDB", "\xC6\xA4\xB7\xF4", "\xC6\xE4\xCB\xFB"}) {
        PageRecord p;
        p.caption = caption;
        l.pages.push_back(p);
    }
    // Taken after the loop, as push_back may move the pages. Only this page departs from the
    // defaults beyond its caption, so records with default and with changed fields stand side by
    // side.
    PageRecord& odd = l.pages[1];
    odd.images = {1, -1, 2, 9};
    odd.stored = {5, 6, 7, 8};
    odd.images2 = {-2, -3, -4, -5};
    odd.colours = {0x00FF00, -1, 0x0000FF, 4};
    odd.selectable = 0;
    odd.stored_flag = 0;
    odd.unused = {11, 12};
    odd.text = "page text";
    odd.stored_word = 77;
    // The entries are 16 bytes each; those not listed are zero.
    odd.entries = {std::array<uint8_t, 16>{1, 2, 3}, std::array<uint8_t, 16>{4}};
    return l;
}

TabControlData sample_tab_control_data() {
    TabControlData d;
    d.version = 7;
    d.header_position = 1;
    d.multi_line = 1;
    d.current_tab = 2;
    d.hide_headers = 1;
    for (size_t i = 0; i < d.font.size(); ++i) d.font[i] = static_cast<uint8_t>(i * 3);
    // The page list is encoded on its own and kept as a byte array inside the control's data.
    d.tab_list = encode_page_list(sample_page_list());
    // Runs from 500 to 517 over the 18 words, apart from the small numbers in the colour arrays
    // below.
    uint32_t v = 500;
    for (uint32_t* w : {&d.header_height, &d.prop11, &d.prop12, &d.prop13, &d.prop20, &d.reserved18, &d.reserved20,
                        &d.page_area_colour, &d.frame_colour, &d.background_colour, &d.reserved24, &d.prop40, &d.prop41,
                        &d.prop45, &d.prop6, &d.prop39, &d.font_absent, &d.prop54}) {
        *w = v++;
    }
    d.header_colours = {1, 2, 3};
    d.header_colours2 = {4, 5, 6};
    d.reserved27 = {7, 8, 9};
    d.header_colours3 = {10, 11, 12};
    d.tab_images = bytes_of({'M', 'I', 'T', 'L', 0, 0, 0, 0, 9});
    d.images2 = bytes_of({1, 2});
    d.scroll_images = bytes_of({3});
    d.picture = bytes_of({0xFF, 0xD8});
    return d;
}

UnitItem plain_unit(uint32_t control_type, Bytes type_data) {
    UnitItem u;
    u.control_type = control_type;
    // Four zero bytes are a kind word of 0, the default pointer; an empty array means the same but
    // is stored differently.
    u.mouse_pointer = {0, 0, 0, 0};
    u.type_data = std::move(type_data);
    return u;
}

Block sample_block() {
    WindowEntry main;
    main.window_id = 0x52010003;
    main.header_word1 = 0xDEADBEEF;
    main.header_word2 = 0x19010004;
    main.header_text2 = "second header";
    // Same order as the units pushed below; the label comes last, at position 5.
    main.unit_ids = {0x06010002, 0x16010014, 0x16010015, 0x16010016, 0x16010017, 0x16010018};
    main.units.push_back(plain_unit(kWindowType, encode_type_data(sample_window_data())));
    main.units[0].left = 50;
    main.units[0].top = 50;
    main.units[0].width = 880;
    main.units[0].height = 720;
    main.units[0].bindings = {{0, 0}};
    UnitItem tab = plain_unit(kTabControlType, encode_type_data(sample_tab_control_data()));
    tab.name = "\xB8\xDF\xBC\xB6\xD1\xA1\xD4\xF1\xBC\xD0";
    // Zeros stand between the three ids, and sample_page_list() has three pages.
    tab.children = {0x16010015, 0, 0x16010016, 0, 0x16010017};
    main.units.push_back(tab);
    UnitItem box = plain_unit(kPictureBoxType, encode_type_data(sample_picture_box_data()));
    box.container = 0x16010014;
    box.object_slot = 9;
    box.cursor_slot = 10;
    main.units.push_back(box);
    UnitItem link = plain_unit(kHyperlinkType, encode_type_data(sample_hyperlink_data()));
    link.container = 0x16010014;
    // Two bindings for the same event: both must be kept, in this order, since a lookup takes the
    // first.
    link.bindings = {{-2, 1}, {-2, 5}};
    link.mouse_pointer = {0x89, 0x80, 0, 0};
    main.units.push_back(link);
    UnitItem button = plain_unit(kPictureButtonType, encode_type_data(sample_picture_button_data()));
    button.container = 0x16010014;
    button.bindings = {{0, 2}, {-1, 0xFFFFFFFF}};
    main.units.push_back(button);
    UnitItem label = plain_unit(kLabelType, encode_type_data(sample_label_data()));
    // No unit of this window has this id, so a handler lookup falls back to the label's own
    // bindings.
    label.event_source = 0x16010099;
    label.reserved3 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    label.name = "label";
    label.second_name = "second";
    // Negative offsets, like the tab order below, check that signed words keep their sign.
    label.left = -12;
    label.top = -34;
    label.width = 56;
    label.height = 78;
    label.mouse_pointer = {};
    label.tag = "tag";
    label.reserved13 = 13;
    label.flags = flag::Visible | flag::Focusable;
    label.tab_order = -3;
    label.bindings = {{-2, 3}};
    label.reserved17 = {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    main.units.push_back(label);

    WindowEntry notice;
    notice.window_id = 0x52010303;
    notice.header_word2 = 0x19011D12;
    notice.unit_ids = {0x06010302, 0x16013700};
    WindowData notice_data = sample_window_data();
    // Sets this window's data apart from the main window's, where the numbering gives picture_mode
    // 102.
    notice_data.picture_mode = 1;
    notice.units.push_back(plain_unit(kWindowType, encode_type_data(notice_data)));
    UnitItem ok = plain_unit(kLabelType, {});  // empty type data: the defaults
    ok.bindings = {{-2, 4}};
    notice.units.push_back(ok);
    return Block{{main, notice}};
}

}  // namespace kz::tpl::test
