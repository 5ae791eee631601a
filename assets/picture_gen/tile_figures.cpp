// Figures are drawn in a unit box (the picture area's height as the scale,
// centred on the tile) with antialiased Cairo paths. A character is a cape
// (outfits only), legs, a torso, arms, a head with hair and eyes and a weapon;
// an outfit adds a cape, a crown, stripes and sparkles. An item is one of six
// shapes, or a bundle of three smaller ones.
#include "assets/picture_gen/tile_figures.h"

#include <cmath>

namespace kz::pictures {
namespace {

struct Colour {
    double r, g, b;
};

// Turns a random hue and saturation into RGB by the HSV formula, with lightness as the value, so
// the largest channel equals it. With lightness 0.8, h = 1.5 and s = 0.75, f is 0.5, p is 0.2 and
// q is 0.5, and case 1 returns (0.5, 0.8, 0.2). Each call takes two draws from random, so adding
// or moving a call changes whatever is drawn after it.
Colour random_colour(TileRandom& random, double lightness) {
    double h = random.unit() * 6.0, s = 0.55 + 0.4 * random.unit();
    double f = h - std::floor(h), v = lightness;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (int(h) % 6) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

void source(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Works on the current path and uses it up: the fill preserves it for the outline, and the stroke
// then clears it. The line width is in the caller's units, so outlines shrink with a scaled-down
// figure. The source is left translucent black, so callers must set a colour before painting
// again.
void outline_fill(cairo_t* cr, Colour c) {
    source(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_set_line_width(cr, 0.015);
    cairo_stroke(cr);
}

// Four long points at distance r alternate with inner corners at a quarter of r on both axes,
// which gives a thin star.
void sparkle(cairo_t* cr, double x, double y, double r) {
    cairo_move_to(cr, x, y - r);
    cairo_line_to(cr, x + r * 0.25, y - r * 0.25);
    cairo_line_to(cr, x + r, y);
    cairo_line_to(cr, x + r * 0.25, y + r * 0.25);
    cairo_line_to(cr, x, y + r);
    cairo_line_to(cr, x - r * 0.25, y + r * 0.25);
    cairo_line_to(cr, x - r, y);
    cairo_line_to(cr, x - r * 0.25, y - r * 0.25);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1.0, 0.95, 0.6);
    cairo_fill(cr);
}

void draw_weapon(cairo_t* cr, TileRandom& random) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    int kind = random.below(3);
    if (kind == 0) {  // sword in the right hand
        cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
        cairo_set_line_width(cr, 0.045);
        // The blade starts at (0.30, 0.62), where draw_body ends the arm on this side. The two
        // must move together.
        cairo_move_to(cr, 0.30, 0.62), cairo_line_to(cr, 0.42, 0.12), cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.75, 0.6, 0.2);
        cairo_move_to(cr, 0.24, 0.58), cairo_line_to(cr, 0.37, 0.61), cairo_stroke(cr);
    } else if (kind == 1) {  // staff with an orb in the left hand
        cairo_set_source_rgb(cr, 0.55, 0.36, 0.18);
        cairo_set_line_width(cr, 0.035);
        cairo_move_to(cr, -0.32, 0.95), cairo_line_to(cr, -0.32, 0.18), cairo_stroke(cr);
        cairo_arc(cr, -0.32, 0.14, 0.07, 0, 2 * M_PI);
        // Only the staff takes a colour from random, so the draws that follow depend on which
        // weapon was chosen.
        source(cr, random_colour(random, 0.95));
        cairo_fill(cr);
    } else {  // bow in the left hand
        cairo_set_source_rgb(cr, 0.6, 0.42, 0.2);
        cairo_set_line_width(cr, 0.03);
        cairo_arc(cr, -0.20, 0.55, 0.28, M_PI * 0.6, M_PI * 1.4);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_set_line_width(cr, 0.01);
        // The string joins the ends of the bow's arc: at 0.6 and 1.4 pi, x is -0.20 - 0.28 *
        // 0.309, about -0.286, and y is 0.55 plus or minus 0.266.
        cairo_move_to(cr, -0.285, 0.284), cairo_line_to(cr, -0.285, 0.816), cairo_stroke(cr);
    }
}

void draw_body(cairo_t* cr, TileRandom& random, bool outfit) {
    // Both colours are drawn before any painting, armour first. This order is part of what a given
    // seed produces.
    Colour armour = random_colour(random, outfit ? 0.85 : 0.6);
    Colour legs = random_colour(random, 0.35);
    source(cr, legs);
    cairo_rectangle(cr, -0.11, 0.72, 0.09, 0.26), cairo_rectangle(cr, 0.02, 0.72, 0.09, 0.26);
    cairo_fill(cr);
    // The torso reaches down to 0.76 while the legs start at 0.72, so painting it second hides the
    // join.
    cairo_move_to(cr, -0.16, 0.36), cairo_line_to(cr, 0.16, 0.36);
    cairo_line_to(cr, 0.13, 0.76), cairo_line_to(cr, -0.13, 0.76), cairo_close_path(cr);
    outline_fill(cr, armour);
    if (outfit) {  // stripes across the torso
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        // Gives four stripes, at 0.44, 0.53, 0.62 and 0.71, gathered into one path and filled
        // together.
        for (double y = 0.44; y < 0.74; y += 0.09) cairo_rectangle(cr, -0.145, y, 0.29, 0.03);
        cairo_fill(cr);
    }
    // The torso's outline or the stripes have left another source colour behind, so the armour
    // colour is set again for the arms.
    source(cr, armour);
    cairo_set_line_width(cr, 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -0.16, 0.40), cairo_line_to(cr, -0.30, 0.62), cairo_stroke(cr);
    cairo_move_to(cr, 0.16, 0.40), cairo_line_to(cr, 0.30, 0.62), cairo_stroke(cr);
}

void draw_head(cairo_t* cr, TileRandom& random, bool outfit) {
    static constexpr Colour kSkin[] = {{0.98, 0.84, 0.70}, {0.87, 0.68, 0.52}, {0.65, 0.47, 0.35}};
    // The head spans y from 0.12 to 0.36, so it rests exactly on the top edge of the torso.
    cairo_arc(cr, 0, 0.24, 0.12, 0, 2 * M_PI);
    outline_fill(cr, kSkin[random.below(3)]);
    source(cr, random_colour(random, 0.3 + 0.5 * random.unit()));
    // With y growing downwards, pi to 2 pi is the upper half of the circle. The radius is a little
    // larger than the head's, so the hair covers its edge.
    cairo_arc(cr, 0, 0.22, 0.125, M_PI, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
    // Each eye is filled on its own; in a shared path cairo_arc would add a line from the first
    // eye to the second.
    cairo_arc(cr, -0.045, 0.26, 0.015, 0, 2 * M_PI), cairo_fill(cr);
    cairo_arc(cr, 0.045, 0.26, 0.015, 0, 2 * M_PI), cairo_fill(cr);
    if (outfit) {  // crown
        cairo_move_to(cr, -0.10, 0.11), cairo_line_to(cr, -0.10, 0.02), cairo_line_to(cr, -0.05, 0.07);
        cairo_line_to(cr, 0, 0.0), cairo_line_to(cr, 0.05, 0.07), cairo_line_to(cr, 0.10, 0.02);
        cairo_line_to(cr, 0.10, 0.11), cairo_close_path(cr);
        outline_fill(cr, Colour{0.95, 0.78, 0.2});
    }
}

// Must run before draw_body, which paints over the middle and leaves the cape showing at the
// sides.
void draw_cape(cairo_t* cr, TileRandom& random) {
    cairo_move_to(cr, -0.14, 0.36), cairo_line_to(cr, 0.14, 0.36);
    cairo_line_to(cr, 0.30, 0.96), cairo_line_to(cr, -0.30, 0.96), cairo_close_path(cr);
    source(cr, random_colour(random, 0.75));
    cairo_fill(cr);
}

void chest(cairo_t* cr, TileRandom& random) {
    Colour wood = random_colour(random, 0.55);
    cairo_rectangle(cr, -0.32, 0.45, 0.64, 0.40), outline_fill(cr, wood);
    // Both control points lie at y = 0.22, but the curve only gets three quarters of the way
    // there, so the lid peaks at 0.45 - 0.75 * 0.23, about 0.28.
    cairo_move_to(cr, -0.32, 0.45), cairo_curve_to(cr, -0.32, 0.22, 0.32, 0.22, 0.32, 0.45);
    cairo_close_path(cr), outline_fill(cr, wood);
    cairo_rectangle(cr, -0.05, 0.42, 0.10, 0.12), outline_fill(cr, Colour{0.95, 0.8, 0.25});
}

void gem(cairo_t* cr, TileRandom& random) {
    int sides = 5 + random.below(4);
    for (int i = 0; i < sides; ++i) {
        // Subtracting a quarter turn puts the first corner at the top, (0, 0.25), whatever the
        // number of sides.
        double a = 2 * M_PI * i / sides - M_PI / 2;
        double x = 0.30 * std::cos(a), y = 0.55 + 0.30 * std::sin(a);
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr), outline_fill(cr, random_colour(random, 0.9));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_move_to(cr, -0.12, 0.42), cairo_line_to(cr, 0.0, 0.32), cairo_line_to(cr, -0.02, 0.48);
    cairo_close_path(cr), cairo_fill(cr);
}

void potion(cairo_t* cr, TileRandom& random) {
    cairo_arc(cr, 0, 0.62, 0.24, 0, 2 * M_PI), outline_fill(cr, random_colour(random, 0.8));
    // The neck ends at 0.40, below the bulb's top at 0.38, and the cork overlaps the neck in the
    // same way, so no gap shows between the parts.
    cairo_rectangle(cr, -0.07, 0.22, 0.14, 0.18), outline_fill(cr, Colour{0.8, 0.85, 0.9});
    cairo_rectangle(cr, -0.09, 0.17, 0.18, 0.06), outline_fill(cr, Colour{0.5, 0.32, 0.15});
}

void scroll(cairo_t* cr, TileRandom& random) {
    cairo_rectangle(cr, -0.26, 0.30, 0.52, 0.50), outline_fill(cr, Colour{0.93, 0.86, 0.66});
    Colour ink = random_colour(random, 0.4);
    // Makes five lines of writing, at 0.38 to 0.70, each with a random length based on 0.36. They
    // stay in the path until the ink is set and filled below.
    for (double y = 0.38; y < 0.75; y += 0.08) cairo_rectangle(cr, -0.18, y, 0.36 * (0.6 + 0.4 * random.unit()), 0.025);
    source(cr, ink), cairo_fill(cr);
    // The rollers come last because they cover the sheet's upper and lower edges at 0.30 and 0.80.
    cairo_rectangle(cr, -0.30, 0.26, 0.60, 0.06), outline_fill(cr, Colour{0.55, 0.35, 0.18});
    cairo_rectangle(cr, -0.30, 0.78, 0.60, 0.06), outline_fill(cr, Colour{0.55, 0.35, 0.18});
}

void coins(cairo_t* cr, TileRandom& random) {
    int count = 3 + random.below(4);
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        // Coins are stacked from the bottom up, each 0.09 higher and shifted to alternate sides,
        // so a later coin overlaps the one beneath it.
        cairo_translate(cr, (i % 2 ? 0.08 : -0.06), 0.85 - i * 0.09);
        cairo_scale(cr, 1.0, 0.35);
        cairo_arc(cr, 0, 0, 0.24, 0, 2 * M_PI);
        // Restoring undoes the flattening but keeps the path, which is not part of the saved
        // state. The outline is then stroked at even width round the ellipse.
        cairo_restore(cr);
        outline_fill(cr, Colour{0.98, 0.78 + 0.04 * (i % 3), 0.18});
    }
}

void one_item(cairo_t* cr, TileRandom& random, int kind) {
    switch (kind) {
        case 0:
            chest(cr, random);
            break;
        case 1:
            gem(cr, random);
            break;
        case 2:
            potion(cr, random);
            break;
        case 3:
            scroll(cr, random);
            break;
        default:
            coins(cr, random);
            break;
    }
}

// Scales the unit figure space onto the picture area.
void enter_box(cairo_t* cr, const FigureBox& box) {
    // The matching cairo_restore is left to the caller. Afterwards x = 0 is the centre of the box,
    // y runs from 0 at the top to 1 at the bottom, and the equal scales keep circles round.
    cairo_save(cr);
    cairo_translate(cr, box.cx, box.top);
    cairo_scale(cr, box.height, box.height);
}

}  // namespace

uint64_t TileRandom::next() {
    // This is the SplitMix64 generator. The state moves on by an odd constant and wraps modulo 2
    // to the 64th, so any seed works, zero included. The mixing below changes only the returned
    // value, not the state.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void draw_character(cairo_t* cr, const FigureBox& box, TileRandom& random, bool outfit) {
    enter_box(cr, box);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.25);
    // The vertical scale of 0.25 turns this into a flat shadow centred at 3.85 * 0.25, about 0.96,
    // near the feet, with radii 0.3 and 0.075. It is painted first so that the figure stands on
    // it.
    cairo_arc(cr, 0, 3.85, 0.3, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35), cairo_fill(cr);
    // The cape uses random draws, so an outfit and a plain character from the same seed already
    // differ in their body colours.
    if (outfit) draw_cape(cr, random);
    draw_body(cr, random, outfit);
    draw_head(cr, random, outfit);
    draw_weapon(cr, random);
    if (outfit)
        for (int i = 0; i < 4; ++i) sparkle(cr, -0.45 + 0.9 * random.unit(), 0.1 + 0.7 * random.unit(), 0.04);
    cairo_restore(cr);
}

void draw_item(cairo_t* cr, const FigureBox& box, TileRandom& random, int kind) {
    enter_box(cr, box);
    // The last kind, and anything above it, becomes a bundle; lower kinds go straight to one_item.
    if (kind < kItemKinds - 1) {
        one_item(cr, random, kind);
    } else {  // a bundle: three smaller items side by side
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            // The items are centred at x = -0.36, 0 and 0.36. A point at y = 0.85 lands at 0.30 +
            // 0.55 * 0.85, about 0.77.
            cairo_translate(cr, -0.36 + 0.36 * i, 0.30);
            cairo_scale(cr, 0.55, 0.55);
            // below(5) can pick only the single shapes, so a bundle never contains another bundle.
            one_item(cr, random, random.below(5));
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

}  // namespace kz::pictures
