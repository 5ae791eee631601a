// The colour table is fixed: 0 and 24 white, 1 to 6 the primary and secondary
// colours, 7 black, 8 to 23 greys evenly spaced from (6, 6, 6) to (92, 89, 89),
// 25 to 31 black. Pixels only ever take entries 7 to 23, so none is white and
// none is the transparent index. giflib writes the file into memory.
#include "assets/picture_gen/shape_gif.h"

#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kz::pictures {
namespace {

// A GIF colour table must have a power of two entries; 32 is 2 to the 5th and goes with the 5 bits
// given to EGifPutScreenDesc.
constexpr int kEntries = 32;
constexpr int kFirstUsed = 7;
constexpr int kLastUsed = 23;
constexpr int kTransparent = 24;

std::vector<GifColorType> colour_table() {
    std::vector<GifColorType> t(kEntries, GifColorType{0, 0, 0});
    t[0] = t[kTransparent] = GifColorType{255, 255, 255};
    const GifColorType named[] = {{255, 255, 0}, {255, 0, 255}, {255, 0, 0}, {0, 255, 255}, {0, 255, 0}, {0, 0, 255}};
    for (int i = 0; i < 6; ++i) t[1 + i] = named[i];
    for (int i = 0; i < 16; ++i) {
        // Dividing by 15 makes both ends exact: i = 0 gives (6, 6, 6) and i = 15 gives (92, 89,
        // 89). For i = 1, 11.73 and 11.53 round to (12, 12, 12).
        auto step = [i](int from, int to) { return GifByteType(std::lround(from + (to - from) * i / 15.0)); };
        t[8 + i] = GifColorType{step(6, 92), step(6, 89), step(6, 89)};
    }
    return t;
}

// Compares squared RGB distances. The strict < keeps the lower index on a tie: (3, 3, 3) is 27
// away from both entry 7 and entry 8 and gets 7. A best_distance of -1 means that nothing has been
// compared yet.
GifByteType nearest(const std::vector<GifColorType>& table, Rgb p) {
    int best = kFirstUsed;
    long best_distance = -1;
    for (int i = kFirstUsed; i <= kLastUsed; ++i) {
        long dr = p.r - table[i].Red, dg = p.g - table[i].Green, db = p.b - table[i].Blue;
        long d = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || d < best_distance) best = i, best_distance = d;
    }
    return GifByteType(best);
}

// giflib takes a return value other than n as a failed write, so the full count is reported back.
int append_to_vector(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

[[noreturn]] void stop(const char* step, int error) {
    std::fprintf(stderr, "kz_picture_gen: giflib %s: %s\n", step, GifErrorString(error));
    std::exit(1);
}

void write_image(GifFileType* gif, const RgbImage& background, const std::vector<GifColorType>& table) {
    const GifByteType control[4] = {0x01, 0, 0, kTransparent};  // transparent flag; delay 0; no disposal
    // A graphic control extension applies to the image that follows it, so it has to be written
    // before the image descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_ERROR) stop("extension", gif->Error);
    // The null map means no local colour table, so the indexes refer to the global one from the
    // screen descriptor.
    if (EGifPutImageDesc(gif, 0, 0, background.width, background.height, false, nullptr) == GIF_ERROR)
        stop("image", gif->Error);
    std::vector<GifByteType> line(size_t(background.width));
    for (int y = 0; y < background.height; ++y) {
        for (int x = 0; x < background.width; ++x) line[x] = nearest(table, background.at(x, y));
        if (EGifPutLine(gif, line.data(), background.width) == GIF_ERROR) stop("line", gif->Error);
    }
}

}  // namespace

std::vector<uint8_t> encode_shape_gif(const RgbImage& background) {
    std::vector<uint8_t> out;
    int error = 0;
    // giflib keeps the address of out as UserData and appends through it, so out must stay in
    // place until the file is closed.
    GifFileType* gif = EGifOpen(&out, append_to_vector, &error);
    if (!gif) stop("open", error);
    std::vector<GifColorType> table = colour_table();
    ColorMapObject* map = GifMakeMapObject(kEntries, table.data());
    // The version goes out with the screen descriptor, so it must be set first; the control
    // extension needs GIF89a.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, background.width, background.height, 5, 0, map) == GIF_ERROR) stop("screen", gif->Error);
    write_image(gif, background, table);
    GifFreeMapObject(map);
    // Closing writes the trailer byte, so out is a complete file only after this call.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) stop("close", error);
    return out;
}

}  // namespace kz::pictures
