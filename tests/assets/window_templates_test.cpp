// The window template block as the build wrote it (templates.bin), read back
// with the runtime's reader and checked against the windows' settings and
// against the constants segment.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "assets/constants_layout.h"
#include "assets/windows/utf8_to_gbk.h"
#include "blueprint/handler_list.h"
#include "blueprint/identifiers.h"
#include "runtime/templates/templates.h"
#include "runtime/types.h"
#include "tests/assets/asset_files.h"

namespace kz::assets::test {
namespace {

using app::HandlerIndex;

// Parsed once, on first use, and kept for the whole run, so the references the helpers below hand
// out stay valid across tests.
const tpl::Block& block() {
    static const tpl::Block b = tpl::read_block(templates_file());
    return b;
}
// Window 0 is the main window and window 1 the notice; at() throws when the block holds fewer,
// which fails the test instead of reading past the list.
const tpl::WindowEntry& main_window() { return block().windows.at(0); }
const tpl::WindowEntry& notice_window() { return block().windows.at(1); }

// unit_ids and units run in parallel: the id at index i belongs to the unit at index i. An unknown
// id throws, which fails the calling test with the id in decimal.
const tpl::UnitItem& unit(const tpl::WindowEntry& w, uint32_t id) {
    for (size_t i = 0; i < w.unit_ids.size(); ++i)
        if (w.unit_ids[i] == id) return w.units[i];
    throw std::out_of_range("no unit " + std::to_string(id));
}

// Takes the offset of a byte array's header in the segment: the length n is the second word, at
// offset + 4, and the n bytes start at offset + 8.
Bytes constant_array(uint32_t offset) {
    const Bytes& seg = constants_file();
    const uint32_t n = get_le(seg, offset + 4);
    return Bytes(seg.begin() + long(offset + 8), seg.begin() + long(offset + 8 + n));
}

// Reads up to the zero byte that ends the text in the segment, so the offset must be that of one
// of the two texts.
std::string constant_text(uint32_t offset) {
    return std::string(reinterpret_cast<const char*>(constants_file().data() + offset));
}

// A gallery has 15 buttons and 3 boxes; the result is their 18 ids, buttons first, the order in
// which the tab control lists them.
std::vector<uint32_t> gallery_units(const uint32_t* buttons, const uint32_t* boxes) {
    std::vector<uint32_t> v(buttons, buttons + 15);
    v.insert(v.end(), boxes, boxes + 3);
    return v;
}

TEST(WindowTemplates, GbkConversionGivesCodePage936Bytes) {
    EXPECT_EQ(to_gbk("宋体"), "\xCB\xCE\xCC\xE5");
    EXPECT_EQ(to_gbk("透明标签"), "\xCD\xB8\xC3\xF7\xB1\xEA\xC7\xA9");
    EXPECT_THROW(to_gbk("\xF0\x9F\x98\x80"), GbkError);  // an emoji has no GBK code
}

TEST(WindowTemplates, BlockHoldsBothWindowsWithTheirUnits) {
    ASSERT_EQ(templates_file().size(), constants::kTemplateBlockSize);
    ASSERT_EQ(block().windows.size(), 2u);
    EXPECT_EQ(main_window().window_id, ids::kMainWindow);
    EXPECT_EQ(notice_window().window_id, ids::kNoticeWindow);
    EXPECT_EQ(main_window().header_word2, 0x19010004u);
    EXPECT_EQ(notice_window().header_word2, 0x19011D12u);
    ASSERT_EQ(main_window().units.size(), 69u);
    EXPECT_EQ(notice_window().unit_ids, (std::vector<uint32_t>{ids::kNoticeWindowUnit, ids::kOkLabel}));
    // Unit 0 of each window is the window itself; the settings tests rely on that when they read
    // units[0].type_data as window data.
    EXPECT_EQ(main_window().units[0].control_type, unit_type::Window);
    EXPECT_EQ(notice_window().units[0].control_type, unit_type::Window);
    for (const tpl::WindowEntry* w : {&main_window(), &notice_window()})
        for (const tpl::UnitItem& u : w->units) {
            EXPECT_EQ(u.flags, 1u) << u.name;
            EXPECT_EQ(u.tab_order, 0) << u.name;
            EXPECT_EQ(u.event_source, 0u) << u.name;
            EXPECT_TRUE(u.tag.empty()) << u.name;
        }
}

TEST(WindowTemplates, MainWindowListsItsUnitsInTemplateOrder) {
    // The order is part of the check, since the vectors are compared element by element. The parts
    // add up to the 69 units counted above: 7 + 18 + 15 + 2 + 3 + 5 + 18 + 1.
    std::vector<uint32_t> expected{ids::kMainWindowUnit, ids::kNoticeTextLabel, ids::kTopSiteLink, ids::kServiceLink,
                                   ids::kCloseLabel,     ids::kMinimizeLabel,   ids::kContactLabel};
    for (uint32_t id : gallery_units(ids::kOtherButtons, ids::kOtherBoxes)) expected.push_back(id);
    // The skin gallery can't use gallery_units: the tab control and the hero label stand between
    // its buttons and its boxes.
    expected.insert(expected.end(), ids::kSkinButtons, ids::kSkinButtons + 15);
    expected.insert(expected.end(), {ids::kTabControl, ids::kHeroLabel});
    expected.insert(expected.end(), ids::kSkinBoxes, ids::kSkinBoxes + 3);
    expected.insert(expected.end(),
                    {ids::kRecordsLabel, ids::kOtherLabel, ids::kSkinLabel, ids::kNextLabel, ids::kPreviousLabel});
    for (uint32_t id : gallery_units(ids::kHeroButtons, ids::kHeroBoxes)) expected.push_back(id);
    expected.push_back(ids::kRecordsSiteLink);
    EXPECT_EQ(main_window().unit_ids, expected);
    // Names are stored in GBK, so the UTF-8 literals are converted before comparing. Numbers in
    // names count from 1 and array indexes from 0: kOtherButtons[14] is 其他15.
    EXPECT_EQ(unit(main_window(), ids::kHeroButtons[0]).name, to_gbk("图形按钮_英雄获取1"));
    EXPECT_EQ(unit(main_window(), ids::kOtherButtons[14]).name, to_gbk("图形按钮_其他15"));
    EXPECT_EQ(unit(main_window(), ids::kSkinBoxes[1]).name, to_gbk("图片框_皮肤2"));
    EXPECT_EQ(unit(main_window(), ids::kNextLabel).name, to_gbk("透明标签_下一页"));
    EXPECT_TRUE(main_window().units[0].name.empty());
}

TEST(WindowTemplates, TwentyEightBindingsToTheirHandlers) {
    using Key = std::tuple<uint32_t, uint32_t, int32_t>;  // window, unit, event
    // Thirteen bindings are written out and the loop adds fifteen for the hero buttons, 28 in all.
    // A unit that is missing here, such as kTopSiteLink or the skin and other buttons, must have
    // no binding.
    std::map<Key, HandlerIndex> expected{
        {{ids::kMainWindow, ids::kMainWindowUnit, event::Created}, HandlerIndex::main_window_created},
        {{ids::kMainWindow, ids::kContactLabel, -2}, HandlerIndex::contact_label_released},
        {{ids::kMainWindow, ids::kMinimizeLabel, -2}, HandlerIndex::minimize_label_released},
        {{ids::kMainWindow, ids::kCloseLabel, -2}, HandlerIndex::close_label_released},
        {{ids::kMainWindow, ids::kHeroLabel, -2}, HandlerIndex::show_hero_tab},
        {{ids::kMainWindow, ids::kSkinLabel, -2}, HandlerIndex::show_skin_tab},
        {{ids::kMainWindow, ids::kOtherLabel, -2}, HandlerIndex::show_other_tab},
        {{ids::kMainWindow, ids::kPreviousLabel, -2}, HandlerIndex::previous_page},
        {{ids::kMainWindow, ids::kNextLabel, -2}, HandlerIndex::next_page},
        {{ids::kMainWindow, ids::kRecordsLabel, -2}, HandlerIndex::show_records_tab},
        {{ids::kMainWindow, ids::kServiceLink, -2}, HandlerIndex::service_link_released},
        {{ids::kMainWindow, ids::kRecordsSiteLink, -2}, HandlerIndex::site_link_released},
        {{ids::kNoticeWindow, ids::kOkLabel, -2}, HandlerIndex::ok_label_released},
    };
    // Needs the fifteen hero handlers to be consecutive enumerators in button order:
    // kHeroButtons[4] is expected to call hero_get_1_clicked + 4. An enumerator put between them
    // shifts the ones behind it.
    for (unsigned n = 0; n < 15; ++n)
        expected[{ids::kMainWindow, ids::kHeroButtons[n], event::Clicked}] =
            static_cast<HandlerIndex>(static_cast<unsigned>(HandlerIndex::hero_get_1_clicked) + n);
    std::map<Key, HandlerIndex> found;
    // Counted apart from the map, because two bindings for the same window, unit and event would
    // collapse into one entry and go unnoticed there.
    size_t count = 0;
    for (const tpl::WindowEntry& w : block().windows)
        for (size_t i = 0; i < w.units.size(); ++i)
            for (const tpl::Binding& b : w.units[i].bindings) {
                found[{w.window_id, w.unit_ids[i], b.event}] = static_cast<HandlerIndex>(b.handler);
                ++count;
            }
    EXPECT_EQ(count, 28u);
    EXPECT_EQ(found, expected);
}

TEST(WindowTemplates, TabControlHoldsItsPagesUnitsInTemplateOrder) {
    const tpl::UnitItem& tab = unit(main_window(), ids::kTabControl);
    // The children are one flat list in which a 0 ends a page and the next begins; the fourth page
    // has no 0 behind it. That makes 3 * (18 + 1) + 2 = 59 words.
    std::vector<uint32_t> expected = gallery_units(ids::kHeroButtons, ids::kHeroBoxes);
    expected.push_back(0);
    for (uint32_t id : gallery_units(ids::kSkinButtons, ids::kSkinBoxes)) expected.push_back(id);
    expected.push_back(0);
    for (uint32_t id : gallery_units(ids::kOtherButtons, ids::kOtherBoxes)) expected.push_back(id);
    expected.insert(expected.end(), {0, ids::kNoticeTextLabel, ids::kRecordsSiteLink});
    EXPECT_EQ(tab.children, expected);  // 59 words, 3 of them 0

    // Without the zeros, 59 words leave 56 ids; the set keeps that size only if no unit stands on
    // two pages.
    std::set<uint32_t> on_pages(expected.begin(), expected.end());
    on_pages.erase(0);
    for (const tpl::WindowEntry* w : {&main_window(), &notice_window()})
        for (size_t i = 0; i < w->units.size(); ++i) {
            // Both directions must agree: a unit listed by the tab control names it as its
            // container, and the others have 0. Only the tab control itself may have children.
            const bool held = on_pages.count(w->unit_ids[i]) > 0;
            EXPECT_EQ(w->units[i].container, held ? ids::kTabControl : 0u) << w->units[i].name;
            if (w->unit_ids[i] != ids::kTabControl) {
                EXPECT_TRUE(w->units[i].children.empty()) << w->units[i].name;
            }
        }
    EXPECT_EQ(on_pages.size(), 56u);
}

TEST(WindowTemplates, HandPointerOnButtonsLabelsButTheNoticeTextAndTheRecordsLink) {
    size_t hands = 0;
    for (const tpl::WindowEntry* w : {&main_window(), &notice_window()})
        for (size_t i = 0; i < w->units.size(); ++i) {
            const tpl::UnitItem& u = w->units[i];
            // The notice text is a TransparentLabel but is left out; of the three link boxes only
            // the records link counts, so kServiceLink and kTopSiteLink must hold 0.
            const bool hand =
                (u.control_type == unit_type::PictureButton || u.control_type == unit_type::TransparentLabel ||
                 w->unit_ids[i] == ids::kRecordsSiteLink) &&
                w->unit_ids[i] != ids::kNoticeTextLabel;
            const uint32_t kind = hand ? 32649u : 0u;
            ASSERT_EQ(u.mouse_pointer.size(), 4u) << u.name;
            EXPECT_EQ(get_le(u.mouse_pointer, 0), kind) << u.name;
            hands += hand;
        }
    // 3 * 15 picture buttons, nine labels of the main window plus the notice's OK label, and the
    // records link.
    EXPECT_EQ(hands, 45u + 10u + 1u);
}

struct Placement {
    uint32_t window, id;
    int32_t left, top, width, height;
};

TEST(WindowTemplates, UnitsStandWhereTheLayoutPutsThem) {
    // A sample, not the full list. The gallery entries fit a grid of five buttons to a row: index
    // 13 is row 13 / 5 = 2 and column 13 % 5 = 3, at left 552 and top 580, while index 6 is row 1,
    // column 1, at 208 and 378.
    const Placement placements[] = {
        {ids::kMainWindow, ids::kMainWindowUnit, 50, 50, 880, 720},
        {ids::kMainWindow, ids::kContactLabel, 672, 6, 71, 19},
        {ids::kMainWindow, ids::kMinimizeLabel, 761, 6, 44, 19},
        {ids::kMainWindow, ids::kCloseLabel, 822, 6, 49, 19},
        {ids::kMainWindow, ids::kServiceLink, 63, 10, 224, 16},
        {ids::kMainWindow, ids::kTopSiteLink, 365, 10, 224, 16},
        {ids::kMainWindow, ids::kHeroLabel, 107, 671, 104, 19},
        {ids::kMainWindow, ids::kSkinLabel, 225, 671, 90, 19},
        {ids::kMainWindow, ids::kOtherLabel, 332, 671, 90, 19},
        {ids::kMainWindow, ids::kPreviousLabel, 440, 671, 90, 19},
        {ids::kMainWindow, ids::kNextLabel, 547, 671, 90, 19},
        {ids::kMainWindow, ids::kRecordsLabel, 655, 671, 95, 19},
        {ids::kMainWindow, ids::kTabControl, 11, 56, 856, 604},
        {ids::kMainWindow, ids::kNoticeTextLabel, 116, 109, 624, 386},
        {ids::kMainWindow, ids::kRecordsSiteLink, 252, 568, 352, 24},
        {ids::kMainWindow, ids::kHeroBoxes[2], 2, 406, 862, 168},
        {ids::kMainWindow, ids::kSkinBoxes[1], 2, 204, 862, 168},
        {ids::kMainWindow, ids::kOtherBoxes[0], 2, 3, 862, 168},
        {ids::kMainWindow, ids::kHeroButtons[0], 31, 176, 106, 22},
        {ids::kMainWindow, ids::kSkinButtons[6], 208, 378, 106, 22},
        {ids::kMainWindow, ids::kOtherButtons[14], 728, 580, 106, 22},
        {ids::kMainWindow, ids::kHeroButtons[13], 552, 580, 106, 22},
        {ids::kMainWindow, ids::kSkinButtons[2], 376, 176, 106, 22},
        {ids::kNoticeWindow, ids::kNoticeWindowUnit, 50, 50, 392, 199},
        {ids::kNoticeWindow, ids::kOkLabel, 148, 151, 88, 28},
    };
    for (const Placement& p : placements) {
        const tpl::UnitItem& u = unit(p.window == ids::kMainWindow ? main_window() : notice_window(), p.id);
        EXPECT_EQ(std::make_tuple(u.left, u.top, u.width, u.height), std::make_tuple(p.left, p.top, p.width, p.height))
            << std::hex << p.id;
    }
}

TEST(WindowTemplates, WindowSettings) {
    const auto main = tpl::read_window_data(main_window().units[0].type_data);
    const auto notice = tpl::read_window_data(notice_window().units[0].type_data);
    // Both results are dereferenced below, so the test has to stop here when either is empty.
    ASSERT_TRUE(main && notice);
    for (const tpl::WindowData* d : {&*main, &*notice}) {
        EXPECT_EQ(d->version, 6u);
        EXPECT_EQ(d->border, 0u);
        EXPECT_EQ(std::make_tuple(d->maximize_button, d->minimize_button, d->control_button),
                  std::make_tuple(0u, 0u, 1u));
        EXPECT_EQ(std::make_tuple(d->position, d->movable, d->esc_closes, d->show_in_taskbar, d->shape),
                  std::make_tuple(1u, 1u, 1u, 1u, 0u));
        EXPECT_TRUE(d->icon.empty() && d->music.empty() && d->class_name.empty() && d->help_file.empty());
    }
    EXPECT_EQ(std::make_tuple(main->picture_mode, main->background_colour, main->move_freely),
              std::make_tuple(0u, 0xFF000000u, 1u));
    EXPECT_EQ(main->caption, "Z o r v i k");
    // The window data holds the picture file itself, byte for byte, not a reference into the
    // constants segment.
    EXPECT_EQ(main->background_picture, picture_file("main_background.jpg"));
    EXPECT_EQ(std::make_tuple(notice->picture_mode, notice->background_colour, notice->move_freely),
              std::make_tuple(1u, 0u, 0u));
    EXPECT_TRUE(notice->caption.empty());
    EXPECT_EQ(notice->background_picture, picture_file("notice.jpg"));
}

TEST(WindowTemplates, LabelSettings) {
    for (const tpl::WindowEntry* w : {&main_window(), &notice_window()})
        for (size_t i = 0; i < w->units.size(); ++i) {
            // The notice text is the one label whose caption and font are set, so it is checked
            // apart below; the others must have neither.
            if (w->units[i].control_type != unit_type::TransparentLabel || w->unit_ids[i] == ids::kNoticeTextLabel)
                continue;
            const auto d = tpl::read_label_data(w->units[i].type_data);
            ASSERT_TRUE(d) << w->units[i].name;
            EXPECT_EQ(std::make_tuple(d->version, d->effect, d->text_colour, d->horizontal_align, d->vertical_align,
                                      d->word_wrap),
                      std::make_tuple(1u, 0u, 0u, 0u, 1u, 0u));
            EXPECT_TRUE(d->caption.empty() && d->font.empty()) << w->units[i].name;
        }
    const auto text = tpl::read_label_data(unit(main_window(), ids::kNoticeTextLabel).type_data);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::make_tuple(text->text_colour, text->horizontal_align, text->vertical_align, text->word_wrap),
              std::make_tuple(0x00606060u, 1u, 1u, 1u));
    // Only this leading part of the 60 font bytes is compared; what follows the final 0 is left
    // open.
    const Bytes font_head{0xE8, 0xFF, 0xFF, 0xFF, 0, 0, 0,   0, 0, 0, 0, 0,    0,    0,    0,    0, 0x90,
                          0x01, 0,    0,    0,    0, 0, 134, 3, 2, 1, 2, 0xCB, 0xCE, 0xCC, 0xE5, 0};
    ASSERT_EQ(text->font.size(), 60u);
    EXPECT_EQ(Bytes(text->font.begin(), text->font.begin() + long(font_head.size())), font_head);
    // The caption's wording isn't compared, only that it has a CR LF line break and more than 200
    // bytes.
    EXPECT_NE(text->caption.find("\r\n"), std::string::npos);
    EXPECT_GT(text->caption.size(), 200u);
}

TEST(WindowTemplates, LinkBoxesShowAndOpenTheBuiltInAddresses) {
    // The addresses are held twice, in the constants segment and in these units. Taking the
    // expected values from the segment makes the test fail when only one copy changes.
    const std::string chat = constant_text(constants::kChatAddress);
    const std::string site = constant_text(constants::kSiteAddress);
    const std::string account = chat.substr(chat.find('=') + 1);
    struct Expected {
        uint32_t id, kind, normal, visited, hover, background;
        std::string caption, web;
    };
    // Only the Chinese label goes through to_gbk; the address is appended as the bytes the segment
    // holds. The service link has kind 0 and must have an empty web address, the site links kind 1
    // and the site itself.
    const Expected boxes[] = {
        {ids::kServiceLink, 0, 0x000080FF, 0x00000080, 0x000000FF, 0x005A5A5A, to_gbk("唯一客服QQ：") + account, ""},
        {ids::kTopSiteLink, 1, 0x000080FF, 0x00000080, 0x000000FF, 0x005A5A5A, to_gbk("唯一官网：") + site, site},
        {ids::kRecordsSiteLink, 1, 0x000000FF, 0x00000080, 0x0000FFFF, 0, to_gbk("唯一官方网站：") + site, site},
    };
    for (const Expected& e : boxes) {
        const auto d = tpl::read_hyperlink_data(unit(main_window(), e.id).type_data);
        ASSERT_TRUE(d);
        EXPECT_EQ(std::make_tuple(d->version, d->link_kind, d->normal_colour, d->visited_colour, d->hover_colour,
                                  d->background_colour, d->border),
                  std::make_tuple(1u, e.kind, e.normal, e.visited, e.hover, e.background, 0u))
            << std::hex << e.id;
        EXPECT_EQ(d->caption, e.caption);
        EXPECT_EQ(d->web_address, e.web);
        EXPECT_TRUE(d->mail_address.empty() && d->font.empty());
    }
}

TEST(WindowTemplates, TabControlSettingsAndPages) {
    const tpl::Bytes& type_data = unit(main_window(), ids::kTabControl).type_data;
    EXPECT_EQ(type_data.size(), 628u);
    const auto d = tpl::read_tab_control_data(type_data);
    ASSERT_TRUE(d);
    EXPECT_EQ(std::make_tuple(d->version, d->header_position, d->multi_line, d->current_tab, d->hide_headers),
              std::make_tuple(7u, 1u, 1u, 0u, 1u));
    EXPECT_EQ(std::make_tuple(d->page_area_colour, d->frame_colour, d->background_colour, d->header_height),
              std::make_tuple(0u, 0u, 0u, 20u));
    EXPECT_EQ(d->header_colours, (std::array<uint32_t, 3>{0xFF000000, 0xFF000000, 0xFF000000}));
    EXPECT_EQ(d->header_colours2, (std::array<uint32_t, 3>{0, 0xFF, 0xFF0000}));
    EXPECT_EQ(d->header_colours3, (std::array<uint32_t, 3>{0xECECEC, 0xECECEC, 0xECECEC}));
    const Bytes font_head{0xF4, 0xFF, 0xFF, 0xFF, 0, 0,   0, 0, 0, 0, 0,   0,   0,   0,   0,   0,   0x90, 0x01,
                          0,    0,    0,    0,    0, 134, 0, 0, 0, 0, 'S', 'i', 'm', 'S', 'u', 'n', 0};
    EXPECT_TRUE(std::equal(font_head.begin(), font_head.end(), d->font.begin()));
    EXPECT_EQ(d->tab_list.size(), 408u);
    // The page list is packed inside the tab control's data, so it takes a second reader; the size
    // above is that of the packed form.
    const auto pages = tpl::read_page_list(d->tab_list);
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->list_version, 3u);
    ASSERT_EQ(pages->pages.size(), 4u);
    // In page order, which must match the children of the tab control: hero, skin, other, then the
    // notice text and records link.
    const char* captions[] = {"英雄", "皮肤", "其他", "记录"};
    for (size_t i = 0; i < 4; ++i) {
        const tpl::PageRecord& p = pages->pages[i];
        EXPECT_EQ(p.caption, to_gbk(captions[i]));
        EXPECT_EQ(p.colours, (std::array<int32_t, 4>{-1, -1, -1, 0}));
        EXPECT_EQ(p.stored, (std::array<int32_t, 4>{0, 0, 0, -1}));
        EXPECT_EQ(std::make_tuple(p.selectable, p.stored_flag, p.stored_word), std::make_tuple(1u, 1u, 0u));
    }
}

// Every picture the templates hold, with a note of where it is held.
std::vector<std::pair<std::string, Bytes>> template_pictures() {
    // One entry for each place that holds a picture, repeats included: 2 window backgrounds, 9
    // picture boxes and 3 for each of the 45 buttons, 2 + 9 + 135 = 146.
    std::vector<std::pair<std::string, Bytes>> out;
    for (const tpl::WindowEntry* w : {&main_window(), &notice_window()})
        for (const tpl::UnitItem& u : w->units) {
            const std::string where = u.name.empty() ? "window" : u.name;
            if (u.control_type == unit_type::Window) {
                // value() throws when the optional is empty, so a unit without readable data fails
                // the test rather than dropping out of the count.
                out.push_back({where, tpl::read_window_data(u.type_data).value().background_picture});
            } else if (u.control_type == unit_type::PictureBox) {
                out.push_back({where, tpl::read_picture_box_data(u.type_data).value().picture});
            } else if (u.control_type == unit_type::PictureButton) {
                const auto d = tpl::read_picture_button_data(u.type_data).value();
                for (const Bytes* b : {&d.normal_picture, &d.hot_picture, &d.pressed_picture})
                    out.push_back({where, *b});
                // A disabled picture would be a fourth one per button that the list doesn't hold,
                // so each button must have none.
                EXPECT_TRUE(d.disabled_picture.empty()) << where;
            }
        }
    return out;
}

TEST(WindowTemplates, PicturesAndTheirIdentitiesWithTheConstants) {
    const auto pictures = template_pictures();
    DistinctBytes distinct;
    for (const auto& [where, bytes] : pictures) {
        EXPECT_FALSE(bytes.empty()) << where;
        distinct.insert(bytes);
    }
    EXPECT_EQ(pictures.size(), 146u);
    // 2 backgrounds, 9 different box pictures and 2 button faces, since the hot and pressed
    // pictures are the same file.
    EXPECT_EQ(distinct.size(), 13u);

    const uint32_t* boxes[] = {ids::kHeroBoxes, ids::kSkinBoxes, ids::kOtherBoxes};
    // Each element points to a gallery's table of pages, so first_pages[g][0][row] is the banner
    // offset of page 1 in that row.
    const uint32_t(*first_pages[])[3] = {constants::kHeroBanners, constants::kSkinBanners, constants::kOtherBanners};
    std::set<uint32_t> first_page_offsets;
    for (int g = 0; g < 3; ++g)
        for (int row = 0; row < 3; ++row) {
            const auto d = tpl::read_picture_box_data(unit(main_window(), boxes[g][row]).type_data).value();
            // The boxes start out with page 1 of their gallery, so templates and segment hold the
            // same nine pictures.
            EXPECT_EQ(d.picture, constant_array(first_pages[g][0][row])) << g << " " << row;
            EXPECT_EQ(std::make_tuple(d.version, d.border, d.background_colour, d.display_mode, d.animate),
                      std::make_tuple(2u, 0u, 0xFF000000u, g == 1 ? 2u : 1u, 1u));
            first_page_offsets.insert(first_pages[g][0][row]);
        }
    // Index 2 is the first byte array. Of the 85 pictures, nine are on a first page and skipped;
    // the other 76 mustn't turn up in the templates.
    for (size_t i = 2; i < 87; ++i) {
        const uint32_t offset = constants::kItemOffsets[i];
        if (!first_page_offsets.count(offset)) {
            EXPECT_FALSE(distinct.count(constant_array(offset))) << "item " << i + 1 << " is a template picture";
        }
    }
}

TEST(WindowTemplates, PictureButtonsShareTheirFaces) {
    const Bytes normal = picture_file("button_normal.jpg");
    const Bytes hot = picture_file("button_hot.jpg");
    for (const tpl::UnitItem& u : main_window().units) {
        if (u.control_type != unit_type::PictureButton) continue;
        const auto d = tpl::read_picture_button_data(u.type_data).value();
        EXPECT_EQ(std::make_tuple(d.version, d.button_type, d.checked, d.transparent_colour),
                  std::make_tuple(1u, 0u, 0u, 0xFF000000u));
        // The same two files serve all three galleries, and the pressed picture is the hot one
        // again. Comparing inside EXPECT_TRUE makes a failure print the unit's name instead of two
        // whole pictures.
        EXPECT_TRUE(d.normal_picture == normal && d.hot_picture == hot && d.pressed_picture == hot) << u.name;
    }
}

}  // namespace
}  // namespace kz::assets::test
