// LZW decoding of GIF image data.
//
// The sub-blocks are first joined into one run of bytes, which also checks
// that they end in their terminator. Each table entry is kept as a place in
// the output and a length: the string of a new entry is the previous code's
// string followed by the first index of the next one, and both already sit
// side by side in the output. Decoding a code is then one copy from earlier
// output, with no per-index walk through a prefix chain.
#include "runtime/picture/lzw_decoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace kz::picture {
namespace {

constexpr int kMaxBits = 12;
constexpr int kTableSize = 1 << kMaxBits;

// The data bytes of the sub-blocks, or false when they do not end in an
// empty block within `blocks`.
bool join_blocks(std::span<const uint8_t> blocks, std::vector<uint8_t>& data) {
    data.clear();
    data.reserve(blocks.size());
    size_t at = 0;
    while (at < blocks.size()) {
        size_t length = blocks[at++];
        if (length == 0) return true;
        if (length > blocks.size() - at) return false;
        data.insert(data.end(), blocks.begin() + static_cast<std::ptrdiff_t>(at),
                    blocks.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return false;
}

// Codes of a changing width, least significant bit first.
class CodeReader {
public:
    explicit CodeReader(const std::vector<uint8_t>& data) : m_data(data) {}
    // False when the data ends before a whole code.
    bool next(int bits, int& code) {
        while (m_count < bits) {
            if (m_at == m_data.size()) return false;
            m_buffer |= uint32_t{m_data[m_at++]} << m_count;
            m_count += 8;
        }
        code = static_cast<int>(m_buffer & ((1u << bits) - 1));
        m_buffer >>= bits;
        m_count -= bits;
        return true;
    }

private:
    const std::vector<uint8_t>& m_data;
    size_t m_at = 0;
    uint32_t m_buffer = 0;
    int m_count = 0;
};

struct Entry {
    uint32_t at = 0, length = 0;  // the entry's string: out[at, at + length)
};

class Decoder {
public:
    Decoder(int min_code_size, std::span<uint8_t> out)
        : m_clear(1 << min_code_size), m_min_bits(min_code_size + 1), m_out(out) {
        reset();
    }

    bool run(CodeReader& codes) {
        int code = 0;
        while (m_written < m_out.size()) {
            if (!codes.next(m_bits, code)) return false;
            if (code == m_clear) {
                reset();
                continue;
            }
            if (!take(code)) return false;
        }
        return true;
    }

private:
    void reset() {
        m_next = m_clear + 2;
        m_bits = m_min_bits;
        m_have_previous = false;
    }

    // Writes the string of `code` and defines the next entry.
    bool take(int code) {
        const size_t at = m_written;
        if (code < m_clear) {
            m_out[m_written++] = static_cast<uint8_t>(code);
        } else if (!m_have_previous || code == m_clear + 1 || code > m_next) {
            return false;  // the end code too early, or a code not in the table
        } else if (code == m_next) {
            if (m_next == kTableSize) return false;
            put(m_previous.at, m_previous.length);  // the previous string and its own first index
            if (m_written < m_out.size()) m_out[m_written++] = m_out[m_previous.at];
        } else {
            put(m_table[code].at, m_table[code].length);
        }
        if (m_have_previous && m_next < kTableSize) {
            m_table[m_next++] = {m_previous.at, m_previous.length + 1};
            if (m_next == (1 << m_bits) && m_bits < kMaxBits) ++m_bits;
        }
        m_previous = {static_cast<uint32_t>(at), static_cast<uint32_t>(m_written - at)};
        m_have_previous = true;
        return true;
    }

    // Copies earlier output to the end, cut at the end of the image.
    void put(uint32_t from, uint32_t length) {
        size_t count = std::min<size_t>(length, m_out.size() - m_written);
        std::memcpy(m_out.data() + m_written, m_out.data() + from, count);
        m_written += count;
    }

    const int m_clear;
    const int m_min_bits;
    std::span<uint8_t> m_out;
    size_t m_written = 0;
    int m_next = 0, m_bits = 0;
    bool m_have_previous = false;
    Entry m_previous;
    Entry m_table[kTableSize];
};

}  // namespace

bool decode_lzw(int min_code_size, std::span<const uint8_t> blocks, std::span<uint8_t> out) {
    if (min_code_size < 2 || min_code_size > 8) return false;
    std::vector<uint8_t> data;
    if (!join_blocks(blocks, data)) return false;
    CodeReader codes(data);
    auto decoder = std::make_unique<Decoder>(min_code_size, out);
    return decoder->run(codes);
}

}  // namespace kz::picture
