// Builds the metadata segments byte by byte. TIFF and Photoshop resources use
// their own byte orders (TIFF here little-endian, 8BIM and ICC big-endian).
#include "assets/picture_gen/jpeg_segments.h"

#include <cstring>

#include "runtime/templates/little_endian.h"

namespace kz::pictures {
namespace {

// The vector is grown first and then filled, so data must not point into out: the resize may move
// the storage. The test on n keeps memcpy away from the null pointer that an empty vector may
// return from data().
void put_bytes(std::vector<uint8_t>& out, const void* data, size_t n) {
    size_t at = out.size();
    out.resize(at + n);
    if (n) std::memcpy(out.data() + at, data, n);
}
// The length comes from strlen, which stops at the first NUL. Text with NULs inside, such as the
// Exif prefix, therefore goes through put_bytes with an explicit count.
void put_text(std::vector<uint8_t>& out, const char* text, bool with_nul) {
    put_bytes(out, text, std::strlen(text) + (with_nul ? 1 : 0));
}
// Only the low 16 bits of v are stored, high byte first. be32 builds on this: 0x12345678 is passed
// on as 0x1234 and 0x5678 and comes out as 12 34 56 78.
void be16(std::vector<uint8_t>& out, uint32_t v) { out.push_back(uint8_t(v >> 8)), out.push_back(uint8_t(v)); }
void be32(std::vector<uint8_t>& out, uint32_t v) { be16(out, v >> 16), be16(out, v & 0xFFFF); }
// Overwrites four bytes that already exist instead of appending, for fields whose value is known
// only later. The range at to at + 3 must lie inside out.
void set_be32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (24 - 8 * i));
}

void photoshop_resource(std::vector<uint8_t>& out, uint16_t id, const std::vector<uint8_t>& data) {
    put_text(out, "8BIM", false);
    be16(out, id);
    be16(out, 0);  // empty Pascal name, padded to even length
    // The length field counts the data alone, without the pad byte added below. The 7-byte version
    // resource records 7 but takes 4 + 2 + 2 + 4 + 7 + 1 = 20 bytes, which keeps the next resource
    // on an even offset.
    be32(out, uint32_t(data.size()));
    put_bytes(out, data.data(), data.size());
    if (data.size() % 2) out.push_back(0);
}

// Converts to signed fixed point with 16 fraction bits. The cast truncates towards zero, so half a
// unit is added with the sign of v to round to nearest: 0.9642 * 65536 = 63189.8 becomes 63190.
uint32_t s15(double v) { return uint32_t(int32_t(v * 65536.0 + (v < 0 ? -0.5 : 0.5))); }

std::vector<uint8_t> xyz_tag(double x, double y, double z) {
    std::vector<uint8_t> t;
    put_text(t, "XYZ ", false);
    be32(t, 0), be32(t, s15(x)), be32(t, s15(y)), be32(t, s15(z));
    return t;
}

std::vector<uint8_t> desc_tag(const char* text) {
    std::vector<uint8_t> t;
    put_text(t, "desc", false);
    be32(t, 0);
    // The count includes the terminating NUL, hence the + 1 that matches with_nul below.
    be32(t, uint32_t(std::strlen(text) + 1));
    put_text(t, text, true);
    be32(t, 0), be32(t, 0);  // no Unicode description
    be16(t, 0);
    t.push_back(0);  // no ScriptCode description
    // The ScriptCode text field has a fixed size of 67 bytes and is present even when its count is
    // 0.
    t.insert(t.end(), 67, 0);
    return t;
}

// Fields are found by position, so their order and widths must stay as they are. What is written
// up to the white point comes to 80 bytes, and the last insert adds 48 zeros to reach the fixed
// 128.
std::vector<uint8_t> icc_header() {
    std::vector<uint8_t> h;
    be32(h, 0);  // size, set at the end
    be32(h, 0);  // preferred CMM
    be32(h, 0x02100000);
    put_text(h, "mntrRGB XYZ ", false);
    for (uint32_t v : {2000u, 1u, 1u, 0u, 0u, 0u}) be16(h, v);  // fixed creation date
    put_text(h, "acsp", false);
    h.insert(h.end(), 4 + 4 + 4 + 4 + 8 + 4, 0);  // platform, flags, maker, model, attributes, intent
    be32(h, s15(0.9642)), be32(h, s15(1.0)), be32(h, s15(0.8249));
    h.insert(h.end(), 128 - h.size(), 0);  // creator, profile id, reserved
    return h;
}

}  // namespace

std::vector<uint8_t> exif_segment() {
    std::vector<uint8_t> s;
    put_bytes(s, "Exif\0\0", 6);
    put_bytes(s, "II*\0", 4);
    // The offset counts from the "II" byte order mark, not from the Exif prefix: 2 bytes of mark,
    // 2 of magic number and 4 for this offset make 8.
    put_le(s, 8);     // first IFD right after the header
    put_le(s, 1, 2);  // one entry
    // A SHORT fills only half of the entry's four-byte value field, so a zero SHORT follows it to
    // complete the 12-byte entry.
    put_le(s, 0x0112, 2), put_le(s, 3, 2), put_le(s, 1), put_le(s, 1, 2),
        put_le(s, 0, 2);  // Orientation, SHORT, 1, top-left
    put_le(s, 0);         // no next IFD
    return s;
}

std::vector<uint8_t> xmp_segment(const std::string& title) {
    std::string packet =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmp:CreatorTool=\"kz_picture_gen\">"
        "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
        title + "</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"r\"?>";
    std::vector<uint8_t> s;
    // The NUL ends the namespace string that identifies the segment; the packet after it is
    // written by its size and has no terminator.
    put_text(s, "http://ns.adobe.com/xap/1.0/", true);
    put_bytes(s, packet.data(), packet.size());
    return s;
}

std::vector<uint8_t> photoshop_segment() {
    std::vector<uint8_t> s;
    put_text(s, "Photoshop 3.0", true);
    std::vector<uint8_t> resolution;  // 72 dpi both ways, shown in inches
    // The resolution is 16.16 fixed point, so 72 is shifted up by 16 bits. Each axis takes 8
    // bytes, 16 in all.
    for (int axis = 0; axis < 2; ++axis) be32(resolution, 72u << 16), be16(resolution, 1), be16(resolution, 1);
    photoshop_resource(s, 0x03ED, resolution);
    photoshop_resource(s, 0x0404, {0x1C, 0x02, 0x00, 0x00, 0x02, 0x00, 0x04});  // IPTC record version 4
    return s;
}

std::vector<uint8_t> ducky_segment(int quality) {
    std::vector<uint8_t> s;
    put_text(s, "Ducky", false);
    // The 4 is the byte count of the quality value after it, so it must change if that value's
    // width does.
    be16(s, 1), be16(s, 4), be32(s, uint32_t(quality));  // block 1: quality
    be16(s, 0);                                          // end of blocks
    return s;
}

std::vector<uint8_t> srgb_icc_profile() {
    struct Tag {
        const char* signature;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> curve;
    put_text(curve, "curv", false);
    be32(curve, 0), be32(curve, 1), be16(curve, 0x0233), be16(curve, 0);  // gamma 2.2 (u8Fixed8)
    std::vector<uint8_t> copyright;
    put_text(copyright, "text", false);
    be32(copyright, 0);
    put_text(copyright, "No copyright, use freely", true);
    std::vector<Tag> tags = {{"desc", desc_tag("Kestrow-Zorvik sRGB")},
                             {"cprt", copyright},
                             {"wtpt", xyz_tag(0.9642, 1.0, 0.8249)},
                             {"rXYZ", xyz_tag(0.4361, 0.2225, 0.0139)},
                             {"gXYZ", xyz_tag(0.3851, 0.7169, 0.0971)},
                             {"bXYZ", xyz_tag(0.1431, 0.0606, 0.7141)},
                             {"rTRC", curve},
                             {"gTRC", curve},
                             {"bTRC", curve}};
    std::vector<uint8_t> p = icc_header();
    be32(p, uint32_t(tags.size()));
    // The table starts at 128 + 4 = 132. Its 9 entries of 12 bytes are reserved as zeros here, so
    // the first tag's data lands at offset 240, and each entry is filled once its data offset is
    // known.
    size_t table = p.size();
    p.resize(table + tags.size() * 12);
    for (size_t i = 0; i < tags.size(); ++i) {
        while (p.size() % 4) p.push_back(0);
        std::memcpy(&p[table + i * 12], tags[i].signature, 4);
        // The offset is taken after the padding and before the data is appended, so it is a
        // multiple of four. The size leaves padding out. Positions in p are kept as indexes
        // because put_bytes may reallocate it.
        set_be32(p, table + i * 12 + 4, uint32_t(p.size()));
        set_be32(p, table + i * 12 + 8, uint32_t(tags[i].data.size()));
        put_bytes(p, tags[i].data.data(), tags[i].data.size());
    }
    while (p.size() % 4) p.push_back(0);
    // The header's size field can be filled only now, because it covers the final padding too.
    set_be32(p, 0, uint32_t(p.size()));
    return p;
}

}  // namespace kz::pictures
