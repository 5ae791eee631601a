/*
 * Builds one byte string and an index to it. build walks the ordered constants and fetches each
 * one's content by kind; the add functions append it and push one entry each to m_items and
 * m_offsets, so equal positions in both describe the same constant, which offset_of relies on.
 */
#include "assets/pack/constants_segment.h"

#include <stdexcept>

#include "assets/windows/built_in_texts.h"
#include "assets/windows/utf8_to_gbk.h"
#include "runtime/byte_array.h"

namespace kz::assets {
ConstantsSegment ConstantsSegment::build(const PackedPictures& pictures) {
    ConstantsSegment segment;
    for (const Constant& c : constants_in_order_of_first_mention()) {
        switch (c.kind) {
            case Constant::Kind::ChatAddress:
                segment.add_text(c, to_gbk(chat_address()));
                break;
            case Constant::Kind::SiteAddress:
                segment.add_text(c, to_gbk(site_address()));
                break;
            case Constant::Kind::ShapePicture:
                segment.add_byte_array(c, pictures.shape());
                break;
            case Constant::Kind::Banner:
                segment.add_byte_array(c, pictures.banner(c.gallery, c.page, c.row));
                break;
        }
    }
    return segment;
}

void ConstantsSegment::add_text(const Constant& constant, const std::string& gbk) {
    // A zero byte inside would end the text early for whoever reads up to the terminator.
    if (gbk.find('\0') != std::string::npos) throw std::invalid_argument("a text constant holds a zero byte");
    m_items.push_back(constant);
    // Taken before the bytes go in: a three-byte text at offset 0 fills four bytes, so the next
    // item starts at 4.
    m_offsets.push_back(static_cast<uint32_t>(m_bytes.size()));
    m_bytes.insert(m_bytes.end(), gbk.begin(), gbk.end());
    m_bytes.push_back(0);
}

void ConstantsSegment::add_byte_array(const Constant& constant, const tpl::Bytes& bytes) {
    m_items.push_back(constant);
    m_offsets.push_back(static_cast<uint32_t>(m_bytes.size()));
    byte_array::append(m_bytes, bytes);
}

uint32_t ConstantsSegment::offset_of(const Constant& constant) const {
    // All fields are compared, so a constant that is no banner must keep its default gallery, page
    // and row to be found.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == constant) return m_offsets[i];
    throw std::out_of_range("the constants segment holds no such constant");
}

}  // namespace kz::assets
