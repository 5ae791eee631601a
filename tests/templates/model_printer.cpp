// The printer is one more IO for the walkers: every visit prints its field.
// Texts print their ASCII and escape every other byte; byte arrays longer
// than 16 bytes print their length, first bytes and a checksum.
#include "tests/templates/model_printer.h"

#include <cstdio>
#include <string>
#include <type_traits>

#include "runtime/templates/format.h"

namespace kz::tpl {
namespace {

// The walkers decide which of these methods is called for a field, so names and parameters have to
// match what format::walk() uses. Values arrive by non-const reference, but the printer only reads
// them. m_first is the one piece of state between calls and places the commas.
class FieldPrinter {
public:
    // `version`: what the version word prints (the walked copy's version is
    // raised so that every field is visited).
    FieldPrinter(std::ostream& os, uint32_t version) : m_os(os), m_version(version) {}

    void word(uint32_t& v) {
        next();
        // Small numbers read best in decimal, colours and ids in hex: 65535 prints as 65535, 65536
        // as 0x00010000.
        if (v < 0x10000) {
            m_os << v;
        } else {
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%08X", v);
            m_os << hex;
        }
    }
    void signed_word(int32_t& v) { next(), m_os << v; }
    // The walked value is ignored because print_versioned() has overwritten it; m_version holds
    // the real one.
    void version(uint32_t&, uint32_t) { next(), m_os << "version " << m_version; }
    template <size_t N>
    void bytes(std::array<uint8_t, N>& a) {
        print_bytes(a.data(), N);
    }
    void counted_text(std::string& s) { print_text(s); }
    void terminated_text(std::string& s) { print_text(s); }
    void byte_array(Bytes& b) { print_bytes(b.data(), b.size()); }
    void rest(Bytes& b) { print_bytes(b.data(), b.size()); }
    // Skipped bytes leave no trace, not even a comma, so next() must not be called here.
    void skip(size_t) {}

    template <class T, class F>
    void list(std::vector<T>& v, uint32_t, F f) {
        group('[', ']', [&] {
            for (T& e : v) {
                // Elements of class type get braces of their own; plain words follow each other
                // bare, as in [1, 2].
                if constexpr (std::is_class_v<T>) {
                    group('{', '}', [&] { f(*this, e); });
                } else {
                    f(*this, e);
                }
            }
        });
    }
    // The fields join the enclosing group without a bracket of their own, as they do in region().
    template <class F>
    void fixed(uint32_t, F f) {
        f(*this);
    }
    template <class F>
    void region(F f) {
        f(*this);
    }
    template <class T, class F>
    void offset_items(std::vector<T>& v, uint32_t, F f) {
        group('[', ']', [&] {
            for (T& e : v) group('{', '}', [&] { f(*this, e); });
        });
    }

private:
    // Must run once before each value, and before a group's opening bracket.
    void next() {
        if (!m_first) m_os << ", ";
        m_first = false;
    }
    template <class F>
    void group(char open, char close, F f) {
        next();
        m_os << open;
        // The first value inside a group takes no comma. After the closing bracket the flag is
        // false whatever the group held, so a list of 1 and 2 followed by 3 prints [1, 2], 3, and
        // an empty list still counts as a value.
        m_first = true;
        f();
        m_os << close;
        m_first = false;
    }
    void print_text(const std::string& s) {
        next();
        m_os << '"';
        for (unsigned char c : s) {
            // Quote and backslash are escaped too, so a quote in the output always marks the end
            // of a text. The unsigned loop variable keeps bytes from 0x80 up from being printed as
            // negative ints.
            if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
                m_os << c;
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                m_os << hex;
            }
        }
        m_os << '"';
    }
    void print_bytes(const uint8_t* b, size_t n) {
        next();
        char hex[24];
        // Up to 16 bytes print in full. A 60-byte font prints 8 bytes, then the checksum and the
        // length.
        const size_t shown = n <= 16 ? n : 8;
        m_os << "<";
        for (size_t i = 0; i < shown; ++i) {
            std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", b[i]);
            m_os << hex;
        }
        if (shown < n) {
            uint32_t sum = 2166136261u;  // FNV-1a
            // The sum runs over all bytes, not just those left out, so that arrays with the same
            // start can be told apart.
            for (size_t i = 0; i < n; ++i) sum = (sum ^ b[i]) * 16777619u;
            std::snprintf(hex, sizeof hex, " ... checksum %08X", sum);
            m_os << hex << ", " << n << " bytes";
        }
        m_os << ">";
    }

    std::ostream& m_os;
    uint32_t m_version;
    bool m_first = true;
};

// Structures without a version word.
template <class T>
void print_walked(T copy, std::ostream* os) {
    // Takes the structure by value because the walkers want non-const references. The version 0 is
    // a filler.
    FieldPrinter printer(*os, 0);
    *os << "{";
    format::walk(printer, copy);
    *os << "}";
}

// Type data: the version it holds, then every field of the highest version.
template <class T>
void print_versioned(T copy, std::ostream* os) {
    // The printer has to be made before the next line, which overwrites the version it is to
    // print.
    FieldPrinter printer(*os, copy.version);
    copy.version = format::kAnyVersion;
    *os << "{";
    format::walk(printer, copy);
    *os << "}";
}

}  // namespace

// These overloads live in the namespace of their types because gtest finds PrintTo by
// argument-dependent lookup.
void PrintTo(const UnitItem& unit, std::ostream* os) { print_walked(unit, os); }
void PrintTo(const WindowEntry& entry, std::ostream* os) {
    *os << "window " << entry.window_id << " ";
    print_walked(entry, os);
}
void PrintTo(const Block& block, std::ostream* os) { print_walked(block, os); }
void PrintTo(const WindowData& data, std::ostream* os) { print_versioned(data, os); }
void PrintTo(const PictureBoxData& data, std::ostream* os) { print_versioned(data, os); }
void PrintTo(const HyperlinkData& data, std::ostream* os) { print_versioned(data, os); }
void PrintTo(const PictureButtonData& data, std::ostream* os) { print_versioned(data, os); }
void PrintTo(const LabelData& data, std::ostream* os) { print_versioned(data, os); }
void PrintTo(const TabControlData& data, std::ostream* os) { print_versioned(data, os); }

void PrintTo(const PageList& list, std::ostream* os) {
    FieldPrinter printer(*os, 0);
    // A copy, since list() needs a non-const vector. The records are walked at kAnyVersion so that
    // fields beyond the list's version show as well.
    std::vector<PageRecord> pages = list.pages;
    *os << "{list version " << list.list_version << ", ";
    printer.list(pages, 0, [](FieldPrinter& p, PageRecord& r) { format::walk(p, r, format::kAnyVersion); });
    *os << "}";
}

}  // namespace kz::tpl
