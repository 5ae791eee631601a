// Canvas: Cairo for shapes, Pango for text. Layouts are made per call from
// the canvas's Cairo context with the fixed font options applied, and placed
// by their ink rectangles in whole pixels.
#include "assets/picture_gen/canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kz::pictures {
namespace {

constexpr const char* kFace = "AR PL UMing CN";

// Returns a new layout that the caller must release with g_object_unref.
PangoLayout* make_layout(cairo_t* cr, const std::string& text, const TextStyle& style) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The font options were changed on the context after the layout was made, so the layout has to
    // be told to drop anything it worked out with the old ones.
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kFace);
    // An absolute size is in device units, so size_px means pixels and does not pass through a
    // points-per-inch setting.
    pango_font_description_set_absolute_size(font, style.size_px * PANGO_SCALE);
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    return layout;
}

// The box is relative to the layout's origin, and x and y are often not zero because glyphs have
// bearings and the line has space above its ink.
InkBox ink_of(PangoLayout* layout) {
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    return {ink.x, ink.y, ink.width, ink.height};
}

}  // namespace

// Cairo clears a new image surface to zero, which leaves an alpha canvas transparent; the opaque
// one is painted black explicitly.
Canvas::Canvas(int width, int height, bool with_alpha) : m_width(width), m_height(height) {
    m_surface = cairo_image_surface_create(with_alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    m_cr = cairo_create(m_surface);
    if (!with_alpha) fill_pixels(0, 0, width, height, Rgb{});
}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::set_colour(Rgb c, double alpha) {
    cairo_set_source_rgba(m_cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// The save and restore keep the colour and the antialiasing mode from leaking into later drawing
// on the shared context.
void Canvas::fill_pixels(int x, int y, int w, int h, Rgb c) {
    cairo_save(m_cr);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    set_colour(c);
    cairo_rectangle(m_cr, x, y, w, h);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

// Measures the glyphs without their outline: a 3 pixel outline reaches about 1.5 pixels beyond
// this box on each side.
InkBox Canvas::measure(const std::string& text, const TextStyle& style) const {
    PangoLayout* layout = make_layout(m_cr, text, style);
    InkBox box = ink_of(layout);
    g_object_unref(layout);
    return box;
}

void Canvas::draw_text_at(const std::string& text, const TextStyle& style, int left, int top) {
    PangoLayout* layout = make_layout(m_cr, text, style);
    InkBox ink = ink_of(layout);
    cairo_save(m_cr);
    // Subtracting the ink offset puts the ink, not the layout origin, at (left, top). With ink at
    // (1, 4) and a target of (10, 20), the origin goes to (9, 16).
    cairo_move_to(m_cr, left - ink.x, top - ink.y);
    // The stroke is centred on the glyph edge, and the fill drawn afterwards covers its inner
    // half. Filling first would let the outline eat into the glyphs.
    if (style.outlined) {
        pango_cairo_layout_path(m_cr, layout);
        set_colour(style.outline);
        cairo_set_line_width(m_cr, style.outline_px);
        cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(m_cr);
        // Stroking clears the path and with it the current point, so the position is set again for
        // the fill.
        cairo_move_to(m_cr, left - ink.x, top - ink.y);
    }
    set_colour(style.colour);
    pango_cairo_show_layout(m_cr, layout);
    cairo_restore(m_cr);
    g_object_unref(layout);
}

InkBox Canvas::draw_text_centred(const std::string& text, const TextStyle& style, int x, int y, int w, int h) {
    InkBox ink = measure(text, style);
    // Integer division puts an odd spare pixel on the right: ink 61 wide in 144 leaves 83, so it
    // starts 41 in. Ink wider than the box gives a negative offset and sticks out on both sides.
    int left = x + (w - ink.w) / 2;
    int top = y + (h - ink.h) / 2;
    draw_text_at(text, style, left, top);
    return {left, top, ink.w, ink.h};
}

RgbImage Canvas::rgb() const {
    // Cairo may hold pending drawing, so it is flushed before the pixels are read directly.
    cairo_surface_flush(m_surface);
    RgbImage image{m_width, m_height, std::vector<uint8_t>(size_t(m_width) * m_height * 3)};
    const uint8_t* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < m_height; ++y) {
        // Rows are stride bytes apart, which can exceed width * 4. A pixel is a native-endian
        // 32-bit word, so the shifts pick the same channels on any byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* out = &image.pixels[size_t(y) * m_width * 3];
        for (int x = 0; x < m_width; ++x) {
            out[x * 3] = uint8_t(row[x] >> 16), out[x * 3 + 1] = uint8_t(row[x] >> 8), out[x * 3 + 2] = uint8_t(row[x]);
        }
    }
    return image;
}

std::vector<uint32_t> Canvas::argb() const {
    cairo_surface_flush(m_surface);
    std::vector<uint32_t> out(size_t(m_width) * m_height);
    const uint8_t* data = cairo_image_surface_get_data(m_surface);
    int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < m_width; ++x) {
            uint32_t p = row[x], a = p >> 24;
            // Cairo stores colours multiplied by alpha; this divides it out with rounding. At
            // alpha 128 a stored 64 becomes (64 * 255 + 64) / 128 = 128. Alpha 0 has no colour to
            // recover and would divide by zero.
            auto unmul = [a](uint32_t c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
            out[size_t(y) * m_width + x] =
                a << 24 | unmul(p >> 16 & 0xFF) << 16 | unmul(p >> 8 & 0xFF) << 8 | unmul(p & 0xFF);
        }
    }
    return out;
}

bool picture_font_available() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* wanted = pango_font_description_from_string(kFace);
    // Pango substitutes another font when the wanted one is missing, so a non-null result proves
    // nothing until the family name is compared.
    PangoFont* font = pango_font_map_load_font(map, context, wanted);
    bool found = false;
    if (font) {
        PangoFontDescription* got = pango_font_describe(font);
        const char* family = pango_font_description_get_family(got);
        // Compares just the first 11 characters, so the other regional variants of the face pass
        // as well.
        found = family && std::strncmp(family, "AR PL UMing", 11) == 0;
        pango_font_description_free(got);
        g_object_unref(font);
    }
    pango_font_description_free(wanted);
    g_object_unref(context);
    return found;
}

}  // namespace kz::pictures
