// The posted lane: first in, first out, with the quit left for the outer loop.
#include "runtime/core/posted_queue.h"

namespace kz::core {

std::optional<PostedMessage> PostedQueue::take(bool leave_quit) {
    for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
        if (leave_quit && it->kind == PostedMessage::Kind::Quit) continue;
        PostedMessage m = *it;
        m_messages.erase(it);
        return m;
    }
    return std::nullopt;
}

}  // namespace kz::core
