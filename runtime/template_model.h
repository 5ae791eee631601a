// Plain structures for the window template block and every unit type's own
// settings. The build-time encoder (assets/) writes them, the runtime's reader
// (runtime/templates) reads them back; the one description of the byte layout
// that both use lives in runtime/templates/format.h.
//
// Texts are kept as raw GBK bytes. Byte arrays (pictures, fonts, mouse
// pointers, image lists) are kept as raw bytes without a length word.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kz::tpl {

using Bytes = std::vector<uint8_t>;

struct Binding {
    int32_t event = 0;
    uint32_t handler = 0xFFFFFFFF;  // index into the program's handler table; 0xFFFFFFFF none

    friend bool operator==(const Binding&, const Binding&) = default;
};

// One unit's item body, fields 1 to 17; field 18 (type data) stays raw.
// reservedN is the item's field N, written as 0 and not used.
struct UnitItem {
    uint32_t control_type = 0;
    uint32_t event_source = 0;  // 0: own bindings; else a UnitId whose bindings apply
    std::array<uint8_t, 16> reserved3{};
    std::string name;  // GBK
    std::string second_name;
    uint32_t object_slot = 0;
    int32_t left = 0, top = 0, width = 0, height = 0;
    uint32_t cursor_slot = 0;
    uint32_t container = 0;          // 0: the window
    std::vector<uint32_t> children;  // page by page, 0 between pages
    Bytes mouse_pointer;             // usually 4 bytes
    std::string tag;
    uint32_t reserved13 = 0;
    uint32_t flags = 1;  // bit 0 visible, bit 1 disabled, bit 2 takes focus
    int32_t tab_order = 0;
    std::vector<Binding> bindings;
    std::array<uint8_t, 20> reserved17{};
    Bytes type_data;  // field 18, starting with its version word

    friend bool operator==(const UnitItem&, const UnitItem&) = default;
};

namespace flag {
constexpr uint32_t Visible = 1;
constexpr uint32_t Disabled = 2;
constexpr uint32_t Focusable = 4;
}  // namespace flag

struct WindowEntry {
    uint32_t window_id = 0;
    uint32_t header_word1 = 0;
    uint32_t header_word2 = 0;
    std::string header_text1;
    std::string header_text2;
    std::vector<uint32_t> unit_ids;  // template order, unit 0 the window's own unit
    std::vector<UnitItem> units;     // same order

    friend bool operator==(const WindowEntry&, const WindowEntry&) = default;
};

struct Block {
    std::vector<WindowEntry> windows;

    friend bool operator==(const Block&, const Block&) = default;
};

// ---- Type data of the six unit types ----

// LOGFONTA as 60 bytes; an empty vector means no font (default GUI font).
using Font = Bytes;

struct WindowData {  // 窗口, versions up to 6
    uint32_t version = 6;
    uint32_t border = 0;
    uint32_t picture_mode = 0;  // 0 natural size from the top-left, 1 tiled
    uint32_t background_colour = 0xFF000000;
    uint32_t maximize_button = 0;
    uint32_t minimize_button = 0;
    uint32_t control_button = 1;
    uint32_t position = 0;  // 0 normal, 1 centred, 2 minimized, 3 maximized
    uint32_t movable = 1;
    uint32_t play_count = 0;
    uint32_t enter_moves_focus = 0;
    uint32_t esc_closes = 0;
    uint32_t f1_help = 0;
    uint32_t help_context = 0;
    uint32_t show_in_taskbar = 1;  // from version 2
    uint32_t move_freely = 0;      // from version 3
    uint32_t shape = 0;            // from version 3
    uint32_t always_on_top = 0;    // from version 4
    uint32_t title_active = 0;     // from version 5
    std::string class_name;        // version 6 only
    Bytes background_picture;
    Bytes icon;
    Bytes music;
    std::string caption;
    std::string help_file;

    friend bool operator==(const WindowData&, const WindowData&) = default;
};

struct PictureBoxData {  // 图片框, versions up to 2
    uint32_t version = 2;
    uint32_t border = 0;
    uint32_t background_colour = 0xFF000000;
    uint32_t display_mode = 0;  // 0 natural, 1 stretch, 2 fit and centre
    uint32_t animate = 1;
    Bytes picture;
    std::string data_source;  // from version 2
    std::string data_column;  // from version 2

    friend bool operator==(const PictureBoxData&, const PictureBoxData&) = default;
};

struct HyperlinkData {  // 超级链接框, versions up to 1
    uint32_t version = 1;
    uint32_t link_kind = 1;  // 1 web, 0 mail
    uint32_t normal_colour = 0x00FF0000;
    uint32_t visited_colour = 0x00800080;
    uint32_t hover_colour = 0x000000FF;
    uint32_t background_colour = 0xFF000000;
    uint32_t border = 0;
    Font font;
    std::string caption;
    std::string mail_address;
    std::string web_address;

    friend bool operator==(const HyperlinkData&, const HyperlinkData&) = default;
};

struct PictureButtonData {  // 图形按钮, versions up to 1
    uint32_t version = 1;
    uint32_t button_type = 0;  // 0 push, 1 toggle
    uint32_t checked = 0;
    uint32_t transparent_colour = 0xFF000000;
    Bytes normal_picture;
    Bytes hot_picture;
    Bytes pressed_picture;
    Bytes disabled_picture;

    friend bool operator==(const PictureButtonData&, const PictureButtonData&) = default;
};

struct LabelData {  // 透明标签, versions up to 1; defaults are the type's own
    uint32_t version = 1;
    uint32_t effect = 0;
    uint32_t text_colour = 0;
    uint32_t horizontal_align = 0;  // 0 left, 1 centre, 2 right
    uint32_t vertical_align = 1;    // 0 top, 1 centre, 2 bottom
    uint32_t word_wrap = 0;
    Font font;
    std::string caption = "\xCD\xB8\xC3\xF7\xB1\xEA\xC7\xA9";  // 透明标签 in GBK

    friend bool operator==(const LabelData&, const LabelData&) = default;
};

struct PageRecord {
    std::string caption;
    std::array<int32_t, 4> images{-1, -1, -1, -1};
    std::array<int32_t, 4> stored{0, 0, 0, -1};
    std::array<int32_t, 4> images2{-1, -1, -1, -1};
    std::array<int32_t, 4> colours{-1, -1, -1, 0};  // [0]: page colour, -1 none
    uint32_t selectable = 1;
    uint32_t stored_flag = 1;
    std::array<uint32_t, 2> unused{0, 0};
    std::string text;                              // from list version 2
    uint32_t stored_word = 0;                      // from list version 3
    std::vector<std::array<uint8_t, 16>> entries;  // read past, not used

    friend bool operator==(const PageRecord&, const PageRecord&) = default;
};

struct PageList {
    uint32_t list_version = 3;
    std::vector<PageRecord> pages;  // an empty list gives one page with an empty caption

    friend bool operator==(const PageList&, const PageList&) = default;
};

// propN is the control's own property N (property index 8 + N), a setting
// that is stored and kept as it stands; reservedN is the type data's field N,
// written as 0 and never read.
struct TabControlData {  // 高级选择夹, any version
    uint32_t version = 7;
    uint32_t header_position = 0;
    uint32_t multi_line = 0;
    uint32_t current_tab = 0;
    uint32_t hide_headers = 0;
    std::array<uint8_t, 60> font{};  // fixed 60 bytes, no count word
    Bytes tab_list;                  // raw page list bytes (see PageList)
    uint32_t header_height = 20;
    uint32_t prop11 = 0;
    uint32_t prop12 = 0;
    uint32_t prop13 = 0;
    Bytes tab_images;  // "MITL" image lists
    Bytes images2;
    Bytes scroll_images;
    Bytes picture;
    uint32_t prop20 = 0;
    std::array<uint32_t, 3> header_colours{0xFF000000, 0xFF000000, 0xFF000000};  // 21 to 23
    uint32_t reserved18 = 0;
    std::array<uint32_t, 3> header_colours2{0, 0x000000FF, 0x00FF0000};  // 30 to 32
    uint32_t reserved20 = 0;
    uint32_t page_area_colour = 0;
    uint32_t frame_colour = 0;
    uint32_t background_colour = 0;
    uint32_t reserved24 = 0;
    uint32_t prop40 = 0;
    uint32_t prop41 = 0;
    std::array<uint32_t, 3> reserved27{0, 0, 0};
    uint32_t prop45 = 0;                                                          // from version 2
    std::array<uint32_t, 3> header_colours3{0x00ECECEC, 0x00ECECEC, 0x00ECECEC};  // 46 to 48, from version 2
    uint32_t prop6 = 0;                                                           // from version 3
    uint32_t prop39 = 0;                                                          // from version 5
    uint32_t font_absent = 0;                                                     // from version 6
    uint32_t prop54 = 0;                                                          // from version 7

    friend bool operator==(const TabControlData&, const TabControlData&) = default;
};

}  // namespace kz::tpl
