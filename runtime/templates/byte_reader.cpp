/*
 * Decodes template fields one after another from a byte span, moving a single position forward.
 * Fixed-size and counted fields go through take(), while terminated_text() searches for its zero
 * byte and advances by itself. Fields carry no tags, so callers must read them in stored order.
 */
#include "runtime/templates/byte_reader.h"

#include <cstring>

#include "runtime/templates/little_endian.h"

namespace kz::tpl {

void ByteReader::fail() { throw TemplateReadError("template data ends early or is damaged"); }

std::span<const uint8_t> ByteReader::take(size_t n) {
    // Comparing with what remains, instead of adding to the position, cannot overflow for a huge
    // count.
    if (n > remaining()) fail();
    std::span<const uint8_t> out = m_bytes.subspan(m_pos, n);
    m_pos += n;
    return out;
}

void ByteReader::word(uint32_t& v) { v = get_le(take(4), 0); }

void ByteReader::signed_word(int32_t& v) {
    uint32_t w = 0;
    word(w);
    v = static_cast<int32_t>(w);
}

void ByteReader::version(uint32_t& v, uint32_t highest) {
    word(v);
    if (v > highest) fail();
}

void ByteReader::counted_text(std::string& s) {
    int32_t count = 0;
    signed_word(count);
    s.clear();
    // A zero or negative count means an empty text. Testing it before the cast keeps -1 from
    // turning into an enormous size.
    if (count <= 0) return;
    std::span<const uint8_t> b = take(static_cast<size_t>(count));
    s.assign(reinterpret_cast<const char*>(b.data()), b.size());
}

void ByteReader::terminated_text(std::string& s) {
    if (remaining() == 0) fail();
    const uint8_t* start = m_bytes.data() + m_pos;
    const void* zero = std::memchr(start, 0, remaining());
    if (zero == nullptr) fail();
    const size_t length = static_cast<size_t>(static_cast<const uint8_t*>(zero) - start);
    s.assign(reinterpret_cast<const char*>(start), length);
    // The extra one steps over the zero byte, which is not part of the text.
    m_pos += length + 1;
}

void ByteReader::byte_array(Bytes& b) {
    int32_t count = 0;
    signed_word(count);
    b.clear();
    if (count <= 0) return;
    std::span<const uint8_t> src = take(static_cast<size_t>(count));
    b.assign(src.begin(), src.end());
}

void ByteReader::rest(Bytes& b) {
    std::span<const uint8_t> src = take(remaining());
    b.assign(src.begin(), src.end());
}

}  // namespace kz::tpl
