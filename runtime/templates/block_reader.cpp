// Reading the block and the type data: each reader walks the one field layout
// of format.h with a ByteReader over exactly the given bytes. The block's
// reader lets TemplateReadError through (the runtime makes it fatal); the
// type-data readers turn it into nullopt (the unit cannot be made).
#include <cstring>

#include "runtime/templates/byte_reader.h"
#include "runtime/templates/format.h"
#include "runtime/templates/templates.h"

namespace kz::tpl {

namespace {

// Empty type data gives the type's defaults.
template <class T>
std::optional<T> read_type_data(std::span<const uint8_t> bytes) {
    T data{};
    if (bytes.empty()) return data;
    try {
        ByteReader reader(bytes);
        format::walk(reader, data);
    } catch (const TemplateReadError&) {
        return std::nullopt;
    }
    return data;
}

}  // namespace

Block read_block(std::span<const uint8_t> bytes) {
    Block block;
    if (bytes.empty()) return block;
    ByteReader reader(bytes);
    format::walk(reader, block);
    // Unit 0 is the window's own unit: a window without units is damaged.
    for (const WindowEntry& window : block.windows) {
        if (window.units.empty()) throw TemplateReadError("a window without its own unit");
    }
    return block;
}

std::optional<WindowData> read_window_data(std::span<const uint8_t> type_data) {
    return read_type_data<WindowData>(type_data);
}
std::optional<PictureBoxData> read_picture_box_data(std::span<const uint8_t> type_data) {
    return read_type_data<PictureBoxData>(type_data);
}
std::optional<HyperlinkData> read_hyperlink_data(std::span<const uint8_t> type_data) {
    return read_type_data<HyperlinkData>(type_data);
}
std::optional<PictureButtonData> read_picture_button_data(std::span<const uint8_t> type_data) {
    return read_type_data<PictureButtonData>(type_data);
}
std::optional<LabelData> read_label_data(std::span<const uint8_t> type_data) {
    return read_type_data<LabelData>(type_data);
}
std::optional<TabControlData> read_tab_control_data(std::span<const uint8_t> type_data) {
    return read_type_data<TabControlData>(type_data);
}

// Any list version is read with the fields up to its version. A list that
// holds no page (empty, or a page count of 0) gives one page with an empty
// caption, so that the control always has a page to select.
std::optional<PageList> read_page_list(std::span<const uint8_t> bytes) {
    std::optional<PageList> list = read_type_data<PageList>(bytes);
    if (list && list->pages.empty()) list->pages.emplace_back();
    return list;
}

bool image_list_present(std::span<const uint8_t> bytes) {
    return bytes.size() >= 9 && std::memcmp(bytes.data(), "MITL", 4) == 0;
}

bool font_present(std::span<const uint8_t> bytes) { return bytes.size() == 60; }

}  // namespace kz::tpl
