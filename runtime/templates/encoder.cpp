// The encoder walks a copy of each structure with a ByteWriter; the walkers
// (format.h) take their structures by reference because the reader fills
// them through the same code.
#include "runtime/templates/encoder.h"

#include "runtime/templates/byte_writer.h"
#include "runtime/templates/format.h"

namespace kz::tpl {

namespace {

template <class T>
Bytes encode(const T& value) {
    T copy = value;
    ByteWriter writer;
    format::walk(writer, copy);
    return writer.take();
}

}  // namespace

Bytes encode_block(const Block& block) { return encode(block); }
Bytes encode_type_data(const WindowData& data) { return encode(data); }
Bytes encode_type_data(const PictureBoxData& data) { return encode(data); }
Bytes encode_type_data(const HyperlinkData& data) { return encode(data); }
Bytes encode_type_data(const PictureButtonData& data) { return encode(data); }
Bytes encode_type_data(const LabelData& data) { return encode(data); }
Bytes encode_type_data(const TabControlData& data) { return encode(data); }
Bytes encode_page_list(const PageList& list) { return encode(list); }

}  // namespace kz::tpl
