// Running the real program on the headless desktop, and the helpers that
// steps use to look at it.
#include "tests/integration/program_run.h"

#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "app/program.h"
#include "app/program_header.h"
#include "app/runtime_link.h"
#include "assets/embedded.h"
#include "blueprint/identifiers.h"
#include "gallery/page_counters.h"
#include "runtime/core/application.h"
#include "runtime/picture/picture.h"

namespace kz::itest {

namespace {

// The tab's corner inside the main window. The button and box positions below are relative to it,
// so the helpers add the two.
constexpr int kTabLeft = 11, kTabTop = 56;
constexpr int kButtonLefts[5] = {31, 208, 376, 552, 728};
constexpr int kButtonTops[3] = {176, 378, 580};
constexpr int kBoxTops[3] = {3, 204, 406};

ProgramResources program_resources() {
    return {
        {kz_icon_group, static_cast<size_t>(kz_icon_group_end - kz_icon_group)},
    };
}

Banner decode_banner(gallery::Gallery g, int32_t page, int row) {
    Banner out;
    const uint8_t* array = gallery::banner(g, page, row);
    // A missing array, like a picture that does not decode, gives an empty Banner with no pixels
    // instead of a failure here.
    if (!array) return out;
    int32_t length = 0;
    // The picture's byte count sits at offset 4 and its data starts at offset 8. memcpy reads the
    // count without requiring the array to be aligned.
    std::memcpy(&length, array + 4, sizeof length);
    std::optional<Picture> picture = decode_picture({array + 8, static_cast<size_t>(length)});
    if (!picture) return out;
    out.width = picture->width();
    out.height = picture->height();
    out.rgb.reserve(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.rgb.push_back(picture->pixel(x, y));
    return out;
}

}  // namespace

// n runs from 1 to 15, five buttons to a row; other values would index past the tables. For n = 8,
// i is 7: column 2, row 1, so x = 11 + 376 = 387 and y = 56 + 378 = 434.
Rect gallery_button_rect(int n) {
    int i = n - 1;
    return {kTabLeft + kButtonLefts[i % 5], kTabTop + kButtonTops[i / 5], 106, 22};
}

Point gallery_button(int n) {
    Rect r = gallery_button_rect(n);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

Point gallery_label(gallery::Gallery g) {
    switch (g) {
        case gallery::Gallery::Hero:
            return spot::kHero;
        case gallery::Gallery::Skin:
            return spot::kSkin;
        case gallery::Gallery::Other:
            break;
    }
    return spot::kOther;
}

// row is 1 to 3. Row 3 starts at x = 11 + 2 = 13 and y = 56 + 406 = 462.
Rect visible_box_rect(int row) { return {kTabLeft + 2, kTabTop + kBoxTops[row - 1], 854, 168}; }

const Banner& decoded_banner(gallery::Gallery g, int32_t page, int row) {
    // Each banner is decoded once per test program, failed ones included. Map entries do not move
    // on insertion, so references handed out earlier stay valid.
    static std::map<std::tuple<int, int, int>, Banner> cache;
    auto key = std::make_tuple(static_cast<int>(g), page, row);
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, decode_banner(g, page, row)).first;
    return it->second;
}

std::vector<uint32_t> unscaled_view(const Banner& banner) {
    std::vector<uint32_t> view;
    // The box shows the left 854 of 862 columns at full size. A banner of another size yields an
    // empty view, which cannot match a box of 854 * 168 = 143472 pixels.
    if (banner.width != 862 || banner.height != 168) return view;
    for (int y = 0; y < 168; ++y)
        for (int x = 0; x < 854; ++x) view.push_back(banner.at(x, y));
    return view;
}

size_t differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Unequal sizes count as entirely different, so the result is never 0 for them; two empty
    // lists do give 0.
    if (a.size() != b.size()) return a.size() > b.size() ? a.size() : b.size();
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// ---- the run ----

void ProgramRun::SetUp() {
    // Page counters, call log and runtime pointer are globals that outlive a test, so each test
    // starts by setting them afresh before anything runs.
    gallery::reset_page_counters();
    reset_observed();
    app::runtime = &observed_entry_table();
}

void ProgramRun::TearDown() { app::runtime = nullptr; }

void ProgramRun::step(std::function<void()> body) {
    desktop.add_step([body = std::move(body)](HeadlessPlatform&) { body(); });
}

// Call it after all steps are queued: it returns once the program has ended, with its exit code.
int ProgramRun::run() { return run_application(app::program_header, app::program_entry, desktop, program_resources()); }

// ---- inside steps ----

NativeWindow ProgramRun::main_window() const { return desktop.window_by_caption(kMainCaption); }

const HeadlessPlatform::Window& ProgramRun::main() const {
    // Stands in when the window is gone, so checks in a step read default values instead of
    // following a null pointer. It is static because a reference to it is returned.
    static const HeadlessPlatform::Window none{};
    const HeadlessPlatform::Window* w = desktop.window(main_window());
    return w ? *w : none;
}

Point ProgramRun::screen(Point p) const { return {main().x + p.x, main().y + p.y}; }

void ProgramRun::click(Point p) {
    Point s = screen(p);
    desktop.click(s.x, s.y);
}

void ProgramRun::double_click(Point p) {
    Point s = screen(p);
    desktop.double_click(s.x, s.y);
}

void ProgramRun::press(Point p) {
    Point s = screen(p);
    desktop.press(s.x, s.y);
}

void ProgramRun::release(Point p) {
    Point s = screen(p);
    desktop.release(s.x, s.y);
}

void ProgramRun::move(Point p) {
    Point s = screen(p);
    desktop.move_to(s.x, s.y);
}

uint64_t ProgramRun::property(uint32_t unit, int32_t index) const {
    // Asks the real table rather than the observed one, so looking at a unit leaves the recorded
    // calls alone.
    return runtime_entry_table().get_unit_property(ids::kMainWindow, unit, index, prop::WholeValue);
}

int ProgramRun::current_tab() const { return static_cast<int>(property(ids::kTabControl, prop::TabCurrentTab)); }

bool ProgramRun::shown(uint32_t unit) const { return property(unit, prop::Visible) != 0; }

int32_t ProgramRun::counter(gallery::Gallery g) const { return gallery::page_counter(g); }

std::vector<int32_t> ProgramRun::counters() const {
    return {counter(gallery::Gallery::Hero), counter(gallery::Gallery::Skin), counter(gallery::Gallery::Other)};
}

std::vector<uint32_t> ProgramRun::pixels(const Rect& r) const {
    std::vector<uint32_t> out;
    out.reserve(static_cast<size_t>(r.w) * static_cast<size_t>(r.h));
    NativeWindow w = main_window();
    // Row by row from the top left, the same order as unscaled_view(), so that differing()
    // compares matching pixels.
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) out.push_back(desktop.pixel(w, x, y));
    return out;
}

std::vector<NativeWindow> ProgramRun::other_windows() const {
    std::vector<NativeWindow> out;
    // Once the main window is gone this is 0, and every window still open counts as another one.
    NativeWindow m = main_window();
    for (NativeWindow w : desktop.windows())
        if (w != m) out.push_back(w);
    return out;
}

}  // namespace kz::itest
