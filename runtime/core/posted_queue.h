// The posted lane of the message queue: destruction requests and the quit
// message. The loop serves it before it takes any input from the desktop, so
// a window whose destruction was requested is gone before later input. A
// nested (dialog) loop takes everything but the quit, which stays queued for
// the outer loop.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "runtime/types.h"

namespace kz::core {

struct PostedMessage {
    enum class Kind { DestroyWindow, Quit } kind = Kind::Quit;
    WindowId window = 0;
    int32_t code = 0;
};

class PostedQueue {
public:
    void post(const PostedMessage& m) { m_messages.push_back(m); }
    // The first message; with `leave_quit`, the first that is not a quit.
    std::optional<PostedMessage> take(bool leave_quit);
    bool empty() const { return m_messages.empty(); }
    void clear() { m_messages.clear(); }

private:
    std::deque<PostedMessage> m_messages;
};

}  // namespace kz::core
