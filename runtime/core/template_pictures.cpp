// The per-window pool of decoded template pictures.
#include "runtime/core/template_pictures.h"

#include <algorithm>

namespace kz::core {

namespace {

std::optional<Picture> share(const std::optional<Picture>& picture) {
    if (!picture) return std::nullopt;
    return Picture(cairo_surface_reference(picture->surface()));
}

}  // namespace

TemplatePictures::~TemplatePictures() {
    for (auto& entry : m_entries)
        if (entry->pending.valid()) entry->pending.wait();
}

TemplatePictures::Entry* TemplatePictures::find(std::span<const uint8_t> bytes) {
    for (auto& entry : m_entries)
        if (std::ranges::equal(entry->bytes, bytes)) return entry.get();
    return nullptr;
}

TemplatePictures::Entry& TemplatePictures::add(std::span<const uint8_t> bytes) {
    auto entry = std::make_unique<Entry>();
    entry->bytes.assign(bytes.begin(), bytes.end());
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

void TemplatePictures::decode_ahead(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    if (Entry* known = find(bytes)) {
        if (known->announced > 0) ++known->announced;  // a kept picture serves everyone as it is
        return;
    }
    Entry& entry = add(bytes);
    entry.announced = 1;
    std::span<const uint8_t> own(entry.bytes);  // the entry keeps the bytes until its decoding is taken
    entry.pending = std::async(std::launch::async, [own] { return decode_picture(own); });
}

std::optional<Picture> TemplatePictures::take(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    Entry* entry = find(bytes);
    if (!entry) {
        entry = &add(bytes);
        entry->picture = decode_picture(entry->bytes);
        return share(entry->picture);
    }
    if (entry->pending.valid()) entry->picture = entry->pending.get();
    std::optional<Picture> out = share(entry->picture);
    if (entry->announced > 0 && --entry->announced == 0)
        std::erase_if(m_entries, [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
    return out;
}

}  // namespace kz::core
