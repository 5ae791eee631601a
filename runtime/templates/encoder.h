// Writing the window template block and the units' type data, the inverse of
// the readers in templates.h; both follow the one field layout in format.h.
#pragma once

#include "runtime/template_model.h"

namespace kz::tpl {

Bytes encode_block(const Block& block);
Bytes encode_type_data(const WindowData& data);
Bytes encode_type_data(const PictureBoxData& data);
Bytes encode_type_data(const HyperlinkData& data);
Bytes encode_type_data(const PictureButtonData& data);
Bytes encode_type_data(const LabelData& data);
Bytes encode_type_data(const TabControlData& data);
Bytes encode_page_list(const PageList& list);

}  // namespace kz::tpl
