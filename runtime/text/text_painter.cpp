// Drawing captions with Pango onto a Cairo target.
//
// One Pango context, made once with a Cairo font map of its own, serves every
// call; before each drawing it is brought up to date with the target's
// transformation and font options, so the font map and its caches stay warm
// for the whole run. start_font_setup makes that context and lays out one
// line in the default GUI font with it on a worker, so fontconfig, the font
// file, its shaping data and the first glyphs are ready by the first caption;
// the first caption then takes the context over (one thread at a time: the
// job's result is handed over once the worker is done with it).
// Texts go in as plain text: no markup, no mnemonic prefixes. Only the
// glyphs are drawn, in the given colour, and nothing is clipped beyond what
// the caller's own clip does.
//
// A layout without a width never wraps; its lines are aligned against the
// widest one, so placing that block in the area aligns every line in it.
#include <pango/pangocairo.h>

#include <algorithm>
#include <limits>
#include <string>

#include "runtime/text/font_setup.h"
#include "runtime/text/text.h"

namespace kz::text {
namespace {

PangoContext* make_context() {
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    g_object_unref(map);  // the context keeps it
    return context;
}

// The context being made by start_font_setup, if it was called. The job may
// outlive the pool it was given to (it lives for the process): a job that no
// worker started runs on the thread that waits for it, so get() never hangs.
workers::Job<PangoContext*>& context_in_making() {
    static workers::Job<PangoContext*> making;
    return making;
}

PangoContext* shared_context() {
    static PangoContext* context = context_in_making().valid() ? context_in_making().get() : make_context();
    return context;
}

PangoFontDescription* make_description(const FontSpec& font) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, font.family.c_str());
    pango_font_description_set_absolute_size(desc, std::max(font.pixel_height, 1) * static_cast<double>(PANGO_SCALE));
    pango_font_description_set_weight(desc, static_cast<PangoWeight>(std::clamp(font.weight, 100, 1000)));
    pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
}

void apply_decorations(PangoLayout* layout, const FontSpec& font) {
    if (!font.underline && !font.strike_out) return;
    PangoAttrList* attrs = pango_attr_list_new();
    if (font.underline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (font.strike_out) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
}

// CR LF pairs become single line breaks; a lone LF already is one.
std::string normalise_breaks(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        out.push_back(utf8[i]);
    }
    return out;
}

PangoLayout* layout_in(PangoContext* context, cairo_t* cr, std::string_view utf8, const FontSpec& font) {
    pango_cairo_update_context(cr, context);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* desc = make_description(font);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    apply_decorations(layout, font);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    return layout;
}

PangoLayout* make_layout(cairo_t* cr, std::string_view utf8, const FontSpec& font) {
    return layout_in(shared_context(), cr, utf8, font);
}

// Measures and draws a line on a small surface of the window surfaces' format.
void warm_up(PangoContext* context) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 16);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = layout_in(context, cr, "Aa09 \xe8\xb6\x85\xe9\x93\xbe\xe6\x8e\xa5", default_gui_font());
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void show(cairo_t* cr, PangoLayout* layout, double x, double y, uint32_t rgb) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

PangoAlignment pango_alignment(HAlign halign) {
    switch (halign) {
        case HAlign::Centre:
            return PANGO_ALIGN_CENTER;
        case HAlign::Right:
            return PANGO_ALIGN_RIGHT;
        case HAlign::Left:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

// A label's caption broken at word breaks to `width`, as draw_label_text
// shows it with word wrap on.
PangoLayout* wrapped_layout(cairo_t* cr, std::string_view utf8, const FontSpec& font, int width) {
    PangoLayout* layout = make_layout(cr, normalise_breaks(utf8), font);
    // Pango takes the width in its units as an int; a wider area wraps
    // like the widest one it can take, far beyond any surface.
    constexpr int widest = std::numeric_limits<int>::max() / PANGO_SCALE;
    pango_layout_set_width(layout, std::clamp(width, 1, widest) * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    return layout;
}

// Where a block `size` long starts in a span of `span` from `origin`.
int place(int origin, int span, int size, int how) {
    if (how == 1) return origin + (span - size) / 2;
    if (how == 2) return origin + span - size;
    return origin;
}

}  // namespace

void start_font_setup(workers::WorkerPool& workers) {
    static bool started = false;
    if (started) return;
    started = true;
    // Making the font map starts fontconfig's initialisation on a thread of
    // Pango's own at once; the first layout, which waits for it and loads
    // the font, goes to a worker. The context is not touched here until the
    // worker hands it back.
    PangoContext* context = make_context();
    context_in_making() = workers.submit([context] {
        warm_up(context);
        return context;
    });
}

void draw_centred_line(cairo_t* cr, const Rect& area, std::string_view utf8, const FontSpec& font, uint32_t rgb) {
    if (utf8.empty()) return;
    // One line: any line break in the text is shown as a glyph-less space.
    std::string line(utf8);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    PangoLayout* layout = make_layout(cr, line, font);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    show(cr, layout, place(area.x, area.w, logical.width, 1) - logical.x,
         place(area.y, area.h, logical.height, 1) - logical.y, rgb);
    g_object_unref(layout);
}

void draw_label_text(cairo_t* cr, const Rect& area, std::string_view utf8, const FontSpec& font, uint32_t rgb,
                     HAlign halign, VAlign valign, bool wrap) {
    if (utf8.empty()) return;
    PangoLayout* layout = wrap ? wrapped_layout(cr, utf8, font, area.w) : make_layout(cr, normalise_breaks(utf8), font);
    pango_layout_set_alignment(layout, pango_alignment(halign));
    if (wrap) {
        show(cr, layout, area.x, area.y, rgb);
    } else {
        PangoRectangle logical;
        pango_layout_get_pixel_extents(layout, nullptr, &logical);
        show(cr, layout, place(area.x, area.w, logical.width, static_cast<int>(halign)) - logical.x,
             place(area.y, area.h, logical.height, static_cast<int>(valign)) - logical.y, rgb);
    }
    g_object_unref(layout);
}

int wrapped_text_height(std::string_view utf8, const FontSpec& font, int width) {
    if (utf8.empty()) return 0;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = wrapped_layout(cr, utf8, font, width);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return logical.y + logical.height;
}

}  // namespace kz::text
