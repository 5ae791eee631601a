// The reading side of the field walkers in format.h. A ByteReader reads from
// a span it never leaves: every visit first checks that its bytes are there
// and throws TemplateReadError when they are not. Regions (a length word and
// its bytes, or an item at its offset) are read by a reader over exactly that
// region, so a field that runs past the end of its item, its unit buffer or
// the block is caught the same way. Lists grow one element at a time, so a
// damaged count can make the reader fail but never allocate more than the
// bytes could hold.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/template_model.h"
#include "runtime/templates/templates.h"

namespace kz::tpl {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_bytes.size() - m_pos; }

    void word(uint32_t& v);
    void signed_word(int32_t& v);
    void version(uint32_t& v, uint32_t highest);
    template <size_t N>
    void bytes(std::array<uint8_t, N>& a) {
        std::span<const uint8_t> src = take(N);
        std::copy(src.begin(), src.end(), a.begin());
    }
    void counted_text(std::string& s);
    void terminated_text(std::string& s);
    void byte_array(Bytes& b);
    void rest(Bytes& b);
    void skip(size_t n) { take(n); }

    template <class T, class F>
    void list(std::vector<T>& v, uint32_t count, F f) {
        v.clear();
        for (uint32_t i = 0; i < count; ++i) {
            T e{};
            f(*this, e);
            v.push_back(std::move(e));
        }
    }

    template <class F>
    void fixed(uint32_t size, F f) {
        ByteReader inner(take(size));
        f(inner);
    }

    template <class F>
    void region(F f) {
        uint32_t size = 0;
        word(size);
        fixed(size, f);
    }

    // The items lie back to back from offset 0 and fill the rest of this
    // reader's bytes; an offset that says otherwise (a gap, an overlap, or
    // bytes after the last item) is a damaged block. Holding the items to
    // this also keeps many offsets from naming one large item many times.
    template <class T, class F>
    void offset_items(std::vector<T>& v, uint32_t count, F f) {
        std::vector<uint32_t> offsets;
        list(offsets, count, [](ByteReader& x, uint32_t& o) { x.word(o); });
        const size_t base = m_pos;
        v.clear();
        for (uint32_t offset : offsets) {
            if (m_pos - base != offset) fail();
            T e{};
            region([&](ByteReader& body) { f(body, e); });
            v.push_back(std::move(e));
        }
        if (remaining() != 0) fail();
    }

private:
    std::span<const uint8_t> take(size_t n);
    [[noreturn]] static void fail();

    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
};

}  // namespace kz::tpl
