// Ending the run on SIGTERM, SIGINT and SIGHUP through the loop, never inside
// a signal handler.
//
// While a SignalWake lives, each of the three signals only writes its number
// into a pipe of its own (the handler does nothing else, so it is safe on any
// thread). The platform waits on the pipe's reading end together with the
// desktop and reports it readable as a WakeUp event; the loop then takes the
// number with take() and ends the run through its normal release, with the
// status a shell expects for that signal, 128 + the signal's number. The
// previous handlers come back when it goes. One SignalWake at a time.
#pragma once

namespace kz::core {

class SignalWake {
public:
    SignalWake();
    ~SignalWake();
    SignalWake(const SignalWake&) = delete;
    SignalWake& operator=(const SignalWake&) = delete;

    // The pipe's reading end; -1 when no pipe could be made.
    int fd() const { return m_read; }
    // The number of the first signal that came and is not yet taken, or 0.
    int take();

private:
    int m_read = -1;
    int m_write = -1;
};

}  // namespace kz::core
