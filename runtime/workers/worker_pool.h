// A small pool of long-lived worker threads for pure work.
//
// The runtime hands these threads work that shares no state with anything
// else: decoding a picture from bytes the work owns, preparing the fonts.
// Everything a window does stays on the thread that runs the message loop;
// it only waits for a job's result, which the job's lock hands over whole.
//
// Threads start as work arrives, one at a time while no started thread is
// idle, up to the pool's size, and then live as long as the pool, asleep when
// there is nothing to do: a run makes no thread per picture, and an idle run
// costs no CPU. Jobs start in the order they were submitted.
//
// Waiting for a job that no worker has started yet runs it right there, on
// the waiting thread, so a wait never depends on a free worker: a pool with
// every thread busy, or one already destroyed, leaves no waiter hanging.
// Dropping a job that has not started cancels it.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace kz::workers {

namespace detail {

// One piece of work and its progress; the worker and the waiter meet here.
class Task {
public:
    virtual ~Task() = default;
    // Runs the work unless it has been started or cancelled already.
    void run_if_queued();
    // Returns once the work has run, running it here if nobody has started it.
    void wait_or_run();
    // Drops the work if nobody has started it.
    void cancel();
    bool done();

protected:
    virtual void work() = 0;

private:
    enum class Status { Queued, Running, Done, Cancelled };
    bool claim();
    void run_claimed();

    std::mutex m_mutex;
    std::condition_variable m_finished;
    Status m_status = Status::Queued;
};

template <typename T>
class ValueTask : public Task {
public:
    explicit ValueTask(std::function<T()> fn) : m_fn(std::move(fn)) {}
    // Only after wait_or_run() has returned.
    T& value() {
        if (m_error) std::rethrow_exception(m_error);
        return *m_value;
    }

private:
    void work() override {
        try {
            m_value.emplace(m_fn());
        } catch (...) {
            m_error = std::current_exception();
        }
        m_fn = nullptr;  // what the work held goes now, not with the last handle
    }

    std::function<T()> m_fn;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};

}  // namespace detail

// The handle of one submitted piece of work with a result of type T.
template <typename T>
class Job {
public:
    Job() = default;
    ~Job() {
        if (m_task) m_task->cancel();
    }
    Job(Job&&) noexcept = default;
    Job& operator=(Job&& other) noexcept {
        if (this != &other) {
            if (m_task) m_task->cancel();
            m_task = std::move(other.m_task);
        }
        return *this;
    }

    bool valid() const { return m_task != nullptr; }
    // Whether the result is there already, without waiting.
    bool ready() const { return m_task && m_task->done(); }
    // The result; waits for the worker running it, or runs it here when no
    // worker has started it. An exception of the work is thrown here.
    T& get() {
        m_task->wait_or_run();
        return m_task->value();
    }

private:
    friend class WorkerPool;
    explicit Job(std::shared_ptr<detail::ValueTask<T>> task) : m_task(std::move(task)) {}
    std::shared_ptr<detail::ValueTask<T>> m_task;
};

class WorkerPool {
public:
    explicit WorkerPool(int threads = default_threads());
    ~WorkerPool();  // lets running work finish; work not started stays with its handles
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One less than the machine's cores, at least 1 and at most 4.
    static int default_threads();
    int max_threads() const { return m_max_threads; }
    int started_threads();

    template <typename F>
    Job<std::invoke_result_t<F&>> submit(F work) {
        using T = std::invoke_result_t<F&>;
        auto task = std::make_shared<detail::ValueTask<T>>(std::function<T()>(std::move(work)));
        post(task);
        return Job<T>(std::move(task));
    }

private:
    void post(std::shared_ptr<detail::Task> task);
    void serve();

    const int m_max_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<detail::Task>> m_queue;
    std::vector<std::thread> m_threads;
    int m_idle = 0;
    bool m_stopping = false;
};

}  // namespace kz::workers
