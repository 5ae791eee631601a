// decode_picture against plain libjpeg decoding into an RGB buffer, for the
// banners' kinds: 862 x 168, three components sampled 1 x 1, an Adobe
// segment; baseline with a restart marker after every MCU row, and
// progressive in 7 scans by spectral selection. A gallery step decodes three
// banners (two baseline, one progressive); decode_picture should cost at most
// 1.25 times the plain decoding of the same three files.
#include <benchmark/benchmark.h>

#include <vector>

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

}  // namespace
