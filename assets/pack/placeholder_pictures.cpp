// Each JPEG is a 16 x 8 picture whose columns spell its serial number in
// black and white stripes over a colour derived from the number, so no two
// encode alike. The GIF is 8 x 8 with a 32-entry table, drawn in entries 7
// to 23 only, like the real shape picture.
#include "assets/pack/placeholder_pictures.h"

#include <gif_lib.h>
#include <jpeglib.h>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/pack/file_io.h"
#include "assets/pack/picture_set.h"

namespace kz::assets {
namespace {

constexpr int kJpegWidth = 16;
constexpr int kJpegHeight = 8;

// Takes packed RGB rows, top-down, width * height * 3 bytes. libjpeg's standard error handler ends
// the process on a fatal error, so a failure never comes back to the caller.
tpl::Bytes encode_jpeg(const std::vector<uint8_t>& rgb, int width, int height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // A null buffer and a zero size make jpeg_mem_dest allocate the output itself.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; the quality follows because the
    // defaults would reset its tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[static_cast<size_t>(cinfo.next_scanline) * width * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // buffer and size are final only after jpeg_finish_compress. Destroying the compressor leaves
    // the buffer alone, hence the separate free.
    tpl::Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

tpl::Bytes placeholder_jpeg(unsigned serial) {
    std::vector<uint8_t> rgb(static_cast<size_t>(kJpegWidth) * kJpegHeight * 3);
    for (int y = 0; y < kJpegHeight; ++y)
        for (int x = 0; x < kJpegWidth; ++x) {
            // One bit of the serial covers two columns, lowest bit at the left. Serial 5 (binary
            // 101) sets columns 0-1 and 4-5 to yellow and leaves the rest in the derived colour.
            // The 16 columns have room for the low 8 bits.
            const bool bit = (serial >> (x / 2)) & 1u;
            uint8_t* p = &rgb[(static_cast<size_t>(y) * kJpegWidth + x) * 3];
            // The products wrap modulo 256: serial 10 gives 290, stored as 34.
            p[0] = bit ? 255 : static_cast<uint8_t>(serial * 29);
            p[1] = bit ? 255 : static_cast<uint8_t>(serial * 53 + y * 8);
            p[2] = bit ? 0 : static_cast<uint8_t>(serial * 97);
        }
    return encode_jpeg(rgb, kJpegWidth, kJpegHeight);
}

// giflib's write callback: UserData is the pointer given to EGifOpen, and returning fewer bytes
// than length would count as a write error.
int append_to_bytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<tpl::Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

tpl::Bytes placeholder_gif() {
    tpl::Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append_to_bytes, &error);
    if (!gif) throw std::runtime_error("giflib cannot open an output");
    // The version goes out with the screen descriptor, so it has to be chosen before that call.
    EGifSetGifVersion(gif, true);
    GifColorType colours[32] = {};
    // Entries 8 to 23 become greys from 6 to 96; entry 7 keeps the black of the zero initialiser.
    colours[0] = colours[24] = {255, 255, 255};
    for (int i = 8; i < 24; ++i)
        colours[i] = {static_cast<GifByteType>(6 * (i - 7)), static_cast<GifByteType>(6 * (i - 7)),
                      static_cast<GifByteType>(6 * (i - 7))};
    ColorMapObject* map = GifMakeMapObject(32, colours);
    EGifPutScreenDesc(gif, 8, 8, 5, 0, map);
    const GifByteType control[4] = {0x01, 0, 0, 24};  // transparent index 24, delay 0
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    EGifPutImageDesc(gif, 0, 0, 8, 8, false, nullptr);
    for (int y = 0; y < 8; ++y) {
        GifPixelType line[8];
        // x + y is at most 14, so the indices drawn run from 7 to 21 and never reach the
        // transparent entry 24.
        for (int x = 0; x < 8; ++x) line[x] = static_cast<GifPixelType>(7 + (x + y) % 17);
        EGifPutLine(gif, line, 8);
    }
    // Closing writes the end of the stream into out and releases gif. The colour map is freed
    // apart from it, since giflib keeps its own copy.
    if (EGifCloseFile(gif, &error) != GIF_OK) throw std::runtime_error("giflib cannot finish the GIF");
    GifFreeMapObject(map);
    return out;
}

// Appends the low `bytes` bytes, lowest first, and drops the rest: 1128 in 4 bytes becomes 68 04
// 00 00 in hexadecimal.
void put_le(tpl::Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An icon file with one 16 x 16 image, 32-bit with alpha, stored as a DIB.
tpl::Bytes placeholder_icon() {
    constexpr uint32_t kSide = 16;
    // 40 header bytes, 1024 of pixels and 64 of mask make 1128. A mask row needs 16 bits but is
    // padded to 4 bytes.
    constexpr uint32_t kImageSize = 40 + kSide * kSide * 4 + kSide * 4;
    tpl::Bytes out;
    put_le(out, 0, 2), put_le(out, 1, 2), put_le(out, 1, 2);  // ICONDIR
    out.insert(out.end(), {kSide, kSide, 0, 0});              // size, colours, reserved
    // The image starts at 22, after the 6-byte ICONDIR and its one 16-byte entry.
    put_le(out, 1, 2), put_le(out, 32, 2), put_le(out, kImageSize, 4), put_le(out, 22, 4);
    // An icon's DIB header gives twice the height, counting the colour rows and the mask rows
    // together.
    put_le(out, 40, 4), put_le(out, kSide, 4), put_le(out, kSide * 2, 4);  // BITMAPINFOHEADER
    put_le(out, 1, 2), put_le(out, 32, 2), put_le(out, 0, 4), put_le(out, kSide * kSide * 4, 4);
    put_le(out, 0, 4), put_le(out, 0, 4), put_le(out, 0, 4), put_le(out, 0, 4);
    for (uint32_t i = 0; i < kSide * kSide; ++i) put_le(out, 0xFF2050A0, 4);  // opaque blue, BGRA
    out.insert(out.end(), kSide * 4, 0);                                      // AND mask: all shown
    return out;
}

}  // namespace

void write_placeholder_pictures(const std::filesystem::path& directory) {
    std::set<tpl::Bytes> seen;
    unsigned serial = 1;
    for (const std::string& name : PictureSet::file_names()) {
        // The serial advances for JPEG files alone, so inserting a name in the list changes the
        // placeholders of the JPEGs after it.
        tpl::Bytes bytes = name.ends_with(".gif") ? placeholder_gif() : placeholder_jpeg(serial++);
        if (!seen.insert(bytes).second) throw std::logic_error("two placeholder pictures came out alike: " + name);
        write_if_changed(directory / name, bytes);
    }
    write_if_changed(directory / "DEFAULT_ICON.ico", placeholder_icon());
    write_if_changed(directory / "version.bin", tpl::Bytes{});
}

}  // namespace kz::assets
