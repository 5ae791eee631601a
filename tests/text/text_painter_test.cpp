#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/text/text.h"

namespace kz::text {
namespace {

// A transparent image surface to draw into, and where the ink went.
class Canvas {
public:
    Canvas(int width, int height)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), m_cr(cairo_create(m_surface)) {}
    ~Canvas() {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    cairo_t* cr() const { return m_cr; }

    uint32_t at(int x, int y) const {
        cairo_surface_flush(m_surface);
        const uint8_t* data = cairo_image_surface_get_data(m_surface);
        return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(m_surface))[x];
    }
    bool inked(int x, int y) const { return (at(x, y) >> 24) > 0x40; }
    int width() const { return cairo_image_surface_get_width(m_surface); }
    int height() const { return cairo_image_surface_get_height(m_surface); }

    // The ink's bounding box within `within` (the whole canvas by default).
    Rect ink(Rect within = {}) const {
        if (within.empty()) within = {0, 0, width(), height()};
        int x0 = within.x + within.w, y0 = within.y + within.h, x1 = within.x - 1, y1 = within.y - 1;
        for (int y = within.y; y < within.y + within.h; ++y)
            for (int x = within.x; x < within.x + within.w; ++x)
                if (inked(x, y)) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    // The ink cut into lines: runs of rows with ink, split at gaps of `gap` empty rows.
    std::vector<Rect> lines(int gap = 2) const {
        std::vector<Rect> out;
        int y = 0;
        while (y < height()) {
            while (y < height() && ink({0, y, width(), 1}).empty()) ++y;
            if (y == height()) break;
            int top = y, empty = 0;
            for (; y < height() && empty < gap; ++y) empty = ink({0, y, width(), 1}).empty() ? empty + 1 : 0;
            out.push_back(ink({0, top, width(), y - top}));
        }
        return out;
    }

private:
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

double centre_x(const Rect& r) { return r.x + r.w / 2.0; }
double centre_y(const Rect& r) { return r.y + r.h / 2.0; }

FontSpec song(int px) { return {"AR PL UMing CN", px, 400}; }

TEST(DrawCentredLine, InkIsCentredInTheArea) {
    struct Case {
        Rect area;
        std::string text;
        int px;
    };
    const Case cases[] = {
        {{40, 30, 220, 40}, "运行时出错", 24},
        {{10, 10, 300, 20}, "唯一官网：http://www.example.cn/", 12},
        {{100, 50, 20, 10}, "wider than its area", 12},  // not clipped: overflows both sides evenly
    };
    for (const Case& c : cases) {
        Canvas canvas(400, 120);
        draw_centred_line(canvas.cr(), c.area, c.text, song(c.px), 0xFF8000);
        Rect ink = canvas.ink();
        ASSERT_FALSE(ink.empty()) << c.text;
        EXPECT_NEAR(centre_x(ink), centre_x(c.area), 2.0) << c.text;
        EXPECT_NEAR(centre_y(ink), centre_y(c.area), 2.0) << c.text;
        EXPECT_EQ(canvas.lines().size(), 1u) << c.text;
    }
}

TEST(DrawCentredLine, DrawsOnlyGlyphsInTheColour) {
    Canvas canvas(200, 40);
    draw_centred_line(canvas.cr(), {0, 0, 200, 40}, "错误", song(24), 0x1E90FF);
    uint32_t darkest = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) darkest = std::max(darkest, canvas.at(x, y));
    EXPECT_EQ(darkest, 0xFF1E90FFu);  // opaque pixels are exactly the colour
    EXPECT_EQ(canvas.at(0, 0), 0u);   // and nothing around the glyphs was painted
    Canvas empty(50, 20);
    draw_centred_line(empty.cr(), {0, 0, 50, 20}, "", song(12), 0);
    EXPECT_TRUE(empty.ink().empty());
}

// A notice of several paragraphs, wrapped to the area: the first line at the
// top, every line within the width and centred in it.
TEST(DrawLabelText, WrapsCentredLinesFromTheTop) {
    const Rect area{20, 15, 300, 200};
    // No punctuation: a full stop's ink sits in a corner of its cell and
    // would pull a line's ink off its centre.
    const std::string text = "本程序仅供学习交流使用请勿用于商业用途如有问题请联系客服\r\n第二段\r\n\r\nlast";
    Canvas canvas(360, 260);
    for (VAlign valign : {VAlign::Top, VAlign::Bottom}) {  // vertical alignment has no effect with wrapping
        cairo_set_operator(canvas.cr(), CAIRO_OPERATOR_CLEAR);
        cairo_paint(canvas.cr());
        cairo_set_operator(canvas.cr(), CAIRO_OPERATOR_OVER);
        draw_label_text(canvas.cr(), area, text, song(24), 0x808080, HAlign::Centre, valign, true);
        std::vector<Rect> lines = canvas.lines();
        ASSERT_GE(lines.size(), 4u);
        EXPECT_LE(lines[0].y - area.y, 6);
        for (const Rect& line : lines) {
            EXPECT_GE(line.x, area.x);
            EXPECT_LE(line.x + line.w, area.x + area.w);
            EXPECT_NEAR(centre_x(line), centre_x(area), 2.0);
        }
        EXPECT_GT(lines[1].w, 200);  // the first paragraph filled more than one line
    }
}

// Wider than Pango's units can hold: drawn as the widest area it can take.
TEST(DrawLabelText, AnAreaBeyondPangosRangeWrapsLikeTheWidestOne) {
    const std::string text = "第一段\r\n第二段";
    Rect inks[2];
    int i = 0;
    for (int width : {2'000'000, 3'000'000}) {
        Canvas canvas(200, 80);
        draw_label_text(canvas.cr(), {10, 10, width, 60}, text, song(16), 0x808080, HAlign::Left, VAlign::Top, true);
        ASSERT_EQ(canvas.lines().size(), 2u) << width;
        inks[i++] = canvas.ink();
    }
    EXPECT_EQ(inks[0], inks[1]);
}

TEST(DrawLabelText, WithoutWrapAlignsTheBlockAsAsked) {
    const Rect area{30, 20, 280, 160};
    const std::string text = "甲乙丙丁戊己\r\n乙\n丙丙丙\r丁";  // CR LF, a lone LF and a lone CR all break
    struct Case {
        HAlign h;
        VAlign v;
    };
    for (Case c :
         {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Centre, VAlign::Centre}, Case{HAlign::Right, VAlign::Bottom}}) {
        Canvas canvas(340, 200);
        draw_label_text(canvas.cr(), area, text, song(20), 0, c.h, c.v, false);
        std::vector<Rect> lines = canvas.lines();
        ASSERT_EQ(lines.size(), 4u);
        // Where each line's ink (and the block's) stands against the area's
        // matching edge or centre.
        auto h_offset = [&](const Rect& r) {
            return c.h == HAlign::Left    ? r.x - area.x
                   : c.h == HAlign::Right ? (r.x + r.w) - (area.x + area.w)
                                          : centre_x(r) - centre_x(area);
        };
        auto v_offset = [&](const Rect& r) {
            return c.v == VAlign::Top      ? r.y - area.y
                   : c.v == VAlign::Bottom ? (r.y + r.h) - (area.y + area.h)
                                           : centre_y(r) - centre_y(area);
        };
        for (const Rect& line : lines) EXPECT_NEAR(h_offset(line), 0.0, 3.0) << static_cast<int>(c.h);
        EXPECT_NEAR(v_offset(canvas.ink()), 0.0, 5.0) << static_cast<int>(c.v);
    }
}

TEST(DrawLabelText, WiderCharactersForLargerPixelHeights) {
    Canvas small(300, 100), large(300, 100);
    draw_label_text(small.cr(), {0, 0, 300, 100}, "运行", song(12), 0, HAlign::Left, VAlign::Top, false);
    draw_label_text(large.cr(), {0, 0, 300, 100}, "运行", song(24), 0, HAlign::Left, VAlign::Top, false);
    // Two CJK characters are about two ems wide.
    EXPECT_NEAR(small.ink().w, 24, 4);
    EXPECT_NEAR(large.ink().w, 48, 6);
}

}  // namespace
}  // namespace kz::text
