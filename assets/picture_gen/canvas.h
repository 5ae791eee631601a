// A drawing surface for the generated pictures: a Cairo image surface with
// Pango text in one fixed face, "AR PL UMing CN", with fixed rendering
// options (grey antialiasing, no hinting), so that every build draws the same
// pixels.
//
// Text is placed by its ink: the box of the pixels the glyphs actually
// cover, which is what the painted layouts are measured by.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kz::pictures {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Packed 8-bit RGB rows, top-down, as the encoders take them.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    Rgb at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

struct TextStyle {
    TextStyle(double size, Rgb text_colour, bool is_bold = false) : size_px(size), colour(text_colour), bold(is_bold) {}
    // Strokes the glyphs with `colour` `width` pixels wide before filling them.
    TextStyle& outlined_with(Rgb colour, double width) {
        outlined = true, outline = colour, outline_px = width;
        return *this;
    }

    double size_px = 12;
    Rgb colour;
    bool bold = false;
    bool outlined = false;
    Rgb outline;
    double outline_px = 2;
};

struct InkBox {
    int x = 0, y = 0, w = 0, h = 0;
};

class Canvas {
public:
    // `with_alpha`: ARGB32 starting transparent (icons); otherwise opaque RGB24.
    Canvas(int width, int height, bool with_alpha = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    void set_colour(Rgb c, double alpha = 1.0);
    // Fills whole pixels without antialiasing.
    void fill_pixels(int x, int y, int w, int h, Rgb c);

    InkBox measure(const std::string& text, const TextStyle& style) const;
    // Draws so that the ink's top-left pixel lands on (left, top).
    void draw_text_at(const std::string& text, const TextStyle& style, int left, int top);
    // Draws with the ink centred in the rectangle (x, y, w, h); returns where it went.
    InkBox draw_text_centred(const std::string& text, const TextStyle& style, int x, int y, int w, int h);

    RgbImage rgb() const;
    // Non-premultiplied ARGB rows (for icons).
    std::vector<uint32_t> argb() const;

private:
    int m_width = 0;
    int m_height = 0;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

// Checks once that Pango resolves the face to AR PL UMing; the generator
// stops when the font is missing rather than draw with a stand-in.
bool picture_font_available();

}  // namespace kz::pictures
