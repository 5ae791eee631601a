// JPEG decoding with libjpeg from memory.
//
// libjpeg reports errors through a callback that must not return; ours jumps
// back with longjmp to the one frame that set it up. That frame holds only C
// objects (the decompressor, the error manager and a raw surface pointer), so
// the jump skips no C++ destructor; the C++ side sees nullptr or a surface.
//
// libjpeg-turbo writes the pixels straight into the Cairo surface in its byte
// order (B, G, R, X on a little-endian machine), so no conversion pass is
// needed; grayscale files come out with the grey in all three channels and
// Adobe transform 1 files are converted from YCbCr by libjpeg itself.
//
// Warnings that mean the entropy data is damaged or missing (premature end,
// bad Huffman code, a marker in the middle of a scan) end the decoding as an
// error would: such a picture is shown nowhere rather than half grey.
#include "runtime/picture/jpeg_decoder.h"

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <bit>

#include "runtime/picture/picture_limits.h"
#include "runtime/picture/picture_surface.h"

namespace kz::picture {
namespace {

// A file with more scans than this is no picture anybody made; refusing it
// keeps a crafted file from spinning the progressive decoder for long.
constexpr int max_scans = 1000;

constexpr int rows_per_read = 16;

struct ErrorManager {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void jump_back(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

bool is_harmless_warning(int code) {
    return code == JWRN_ADOBE_XFORM || code == JWRN_EXTRANEOUS_DATA || code == JWRN_JFIF_MAJOR;
}

void on_message(j_common_ptr cinfo, int level) {
    if (level < 0 && !is_harmless_warning(cinfo->err->msg_code)) jump_back(cinfo);
}

void on_output(j_common_ptr) {}

void on_progress(j_common_ptr cinfo) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > max_scans) jump_back(cinfo);
}

#if defined(JCS_EXTENSIONS)
constexpr J_COLOR_SPACE surface_colour_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
#else
#error "libjpeg-turbo's extended colour spaces are needed"
#endif

// Reads every scanline into `surface`; libjpeg errors jump out of here.
void read_rows(jpeg_decompress_struct& cinfo, cairo_surface_t* surface) {
    uint8_t* data = cairo_image_surface_get_data(surface);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
    JSAMPROW rows[rows_per_read];
    while (cinfo.output_scanline < cinfo.output_height) {
        JDIMENSION count = 0;
        for (; count < rows_per_read && cinfo.output_scanline + count < cinfo.output_height; ++count)
            rows[count] = data + (cinfo.output_scanline + count) * stride;
        if (jpeg_read_scanlines(&cinfo, rows, count) == 0) jump_back(reinterpret_cast<j_common_ptr>(&cinfo));
    }
}

}  // namespace

cairo_surface_t* decode_jpeg(std::span<const uint8_t> bytes) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    cairo_surface_t* volatile surface = nullptr;

    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jump_back;
    err.mgr.emit_message = on_message;
    err.mgr.output_message = on_output;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = on_progress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!fits_limits(cinfo.image_width, cinfo.image_height)) jump_back(reinterpret_cast<j_common_ptr>(&cinfo));
    cinfo.out_color_space = surface_colour_space;
    surface = create_picture_surface(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) jump_back(reinterpret_cast<j_common_ptr>(&cinfo));
    jpeg_start_decompress(&cinfo);
    read_rows(cinfo, surface);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace kz::picture
