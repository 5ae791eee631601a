// What is painted on the window pictures and the banners, checked on the
// decoded pixels. Wide areas must be within 12 per channel of their colour;
// one- and two-pixel lines are checked with the looser thresholds that JPEG
// ringing next to a black edge allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "tests/picture_gen/picture_files.h"

namespace kz::test {
namespace {

// Checks the painted content of the window pictures, button faces and banners on decoded RGB
// pixels. The tests get their pictures from picture(), which decodes a file once and keeps it for
// later use. Flat areas and lines go through off_colour, which must return 0; captions and text go
// through box_of, whose bounding box is compared with the expected place. The banner tests count
// lit, unlit or differing pixels instead. Coordinates are picture pixels from the top left.
constexpr int kGrey[3] = {91, 90, 88};

const RgbPicture& picture(const std::string& file) {
    // Entries of a std::map stay where they are when others are added, so the returned references,
    // and the pointers that AllEightyFourDiffer collects, stay valid for the whole run.
    static std::map<std::string, RgbPicture> cache;
    auto it = cache.find(file);
    if (it == cache.end()) {
        auto decoded = decode_jpeg(read_picture_file(file));
        if (!decoded) ADD_FAILURE() << file << " does not decode";
        // A file that fails to decode is cached as one black pixel, so its failure is recorded
        // once and later calls still get a picture. Tests that assert the size stop there.
        it = cache.emplace(file, decoded ? std::move(*decoded) : RgbPicture{1, 1, {0, 0, 0}}).first;
    }
    return it->second;
}

struct Area {
    int x0, x1, y0, y1;  // inclusive
};

enum class Paint { Grey, Black };

// Counts the pixels of `a` that are off their colour by more than `tolerance` in a channel.
int off_colour(const RgbPicture& p, Area a, Paint paint, int tolerance) {
    // Adds one for each channel that is off, so a single pixel can add up to 3; the callers only
    // compare the sum with 0. A difference equal to the tolerance still passes: with 12, a red of
    // 79 to 103 counts as grey.
    int off = 0;
    for (int y = a.y0; y <= a.y1; ++y)
        for (int x = a.x0; x <= a.x1; ++x)
            for (int c = 0; c < 3; ++c)
                off += std::abs(p.at(x, y)[c] - (paint == Paint::Grey ? kGrey[c] : 0)) > tolerance;
    return off;
}

// The box of the pixels in `a` that satisfy `pred`; w 0 when there are none.
struct Box {
    // The start values are inverted, so the first matching pixel replaces all four bounds. With no
    // match x1 stays -1, which is what empty() tests, and the bounds mean nothing then.
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    bool empty() const { return x1 < 0; }
};
template <typename Pred>
Box box_of(const RgbPicture& p, Area a, Pred pred) {
    Box b;
    for (int y = a.y0; y <= a.y1; ++y)
        for (int x = a.x0; x <= a.x1; ++x)
            if (pred(p.at(x, y)))
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x), b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
    return b;
}
bool dark(const uint8_t* px) { return std::max({px[0], px[1], px[2]}) < uint8_t(48); }

TEST(MainBackground, WideAreasHaveTheirColours) {
    const RgbPicture& p = picture("main_background.jpg");
    ASSERT_EQ(p.width, 880);
    struct Case {
        const char* what;
        Area area;
        Paint paint;
    };
    const Case cases[] = {
        {"top bar, cell without caption", {4, 657, 4, 29}, Paint::Grey},
        {"bottom bar, left cell", {4, 98, 665, 690}, Paint::Grey},
        {"bottom bar, right cell", {757, 875, 665, 690}, Paint::Grey},
        {"middle area", {3, 876, 37, 657}, Paint::Black},
        {"lower strip", {3, 876, 698, 715}, Paint::Black},
    };
    // These areas keep a few pixels away from the outlines and dividers, whose JPEG ringing could
    // exceed the narrow tolerance of 12.
    for (const Case& c : cases) EXPECT_EQ(off_colour(p, c.area, c.paint, 12), 0) << c.what;
}

TEST(MainBackground, ThinLinesAndFrameLieOnTheirRowsAndColumns) {
    const RgbPicture& p = picture("main_background.jpg");
    struct Case {
        const char* what;
        Area area;
        Paint paint;
    };
    const Case cases[] = {
        {"row 0", {0, 879, 0, 0}, Paint::Grey},
        {"rows 33-34", {0, 879, 33, 34}, Paint::Grey},
        {"rows 660-661", {0, 879, 660, 661}, Paint::Grey},
        {"rows 694-695", {0, 879, 694, 695}, Paint::Grey},
        {"rows 718-719", {0, 879, 718, 719}, Paint::Grey},
        {"column 0", {0, 0, 0, 719}, Paint::Grey},
        {"column 879", {879, 879, 0, 719}, Paint::Grey},
        {"top outline, row 1", {1, 878, 1, 1}, Paint::Black},
        {"top outline, row 32", {1, 878, 32, 32}, Paint::Black},
        {"bottom outline, row 662", {1, 878, 662, 662}, Paint::Black},
        {"bottom outline, row 693", {1, 878, 693, 693}, Paint::Black},
        {"column 1, top bar", {1, 1, 2, 31}, Paint::Black},
        {"column 878, top bar", {878, 878, 2, 31}, Paint::Black},
        {"column 1, middle", {1, 1, 36, 658}, Paint::Black},
        {"column 878, middle", {878, 878, 36, 658}, Paint::Black},
        {"column 1, bottom bar", {1, 1, 663, 692}, Paint::Black},
        {"column 878, bottom bar", {878, 878, 663, 692}, Paint::Black},
        {"column 1, lower strip", {1, 1, 697, 716}, Paint::Black},
        {"column 878, lower strip", {878, 878, 697, 716}, Paint::Black},
        {"bar inside, row 2", {4, 650, 2, 2}, Paint::Grey},
        {"bar inside, row 31", {4, 650, 31, 31}, Paint::Grey},
        {"bar inside, column 2", {2, 2, 2, 31}, Paint::Grey},
    };
    // A line one or two pixels wide shares its 8x8 blocks with the opposite colour, so black gets
    // a tolerance of 40 and grey one of 30 instead of 12.
    for (const Case& c : cases)
        EXPECT_EQ(off_colour(p, c.area, c.paint, c.paint == Paint::Black ? 40 : 30), 0) << c.what;
}

TEST(MainBackground, CellDividersStandAtTheirColumns) {
    const RgbPicture& p = picture("main_background.jpg");
    struct Bar {
        std::vector<int> dividers;
        int y0, y1;
    };
    const Bar bars[] = {{{660, 753, 813}, 6, 27}, {{101, 214, 323, 430, 538, 645, 754}, 667, 688}};
    for (const Bar& bar : bars)
        for (int x : bar.dividers) {
            // The black column must have grey two columns to each side, which limits the line to
            // three columns. The columns directly beside it are not checked, since they may carry
            // ringing from the edge.
            EXPECT_EQ(off_colour(p, {x, x, bar.y0, bar.y1}, Paint::Black, 40), 0) << "divider " << x;
            EXPECT_EQ(off_colour(p, {x - 2, x - 2, bar.y0, bar.y1}, Paint::Grey, 30), 0) << "left of " << x;
            EXPECT_EQ(off_colour(p, {x + 2, x + 2, bar.y0, bar.y1}, Paint::Grey, 30), 0) << "right of " << x;
        }
}

TEST(MainBackground, CaptionsLieInsideTheirLabels) {
    const RgbPicture& p = picture("main_background.jpg");
    struct Cell {
        const char* role;
        int cell_x0, cell_x1, label_x0, label_x1, rows_y0, rows_y1;
    };
    const Cell cells[] = {
        {"contact", 661, 752, 672, 742, 8, 24},     {"minimize", 754, 812, 761, 804, 8, 24},
        {"close", 814, 877, 822, 870, 8, 24},       {"hero", 102, 213, 107, 210, 669, 686},
        {"skin", 215, 322, 225, 314, 669, 686},     {"other", 324, 429, 332, 421, 669, 686},
        {"previous", 431, 537, 440, 529, 669, 686}, {"next", 539, 644, 547, 636, 669, 686},
        {"records", 646, 753, 655, 749, 669, 686},
    };
    for (const Cell& c : cells) {
        bool top = c.rows_y0 < 100;
        // Two columns are trimmed from each side and the rows stop short of the bar outlines, so
        // that no divider or outline pixel counts as caption. The contact cell 661-752 is searched
        // from 663 to 750, rows 3 to 30.
        Area inside{c.cell_x0 + 2, c.cell_x1 - 2, top ? 3 : 664, top ? 30 : 691};
        Box b = box_of(p, inside, dark);
        ASSERT_FALSE(b.empty()) << c.role;
        EXPECT_GE(b.x1 - b.x0 + 1, 20) << c.role << ": two characters or more";
        EXPECT_GE(b.x0, c.label_x0) << c.role;
        EXPECT_LE(b.x1, c.label_x1) << c.role;
        EXPECT_GE(b.y0, c.rows_y0) << c.role;
        EXPECT_LE(b.y1, c.rows_y1) << c.role;
        // Both sums are twice a centre, which avoids halves, so 6 allows 3 pixels. The contact
        // cell sums to 1413, and its caption may sum to anything from 1407 to 1419.
        EXPECT_LE(std::abs((b.x0 + b.x1) - (c.cell_x0 + c.cell_x1)), 6) << c.role << ": centred in the cell";
    }
}

TEST(NoticePicture, FrameRuleAndGround) {
    const RgbPicture& p = picture("notice.jpg");
    ASSERT_EQ(p.width, 392);
    ASSERT_EQ(p.height, 200);
    // The edge checks start 12 pixels in from the picture's sides because the rounded corners take
    // the frame away from its straight lines. The corner points tested at the end are where those
    // straight edges would otherwise meet.
    EXPECT_EQ(off_colour(p, {12, 379, 2, 2}, Paint::Black, 40), 0) << "top edge";
    EXPECT_EQ(off_colour(p, {12, 379, 197, 197}, Paint::Black, 40), 0) << "bottom edge";
    EXPECT_EQ(off_colour(p, {2, 2, 12, 187}, Paint::Black, 40), 0) << "left edge";
    EXPECT_EQ(off_colour(p, {389, 389, 12, 187}, Paint::Black, 40), 0) << "right edge";
    EXPECT_EQ(off_colour(p, {6, 385, 41, 41}, Paint::Black, 40), 0) << "rule";
    EXPECT_EQ(off_colour(p, {5, 386, 45, 54}, Paint::Grey, 12), 0) << "ground below the rule";
    EXPECT_EQ(off_colour(p, {5, 130, 150, 190}, Paint::Grey, 12), 0) << "ground left of the button";
    EXPECT_EQ(off_colour(p, {0, 391, 199, 199}, Paint::Grey, 30), 0) << "last row, below the frame";
    for (auto [x, y] : {std::pair{2, 2}, {389, 2}, {2, 197}, {389, 197}})
        EXPECT_FALSE(dark(p.at(x, y))) << "rounded corner at " << x << "," << y;
}

TEST(NoticePicture, HeadingAndTwoCentredLines) {
    const RgbPicture& p = picture("notice.jpg");
    Box heading = box_of(p, {5, 386, 5, 38}, dark);
    ASSERT_FALSE(heading.empty());
    EXPECT_NEAR(heading.x0, 17, 3);
    EXPECT_NEAR(heading.x1, 117, 12);
    EXPECT_NEAR(heading.y0, 10, 3);
    EXPECT_NEAR(heading.y1, 30, 3);
    auto light = [](const uint8_t* px) { return std::min({px[0], px[1], px[2]}) > 150; };
    struct Line {
        int y0, y1;
    };
    for (Line line : {Line{60, 81}, Line{102, 123}}) {
        // The search reaches 8 rows beyond the expected line, so a displaced line shows as a wrong
        // edge, not as a cropped one. The windows 52-89 and 94-131 do not overlap, which keeps the
        // two lines apart.
        Box b = box_of(p, {5, 386, line.y0 - 8, line.y1 + 8}, light);
        ASSERT_FALSE(b.empty()) << line.y0;
        EXPECT_NEAR(b.y0, line.y0, 3);
        EXPECT_NEAR(b.y1, line.y1, 3);
        EXPECT_GT(b.x1 - b.x0, 150);
        // 391 is the sum of the first and last columns, 0 and 391, hence twice the picture's
        // centre.
        EXPECT_LE(std::abs((b.x0 + b.x1) - 391), 6) << "centred";
    }
}

TEST(NoticePicture, ConfirmButtonEnclosesTheClickArea) {
    const RgbPicture& p = picture("notice.jpg");
    // Walks from a point on the ground beside the button towards it and returns the coordinate
    // that moved; one of dx and dy is 0.
    auto first_dark = [&](int x, int y, int dx, int dy) {
        while (!dark(p.at(x, y))) x += dx, y += dy;
        return dx ? x : y;
    };
    // Row 164 is halfway between the expected top 148 and bottom 180. The walks start outside the
    // button, so they meet its outline before its caption.
    int left = first_dark(110, 164, 1, 0), right = first_dark(270, 164, -1, 0);
    int top = first_dark(150, 135, 0, 1), bottom = first_dark(150, 192, 0, -1);
    EXPECT_NEAR(left, 136, 1);
    EXPECT_NEAR(right, 244, 1);
    EXPECT_NEAR(top, 148, 1);
    EXPECT_NEAR(bottom, 180, 1);
    // The click area x 148-235, y 151-178 lies strictly inside the outline.
    EXPECT_LT(left, 148);
    EXPECT_GT(right, 235);
    EXPECT_LT(top, 151);
    EXPECT_GT(bottom, 178);
    Box caption = box_of(p, {left + 3, right - 3, top + 3, bottom - 3}, dark);
    ASSERT_FALSE(caption.empty());
    EXPECT_LE(std::abs((caption.x0 + caption.x1) - (left + right)), 4);
    EXPECT_LE(std::abs((caption.y0 + caption.y1) - (top + bottom)), 4);
}

struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean mean(const RgbPicture& p, Area a) {
    Mean m;
    int n = 0;
    for (int y = a.y0; y <= a.y1; ++y)
        for (int x = a.x0; x <= a.x1; ++x, ++n) m.r += p.at(x, y)[0], m.g += p.at(x, y)[1], m.b += p.at(x, y)[2];
    m.r /= n, m.g /= n, m.b /= n;
    return m;
}

TEST(ButtonFaces, DarkBlueWithLightCaptionAndABrighterRimUnderThePointer) {
    const RgbPicture& normal = picture("button_normal.jpg");
    const RgbPicture& hot = picture("button_hot.jpg");
    for (const RgbPicture* p : {&normal, &hot}) {
        ASSERT_EQ(p->width, 106);
        ASSERT_EQ(p->height, 22);
        // The whole face is searched, rim included. The limit of 40 between the strongest and
        // weakest channel admits near-white caption pixels and keeps out bright blue ones.
        Box caption = box_of(*p, {0, 105, 0, 21}, [](const uint8_t* px) {
            return std::min({px[0], px[1], px[2]}) > 160 &&
                   std::max({px[0], px[1], px[2]}) - std::min({px[0], px[1], px[2]}) < 40;
        });
        ASSERT_FALSE(caption.empty());
        EXPECT_LE(std::abs((caption.x0 + caption.x1) - 105), 4) << "caption centred";
        EXPECT_GE(caption.x1 - caption.x0, 20);
    }
    Mean face = mean(normal, {3, 20, 4, 17});
    EXPECT_GT(face.b, face.r + 15);
    EXPECT_LT(face.b, 110) << "dark";
    Mean normal_rim = mean(normal, {0, 105, 0, 0}), hot_rim = mean(hot, {0, 105, 0, 0});
    // The sums cover three channels, so 150 means a rise of 50 per channel on average along row 0.
    EXPECT_GT(hot_rim.r + hot_rim.g + hot_rim.b, normal_rim.r + normal_rim.g + normal_rim.b + 150);
    EXPECT_GT(hot_rim.b, hot_rim.r + 60) << "bluish";
}

TEST(Banners, TilesStandOverTheButtonColumns) {
    constexpr int kButtonLefts[] = {29, 206, 374, 550, 726};
    // Each gap column lies between two button columns, which are 106 wide: 170 comes after 29 +
    // 105 = 134 and before 206.
    constexpr int kGaps[] = {170, 343, 515, 691};
    for (const BannerFacts& f : banner_inventory()) {
        const RgbPicture& p = picture(f.name + ".jpg");
        ASSERT_EQ(p.height, f.height) << f.name;
        int frame_row = p.height - 5, unlit = 0, lit = 0;
        for (int left : kButtonLefts)
            for (int x = left; x < left + 106; ++x) unlit += p.max_channel(x, frame_row) <= 100;
        for (int x : kGaps)
            for (int y = 8; y < p.height - 8; ++y) lit += p.max_channel(x, y) >= 60;
        EXPECT_EQ(unlit, 0) << f.name << ": a tile's frame runs under every button column";
        EXPECT_EQ(lit, 0) << f.name << ": dark ground between the tiles";
    }
}

// A box shows a banner's columns 0 to 853 only: the tab control, 856 wide,
// ends there with the box at x 2. Every tile, its frame included, lies in
// them, and the fifth tile's right frame stands just inside their end.
TEST(Banners, EveryTileLiesWithinTheColumnsSeen) {
    constexpr int kLastSeen = 853;
    for (const BannerFacts& f : banner_inventory()) {
        const RgbPicture& p = picture(f.name + ".jpg");
        int lit_beyond = 0;
        // The scan starts at column 852, so the last columns seen must be dark as well as those
        // cut off.
        for (int y = 0; y < p.height; ++y)
            for (int x = kLastSeen - 1; x < p.width; ++x) lit_beyond += p.max_channel(x, y) >= 60;
        EXPECT_EQ(lit_beyond, 0) << f.name << ": art at or beyond the last columns seen";
        int frame = 0;
        // Takes the brightest of columns 847 to 851 in the middle row, so the frame may stand in
        // any of them.
        for (int x = kLastSeen - 6; x < kLastSeen - 1; ++x) frame = std::max(frame, p.max_channel(x, p.height / 2));
        EXPECT_GT(frame, 100) << f.name << ": the fifth tile's right frame";
    }
}

TEST(Banners, AllEightyFourDiffer) {
    std::vector<const RgbPicture*> all;
    std::vector<std::string> names;
    for (const BannerFacts& f : banner_inventory()) all.push_back(&picture(f.name + ".jpg")), names.push_back(f.name);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            // Every second pixel is compared over 168 rows, the smaller of the two banner heights:
            // 84 * 431 = 36204 samples. A sample differs when its three channel differences add up
            // to more than 90, and a pair needs over 300 such samples, about 1 in 120, to count as
            // distinct.
            int differing = 0;
            for (int y = 0; y < 168; y += 2)
                for (int x = 0; x < 862; x += 2) {
                    const uint8_t *a = all[i]->at(x, y), *b = all[j]->at(x, y);
                    differing += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
                }
            EXPECT_GT(differing, 300) << names[i] << " and " << names[j] << " look alike";
        }
}

}  // namespace
}  // namespace kz::test
