// Encodes and reads the VS_VERSIONINFO tree described in version_record.h.
// Both directions go through one generic node (key, type, value, children),
// so the layout is written down once; texts are converted between UTF-8 and
// UTF-16LE here.
#include "runtime/resources/version_record.h"

#include "runtime/templates/little_endian.h"

namespace kz {
namespace {

constexpr uint16_t kBinary = 0;
constexpr uint16_t kText = 1;
constexpr size_t kFixedInfoSize = 52;

// One shape serves both directions: the header's two lengths are not stored, since write_node()
// derives them from the value and children and read() uses them up while parsing.
struct Node {
    std::u16string key;
    uint16_t type = kBinary;
    std::vector<uint8_t> value;  // text values: UTF-16LE with the final NUL
    std::vector<Node> children;
};

// Invalid or cut-off sequences become U+FFFD.
std::u16string to_utf16(const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        uint8_t c = uint8_t(utf8[i]);
        // A lead byte gives the number of continuation bytes; -1 marks a byte that cannot start a
        // sequence.
        int extra = c < 0x80 ? 0 : c < 0xC0 ? -1 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF8 ? 3 : -1;
        // The mask keeps the lead byte's payload bits, 0x0F for a three-byte sequence. E9 80 8F
        // starts as 9, becomes 0x240, then 0x900F.
        uint32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
        bool valid = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            valid = (uint8_t(utf8[i + k]) & 0xC0) == 0x80;
            cp = cp << 6 | (uint8_t(utf8[i + k]) & 0x3F);
        }
        // Only the offending byte is consumed, so decoding resumes at the very next one. A text
        // cut off after E9 80 therefore yields two U+FFFD, one for each byte.
        if (!valid) cp = 0xFFFD, extra = 0;
        i += 1 + extra;
        // Above the 16-bit range a surrogate pair is needed: U+1F600 leaves 0xF600 after the
        // subtraction, giving D83D and DE00.
        if (cp >= 0x10000) {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6), out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12), out += char(0x80 | (cp >> 6 & 0x3F)), out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18), out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F)), out += char(0x80 | (cp & 0x3F));
    }
}

std::string to_utf8(const std::u16string& utf16) {
    std::string out;
    for (size_t i = 0; i < utf16.size(); ++i) {
        uint32_t u = utf16[i];
        // A high surrogate counts only when a low one follows, and the ++i below consumes that
        // second unit. An unpaired half becomes U+FFFD, so append_utf8() is never handed a
        // surrogate.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000)
            u = 0x10000 + ((u - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        else if (u >= 0xD800 && u < 0xE000)
            u = 0xFFFD;
        append_utf8(out, u);
    }
    return out;
}

// Pads by the vector's total size, so offsets agree with the layout only while the record begins
// at index 0 of the vector.
void pad4(std::vector<uint8_t>& out) {
    while (out.size() % 4) out.push_back(0);
}

void put_text(std::vector<uint8_t>& out, const std::u16string& text) {
    for (char16_t c : text) put_le(out, c, 2);
    put_le(out, 0, 2);
}

// Appends one node at a four-byte boundary of `out`, which starts the record.
void write_node(std::vector<uint8_t>& out, const Node& node) {
    // Padding comes before the start is taken, so the gap between siblings counts towards the
    // parent's length and not the previous child's.
    pad4(out);
    size_t start = out.size();
    // Placeholder for the length, which is known only once the value and all children are written;
    // set_le() fills it in below.
    put_le(out, 0, 2);
    put_le(out, uint32_t(node.type == kText ? node.value.size() / 2 : node.value.size()), 2);
    put_le(out, node.type, 2);
    put_text(out, node.key);
    // This padding is inside the node's length even when no value follows. read() depends on that:
    // it rejects a node whose aligned value position lies past its end.
    pad4(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const Node& child : node.children) write_node(out, child);
    size_t length = out.size() - start;
    set_le(out, start, uint32_t(length), 2);
}

Node text_node(const std::string& key, const std::string& text) {
    Node node{to_utf16(key), kText, {}, {}};
    std::vector<uint8_t> value;
    // An empty text still stores its NUL, giving a value length of 1 rather than 0.
    put_text(value, to_utf16(text));
    node.value = std::move(value);
    return node;
}

Node root_node(const VersionRecord& r) {
    Node root{u"VS_VERSION_INFO", kBinary, {}, {}};
    auto high = [](const std::array<uint16_t, 4>& v) { return uint32_t(v[0]) << 16 | v[1]; };
    auto low = [](const std::array<uint16_t, 4>& v) { return uint32_t(v[2]) << 16 | v[3]; };
    // The order fixes the byte offsets that read_fixed_info() uses: file version at 8, product
    // version at 16, flags at 28. The thirteen words must add up to kFixedInfoSize. The mask,
    // subtype and date are constants here and are not read back.
    for (uint32_t word :
         {kFixedFileInfoSignature, 0x00010000u, high(r.file_version), low(r.file_version), high(r.product_version),
          low(r.product_version), 0x3Fu, r.file_flags, r.file_os, r.file_type, 0u, 0u, 0u})
        put_le(root.value, word);
    Node table{to_utf16(r.string_table_key), kText, {}, {}};
    for (const auto& [key, text] : r.strings) table.children.push_back(text_node(key, text));
    root.children.push_back(Node{u"StringFileInfo", kText, {}, {std::move(table)}});
    Node translation{u"Translation", kBinary, {}, {}};
    for (auto [language, code_page] : r.translations)
        put_le(translation.value, language, 2), put_le(translation.value, code_page, 2);
    root.children.push_back(Node{u"VarFileInfo", kText, {}, {std::move(translation)}});
    return root;
}

class NodeReader {
public:
    explicit NodeReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    // Reads the node at `at`, which must end by `end`.
    std::optional<Node> read(size_t at, size_t end, int depth) const {
        // The encoded tree reaches depth 3 at its strings, so the limit leaves one spare level
        // while bounding recursion on damaged input. Six bytes are the three header words.
        if (depth > 4 || at + 6 > end) return std::nullopt;
        size_t length = u16(at), value_length = u16(at + 2);
        Node node;
        node.type = uint16_t(u16(at + 4));
        // The minimum length also keeps the child loop moving: a child is accepted here before its
        // length is used to step to the next.
        if (length < 6 || at + length > end || node.type > kText) return std::nullopt;
        // Narrowing the end to this node keeps its key, value and children from reaching into a
        // sibling.
        end = at + length;
        size_t pos = at + 6;
        for (;; pos += 2) {
            if (pos + 2 > end) return std::nullopt;
            if (u16(pos) == 0) break;
            node.key += char16_t(u16(pos));
        }
        // Skips the NUL, then the padding. For the root, 6 header bytes, 30 key bytes and the NUL
        // end at 38, so the value starts at 40.
        pos = align(pos + 2);
        size_t value_bytes = node.type == kText ? value_length * 2 : value_length;
        if (pos + value_bytes > end) return std::nullopt;
        node.value.assign(m_bytes.begin() + pos, m_bytes.begin() + pos + value_bytes);
        // Fewer than six bytes left cannot hold a child: they are padding.
        for (pos = align(pos + value_bytes); pos + 6 <= end; pos = align(pos + u16(pos))) {
            // One damaged child rejects the whole tree; no partial result is returned.
            auto child = read(pos, end, depth + 1);
            if (!child) return std::nullopt;
            node.children.push_back(std::move(*child));
        }
        return node;
    }

private:
    size_t u16(size_t at) const { return get_le(m_bytes, at, 2); }
    // Rounds up to a multiple of four from the start of the span, which must therefore be the
    // start of the record.
    static size_t align(size_t at) { return (at + 3) & ~size_t(3); }
    std::span<const uint8_t> m_bytes;
};

// Stops at the first NUL, or at the end of the value if there is none; an odd last byte is
// ignored.
std::string text_value(const Node& node) {
    std::u16string text;
    for (size_t i = 0; i + 1 < node.value.size(); i += 2) {
        char16_t c = char16_t(node.value[i] | (node.value[i + 1] << 8));
        if (c == 0) break;
        text += c;
    }
    return to_utf8(text);
}

bool read_fixed_info(const Node& root, VersionRecord& r) {
    // The size check must precede the reads at fixed offsets below.
    if (root.key != u"VS_VERSION_INFO" || root.value.size() != kFixedInfoSize) return false;
    if (get_le(root.value, 0) != kFixedFileInfoSignature) return false;
    auto split = [](uint32_t high, uint32_t low) {
        return std::array<uint16_t, 4>{uint16_t(high >> 16), uint16_t(high), uint16_t(low >> 16), uint16_t(low)};
    };
    r.file_version = split(get_le(root.value, 8), get_le(root.value, 12));
    r.product_version = split(get_le(root.value, 16), get_le(root.value, 20));
    r.file_flags = get_le(root.value, 28);
    r.file_os = get_le(root.value, 32);
    r.file_type = get_le(root.value, 36);
    return true;
}

// Nodes with other keys are skipped, and only the first string table is used. Repeated names are
// kept as separate entries in file order.
void read_children(const Node& root, VersionRecord& r) {
    for (const Node& child : root.children) {
        if (child.key == u"StringFileInfo" && !child.children.empty()) {
            const Node& table = child.children.front();
            r.string_table_key = to_utf8(table.key);
            for (const Node& s : table.children) r.strings.emplace_back(to_utf8(s.key), text_value(s));
        } else if (child.key == u"VarFileInfo") {
            for (const Node& var : child.children) {
                if (var.key != u"Translation") continue;
                // Each pair takes four bytes; a shorter remainder is dropped.
                for (size_t i = 0; i + 3 < var.value.size(); i += 4)
                    r.translations.emplace_back(uint16_t(var.value[i] | var.value[i + 1] << 8),
                                                uint16_t(var.value[i + 2] | var.value[i + 3] << 8));
            }
        }
    }
}

}  // namespace

std::vector<uint8_t> encode_version_record(const VersionRecord& record) {
    std::vector<uint8_t> out;
    write_node(out, root_node(record));
    return out;
}

std::optional<VersionRecord> read_version_record(std::span<const uint8_t> bytes) {
    // Bytes after the root's own length are ignored. Empty input fails the header check and gives
    // nullopt.
    auto root = NodeReader(bytes).read(0, bytes.size(), 0);
    VersionRecord record;
    if (!root || !read_fixed_info(*root, record)) return std::nullopt;
    read_children(*root, record);
    return record;
}

}  // namespace kz
