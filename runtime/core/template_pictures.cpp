// The per-window pool of decoded template pictures, and decoding on workers.
#include "runtime/core/template_pictures.h"

#include <algorithm>

namespace kz::core {

void PictureDecoding::start() {
    if (m_done || m_job.valid()) return;
    m_job = m_workers.submit([bytes = m_bytes] { return decode_picture(*bytes); });
}

const std::optional<Picture>& PictureDecoding::get() {
    if (!m_done) {
        m_picture = m_job.valid() ? std::move(m_job.get()) : decode_picture(*m_bytes);
        m_job = {};
        m_bytes.reset();  // the work's own hold, if any, goes with the work
        m_done = true;
    }
    return m_picture;
}

const std::optional<Picture>& PendingPicture::get() {
    if (m_decoding) {
        const std::optional<Picture>& decoded = m_decoding->get();
        if (decoded) m_picture = Picture(cairo_surface_reference(decoded->surface()));
        m_decoding.reset();
    }
    return m_picture;
}

PendingPicture decode_on_worker(WorkerPool& workers, PictureBytes bytes) {
    if (!bytes || bytes->empty()) return PendingPicture();
    auto decoding = std::make_shared<PictureDecoding>(workers, std::move(bytes));
    decoding->start();
    return PendingPicture(std::move(decoding));
}

TemplatePictures::Entry* TemplatePictures::find(std::span<const uint8_t> bytes) {
    for (auto& entry : m_entries)
        if (std::ranges::equal(*entry->bytes, bytes)) return entry.get();
    return nullptr;
}

TemplatePictures::Entry& TemplatePictures::add(std::span<const uint8_t> bytes) {
    auto entry = std::make_unique<Entry>();
    entry->bytes = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    entry->decoding = std::make_shared<PictureDecoding>(m_workers, entry->bytes);
    m_entries.push_back(std::move(entry));
    return *m_entries.back();
}

void TemplatePictures::announce(std::span<const uint8_t> bytes, Start start) {
    if (bytes.empty()) return;
    Entry* entry = find(bytes);
    if (!entry) {
        entry = &add(bytes);
        entry->announced = 1;
    } else if (entry->announced > 0) {
        ++entry->announced;  // a kept picture serves everyone as it is
    }
    if (start == Start::Now) entry->decoding->start();
}

PendingPicture TemplatePictures::take(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return PendingPicture();
    Entry* entry = find(bytes);
    if (!entry) entry = &add(bytes);
    PendingPicture out(entry->decoding);
    if (entry->announced > 0 && --entry->announced == 0)
        std::erase_if(m_entries, [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
    return out;
}

}  // namespace kz::core
