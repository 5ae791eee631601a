// The worker pool: a queue under one lock, threads that sleep on it, and a
// per-job status that decides who runs a job. A worker and a waiter may both
// reach for the same queued job; whoever claims it first (Queued to Running,
// under the job's lock) runs it, and the other one skips it or waits.
#include "runtime/workers/worker_pool.h"

#include <pthread.h>

#include <algorithm>

namespace kz::workers {

namespace detail {

bool Task::claim() {
    std::lock_guard lock(m_mutex);
    if (m_status != Status::Queued) return false;
    m_status = Status::Running;
    return true;
}

void Task::run_claimed() {
    work();
    {
        std::lock_guard lock(m_mutex);
        m_status = Status::Done;
    }
    m_finished.notify_all();
}

void Task::run_if_queued() {
    if (claim()) run_claimed();
}

void Task::wait_or_run() {
    if (claim()) {
        run_claimed();
        return;
    }
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_status == Status::Done; });
}

void Task::cancel() {
    std::lock_guard lock(m_mutex);
    if (m_status == Status::Queued) m_status = Status::Cancelled;
}

bool Task::done() {
    std::lock_guard lock(m_mutex);
    return m_status == Status::Done;
}

}  // namespace detail

WorkerPool::WorkerPool(int threads) : m_max_threads(std::max(threads, 0)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
}

int WorkerPool::default_threads() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 4);
}

int WorkerPool::started_threads() {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_threads.size());
}

void WorkerPool::post(std::shared_ptr<detail::Task> task) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
        // A new thread only when every started one is busy; the queue itself
        // is served by whoever comes free first.
        if (m_idle < static_cast<int>(m_queue.size()) && static_cast<int>(m_threads.size()) < m_max_threads)
            m_threads.emplace_back([this] { serve(); });
    }
    m_wake.notify_one();
}

void WorkerPool::serve() {
    pthread_setname_np(pthread_self(), "kz-worker");  // how profilers and debuggers tell them apart
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        --m_idle;
        if (m_stopping) return;
        std::shared_ptr<detail::Task> task = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        task->run_if_queued();
        task.reset();  // the work's own data goes here, outside the lock
        lock.lock();
    }
}

}  // namespace kz::workers
