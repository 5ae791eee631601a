// decode_picture against plain libjpeg decoding into an RGB buffer, for the
// banners' kinds: 862 x 168, three components sampled 1 x 1, an Adobe
// segment; baseline with a restart marker after every MCU row, and
// progressive in 7 scans by spectral selection. A gallery step decodes three
// banners (two baseline, one progressive); decode_picture should cost at most
// 1.25 times the plain decoding of the same three files.
//
// The main window's shape picture (an 880 x 720 GIF) becomes the window's
// region on the way to the first frame: our own LZW decoder against giflib's
// for that region, and their ratio measured in one loop (`own_over_giflib`).
// Our decoder is worth keeping only while that ratio stays well below 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/picture/gif_decoder.h"
#include "runtime/picture/picture.h"
#include "tests/picture/picture_fixtures.h"

namespace {

using kz::test::Bytes;
using kz::test::JpegLayout;
using kz::test::plain_libjpeg_decode;

const Bytes& banner(JpegLayout layout) {
    static const kz::test::RgbImage image = kz::test::banner_image(862, 168);
    static const Bytes baseline = kz::test::encode_jpeg(image, {JpegLayout::BaselineWithRestarts, false, true, 90});
    static const Bytes progressive = kz::test::encode_jpeg(image, {JpegLayout::SpectralSelection, false, true, 90});
    return layout == JpegLayout::SpectralSelection ? progressive : baseline;
}

JpegLayout layout_of(const benchmark::State& state) {
    return state.range(0) ? JpegLayout::SpectralSelection : JpegLayout::BaselineWithRestarts;
}

void BM_PlainLibjpeg(benchmark::State& state) {
    const Bytes& jpeg = banner(layout_of(state));
    for (auto _ : state) {
        std::vector<uint8_t> rgb;
        plain_libjpeg_decode(jpeg, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_PlainLibjpeg)->ArgName("progressive")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DecodePicture(benchmark::State& state) {
    const Bytes& jpeg = banner(layout_of(state));
    for (auto _ : state) {
        std::optional<kz::Picture> picture = kz::decode_picture(jpeg);
        if (!picture) state.SkipWithError("no picture");
        benchmark::DoNotOptimize(picture);
    }
    state.counters["file_bytes"] = static_cast<double>(jpeg.size());
}
BENCHMARK(BM_DecodePicture)->ArgName("progressive")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

const Bytes* const gallery_page[] = {&banner(JpegLayout::BaselineWithRestarts),
                                     &banner(JpegLayout::BaselineWithRestarts), &banner(JpegLayout::SpectralSelection)};

void BM_GalleryStepPlainLibjpeg(benchmark::State& state) {
    for (auto _ : state)
        for (const Bytes* jpeg : gallery_page) {
            std::vector<uint8_t> rgb;
            plain_libjpeg_decode(*jpeg, rgb);
            benchmark::DoNotOptimize(rgb.data());
        }
}
BENCHMARK(BM_GalleryStepPlainLibjpeg)->Unit(benchmark::kMicrosecond);

void BM_GalleryStepDecodePicture(benchmark::State& state) {
    for (auto _ : state)
        for (const Bytes* jpeg : gallery_page) {
            std::optional<kz::Picture> picture = kz::decode_picture(*jpeg);
            benchmark::DoNotOptimize(picture);
        }
}
BENCHMARK(BM_GalleryStepDecodePicture)->Unit(benchmark::kMicrosecond);

const Bytes& shape_picture() {
    static const Bytes file = [] {
        std::ifstream in(std::string(KZ_PICTURE_DIR) + "/shape.gif", std::ios::binary);
        return Bytes{std::istreambuf_iterator<char>(in), {}};
    }();
    return file;
}

using kz::picture::LzwReader;

bool shape_region(LzwReader reader) {
    std::optional<std::vector<kz::Rect>> region = kz::picture::gif_region(shape_picture(), 0xFFFFFF, reader);
    benchmark::DoNotOptimize(region);
    return region && !region->empty();
}

void BM_ShapeRegion(benchmark::State& state) {
    const LzwReader reader = state.range(0) ? LzwReader::Own : LzwReader::Giflib;
    if (!shape_region(reader)) return state.SkipWithError("no shape picture (target kz_pictures)");
    for (auto _ : state) shape_region(reader);
}
BENCHMARK(BM_ShapeRegion)->ArgName("own_lzw")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Both decoders in every iteration, so that a change of the machine's load
// between two benchmarks does not skew the ratio.
void BM_ShapeRegionOwnOverGiflib(benchmark::State& state) {
    if (!shape_region(LzwReader::Own)) return state.SkipWithError("no shape picture (target kz_pictures)");
    using Clock = std::chrono::steady_clock;
    Clock::duration own{}, giflib{};
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        shape_region(LzwReader::Own);
        Clock::time_point t1 = Clock::now();
        shape_region(LzwReader::Giflib);
        giflib += Clock::now() - t1;
        own += t1 - t0;
    }
    auto us = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / state.iterations();
    };
    state.counters["own_us"] = us(own);
    state.counters["giflib_us"] = us(giflib);
    state.counters["own_over_giflib"] = us(own) / us(giflib);
}
BENCHMARK(BM_ShapeRegionOwnOverGiflib)->Unit(benchmark::kMicrosecond);

}  // namespace
