// The thread and the state behind a ShellCall.
#include "runtime/core/shell_call.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kz::core {
namespace {

// Each request runs on a detached thread that shares its State with the ShellCall through a
// shared_ptr, so either side may finish first. The state's mutex orders the thread's completion
// against the destructor's giving up, and g_abandoned carries the number of given-up requests
// across all ShellCall objects.
std::atomic<int> g_abandoned{0};  // given-up requests whose thread still runs

}  // namespace

struct ShellCall::State {
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    bool ok = false;
    bool abandoned = false;
};

ShellCall::ShellCall(Platform& platform, const std::string& address, ShowState show, NativeWindow owner) {
    if (requests_stuck()) return;
    m_state = std::make_shared<State>();
    std::thread([state = m_state, &platform, address, show, owner] {
        bool ok = platform.shell_open(address, show, owner);
        std::lock_guard<std::mutex> lock(state->mutex);
        state->done = true;
        state->ok = ok;
        // Read under the lock the destructor sets it under, so each increment is matched by one
        // decrement.
        if (state->abandoned) --g_abandoned;
        state->returned.notify_all();
    }).detach();
}

ShellCall::~ShellCall() {
    if (!m_state) return;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Counting a finished request would block later ones for good, since its thread is already
    // past the decrement.
    if (m_state->done) return;
    m_state->abandoned = true;
    ++g_abandoned;
}

bool ShellCall::wait(std::chrono::milliseconds slice) {
    // A request that was never started counts as returned, so a waiting caller stops at once and
    // result() gives false.
    if (!m_state) return true;
    std::unique_lock<std::mutex> lock(m_state->mutex);
    return m_state->returned.wait_for(lock, slice, [this] { return m_state->done; });
}

bool ShellCall::result() const {
    if (!m_state) return false;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->ok;
}

bool ShellCall::requests_stuck() { return g_abandoned.load() > 0; }

}  // namespace kz::core
