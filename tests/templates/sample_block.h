// Test fixtures: a small two-window block that uses every unit type and every
// item field with distinct values. The structures compare whole with ==, and
// print through model_printer.h when they differ.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/template_model.h"
#include "runtime/templates/little_endian.h"
#include "tests/templates/model_printer.h"

namespace kz::tpl::test {

constexpr uint32_t kWindowType = 0x00010001;
constexpr uint32_t kPictureBoxType = 0x00010006;
constexpr uint32_t kHyperlinkType = 0x0001001D;
constexpr uint32_t kPictureButtonType = 0x0001002D;
constexpr uint32_t kLabelType = 0x00020005;
constexpr uint32_t kTabControlType = 0x00030002;

WindowData sample_window_data();
PictureBoxData sample_picture_box_data();
HyperlinkData sample_hyperlink_data();
PictureButtonData sample_picture_button_data();
LabelData sample_label_data();
PageList sample_page_list();
TabControlData sample_tab_control_data();

// MainWindow-like: the window unit, a tab control holding a picture box, a
// hyperlink box and a picture button on three pages, and a label; then a
// NoticeWindow-like window with its own unit and a label.
Block sample_block();

// A unit with the given type, identifier-free fields set to plain values.
UnitItem plain_unit(uint32_t control_type, Bytes type_data);

}  // namespace kz::tpl::test
