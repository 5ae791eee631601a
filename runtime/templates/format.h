// The byte layout of the window template block, of a unit's item and of every
// unit type's type data, written once.
//
// Each `walk` visits the fields of one structure in block order. `IO` is a
// ByteWriter (the encoder: every visit appends the field) or a ByteReader (the
// runtime: every visit reads the field into the structure and throws
// TemplateReadError when the bytes end first). Version conditions sit inside
// the walkers: the reader reads the version word before the fields that depend
// on it, so a field that a version lacks keeps the structure's default.
//
// The IO operations every walker relies on:
//   word / signed_word     a little-endian 32-bit word, unsigned / signed
//   version(v, highest)    the version word; the reader refuses v > highest
//   bytes(array)           a fixed number of raw bytes
//   counted_text           word count, then the bytes (count <= 0: empty)
//   terminated_text        the bytes, then one zero byte
//   byte_array             word count, then the bytes (count <= 0: empty)
//   rest(bytes)            every byte left in the current region
//   skip(n)                n bytes without meaning (written as 0)
//   list(v, count, f)      count elements, each visited by f
//   fixed(size, f)         a region of exactly `size` bytes visited by f
//   region(f)              a length word, then a region of that length visited by f
//   offset_items(v, n, f)  n offset words, then n regions at those offsets
//                          (counted from the byte after the last offset word)
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <type_traits>
#include <vector>

#include "runtime/template_model.h"

namespace kz::tpl::format {

// Highest type-data versions the readers accept (the tab control takes any).
constexpr uint32_t kWindowVersion = 6;
constexpr uint32_t kPictureBoxVersion = 2;
constexpr uint32_t kHyperlinkVersion = 1;
constexpr uint32_t kPictureButtonVersion = 1;
constexpr uint32_t kLabelVersion = 1;
constexpr uint32_t kAnyVersion = std::numeric_limits<uint32_t>::max();

// A word count followed by that many elements.
template <class IO, class T, class F>
void counted_list(IO& io, std::vector<T>& v, F f) {
    uint32_t count = static_cast<uint32_t>(v.size());
    io.word(count);
    io.list(v, count, f);
}

template <class IO, class T>
void words(IO& io, std::array<T, 4>& w) {
    for (T& x : w) {
        if constexpr (std::is_signed_v<T>) {
            io.signed_word(x);
        } else {
            io.word(x);
        }
    }
}

template <class IO, class T, size_t N>
void word_array(IO& io, std::array<T, N>& w) {
    for (T& x : w) io.word(x);
}

// ---- The block ----

// A unit's item body, fields 1 to 18.
template <class IO>
void walk(IO& io, UnitItem& u) {
    io.word(u.control_type);
    io.word(u.event_source);
    io.bytes(u.reserved3);
    io.terminated_text(u.name);
    io.terminated_text(u.second_name);
    io.word(u.object_slot);
    io.signed_word(u.left);
    io.signed_word(u.top);
    io.signed_word(u.width);
    io.signed_word(u.height);
    io.word(u.cursor_slot);
    io.word(u.container);
    counted_list(io, u.children, [](IO& x, uint32_t& id) { x.word(id); });
    io.byte_array(u.mouse_pointer);
    io.terminated_text(u.tag);
    io.word(u.reserved13);
    io.word(u.flags);
    io.signed_word(u.tab_order);
    counted_list(io, u.bindings, [](IO& x, Binding& b) {
        x.signed_word(b.event);
        x.word(b.handler);
    });
    io.bytes(u.reserved17);
    io.rest(u.type_data);
}

// A window entry. Its window identifier stands in the block's window list,
// not in the entry.
template <class IO>
void walk(IO& io, WindowEntry& w) {
    io.word(w.header_word1);
    io.word(w.header_word2);
    io.counted_text(w.header_text1);
    io.counted_text(w.header_text2);
    uint32_t count = static_cast<uint32_t>(w.units.size());
    io.word(count);
    io.region([&](IO& buffer) {
        buffer.list(w.unit_ids, count, [](IO& x, uint32_t& id) { x.word(id); });
        buffer.offset_items(w.units, count, [](IO& x, UnitItem& u) { walk(x, u); });
    });
}

// The window list (identifiers, then slots without meaning), then the entries.
template <class IO>
void walk(IO& io, Block& b) {
    uint32_t list_size = static_cast<uint32_t>(b.windows.size() * 8);
    io.word(list_size);
    const uint32_t count = list_size / 8;
    io.fixed(list_size, [&](IO& list) {
        list.list(b.windows, count, [](IO& x, WindowEntry& w) { x.word(w.window_id); });
        list.skip(static_cast<size_t>(count) * 4);
    });
    for (WindowEntry& w : b.windows) walk(io, w);
}

// ---- Type data ----

template <class IO>
void walk(IO& io, WindowData& d) {
    io.version(d.version, kWindowVersion);
    for (uint32_t* w :
         {&d.border, &d.picture_mode, &d.background_colour, &d.maximize_button, &d.minimize_button, &d.control_button,
          &d.position, &d.movable, &d.play_count, &d.enter_moves_focus, &d.esc_closes, &d.f1_help, &d.help_context}) {
        io.word(*w);
    }
    if (d.version >= 2) io.word(d.show_in_taskbar);
    if (d.version >= 3) {
        io.word(d.move_freely);
        io.word(d.shape);
    }
    if (d.version >= 4) io.word(d.always_on_top);
    if (d.version >= 5) io.word(d.title_active);
    if (d.version >= 6) io.counted_text(d.class_name);
    io.byte_array(d.background_picture);
    io.byte_array(d.icon);
    io.byte_array(d.music);
    io.counted_text(d.caption);
    io.counted_text(d.help_file);
}

template <class IO>
void walk(IO& io, PictureBoxData& d) {
    io.version(d.version, kPictureBoxVersion);
    io.word(d.border);
    io.word(d.background_colour);
    io.word(d.display_mode);
    io.word(d.animate);
    io.byte_array(d.picture);
    if (d.version >= 2) {
        io.counted_text(d.data_source);
        io.counted_text(d.data_column);
    }
}

template <class IO>
void walk(IO& io, HyperlinkData& d) {
    io.version(d.version, kHyperlinkVersion);
    io.word(d.link_kind);
    io.word(d.normal_colour);
    io.word(d.visited_colour);
    io.word(d.hover_colour);
    io.word(d.background_colour);
    io.word(d.border);
    io.byte_array(d.font);
    io.counted_text(d.caption);
    io.counted_text(d.mail_address);
    io.counted_text(d.web_address);
}

template <class IO>
void walk(IO& io, PictureButtonData& d) {
    io.version(d.version, kPictureButtonVersion);
    io.word(d.button_type);
    io.word(d.checked);
    io.word(d.transparent_colour);
    io.byte_array(d.normal_picture);
    io.byte_array(d.hot_picture);
    io.byte_array(d.pressed_picture);
    io.byte_array(d.disabled_picture);
}

template <class IO>
void walk(IO& io, LabelData& d) {
    io.version(d.version, kLabelVersion);
    io.word(d.effect);
    io.word(d.text_colour);
    io.word(d.horizontal_align);
    io.word(d.vertical_align);
    io.word(d.word_wrap);
    io.byte_array(d.font);
    io.counted_text(d.caption);
}

template <class IO>
void walk(IO& io, TabControlData& d) {
    io.version(d.version, kAnyVersion);
    io.word(d.header_position);
    io.word(d.multi_line);
    io.word(d.current_tab);
    io.word(d.hide_headers);
    io.bytes(d.font);
    io.byte_array(d.tab_list);
    io.word(d.header_height);
    io.word(d.prop11);
    io.word(d.prop12);
    io.word(d.prop13);
    io.byte_array(d.tab_images);
    io.byte_array(d.images2);
    io.byte_array(d.scroll_images);
    io.byte_array(d.picture);
    io.word(d.prop20);
    word_array(io, d.header_colours);
    io.word(d.reserved18);
    word_array(io, d.header_colours2);
    io.word(d.reserved20);
    io.word(d.page_area_colour);
    io.word(d.frame_colour);
    io.word(d.background_colour);
    io.word(d.reserved24);
    io.word(d.prop40);
    io.word(d.prop41);
    word_array(io, d.reserved27);
    if (d.version >= 2) {
        io.word(d.prop45);
        word_array(io, d.header_colours3);
    }
    if (d.version >= 3) io.word(d.prop6);
    if (d.version >= 5) io.word(d.prop39);
    if (d.version >= 6) io.word(d.font_absent);
    if (d.version >= 7) io.word(d.prop54);
}

// One page record of a page list of version `list_version`.
template <class IO>
void walk(IO& io, PageRecord& p, uint32_t list_version) {
    io.counted_text(p.caption);
    words(io, p.images);
    words(io, p.stored);
    words(io, p.images2);
    words(io, p.colours);
    io.word(p.selectable);
    io.word(p.stored_flag);
    word_array(io, p.unused);
    if (list_version >= 2) io.counted_text(p.text);
    if (list_version >= 3) io.word(p.stored_word);
    counted_list(io, p.entries, [](IO& x, std::array<uint8_t, 16>& e) { x.bytes(e); });
}

// The page list: list version, page count, the records.
template <class IO>
void walk(IO& io, PageList& l) {
    io.word(l.list_version);
    const uint32_t version = l.list_version;
    counted_list(io, l.pages, [version](IO& x, PageRecord& p) { walk(x, p, version); });
}

}  // namespace kz::tpl::format
