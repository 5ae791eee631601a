// The writing side of the field walkers in format.h: every visit appends its
// field to a growing byte buffer, little-endian and without alignment.
// Structures that cannot be written as they stand (a list whose size differs
// from its count word, a terminated text holding a zero byte, a region larger
// than its fixed size) throw std::invalid_argument. Versions are written as
// given, even above a reader's highest, so that tests can make such data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/template_model.h"

namespace kz::tpl {

class ByteWriter {
public:
    const Bytes& bytes() const { return m_out; }
    Bytes take() { return std::move(m_out); }

    void word(uint32_t v);
    void signed_word(int32_t v) { word(static_cast<uint32_t>(v)); }
    void version(uint32_t v, uint32_t /*highest*/) { word(v); }
    template <size_t N>
    void bytes(const std::array<uint8_t, N>& a) {
        m_out.insert(m_out.end(), a.begin(), a.end());
    }
    void counted_text(const std::string& s);
    void terminated_text(const std::string& s);
    void byte_array(const Bytes& b);
    void rest(const Bytes& b) { m_out.insert(m_out.end(), b.begin(), b.end()); }
    void skip(size_t n) { m_out.insert(m_out.end(), n, 0); }

    template <class T, class F>
    void list(std::vector<T>& v, uint32_t count, F f) {
        if (v.size() != count) throw std::invalid_argument("list size differs from its count");
        for (T& e : v) f(*this, e);
    }

    template <class F>
    void fixed(uint32_t size, F f) {
        ByteWriter inner;
        f(inner);
        if (inner.m_out.size() > size) throw std::invalid_argument("region larger than its size");
        append(inner.m_out);
        skip(size - inner.m_out.size());
    }

    template <class F>
    void region(F f) {
        ByteWriter inner;
        f(inner);
        word(checked_size(inner.m_out.size()));
        append(inner.m_out);
    }

    template <class T, class F>
    void offset_items(std::vector<T>& v, uint32_t count, F f) {
        if (v.size() != count) throw std::invalid_argument("item count differs");
        ByteWriter items;
        for (T& e : v) {
            word(checked_size(items.m_out.size()));
            items.region([&](ByteWriter& body) { f(body, e); });
        }
        append(items.m_out);
    }

private:
    static uint32_t checked_size(size_t n);
    void append(const Bytes& b) { m_out.insert(m_out.end(), b.begin(), b.end()); }

    Bytes m_out;
};

}  // namespace kz::tpl
