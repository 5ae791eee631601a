// Laying out the constants segment: the items in order of first mention,
// back to back with no header, alignment or filler. A text is its GBK bytes
// and one zero byte; a byte array is laid out as runtime/byte_array.h says.
// Each item is referred to by the offset of its first byte.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/pack/constant_order.h"
#include "assets/pack/packed_pictures.h"
#include "runtime/template_model.h"

namespace kz::assets {

class ConstantsSegment {
public:
    // Packs every constant; the texts come from built_in_texts.h.
    static ConstantsSegment build(const PackedPictures& pictures);

    const tpl::Bytes& bytes() const { return m_bytes; }
    const std::vector<Constant>& items() const { return m_items; }
    const std::vector<uint32_t>& item_offsets() const { return m_offsets; }
    // The offset of a constant's first byte; throws std::out_of_range when
    // the segment does not hold it.
    uint32_t offset_of(const Constant& constant) const;

private:
    void add_text(const Constant& constant, const std::string& gbk);
    void add_byte_array(const Constant& constant, const tpl::Bytes& bytes);

    tpl::Bytes m_bytes;
    std::vector<Constant> m_items;
    std::vector<uint32_t> m_offsets;
};

}  // namespace kz::assets
