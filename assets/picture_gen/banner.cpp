// A banner is painted in layers: the dark ground, then per tile the frame,
// the tile's own gradient, the figure, the caption band with its caption and
// the name stamp. Tiles are 144 pixels wide and centred over the buttons,
// whose columns start at 29, 206, 374, 550 and 726 in banner coordinates
// (the buttons stand at 31, 208, 376, 552, 728 in the tab control and the
// picture box at x 2). The boxes show only the banner's columns 0 to 853,
// where the tab control ends, so the fifth tile ends at column 850 and the
// columns after it hold only the ground. Every choice is seeded from the
// banner and the tile.
#include "assets/picture_gen/banner.h"

#include <cmath>

#include "assets/picture_gen/tile_figures.h"

namespace kz::pictures {
namespace {

constexpr int kButtonLefts[] = {29, 206, 374, 550, 726};
constexpr int kButtonWidth = 106;
constexpr int kTileWidth = 144;

const char* const kGalleryWords[] = {"英雄", "皮肤", "其他"};
const char* const kNameFirst[] = {"烈", "寒", "星", "影", "风", "雷", "霜", "炎",
                                  "青", "苍", "夜", "玄", "赤", "白", "金", "紫"};
const char* const kNameSecond[] = {"刃", "弓", "狐", "龙", "骑", "魂", "羽", "牙", "剑", "狼", "鹰", "灵"};
const char* const kRoles[] = {"战士", "法师", "刺客", "射手", "守卫", "术士"};
const char* const kOutfits[] = {"星夜", "霓裳", "锦绣", "冰晶", "烈焰", "青花", "幻影", "金辉"};
const char* const kItemGrades[] = {"精致", "稀有", "传说", "豪华", "限定"};
// By item kind (see tile_figures.h).
const char* const kItems[kItemKinds] = {"宝箱", "宝石", "药水", "卷轴", "金币", "礼包"};

struct Palette {
    Rgb ground_top, ground_bottom, frame;
};
constexpr Palette kPalettes[] = {
    {{16, 20, 36}, {6, 8, 16}, {214, 172, 82}},
    {{30, 16, 38}, {10, 6, 18}, {196, 128, 232}},
    {{12, 28, 22}, {5, 12, 9}, {92, 204, 164}},
};

std::string tile_caption(const BannerId& id, int item_kind, TileRandom& random) {
    std::string name = std::string(kNameFirst[random.below(16)]) + kNameSecond[random.below(12)];
    switch (id.gallery) {
        case Gallery::Hero:
            return name + "·" + kRoles[random.below(6)];
        case Gallery::Skin:
            return name + "·" + kOutfits[random.below(8)] + "装";
        default:
            return std::string(kItemGrades[random.below(5)]) + kItems[item_kind];
    }
}

void set_rgb(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

void paint_ground(Canvas& c, const Palette& p) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height());
    cairo_pattern_add_color_stop_rgb(g, 0, p.ground_top.r / 255.0, p.ground_top.g / 255.0, p.ground_top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, p.ground_bottom.r / 255.0, p.ground_bottom.g / 255.0,
                                     p.ground_bottom.b / 255.0);
    cairo_set_source(c.cr(), g);
    cairo_paint(c.cr());
    cairo_pattern_destroy(g);
}

void tile_frame(Canvas& c, const Palette& p, int left, int top, int bottom, TileRandom& random) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, left + 1, top + 1, kTileWidth - 2, bottom - top - 2);
    Rgb inner{uint8_t(30 + random.below(60)), uint8_t(30 + random.below(60)), uint8_t(40 + random.below(70))};
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgb(g, 0, inner.r / 255.0, inner.g / 255.0, inner.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, inner.r / 600.0, inner.g / 600.0, inner.b / 600.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, left + 1, top + 1, kTileWidth - 2, bottom - top - 2);
    set_rgb(cr, p.frame);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

void tile_texts(Canvas& c, const BannerId& id, int item_kind, int left, int top, int bottom, TileRandom& random) {
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, left + 2, top + 2, kTileWidth - 4, 22);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_fill(cr);
    c.draw_text_centred(tile_caption(id, item_kind, random), TextStyle{14, Rgb{240, 236, 224}}, left, top + 2,
                        kTileWidth, 22);
    if (id.gallery == Gallery::Other && item_kind == kItemKinds - 1) {  // bundles say what they hold
        std::string note = "含" + std::to_string(2 + random.below(8)) + "件道具";
        c.draw_text_centred(note, TextStyle{11, Rgb{200, 230, 210}}, left, bottom - 44, kTileWidth, 12);
    }
    TextStyle stamp = TextStyle(19, Rgb{255, 222, 96}, true).outlined_with(Rgb{0, 0, 0}, 3);
    c.draw_text_centred(banner_label(id), stamp, left, bottom - 28, kTileWidth, 24);
}

void paint_tile(Canvas& c, const BannerId& id, int column) {
    const Palette& p = kPalettes[int(id.gallery)];
    uint64_t seed = uint64_t(int(id.gallery) + 1) * 1000003u + uint64_t(id.page) * 1009u + uint64_t(id.row) * 31u;
    TileRandom random(seed * 7 + uint64_t(column));
    int left = kButtonLefts[column] + kButtonWidth / 2 - kTileWidth / 2;
    int top = 4, bottom = c.height() - 4;
    int item_kind = random.below(kItemKinds);
    tile_frame(c, p, left, top, bottom, random);
    FigureBox box{left + kTileWidth / 2.0, double(top + 27), double(bottom - top - 58)};
    if (id.gallery == Gallery::Other)
        draw_item(c.cr(), box, random, item_kind);
    else
        draw_character(c.cr(), box, random, id.gallery == Gallery::Skin);
    tile_texts(c, id, item_kind, left, top, bottom, random);
}

}  // namespace

std::string banner_label(const BannerId& id) {
    return std::string(kGalleryWords[int(id.gallery)]) + " " + std::to_string(id.page) + "." + std::to_string(id.row);
}

std::string banner_file_name(const BannerId& id) { return gallery::banner_file_name(id.gallery, id.page, id.row); }

RgbImage paint_banner(const BannerId& id, int height) {
    Canvas c(kBannerWidth, height);
    paint_ground(c, kPalettes[int(id.gallery)]);
    for (int column = 0; column < 5; ++column) paint_tile(c, id, column);
    return c.rgb();
}

}  // namespace kz::pictures
