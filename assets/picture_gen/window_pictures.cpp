// Paints the window pictures in whole pixels: grounds, bars, outlines and
// dividers are filled without antialiasing so that they sit exactly on their
// rows and columns; only text and the rounded corners are antialiased.
// Captions are centred by their ink in their cells.
#include "assets/picture_gen/window_pictures.h"

#include <cmath>
#include <string>

namespace kz::pictures {
namespace {

// Paints the main background, the notice picture and the button face, each on a fresh canvas whose
// pixels are returned as an RgbImage. Later calls cover earlier ones, so a painter lays the ground
// first, then panels or fills, then outlines and text. The two bars share one pair of helpers, fed
// by the cell and divider tables below. Positions in those tables are inclusive, so a width is
// right - left + 1.
constexpr int kMainWidth = 880;
constexpr int kMainHeight = 720;

struct Cell {
    int left, right;  // inclusive columns
    const char* caption;
};

// Cells fill the columns between dividers: 661 to 752 lies between 660 and 753, and the last cell
// ends at 877, the bar's last grey column. Moving a divider means changing the cells beside it
// too.
constexpr Cell kTopCells[] = {{661, 752, "联系客服"}, {754, 812, "最小化"}, {814, 877, "关闭"}};
constexpr int kTopDividers[] = {660, 753, 813};
constexpr Cell kBottomCells[] = {{102, 213, "英雄"},   {215, 322, "皮肤"},   {324, 429, "其他"},
                                 {431, 537, "上一页"}, {539, 644, "下一页"}, {646, 753, "记录"}};
constexpr int kBottomDividers[] = {101, 214, 323, 430, 538, 645, 754};

// A bar from row `top` to row `bottom`: black outline, grey inside.
void paint_bar(Canvas& c, int top, int bottom) {
    c.fill_pixels(1, top, kMainWidth - 2, bottom - top + 1, kBlack);
    // Inset by one pixel on each side: for rows 1 to 32 the grey covers rows 2 to 31.
    c.fill_pixels(2, top + 1, kMainWidth - 4, bottom - top - 1, kBarGrey);
}

template <size_t N, size_t M>
void paint_cells(Canvas& c, int top, int bottom, const Cell (&cells)[N], const int (&dividers)[M], double size) {
    // Two grey rows stay free at each end: in the bar from 1 to 32 a divider covers rows 4 to 29.
    for (int x : dividers) c.fill_pixels(x, top + 3, 1, bottom - top - 5, kBlack);
    TextStyle style{size, kBlack, true};
    for (const Cell& cell : cells)
        c.draw_text_centred(cell.caption, style, cell.left, top + 1, cell.right - cell.left + 1, bottom - top - 1);
}

// A closed rounded rectangle through the centres of the pixels (x0, y0) to (x1, y1).
void rounded_path(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    // Whole cairo coordinates lie on pixel edges, so the half-pixel shift centres a one-pixel
    // stroke on its row or column.
    x0 += 0.5, y0 += 0.5, x1 += 0.5, y1 += 0.5;
    // Keeps a leftover current point from being joined to the first arc. The arcs run clockwise
    // from the top right, and cairo adds the straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void stroke_rounded(Canvas& c, int x0, int y0, int x1, int y1, double r, Rgb colour) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    rounded_path(cr, x0, y0, x1, y1, r);
    c.set_colour(colour);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void fill_rounded(Canvas& c, int x0, int y0, int x1, int y1, double r, Rgb top, Rgb bottom) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_save(cr);
    rounded_path(cr, x0, y0, x1, y1, r);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_restore(cr);
    // cairo_set_source took its own reference, so the creator's must be dropped here or the
    // pattern leaks.
    cairo_pattern_destroy(gradient);
}

}  // namespace

RgbImage paint_main_background() {
    Canvas c(kMainWidth, kMainHeight);
    // This ground stays visible between the panels, for example in rows 33 and 34 and along
    // columns 0 and 879.
    c.fill_pixels(0, 0, kMainWidth, kMainHeight, kBarGrey);
    paint_bar(c, 1, 32);
    c.fill_pixels(1, 35, kMainWidth - 2, 659 - 35 + 1, kBlack);
    paint_bar(c, 662, 693);
    c.fill_pixels(1, 696, kMainWidth - 2, 717 - 696 + 1, kBlack);
    paint_cells(c, 1, 32, kTopCells, kTopDividers, 12);
    paint_cells(c, 662, 693, kBottomCells, kBottomDividers, 14);
    return c.rgb();
}

RgbImage paint_notice_picture() {
    constexpr int kWidth = 392, kHeight = 200;
    Canvas c(kWidth, kHeight);
    c.fill_pixels(0, 0, kWidth, kHeight, kBarGrey);
    stroke_rounded(c, 2, 2, 389, 197, 6, kBlack);
    c.draw_text_at("温馨提示", TextStyle{24, kBlack, true}, 17, 10);
    c.fill_pixels(3, 41, kWidth - 6, 1, kBlack);
    TextStyle body{21, Rgb{230, 226, 214}};
    c.draw_text_centred("领取成功后请在游戏邮箱查收", body, 0, 60, kWidth, 22);
    c.draw_text_centred("如有疑问请联系在线客服", body, 0, 102, kWidth, 22);
    fill_rounded(c, 137, 149, 243, 179, 5, Rgb{150, 147, 140}, Rgb{112, 110, 105});
    stroke_rounded(c, 136, 148, 244, 180, 6, kBlack);
    c.draw_text_centred("确定", TextStyle{20, kBlack, true}, 137, 149, 107, 31);
    return c.rgb();
}

RgbImage paint_button_face(bool hot) {
    constexpr int kWidth = 106, kHeight = 22;
    Canvas c(kWidth, kHeight);
    Rgb rim = hot ? Rgb{96, 168, 255} : Rgb{34, 58, 112};
    c.fill_pixels(0, 0, kWidth, kHeight, rim);
    // The hot face is inset by two pixels instead of one, which leaves a rim twice as thick.
    if (hot)
        fill_rounded(c, 2, 2, kWidth - 3, kHeight - 3, 3, Rgb{44, 86, 170}, Rgb{26, 56, 124});
    else
        fill_rounded(c, 1, 1, kWidth - 2, kHeight - 2, 3, Rgb{22, 38, 84}, Rgb{10, 22, 56});
    c.draw_text_centred("获取", TextStyle{14, Rgb{214, 216, 220}, true}, 0, 0, kWidth, kHeight);
    return c.rgb();
}

}  // namespace kz::pictures
