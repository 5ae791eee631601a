// The Picture handle and the entry points that pick a decoder.
//
// A picture's kind comes from its first bytes alone; the decoders each give
// a CAIRO_FORMAT_RGB24 surface, which Picture owns. Reading a pixel flushes
// the surface first so that anything drawn into it through Cairo is seen.
#include "runtime/picture/picture.h"

#include <cstring>
#include <utility>

#include "runtime/picture/gif_decoder.h"
#include "runtime/picture/jpeg_decoder.h"

namespace kz {

PictureKind recognise_picture(std::span<const uint8_t> bytes) {
    if (bytes.size() < 6) return PictureKind::None;
    if (bytes[0] == 0xFF && bytes[1] == 0xD8) return PictureKind::Jpeg;
    if (std::memcmp(bytes.data(), "GIF89a", 6) == 0 || std::memcmp(bytes.data(), "GIF87a", 6) == 0)
        return PictureKind::Gif;
    return PictureKind::None;
}

std::optional<Picture> decode_picture(std::span<const uint8_t> bytes) {
    cairo_surface_t* surface = nullptr;
    switch (recognise_picture(bytes)) {
        case PictureKind::Jpeg:
            surface = picture::decode_jpeg(bytes);
            break;
        case PictureKind::Gif:
            surface = picture::decode_gif(bytes);
            break;
        case PictureKind::None:
            break;
    }
    if (!surface) return std::nullopt;
    return Picture(surface);
}

Picture::Picture(cairo_surface_t* surface) : m_surface(surface) {}

Picture::~Picture() {
    if (m_surface) cairo_surface_destroy(m_surface);
}

Picture::Picture(Picture&& other) noexcept : m_surface(std::exchange(other.m_surface, nullptr)) {}

Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        if (m_surface) cairo_surface_destroy(m_surface);
        m_surface = std::exchange(other.m_surface, nullptr);
    }
    return *this;
}

int Picture::width() const { return m_surface ? cairo_image_surface_get_width(m_surface) : 0; }

int Picture::height() const { return m_surface ? cairo_image_surface_get_height(m_surface) : 0; }

uint32_t Picture::pixel(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    cairo_surface_flush(m_surface);
    const uint8_t* row =
        cairo_image_surface_get_data(m_surface) + static_cast<size_t>(y) * cairo_image_surface_get_stride(m_surface);
    uint32_t word;
    std::memcpy(&word, row + static_cast<size_t>(x) * 4, sizeof word);
    return word & 0x00FFFFFFu;
}

}  // namespace kz
