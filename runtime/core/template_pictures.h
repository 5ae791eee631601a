// The decoded template pictures of one built window, and pictures being
// decoded on the runtime's workers.
//
// A window's template often holds the same picture many times over (every
// picture button of a gallery shows one of two faces), and its picture boxes
// each hold a banner that the window shows at once or on a later tab page.
// This pool decodes each distinct byte sequence once for the window and hands
// every unit that holds those bytes a PendingPicture over the one decoded
// surface, which nobody draws into.
//
// The builder announces the pictures it knows of before it makes the units:
// those that the first frame shows start decoding on the workers at once,
// while the builder goes on; the others start when a unit that shows them is
// first shown (start()), so the first frame does not wait behind work it
// does not need. A unit that paints a picture nobody has started decodes it
// right there. Once every announced taker has taken its picture the pool lets
// go of it, so a banner that a box later replaces is freed with the box's
// hold. Pictures taken without announcement (the buttons' faces) stay in the
// pool for the next unit that holds the same bytes. The pool lives and dies
// with its window: a later build decodes again, and pictures written through
// properties never pass through it (decode_on_worker).
//
// All of this is used on the thread that runs the message loop; only the
// decoding itself runs on a worker, on bytes of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "runtime/picture/picture.h"
#include "runtime/workers/worker_pool.h"

namespace kz::core {

using PictureBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Work that a worker does on a freshly decoded picture for the one unit that
// shows it, such as scaling it to the size it is drawn at; nullopt: nothing
// to prepare.
using PictureFitting = std::function<std::optional<Picture>(const Picture&)>;

// One decoding of one byte sequence, shared by the handles that show it.
class PictureDecoding {
public:
    PictureDecoding(workers::WorkerPool& workers, PictureBytes bytes, PictureFitting fitting = {})
        : m_workers(workers), m_bytes(std::move(bytes)), m_fitting(std::move(fitting)) {}
    // Starts decoding on a worker, unless that has begun.
    void start();
    // The decoded picture; waits for the worker, or decodes here when
    // nobody has started it.
    const std::optional<Picture>& get();
    // What the fitting made of it, after get().
    const std::optional<Picture>& fitted() const { return m_result.fitted; }
    bool ready() const { return m_done || m_job.ready(); }

private:
    struct Result {
        std::optional<Picture> picture, fitted;
    };
    static Result decode(const std::vector<uint8_t>& bytes, const PictureFitting& fitting);

    workers::WorkerPool& m_workers;
    PictureBytes m_bytes;
    PictureFitting m_fitting;
    workers::Job<Result> m_job;
    Result m_result;
    bool m_done = false;
};

// A picture that is decoded already, or one whose decoding is pending.
// Handles over one decoding share its decoded surface.
class PendingPicture {
public:
    PendingPicture() = default;  // no picture
    explicit PendingPicture(std::shared_ptr<PictureDecoding> decoding) : m_decoding(std::move(decoding)) {}

    // Starts the decoding on a worker, unless it has begun or is done.
    void start() {
        if (m_decoding) m_decoding->start();
    }
    // The picture (nullopt when the bytes were none or do not decode); waits
    // for its decoding the first time, or decodes it here.
    const std::optional<Picture>& get();
    // What the decoding's fitting made of the picture, after get().
    const std::optional<Picture>& fitted() const { return m_fitted; }
    // Whether get() would have to wait or decode.
    bool pending() const { return m_decoding && !m_decoding->ready(); }

private:
    std::shared_ptr<PictureDecoding> m_decoding;
    std::optional<Picture> m_picture, m_fitted;
};

// Starts decoding `bytes` on a worker, followed there by `fitting`; the work
// holds the bytes until it is done.
PendingPicture decode_on_worker(workers::WorkerPool& workers, PictureBytes bytes, PictureFitting fitting = {});

class TemplatePictures {
public:
    explicit TemplatePictures(workers::WorkerPool& workers) : m_workers(workers) {}
    TemplatePictures(const TemplatePictures&) = delete;
    TemplatePictures& operator=(const TemplatePictures&) = delete;

    enum class Start { Now, WhenShown };
    // Announces one taker of `bytes`; with Start::Now their decoding starts
    // at once unless it is under way.
    void announce(std::span<const uint8_t> bytes, Start start);
    // The picture `bytes` decode to; bytes not announced stay in the pool,
    // their decoding not started.
    PendingPicture take(std::span<const uint8_t> bytes);

private:
    struct Entry {
        PictureBytes bytes;
        std::shared_ptr<PictureDecoding> decoding;
        int announced = 0;  // takers announced and not served yet
    };
    Entry* find(std::span<const uint8_t> bytes);
    Entry& add(std::span<const uint8_t> bytes);

    workers::WorkerPool& m_workers;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

}  // namespace kz::core
