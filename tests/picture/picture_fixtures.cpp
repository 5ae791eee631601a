// Writes the test pictures with libjpeg and giflib, and decodes JPEG files
// with plain libjpeg for comparison.
#include "tests/picture/picture_fixtures.h"

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <gif_lib.h>

#include <algorithm>
#include <stdexcept>

namespace kz::test {

// No bounds check: x and y must lie inside the image. At width 4, pixel (1, 2) starts at byte (2 *
// 4 + 1) * 3 = 27.
uint32_t RgbImage::pixel(int x, int y) const {
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}

RgbImage gradient_image(int width, int height) {
    RgbImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
            // Over the width red climbs from 40 to 200, down the height green falls from 200 to
            // 50, and along the diagonal blue climbs from 90 to 150. At width 5, x = 2 gives 40 +
            // 320 / 4 = 120. The max with 1 keeps the divisor from being zero in images one pixel
            // wide or high.
            p[0] = static_cast<uint8_t>(40 + 160 * x / std::max(width - 1, 1));
            p[1] = static_cast<uint8_t>(200 - 150 * y / std::max(height - 1, 1));
            p[2] = static_cast<uint8_t>(90 + 60 * (x + y) / std::max(width + height - 2, 1));
        }
    return image;
}

RgbImage banner_image(int width, int height) {
    RgbImage image = gradient_image(width, height);
    // The fixed seed and the unsigned arithmetic, which wraps by definition, make the picture
    // identical on every run and platform.
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = image.rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
            const bool frame = x % 172 < 3 || y % 56 < 2;  // panel borders
            for (int c = 0; c < 3; ++c) {
                // The conditional covers the whole sum, so border pixels are flat 230. Elsewhere
                // the gradient value gets noise from -10 to 9, taken from different bits of one
                // draw for each channel, plus a step of 0, 12 or 24 that changes every 9 columns
                // and every 7 rows.
                int v = frame ? 230
                              : p[c] + static_cast<int>((noise >> (8 + c * 5)) % 20) - 10 + ((x / 9 + y / 7) % 3) * 12;
                p[c] = static_cast<uint8_t>(std::clamp(v, 0, 255));
            }
        }
    return image;
}

namespace {

// DC of all components, then the AC bands one component at a time.
const jpeg_scan_info spectral_scans[] = {
    {3, {0, 1, 2, 0}, 0, 0, 0, 0},   {1, {0, 0, 0, 0}, 1, 5, 0, 0},  {1, {0, 0, 0, 0}, 6, 14, 0, 0},
    {1, {0, 0, 0, 0}, 15, 63, 0, 0}, {1, {1, 0, 0, 0}, 1, 10, 0, 0}, {1, {1, 0, 0, 0}, 11, 63, 0, 0},
    {1, {2, 0, 0, 0}, 1, 63, 0, 0},
};

// Must run after jpeg_set_defaults, which clears the scan list and the restart settings, and
// before jpeg_start_compress, which acts on them. cinfo keeps only a pointer to spectral_scans, so
// that table has static storage. Its scans name components 0 to 2, so SpectralSelection needs a
// colour image.
void set_layout(jpeg_compress_struct& cinfo, JpegLayout layout) {
    switch (layout) {
        case JpegLayout::Baseline:
            break;
        case JpegLayout::BaselineWithRestarts:
            cinfo.restart_in_rows = 1;
            break;
        case JpegLayout::SpectralSelection:
            cinfo.scan_info = spectral_scans;
            cinfo.num_scans = static_cast<int>(std::size(spectral_scans));
            break;
        case JpegLayout::SuccessiveApproximation:
            jpeg_simple_progression(&cinfo);
            break;
    }
}

// The integer weights add up to 1000, so white stays 255 and no result exceeds a byte. Pure red
// gives 255 * 299 / 1000 = 76.
std::vector<uint8_t> grey_of(const RgbImage& image) {
    std::vector<uint8_t> grey(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<uint8_t>(
            (image.rgb[i * 3] * 299 + image.rgb[i * 3 + 1] * 587 + image.rgb[i * 3 + 2] * 114) / 1000);
    return grey;
}

}  // namespace

Bytes encode_jpeg(const RgbImage& image, const JpegOptions& options) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The standard error manager prints a message and ends the process on a fatal error, so the
    // calls below return only on success.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates and grows the buffer itself. `buffer` and `size` have their final values
    // only after jpeg_finish_compress, and the memory is then the caller's to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    // jpeg_set_defaults picks the file's colour space from in_color_space, so the input format has
    // to be set before it. The settings after it override its defaults.
    cinfo.input_components = options.grayscale ? 1 : 3;
    cinfo.in_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    // For colour images the defaults sample luminance 2 x 2, which halves the chroma planes both
    // ways. Factors of 1 throughout keep chroma at full resolution.
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    if (options.adobe_without_jfif) {
        cinfo.write_JFIF_header = FALSE;
        cinfo.write_Adobe_marker = TRUE;
    }
    set_layout(cinfo, options.layout);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> grey = options.grayscale ? grey_of(image) : std::vector<uint8_t>();
    const int row_bytes = image.width * cinfo.input_components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // Colour rows come straight from the image and grey rows from the converted copy.
        // next_scanline is advanced by jpeg_write_scanlines, so it serves as both loop counter and
        // row index.
        const uint8_t* src =
            (options.grayscale ? grey.data() : image.rgb.data()) + static_cast<size_t>(cinfo.next_scanline) * row_bytes;
        JSAMPROW row = const_cast<JSAMPROW>(src);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(buffer, buffer + size);
    free(buffer);
    return bytes;
}

namespace {

// `mgr` has to stay the first member: libjpeg only knows a jpeg_error_mgr pointer, and jump_out
// casts it back to the enclosing Jumper to reach `jump`.
struct Jumper {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires error_exit not to return to it, so this goes back to the setjmp in
// libjpeg_decode instead.
void jump_out(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<Jumper*>(cinfo->err)->jump, 1); }

}  // namespace

RgbImage libjpeg_decode(std::span<const uint8_t> jpeg) {
    // The image lives on the heap and the pointer is volatile, so its value is still dependable
    // after longjmp returns here and the error branch can delete it.
    RgbImage* volatile out = new RgbImage;
    jpeg_decompress_struct cinfo;
    Jumper err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jump_out;
    jpeg_create_decompress(&cinfo);
    // A direct call gives 0 and decoding goes on. A fatal libjpeg error below, empty input among
    // them, comes back here with 1, and the result is an image of 0 x 0.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete out;
        return {};
    }
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    // jpeg_read_header sets a default output space from the file, so this override belongs after
    // it, and before jpeg_start_decompress, which fixes the output format. It makes grey files
    // come out as three equal bytes a pixel.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out->width = static_cast<int>(cinfo.output_width);
    out->height = static_cast<int>(cinfo.output_height);
    out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->rgb.data() + static_cast<size_t>(cinfo.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Moving the image out before the delete hands over the pixel buffer without copying it.
    RgbImage result = std::move(*out);
    delete out;
    return result;
}

void plain_libjpeg_decode(std::span<const uint8_t> jpeg, std::vector<uint8_t>& rgb) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // The output space is left at libjpeg's choice, so a greyscale file has output_components 1
    // and fills `rgb` with one byte a pixel.
    const size_t row_bytes = static_cast<size_t>(cinfo.output_width) * cinfo.output_components;
    // A vector passed in again keeps its capacity, so repeated decodes of one size do not allocate
    // here.
    rgb.resize(row_bytes * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + cinfo.output_scanline * row_bytes;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

// Compares raw byte pairs without walking the segments, so a matching pair inside a segment's
// payload would also be found. Writing the bound as i + 1 keeps an empty vector from underflowing.
long find_marker(const Bytes& jpeg, uint8_t code) {
    for (size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == code) return static_cast<long>(i);
    return -1;
}

namespace {

int write_to_vector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    // giflib takes a count below `length` as a write error, so the full length is reported.
    return length;
}

ColorMapObject* make_map(const std::vector<uint32_t>& colours) {
    if (colours.empty()) return nullptr;
    // GIF colour tables hold a power of two entries, at least 2. Five colours give a table of 8
    // whose last three entries are black.
    int count = 2;
    while (count < static_cast<int>(colours.size())) count *= 2;
    std::vector<GifColorType> entries(static_cast<size_t>(count), GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours.size(); ++i)
        entries[i] = {static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                      static_cast<GifByteType>(colours[i])};
    return GifMakeMapObject(count, entries.data());
}

void check(int status) {
    if (status != GIF_OK) throw std::runtime_error("giflib could not write the fixture");
}

// spec.indices is always in display order. giflib writes lines in the order it is given them, so
// for interlaced images the reordering happens here: a height of 10 gives rows 0, 8, then 4, then
// 2, 6, then 1, 3, 5, 7, 9.
void put_rows(GifFileType* gif, const GifImageSpec& spec) {
    auto put = [&](int y) {
        check(EGifPutLine(gif, const_cast<GifPixelType*>(spec.indices.data()) + static_cast<size_t>(y) * spec.width,
                          spec.width));
    };
    if (!spec.interlaced) {
        for (int y = 0; y < spec.height; ++y) put(y);
        return;
    }
    static constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < spec.height; y += step[pass]) put(y);
}

}  // namespace

Bytes encode_gif(const GifImageSpec& spec, bool gif89) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write_to_vector, &error);
    if (!gif) throw std::runtime_error("EGifOpen failed");
    // The version goes into the file header, which EGifPutScreenDesc writes, so it is chosen
    // first.
    EGifSetGifVersion(gif, gif89);
    ColorMapObject* global = make_map(spec.global_colours);
    ColorMapObject* local = make_map(spec.local_colours);
    check(EGifPutScreenDesc(gif, spec.screen_w, spec.screen_h, 8, spec.background_index, global));
    if (spec.transparent_index >= 0) {
        // The first byte sets only the transparency flag, the next two are a delay of zero, and
        // the last is the index. The extension applies to the image that follows it, hence its
        // place before the image descriptor.
        const GifByteType control[4] = {0x01, 0, 0, static_cast<GifByteType>(spec.transparent_index)};
        check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control));
    }
    check(EGifPutImageDesc(gif, spec.left, spec.top, spec.width, spec.height, spec.interlaced, local));
    put_rows(gif, spec);
    // Closing writes the trailer and frees `gif`, so `out` is a complete file only from here on.
    // giflib made its own copies of the colour maps, which leaves these two to be freed here.
    check(EGifCloseFile(gif, &error));
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}

}  // namespace kz::test
