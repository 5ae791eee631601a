#include "assets/pack/constants_segment.h"

#include <stdexcept>

#include "assets/windows/built_in_texts.h"
#include "assets/windows/gbk.h"

namespace kz::assets {
namespace {

void put_word(tpl::Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

ConstantsSegment ConstantsSegment::build(const PictureSet& pictures) {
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
    if (gbk.find('\0') != std::string::npos) throw std::invalid_argument("a text constant holds a zero byte");
    m_items.push_back(constant);
    m_offsets.push_back(static_cast<uint32_t>(m_bytes.size()));
    m_bytes.insert(m_bytes.end(), gbk.begin(), gbk.end());
    m_bytes.push_back(0);
}

void ConstantsSegment::add_byte_array(const Constant& constant, const tpl::Bytes& bytes) {
    m_items.push_back(constant);
    m_offsets.push_back(static_cast<uint32_t>(m_bytes.size()));
    put_word(m_bytes, 1);
    put_word(m_bytes, static_cast<uint32_t>(bytes.size()));
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

uint32_t ConstantsSegment::offset_of(const Constant& constant) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == constant) return m_offsets[i];
    throw std::out_of_range("the constants segment holds no such constant");
}

}  // namespace kz::assets
