/*
 * Field writers that check a size or text before appending anything, so a rejected field leaves
 * the buffer unchanged.
 */
#include "runtime/templates/byte_writer.h"

#include <cstring>
#include <limits>

#include "runtime/templates/little_endian.h"

namespace kz::tpl {

void ByteWriter::word(uint32_t v) { put_le(m_out, v); }

uint32_t ByteWriter::checked_size(size_t n) {
    // Counts of zero or less mean an empty field, so 2147483648, negative as a signed word, must
    // not be written.
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max())) throw std::invalid_argument("field too large");
    return static_cast<uint32_t>(n);
}

void ByteWriter::counted_text(const std::string& s) {
    word(checked_size(s.size()));
    m_out.insert(m_out.end(), s.begin(), s.end());
}

void ByteWriter::terminated_text(const std::string& s) {
    // An inner zero would end the text early and misalign the fields after it.
    if (s.find('\0') != std::string::npos) throw std::invalid_argument("terminated text holds a zero byte");
    m_out.insert(m_out.end(), s.begin(), s.end());
    m_out.push_back(0);
}

void ByteWriter::byte_array(const Bytes& b) {
    word(checked_size(b.size()));
    m_out.insert(m_out.end(), b.begin(), b.end());
}

}  // namespace kz::tpl
