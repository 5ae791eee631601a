// The decoded template pictures of one built window.
//
// A window's template often holds the same picture many times over (every
// picture button of a gallery shows one of two faces), and its picture boxes
// each hold a banner that the window shows at once or on a later tab page.
// This pool decodes each distinct byte sequence once for the window and hands
// every unit that holds those bytes its own Picture over the one decoded
// surface, which nobody draws into. The pictures that the builder announces
// are decoded ahead, all at the same time on worker threads, while the
// builder goes on; taking one waits for its decoding, and once every
// announced taker has its picture the pool lets go of it, so a banner that a
// box later replaces is freed with the box's hold. Pictures taken without
// announcement (the buttons' faces, at their first paint) stay in the pool
// for the next unit that holds the same bytes. The pool lives and dies with
// its window: a later build decodes again, and pictures written through
// properties never pass through it.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "runtime/picture/picture.h"

namespace kz::core {

class TemplatePictures {
public:
    TemplatePictures() = default;
    ~TemplatePictures();
    TemplatePictures(const TemplatePictures&) = delete;
    TemplatePictures& operator=(const TemplatePictures&) = delete;

    // Announces one taker of `bytes`; starts decoding them unless that is
    // under way already.
    void decode_ahead(std::span<const uint8_t> bytes);
    // The picture `bytes` decode to (nullopt when they are no picture); the
    // first request for bytes not announced decodes them here.
    std::optional<Picture> take(std::span<const uint8_t> bytes);

private:
    struct Entry {
        std::vector<uint8_t> bytes;
        std::future<std::optional<Picture>> pending;
        std::optional<Picture> picture;
        int announced = 0;  // takers announced and not served yet
    };
    Entry* find(std::span<const uint8_t> bytes);
    Entry& add(std::span<const uint8_t> bytes);

    std::vector<std::unique_ptr<Entry>> m_entries;
};

}  // namespace kz::core
