// libjpeg compression into memory. The scan scripts are written out here;
// libjpeg switches to progressive mode itself when a script has spectral
// bands, and optimises the Huffman tables for every file, so the same pixels
// always give the same bytes. A libjpeg error ends the generator: a build
// tool has nobody to hand a half-written picture to.
#include "assets/picture_gen/jpeg_encoder.h"

#include <cstdio>
#include <cstdlib>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "assets/picture_gen/jpeg_segments.h"

namespace kz::pictures {
namespace {

// DC of all components first, then bands of one component each.
constexpr jpeg_scan_info kSpectralScans[] = {
    {3, {0, 1, 2, 0}, 0, 0, 0, 0},   {1, {0, 0, 0, 0}, 1, 5, 0, 0},  {1, {1, 0, 0, 0}, 1, 63, 0, 0},
    {1, {2, 0, 0, 0}, 1, 63, 0, 0},  {1, {0, 0, 0, 0}, 6, 20, 0, 0}, {1, {0, 0, 0, 0}, 21, 40, 0, 0},
    {1, {0, 0, 0, 0}, 41, 63, 0, 0},
};

// First passes at reduced precision (Al > 0), then refinement scans (Ah > 0)
// that bring each band down to full precision.
constexpr jpeg_scan_info kSuccessiveScans[] = {
    {3, {0, 1, 2, 0}, 0, 0, 0, 1},   {1, {0, 0, 0, 0}, 1, 5, 0, 2},   {1, {0, 0, 0, 0}, 6, 63, 0, 2},
    {1, {1, 0, 0, 0}, 1, 63, 0, 1},  {1, {2, 0, 0, 0}, 1, 63, 0, 1},  {1, {0, 0, 0, 0}, 1, 5, 2, 1},
    {1, {0, 0, 0, 0}, 6, 63, 2, 1},  {3, {0, 1, 2, 0}, 0, 0, 1, 0},   {1, {1, 0, 0, 0}, 1, 63, 1, 0},
    {1, {2, 0, 0, 0}, 1, 63, 1, 0},  {1, {0, 0, 0, 0}, 1, 5, 1, 0},   {1, {0, 0, 0, 0}, 6, 20, 1, 0},
    {1, {0, 0, 0, 0}, 21, 40, 1, 0}, {1, {0, 0, 0, 0}, 41, 63, 1, 0},
};

[[noreturn]] void stop_on_error(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    std::fprintf(stderr, "kz_picture_gen: libjpeg: %s\n", message);
    std::exit(1);
}

void configure(jpeg_compress_struct& cinfo, const RgbImage& image, const JpegSettings& settings) {
    cinfo.image_width = JDIMENSION(image.width);
    cinfo.image_height = JDIMENSION(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    jpeg_set_quality(&cinfo, settings.quality, TRUE);
    cinfo.write_JFIF_header = FALSE;
    cinfo.write_Adobe_marker = TRUE;
    cinfo.optimize_coding = TRUE;
    cinfo.dct_method = JDCT_ISLOW;
    for (int c = 0; c < 3; ++c) {
        cinfo.comp_info[c].component_id = c + 1;
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
        cinfo.comp_info[c].quant_tbl_no = c == 0 ? 0 : 1;
    }
    cinfo.restart_interval = settings.scans == ScanScript::Sequential ? settings.restart_interval : 0;
    if (settings.scans == ScanScript::SpectralSelection) {
        cinfo.scan_info = kSpectralScans;
        cinfo.num_scans = int(std::size(kSpectralScans));
    } else if (settings.scans == ScanScript::SuccessiveApproximation) {
        cinfo.scan_info = kSuccessiveScans;
        cinfo.num_scans = int(std::size(kSuccessiveScans));
    }
}

void write_segment(jpeg_compress_struct& cinfo, int marker, const std::vector<uint8_t>& data) {
    jpeg_write_marker(&cinfo, marker, data.data(), unsigned(data.size()));
}

void write_metadata(jpeg_compress_struct& cinfo, const JpegSettings& settings) {
    write_segment(cinfo, JPEG_APP0 + 1, exif_segment());
    write_segment(cinfo, JPEG_APP0 + 1, xmp_segment(settings.title));
    if (settings.icc_profile) {
        const std::vector<uint8_t> profile = srgb_icc_profile();
        jpeg_write_icc_profile(&cinfo, profile.data(), unsigned(profile.size()));  // APP2 "ICC_PROFILE"
    }
    if (settings.editor == EditorSegment::Photoshop)
        write_segment(cinfo, JPEG_APP0 + 13, photoshop_segment());
    else
        write_segment(cinfo, JPEG_APP0 + 12, ducky_segment(settings.quality));
}

}  // namespace

std::vector<uint8_t> encode_jpeg(const RgbImage& image, const JpegSettings& settings) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = stop_on_error;
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    configure(cinfo, image, settings);
    jpeg_start_compress(&cinfo, TRUE);
    write_metadata(cinfo, settings);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&image.pixels[size_t(cinfo.next_scanline) * image.width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace kz::pictures
