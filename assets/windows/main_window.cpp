// MainWindow: the window's own unit and its 68 controls, listed in template
// order (the order decides the stacking within a container and is the order
// the runtime builds from). Each unit is described with every setting it has;
// the helpers below only gather what several units share. Units on the tab
// control's pages remember their page, so the tab control's child list is
// derived from the list itself rather than written out a second time.
#include <vector>

#include "assets/windows/built_in_texts.h"
#include "assets/windows/unit_factory.h"
#include "assets/windows/utf8_to_gbk.h"
#include "assets/windows/windows.h"
#include "blueprint/galleries.h"
#include "blueprint/identifiers.h"
#include "runtime/templates/encoder.h"
#include "runtime/types.h"

namespace kz::assets {

using gallery::Gallery;
using gallery::GalleryInfo;
using gallery::kButtonsPerPage;
using gallery::kRows;
namespace {

using app::HandlerIndex;

// Describes the main window as one WindowEntry. Small builders each return a Described, which
// pairs a unit with its id and its tab page; units_in_template_order strings them together, and
// describe_main_window derives the tab control's child list from them before moving the units into
// the entry. Pictures arrive already encoded and texts are converted to GBK on the way in. Colours
// are packed by this function with red in the lowest byte, so rgb(255, 128, 0) gives 0x000080FF;
// each part must stay within 0 to 255 or it spills into the next.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

// Pages 0 to 2 belong to the galleries, so the records page follows them. This is also the last
// page, and describe_main_window takes the page count as this value plus one.
constexpr int kRecordsPage = 3;

// The id and page sit outside the item because the entry stores ids in a list of their own and the
// page serves only to build the tab control's child list.
struct Described {
    uint32_t id = 0;
    tpl::UnitItem item;
    int page = -1;  // page of the tab control holding the unit; -1: on the window
};

// The size equals that of the painted background, 880 by 720, so the positions of painted cells
// can be used directly for the labels laid over them.
Described window_unit(const TemplatePictures& pictures) {
    tpl::UnitItem unit = make_unit(unit_type::Window, "", {50, 50, 880, 720}, 0, kDefaultPointer);
    bind(unit, event::Created, HandlerIndex::main_window_created);
    tpl::WindowData data;
    data.version = 6;
    data.border = 0;
    data.picture_mode = 0;
    data.background_colour = kButtonFaceColour;
    data.maximize_button = 0;
    data.minimize_button = 0;
    data.control_button = 1;
    data.position = 1;
    data.movable = 1;
    data.esc_closes = 1;
    data.show_in_taskbar = 1;
    data.move_freely = 1;
    data.shape = 0;
    data.background_picture = pictures.main_background;
    data.caption = to_gbk(kMainWindowCaption);
    unit.type_data = tpl::encode_type_data(data);
    return {ids::kMainWindowUnit, unit};
}

// A click area over a painted cell of a bar: empty caption, hand pointer.
Described bar_label(uint32_t id, std::string_view name, Rect rect, HandlerIndex handler) {
    tpl::UnitItem unit = make_unit(unit_type::TransparentLabel, name, rect, 0, kHandPointerKind);
    bind(unit, event::LeftButtonReleased, handler);
    tpl::LabelData data;
    data.version = 1;
    data.effect = 0;
    data.text_colour = 0;
    data.horizontal_align = 0;
    data.vertical_align = 1;
    data.word_wrap = 0;
    data.caption.clear();
    unit.type_data = tpl::encode_type_data(data);
    return {id, unit};
}

// Being on the tab control, its position counts from that container and it carries the records
// page, without which child_list would leave it out.
Described notice_text_label() {
    tpl::UnitItem unit =
        make_unit(unit_type::TransparentLabel, "透明标签1", {116, 109, 624, 386}, ids::kTabControl, kDefaultPointer);
    tpl::LabelData data;
    data.version = 1;
    data.effect = 0;
    data.text_colour = rgb(96, 96, 96);
    data.horizontal_align = 1;
    data.vertical_align = 1;
    data.word_wrap = 1;
    // In a LOGFONT a negative height asks for the character height itself, here 24, rather than
    // the height of the whole line cell. The face name is converted because the record holds GBK
    // bytes.
    data.font = encode_logfont({.height = -24,
                                .width = 0,
                                .escapement = 0,
                                .orientation = 0,
                                .weight = 400,
                                .italic = 0,
                                .underline = 0,
                                .strike_out = 0,
                                .charset = 134,
                                .out_precision = 3,
                                .clip_precision = 2,
                                .quality = 1,
                                .pitch_and_family = 2,
                                .face = to_gbk("宋体")});
    data.caption = to_gbk(kNoticeText);
    unit.type_data = tpl::encode_type_data(data);
    return {ids::kNoticeTextLabel, unit, kRecordsPage};
}

// The link builders fill this by position. The kind and the four colours share one type, so two
// swapped values would still compile; keep the order kind, normal, visited, hover, background.
struct LinkLook {
    uint32_t link_kind;
    uint32_t normal, visited, hover, background;
    std::string caption;      // UTF-8
    std::string web_address;  // UTF-8
};

// Both texts stay in UTF-8 until here, so callers can join literals and addresses freely. A
// character without a GBK form makes to_gbk throw, which ends the whole description.
tpl::Bytes link_type_data(const LinkLook& look) {
    tpl::HyperlinkData data;
    data.version = 1;
    data.link_kind = look.link_kind;
    data.normal_colour = look.normal;
    data.visited_colour = look.visited;
    data.hover_colour = look.hover;
    data.background_colour = look.background;
    data.border = 0;
    data.caption = to_gbk(look.caption);
    data.mail_address.clear();
    data.web_address = to_gbk(look.web_address);
    return tpl::encode_type_data(data);
}

constexpr uint32_t kOrange = rgb(255, 128, 0);
constexpr uint32_t kRed = rgb(255, 0, 0);
constexpr uint32_t kDarkRed = rgb(128, 0, 0);
constexpr uint32_t kYellow = rgb(255, 255, 0);
constexpr uint32_t kBarGrey = rgb(90, 90, 90);
constexpr uint32_t kBlack = rgb(0, 0, 0);

// Unlike the two site links, this one has kind 0 and an empty web address; what a click does rests
// on the bound handler.
Described service_link() {
    tpl::UnitItem unit = make_unit(unit_type::HyperlinkBox, "超级链接框3", {63, 10, 224, 16}, 0, kDefaultPointer);
    bind(unit, event::LeftButtonReleased, HandlerIndex::service_link_released);
    unit.type_data =
        link_type_data({0, kOrange, kDarkRed, kRed, kBarGrey, "唯一客服QQ：" + std::string(kServiceAccount), ""});
    return {ids::kServiceLink, unit};
}

// Carries its address in the type data and binds no handler, whereas the site link on the records
// page has both.
Described top_site_link() {
    tpl::UnitItem unit = make_unit(unit_type::HyperlinkBox, "超级链接框2", {365, 10, 224, 16}, 0, kDefaultPointer);
    unit.type_data =
        link_type_data({1, kOrange, kDarkRed, kRed, kBarGrey, "唯一官网：" + site_address(), site_address()});
    return {ids::kTopSiteLink, unit};
}

Described records_site_link() {
    tpl::UnitItem unit =
        make_unit(unit_type::HyperlinkBox, "超级链接框1", {252, 568, 352, 24}, ids::kTabControl, kHandPointerKind);
    bind(unit, event::LeftButtonReleased, HandlerIndex::site_link_released);
    unit.type_data =
        link_type_data({1, kRed, kDarkRed, kYellow, kBlack, "唯一官方网站：" + site_address(), site_address()});
    return {ids::kRecordsSiteLink, unit, kRecordsPage};
}

// ---- Gallery pages ----

constexpr int32_t kButtonLefts[5] = {31, 208, 376, 552, 728};
// Tops are relative to the tab control and interleave with the boxes below: a box at 3 with height
// 168 ends at row 170, its buttons take rows 176 to 197, and the next box starts at 204. Change
// the two tables together.
constexpr int32_t kButtonTops[3] = {176, 378, 580};
constexpr int32_t kBoxTops[3] = {3, 204, 406};

// The enumerator's value is the page number, so the order of Gallery, the captions in tab_pages
// and the first index of first_page must all agree.
int page_of(Gallery g) { return static_cast<int>(g); }

// Adds fifteen buttons in three rows of five. They differ only in name, id, position and handler,
// so the type data is encoded once before the loop and copied into each.
void append_gallery_buttons(std::vector<Described>& units, Gallery g, const TemplatePictures& pictures) {
    const GalleryInfo& info = gallery_info(g);
    tpl::PictureButtonData data;
    data.version = 1;
    data.button_type = 0;
    data.checked = 0;
    data.transparent_colour = kButtonFaceColour;
    data.normal_picture = pictures.button_normal;
    data.hot_picture = pictures.button_hot;
    data.pressed_picture = pictures.button_hot;
    data.disabled_picture.clear();
    const tpl::Bytes type_data = tpl::encode_type_data(data);
    for (int n = 1; n <= kButtonsPerPage; ++n) {
        // The remainder picks the column and the quotient the row: n = 7 gives column index 1 and
        // row index 1, so left 208 and top 378.
        const Rect rect{kButtonLefts[(n - 1) % 5], kButtonTops[(n - 1) / 5], 106, 22};
        const std::string name = std::string(info.button_name) + std::to_string(n);
        tpl::UnitItem unit = make_unit(unit_type::PictureButton, name, rect, ids::kTabControl, kHandPointerKind);
        // Only the hero buttons get a handler. It is found by counting on from the first, so n =
        // 15 gives hero_get_1_clicked + 14; the fifteen enumerators must stay consecutive and in
        // button order.
        if (g == Gallery::Hero)
            bind(unit, event::Clicked,
                 static_cast<HandlerIndex>(static_cast<unsigned>(HandlerIndex::hero_get_1_clicked) + n - 1));
        unit.type_data = type_data;
        units.push_back({info.button_ids[n - 1], unit, page_of(g)});
    }
}

// Rows count from 1 in names but from 0 in the tables, hence the row - 1. Each box starts with its
// gallery's page 1 banner, while the display mode comes from the gallery table.
void append_gallery_boxes(std::vector<Described>& units, Gallery g, const TemplatePictures& pictures) {
    const GalleryInfo& info = gallery_info(g);
    for (int row = 1; row <= kRows; ++row) {
        const Rect rect{2, kBoxTops[row - 1], 862, 168};
        const std::string name = std::string(info.box_name) + std::to_string(row);
        tpl::UnitItem unit = make_unit(unit_type::PictureBox, name, rect, ids::kTabControl, kDefaultPointer);
        tpl::PictureBoxData data;
        data.version = 2;
        data.border = 0;
        data.background_colour = kButtonFaceColour;
        data.display_mode = info.display_mode;
        data.animate = 1;
        data.picture = pictures.first_page[static_cast<size_t>(g)][static_cast<size_t>(row - 1)];
        unit.type_data = tpl::encode_type_data(data);
        units.push_back({info.box_ids[row - 1], unit, page_of(g)});
    }
}

// ---- The tab control ----

tpl::Bytes tab_pages() {
    tpl::PageList list;
    list.list_version = 3;
    // The position in this list is the page number: the first three follow Gallery and the fourth
    // is kRecordsPage. Inserting or reordering a caption shifts the units to other pages unless
    // those values change too.
    for (const char* caption : {"英雄", "皮肤", "其他", "记录"}) {
        tpl::PageRecord page;  // the record's defaults are the values every page holds
        page.caption = to_gbk(caption);
        list.pages.push_back(page);
    }
    return tpl::encode_page_list(list);
}

// The children are left unset here, because units added later in the list also belong to the tab
// control; describe_main_window fills them in.
Described tab_control() {
    tpl::UnitItem unit = make_unit(unit_type::TabControl, "高级选择夹", {11, 56, 856, 604}, 0, kDefaultPointer);
    tpl::TabControlData data;
    data.version = 7;
    data.header_position = 1;
    data.multi_line = 1;
    data.current_tab = 0;
    data.hide_headers = 1;
    const tpl::Bytes font = encode_logfont({.height = -12, .weight = 400, .charset = 134, .face = "SimSun"});
    // std::copy does not check the target, so data.font must have room for all 60 bytes of the
    // record. The face name is plain ASCII and needs no conversion.
    std::copy(font.begin(), font.end(), data.font.begin());
    data.tab_list = tab_pages();
    data.header_height = 20;
    data.header_colours = {kButtonFaceColour, kButtonFaceColour, kButtonFaceColour};
    data.header_colours2 = {0, 0x000000FF, 0x00FF0000};
    data.page_area_colour = kBlack;
    data.frame_colour = kBlack;
    data.background_colour = kBlack;
    data.header_colours3 = {0x00ECECEC, 0x00ECECEC, 0x00ECECEC};
    unit.type_data = tpl::encode_type_data(data);
    return {ids::kTabControl, unit};
}

// Page by page, each in template order, one 0 word between two pages.
std::vector<uint32_t> child_list(const std::vector<Described>& units, int pages) {
    std::vector<uint32_t> children;
    for (int page = 0; page < pages; ++page) {
        // The separator is written even beside an empty page, so a list for n pages has n - 1
        // zeros and a reader can count pages by them. For the four pages here that makes 18 + 18 +
        // 18 + 2 ids and 3 zeros, 59 words. Units with page -1 match no page.
        if (page > 0) children.push_back(0);
        for (const Described& d : units)
            if (d.page == page) children.push_back(d.id);
    }
    return children;
}

// The sequence is data, not style: the tab control comes after some of its own children and before
// others, and galleries are split around it. Sorting or grouping these calls would change the
// template.
std::vector<Described> units_in_template_order(const TemplatePictures& pictures) {
    std::vector<Described> units;
    units.push_back(window_unit(pictures));
    units.push_back(notice_text_label());
    units.push_back(top_site_link());
    units.push_back(service_link());
    units.push_back(bar_label(ids::kCloseLabel, "透明标签_关闭", {822, 6, 49, 19}, HandlerIndex::close_label_released));
    units.push_back(
        bar_label(ids::kMinimizeLabel, "透明标签_最小化", {761, 6, 44, 19}, HandlerIndex::minimize_label_released));
    units.push_back(
        bar_label(ids::kContactLabel, "透明标签_联系客服", {672, 6, 71, 19}, HandlerIndex::contact_label_released));
    append_gallery_buttons(units, Gallery::Other, pictures);
    append_gallery_boxes(units, Gallery::Other, pictures);
    append_gallery_buttons(units, Gallery::Skin, pictures);
    units.push_back(tab_control());
    units.push_back(bar_label(ids::kHeroLabel, "透明标签_英雄", {107, 671, 104, 19}, HandlerIndex::show_hero_tab));
    append_gallery_boxes(units, Gallery::Skin, pictures);
    units.push_back(bar_label(ids::kRecordsLabel, "透明标签_记录", {655, 671, 95, 19}, HandlerIndex::show_records_tab));
    units.push_back(bar_label(ids::kOtherLabel, "透明标签_其他", {332, 671, 90, 19}, HandlerIndex::show_other_tab));
    units.push_back(bar_label(ids::kSkinLabel, "透明标签_皮肤", {225, 671, 90, 19}, HandlerIndex::show_skin_tab));
    units.push_back(bar_label(ids::kNextLabel, "透明标签_下一页", {547, 671, 90, 19}, HandlerIndex::next_page));
    units.push_back(bar_label(ids::kPreviousLabel, "透明标签_上一页", {440, 671, 90, 19}, HandlerIndex::previous_page));
    append_gallery_buttons(units, Gallery::Hero, pictures);
    append_gallery_boxes(units, Gallery::Hero, pictures);
    units.push_back(records_site_link());
    return units;
}

}  // namespace

tpl::WindowEntry describe_main_window(const TemplatePictures& pictures) {
    std::vector<Described> units = units_in_template_order(pictures);
    // Must run before the loop below, which moves the items away. The tab control is itself on
    // page -1, so it never becomes its own child.
    for (Described& d : units)
        if (d.id == ids::kTabControl) d.item.children = child_list(units, kRecordsPage + 1);
    tpl::WindowEntry entry;
    entry.window_id = ids::kMainWindow;
    entry.header_word1 = 0;
    entry.header_word2 = ids::kMainWindowHeaderWord;
    // The two lists are parallel: the id at an index names the unit at the same index, so both are
    // filled in one pass.
    for (Described& d : units) {
        entry.unit_ids.push_back(d.id);
        entry.units.push_back(std::move(d.item));
    }
    return entry;
}

}  // namespace kz::assets
