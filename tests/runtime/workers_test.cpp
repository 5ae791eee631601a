// The worker pool and the pictures decoded on it: results handed over whole,
// waiting that never depends on a free worker, cancelling, long-lived
// threads, and one decoding shared by every holder of the same bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "runtime/core/template_pictures.h"
#include "runtime/workers/worker_pool.h"
#include "tests/picture/picture_fixtures.h"

namespace kz::core {
namespace {

using workers::Job;
using workers::WorkerPool;

// Holds a worker until opened, so that later jobs stay queued.
class Gate {
public:
    void wait() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

TEST(WorkerPool, JobsRunOnAFewLongLivedThreads) {
    WorkerPool pool(3);
    std::vector<Job<int>> jobs;
    for (int i = 0; i < 40; ++i) jobs.push_back(pool.submit([i] { return i * i; }));
    for (int i = 0; i < 40; ++i) EXPECT_EQ(jobs[static_cast<size_t>(i)].get(), i * i);
    EXPECT_LE(pool.started_threads(), 3);

    // One job at a time, each left to a worker: no thread per job.
    WorkerPool serial(3);
    std::set<std::thread::id> threads;
    for (int i = 0; i < 20; ++i) {
        Job<std::thread::id> job = serial.submit([] { return std::this_thread::get_id(); });
        while (!job.ready()) std::this_thread::yield();
        threads.insert(job.get());
    }
    EXPECT_LE(serial.started_threads(), 3);
    EXPECT_LE(threads.size(), 3u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerPool, WaitingForAJobNobodyStartedRunsItOnTheWaitingThread) {
    WorkerPool none(0);
    Job<std::thread::id> job = none.submit([] { return std::this_thread::get_id(); });
    EXPECT_FALSE(job.ready());
    EXPECT_EQ(job.get(), std::this_thread::get_id());
    EXPECT_EQ(none.started_threads(), 0);

    // Every worker busy: the waiter does not wait for one to come free.
    WorkerPool one(1);
    Gate gate;
    Job<int> blocker = one.submit([&gate] {
        gate.wait();
        return 1;
    });
    Job<std::thread::id> queued = one.submit([] { return std::this_thread::get_id(); });
    EXPECT_EQ(queued.get(), std::this_thread::get_id());
    gate.open();
    EXPECT_EQ(blocker.get(), 1);
}

TEST(WorkerPool, JobsOutliveTheirPoolAndDroppedJobsNeverRun) {
    std::atomic<int> runs{0};
    Job<int> kept;
    {
        WorkerPool pool(1);
        Gate gate;
        Job<int> blocker = pool.submit([&gate] {
            gate.wait();
            return 0;
        });
        kept = pool.submit([&runs] { return ++runs; });
        {
            Job<int> dropped = pool.submit([&runs] { return ++runs; });
        }
        gate.open();
        blocker.get();
    }  // the pool goes; what it had not started stays with its handles
    EXPECT_EQ(kept.get(), 1);
    EXPECT_EQ(runs.load(), 1);
}

TEST(WorkerPool, AnExceptionOfTheWorkReachesTheWaiter) {
    WorkerPool pool(1);
    Job<int> job = pool.submit([]() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(job.get(), std::runtime_error);
}

PictureBytes small_jpeg(int width) {
    test::Bytes jpeg = test::encode_jpeg(test::gradient_image(width, 8), {});
    return std::make_shared<const std::vector<uint8_t>>(std::move(jpeg));
}

TEST(PendingPictures, OneDecodingServesEveryHolderOfTheSameBytes) {
    WorkerPool pool(2);
    TemplatePictures pictures(pool);
    PictureBytes face = small_jpeg(16), banner = small_jpeg(24);
    pictures.announce(*banner, TemplatePictures::Start::Now);
    PendingPicture a = pictures.take(*face), b = pictures.take(*face), c = pictures.take(*banner);
    a.start();
    ASSERT_TRUE(a.get() && b.get() && c.get());
    EXPECT_EQ(a.get()->surface(), b.get()->surface());
    EXPECT_EQ(a.get()->width(), 16);
    EXPECT_EQ(c.get()->width(), 24);
    // A later taker of kept bytes gets the same decoded surface.
    EXPECT_EQ(pictures.take(*face).get()->surface(), a.get()->surface());
}

TEST(PendingPictures, UnstartedOrFailingDecodingsGiveTheirResultOnGet) {
    WorkerPool none(0);
    TemplatePictures pictures(none);
    PictureBytes jpeg = small_jpeg(12);
    pictures.announce(*jpeg, TemplatePictures::Start::WhenShown);
    PendingPicture later = pictures.take(*jpeg);
    EXPECT_TRUE(later.pending());
    ASSERT_TRUE(later.get());
    EXPECT_EQ(later.get()->width(), 12);
    EXPECT_FALSE(later.pending());

    auto junk = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0xFF, 0xD8, 1, 2, 3, 4, 5});
    EXPECT_FALSE(decode_on_worker(none, junk).get());
    EXPECT_FALSE(PendingPicture().get());
    EXPECT_FALSE(pictures.take({}).get());
}

}  // namespace
}  // namespace kz::core
