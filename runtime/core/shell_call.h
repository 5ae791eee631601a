// One request to the desktop's shell, made on a thread of its own so that a
// shell that hangs (a session bus that accepts but never answers) cannot
// freeze the user-interface thread.
//
// The thread calls Platform::shell_open and records the outcome; the caller
// waits for it in short slices and may do other work between them (the
// runtime keeps painting). A request that has not returned when the caller
// gives up is abandoned: its thread finishes whenever the shell returns, and
// until then no new request is started (requests_stuck()), so that a hanging
// shell costs one thread, not one per click. The state shared with the thread
// lives as long as either side needs it.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "runtime/platform.h"

namespace kz::core {

// How long the runtime waits for the shell before it goes on as if the shell
// had failed: far longer than a working desktop takes to start a handler
// (tens of milliseconds), short enough that a hanging one is only a pause.
constexpr std::chrono::milliseconds kShellWait{2000};

class ShellCall {
public:
    // Starts the request; nothing is started while an earlier one is stuck.
    ShellCall(Platform& platform, const std::string& address, ShowState show, NativeWindow owner);
    ~ShellCall();
    ShellCall(const ShellCall&) = delete;
    ShellCall& operator=(const ShellCall&) = delete;

    bool started() const { return m_state != nullptr; }
    // Waits at most `slice` for the request; true once it has returned.
    bool wait(std::chrono::milliseconds slice);
    // The shell's answer; false while it has not returned.
    bool result() const;

    // Whether a request that was given up on has still not returned.
    static bool requests_stuck();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace kz::core
