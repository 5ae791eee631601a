// One gallery step as the program makes it: three Picture writes on the skin
// gallery's boxes (DisplayMode 2; page 13, whose second banner is scaled down),
// then the repaint of the three boxes and their presentation on the headless
// desktop; measured against decoding the same three files with libjpeg alone
// into RGB rows, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "blueprint/identifiers.h"
#include "runtime/byte_array.h"
#include "runtime/core/live_window.h"
#include "runtime/core/property_access.h"
#include "runtime/core/runtime.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/templates/encoder.h"
#include "tests/picture/picture_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kWindow = kz::ids::kMainWindow, kOwn = kz::ids::kMainWindowUnit;
constexpr uint32_t kTab = kz::ids::kTabControl;
constexpr const uint32_t (&kBoxes)[3] = kz::ids::kSkinBoxes;

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<Bytes> skin_banners() {
    std::vector<Bytes> files;
    for (int row = 1; row <= 3; ++row)
        files.push_back(read_file(std::string(KZ_PICTURE_DIR) + "/skin_13_" + std::to_string(row) + ".jpg"));
    return files;
}

Bytes as_constant(const Bytes& file) {
    Bytes out;
    kz::byte_array::append(out, file);
    return out;
}

// The main window's layout as far as a step touches it: the 880 x 720 window,
// the tab control at (11, 56) with its headers hidden, and on its page the
// three 862 x 168 boxes of the skin gallery (DisplayMode 2).
Bytes gallery_block() {
    kz::tpl::WindowEntry e;
    e.window_id = kWindow;
    kz::tpl::UnitItem own;
    own.control_type = kz::unit_type::Window;
    own.width = 880;
    own.height = 720;
    own.flags = kz::tpl::flag::Visible;
    own.type_data = kz::tpl::encode_type_data(kz::tpl::WindowData{});
    e.unit_ids.push_back(kOwn);
    e.units.push_back(own);
    kz::tpl::TabControlData tab_data;
    tab_data.hide_headers = 1;
    kz::tpl::PageList pages;
    pages.pages.emplace_back();
    tab_data.tab_list = kz::tpl::encode_page_list(pages);
    kz::tpl::UnitItem tab;
    tab.control_type = kz::unit_type::TabControl;
    tab.left = 11;
    tab.top = 56;
    tab.width = 856;
    tab.height = 604;
    tab.flags = kz::tpl::flag::Visible;
    tab.type_data = kz::tpl::encode_type_data(tab_data);
    for (uint32_t id : kBoxes) tab.children.push_back(id);
    e.unit_ids.push_back(kTab);
    e.units.push_back(tab);
    constexpr int kTops[3] = {3, 204, 406};
    for (int i = 0; i < 3; ++i) {
        kz::tpl::PictureBoxData d;
        d.display_mode = 2;
        d.background_colour = kz::kButtonFaceColour;
        kz::tpl::UnitItem box;
        box.control_type = kz::unit_type::PictureBox;
        box.left = 2;
        box.top = kTops[i];
        box.width = 862;
        box.height = 168;
        box.container = kTab;
        box.flags = kz::tpl::flag::Visible;
        box.type_data = kz::tpl::encode_type_data(d);
        e.unit_ids.push_back(kBoxes[i]);
        e.units.push_back(box);
    }
    kz::tpl::Block block;
    block.windows.push_back(e);
    return kz::tpl::encode_block(block);
}

void BM_LibjpegDecodeThree(benchmark::State& state) {
    std::vector<Bytes> files = skin_banners();
    if (files[0].empty()) return state.SkipWithError("banners not generated (target kz_pictures)");
    std::vector<uint8_t> rgb;
    for (auto _ : state) {
        for (const Bytes& f : files) kz::test::plain_libjpeg_decode(f, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_LibjpegDecodeThree)->Unit(benchmark::kMillisecond);

// The runtime with the gallery window loaded and painted once.
class Gallery {
public:
    Gallery() : m_block(gallery_block()), m_header(make_header(m_block)), m_runtime(m_header, m_platform, {}) {
        for (const Bytes& f : skin_banners()) m_constants.push_back(as_constant(f));
        m_runtime.init_runtime();
        m_runtime.load_window(kWindow, false);
        m_window = m_runtime.live_window(kWindow);
        m_window->paint_dirty();
    }
    ~Gallery() { m_runtime.release(false); }

    // Three Picture writes, then the repaint and presentation of the boxes.
    void step() {
        kz::core::PropertyAccess properties(m_runtime);
        for (int i = 0; i < 3; ++i) {
            uintptr_t address = reinterpret_cast<uintptr_t>(m_constants[static_cast<size_t>(i)].data());
            properties.set(kWindow, kBoxes[i], kz::prop::PictureBoxPicture, kz::prop::WholeValue,
                           static_cast<uint32_t>(address), static_cast<uint32_t>(address >> 32));
        }
        m_window->paint_dirty();
    }
    // Rectangles presented so far: each step must present the three boxes.
    size_t presented() const { return m_platform.window(m_window->native())->presented.size(); }

private:
    static kz::ProgramHeader make_header(const Bytes& block) {
        kz::ProgramHeader header{};
        header.templates_start = block.data();
        header.templates_size = static_cast<uint32_t>(block.size());
        return header;
    }
    Bytes m_block;
    kz::ProgramHeader m_header;
    kz::HeadlessPlatform m_platform;
    kz::core::Runtime m_runtime;
    std::vector<Bytes> m_constants;
    kz::core::LiveWindow* m_window = nullptr;
};

void BM_GalleryStep(benchmark::State& state) {
    if (skin_banners()[0].empty()) return state.SkipWithError("banners not generated (target kz_pictures)");
    Gallery gallery;
    size_t before = gallery.presented();
    for (auto _ : state) gallery.step();
    if (gallery.presented() - before < static_cast<size_t>(state.iterations()))
        state.SkipWithError("a step presented nothing");
}
BENCHMARK(BM_GalleryStep)->Unit(benchmark::kMillisecond);

// Both in every iteration, so that the ratio is not skewed by the machine's
// load changing between two separate benchmarks.
void BM_StepOverBareDecode(benchmark::State& state) {
    std::vector<Bytes> files = skin_banners();
    if (files[0].empty()) return state.SkipWithError("banners not generated (target kz_pictures)");
    Gallery gallery;
    std::vector<uint8_t> rgb;
    using Clock = std::chrono::steady_clock;
    Clock::duration decode{}, step{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        for (const Bytes& f : files) kz::test::plain_libjpeg_decode(f, rgb);
        benchmark::DoNotOptimize(rgb.data());
        Clock::time_point t1 = Clock::now();
        gallery.step();
        step += Clock::now() - t1;
        decode += t1 - t0;
    }
    auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / state.iterations();
    };
    state.counters["decode_ms"] = ms(decode);
    state.counters["step_ms"] = ms(step);
    state.counters["ratio"] = ms(step) / ms(decode);
}
BENCHMARK(BM_StepOverBareDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
