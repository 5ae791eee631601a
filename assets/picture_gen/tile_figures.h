// The small pictures drawn inside the banner tiles, from simple shapes:
// characters (with or without a festive outfit) and items (chests, gems,
// potions, scrolls, coins, bundles of several). All choices come from a
// seeded generator, so the same tile is drawn the same way every build.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace kz::pictures {

// splitmix64: small, fast and the same everywhere.
class TileRandom {
public:
    explicit TileRandom(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    int below(int n) { return int(next() % uint64_t(n)); }
    double unit() { return double(next() >> 11) / double(uint64_t(1) << 53); }

private:
    uint64_t m_state = 0;
};

struct FigureBox {
    double cx = 0;      // centre column
    double top = 0;     // first row of the picture area
    double height = 0;  // rows of the picture area
};

void draw_character(cairo_t* cr, const FigureBox& box, TileRandom& random, bool outfit);
// Item kinds: 0 chest, 1 gem, 2 potion, 3 scroll, 4 coins, 5 a bundle of three.
constexpr int kItemKinds = 6;
void draw_item(cairo_t* cr, const FigureBox& box, TileRandom& random, int kind);

}  // namespace kz::pictures
