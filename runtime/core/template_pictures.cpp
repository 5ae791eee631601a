// The per-window pool of decoded template pictures, and decoding on workers.
#include "runtime/core/template_pictures.h"

#include <algorithm>

namespace kz::core {

namespace {

// A PictureDecoding does its work once, on a worker after start() or in the caller's thread inside
// get(), and keeps the result. PendingPicture takes its own references to the surfaces and then
// drops the decoding. TemplatePictures matches entries by their bytes and counts announced takers
// to know when an entry can go. Sharing adds a reference to the same cairo surface and copies no
// pixels.
std::optional<Picture> share(const std::optional<Picture>& picture) {
    if (!picture) return std::nullopt;
    return Picture(cairo_surface_reference(picture->surface()));
}

}  // namespace

PictureDecoding::Result PictureDecoding::decode(const std::vector<uint8_t>& bytes, const PictureFitting& fitting) {
    Result result;
    result.picture = decode_picture(bytes);
    if (result.picture && fitting) result.fitted = fitting(*result.picture);
    return result;
}

void PictureDecoding::start() {
    if (m_done || m_job.valid()) return;
    // The job captures the bytes and the fitting by value and not this object, so it can outlive
    // the PictureDecoding.
    m_job = m_workers.submit([bytes = m_bytes, fitting = m_fitting] { return decode(*bytes, fitting); });
}

const std::optional<Picture>& PictureDecoding::get() {
    if (!m_done) {
        m_result = m_job.valid() ? std::move(m_job.get()) : decode(*m_bytes, m_fitting);
        m_job = {};
        m_bytes.reset();  // the work's own hold, if any, goes with the work
        m_fitting = nullptr;
        // From here on start() does nothing, which it must, as the bytes it would hand over are
        // released.
        m_done = true;
    }
    return m_result.picture;
}

const std::optional<Picture>& PendingPicture::get() {
    if (m_decoding) {
        m_picture = share(m_decoding->get());
        m_fitted = share(m_decoding->fitted());
        m_decoding.reset();
    }
    return m_picture;
}

PendingPicture decode_on_worker(workers::WorkerPool& workers, PictureBytes bytes, PictureFitting fitting) {
    // Missing or empty bytes give a handle without a decoding, whose get() returns nullopt, and no
    // worker is troubled.
    if (!bytes || bytes->empty()) return PendingPicture();
    auto decoding = std::make_shared<PictureDecoding>(workers, std::move(bytes), std::move(fitting));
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
        // Counting begins only for an entry made here; one that take() added stays at 0 and is
        // kept.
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
    // The handle takes its share of the decoding first, because the entry may be erased next.
    PendingPicture out(entry->decoding);
    // With two announced takers the first take leaves 1 and the second reaches 0 and erases the
    // entry. An entry already at 0 is not counted down.
    if (entry->announced > 0 && --entry->announced == 0)
        std::erase_if(m_entries, [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
    return out;
}

}  // namespace kz::core
