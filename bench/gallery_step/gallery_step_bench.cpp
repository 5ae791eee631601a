// One gallery step as the program makes it: three Picture writes on the skin
// gallery's boxes (DisplayMode 2), then the repaint of the three boxes, on
// the headless desktop; measured against decoding the same three files with
// libjpeg alone into RGB rows.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/core/live_window.h"
#include "runtime/core/property_access.h"
#include "runtime/core/runtime.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/templates/encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kWindow = 0x52010003, kOwn = 0x06010002;
constexpr uint32_t kBoxes[3] = {0x16010115, 0x16010116, 0x16010117};

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<Bytes> skin_banners() {
    std::vector<Bytes> files;
    for (int row = 1; row <= 3; ++row) files.push_back(read_file(std::string(KZ_PICTURE_DIR) + "/skin_13_" + std::to_string(row) + ".jpg"));
    return files;
}

Bytes as_constant(const Bytes& file) {
    Bytes out(8 + file.size());
    int32_t one = 1, length = static_cast<int32_t>(file.size());
    std::memcpy(out.data(), &one, 4);
    std::memcpy(out.data() + 4, &length, 4);
    std::memcpy(out.data() + 8, file.data(), file.size());
    return out;
}

Bytes gallery_block() {
    kz::tpl::WindowEntry e;
    e.window_id = kWindow;
    kz::tpl::UnitItem own;
    own.control_type = kz::unit_type::Window;
    own.width = 880;
    own.height = 720;
    own.type_data = kz::tpl::encode_type_data(kz::tpl::WindowData{});
    e.unit_ids.push_back(kOwn);
    e.units.push_back(own);
    for (int i = 0; i < 3; ++i) {
        kz::tpl::PictureBoxData d;
        d.display_mode = 2;
        kz::tpl::UnitItem box;
        box.control_type = kz::unit_type::PictureBox;
        box.left = 13;
        box.top = 59 + 201 * i;
        box.width = 862;
        box.height = 168;
        box.type_data = kz::tpl::encode_type_data(d);
        e.unit_ids.push_back(kBoxes[i]);
        e.units.push_back(box);
    }
    kz::tpl::Block block;
    block.windows.push_back(e);
    return kz::tpl::encode_block(block);
}

void decode_with_libjpeg(const Bytes& file, std::vector<uint8_t>& rgb) {
    jpeg_decompress_struct d{};
    jpeg_error_mgr err{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), file.size());
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    rgb.resize(static_cast<size_t>(d.output_width) * d.output_height * d.output_components);
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(d.output_scanline) * d.output_width * d.output_components;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
}

void BM_LibjpegDecodeThree(benchmark::State& state) {
    std::vector<Bytes> files = skin_banners();
    if (files[0].empty()) return state.SkipWithError("banners not generated (target kz_pictures)");
    std::vector<uint8_t> rgb;
    for (auto _ : state) {
        for (const Bytes& f : files) decode_with_libjpeg(f, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_LibjpegDecodeThree)->Unit(benchmark::kMillisecond);

void BM_GalleryStep(benchmark::State& state) {
    std::vector<Bytes> files = skin_banners();
    if (files[0].empty()) return state.SkipWithError("banners not generated (target kz_pictures)");
    std::vector<Bytes> constants;
    for (const Bytes& f : files) constants.push_back(as_constant(f));
    Bytes block = gallery_block();
    kz::ProgramHeader header{};
    header.templates_start = block.data();
    header.templates_size = static_cast<uint32_t>(block.size());
    kz::HeadlessPlatform platform;
    kz::core::Runtime runtime(header, platform, {});
    runtime.init_runtime();
    runtime.load_window(kWindow, false);
    kz::core::LiveWindow* window = runtime.live_window(kWindow);
    window->paint_dirty();
    kz::core::PropertyAccess properties(runtime);
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            uintptr_t address = reinterpret_cast<uintptr_t>(constants[static_cast<size_t>(i)].data());
            properties.set(kWindow, kBoxes[i], kz::prop::PictureBoxPicture, kz::prop::WholeValue,
                           static_cast<uint32_t>(address), static_cast<uint32_t>(address >> 32));
        }
        window->paint_dirty();
    }
    runtime.release(false);
}
BENCHMARK(BM_GalleryStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
