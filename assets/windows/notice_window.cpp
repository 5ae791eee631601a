// NoticeWindow: a borderless window tiled with the notice picture and one
// transparent label over the picture's painted confirm button. It binds no
// event of its own, so nothing ever refuses its close request.
#include "assets/windows/unit_factory.h"
#include "assets/windows/windows.h"
#include "blueprint/identifiers.h"
#include "runtime/templates/encoder.h"
#include "runtime/types.h"

namespace kz::assets {
namespace {

// Describes the notice window and gathers both windows into the block. The notice entry is written
// out directly, with one window unit and one label, and needs no child list because the label sits
// on the window itself. describe_windows is the way in: it passes the same pictures to both
// descriptions and stores the main window first.
tpl::UnitItem notice_window_unit(const TemplatePictures& pictures) {
    tpl::UnitItem unit = make_unit(unit_type::Window, "", {50, 50, 392, 199}, 0, kDefaultPointer);
    tpl::WindowData data;
    data.version = 6;
    data.border = 0;
    data.picture_mode = 1;
    data.background_colour = 0;
    data.maximize_button = 0;
    data.minimize_button = 0;
    data.control_button = 1;
    data.position = 1;
    data.movable = 1;
    data.esc_closes = 1;
    data.show_in_taskbar = 1;
    data.move_freely = 0;
    data.shape = 0;
    data.background_picture = pictures.notice;
    data.caption.clear();
    unit.type_data = tpl::encode_type_data(data);
    return unit;
}

// The rectangle covers columns 148 to 235 and rows 151 to 178, inside the painted button's fill of
// 137 to 243 and 149 to 179. The caption is part of the picture, so the label stays empty; moving
// the button means moving both.
tpl::UnitItem ok_label() {
    tpl::UnitItem unit =
        make_unit(unit_type::TransparentLabel, "透明标签_确定", {148, 151, 88, 28}, 0, kHandPointerKind);
    bind(unit, event::LeftButtonReleased, app::HandlerIndex::ok_label_released);
    tpl::LabelData data;
    data.version = 1;
    data.effect = 0;
    data.text_colour = 0;
    data.horizontal_align = 0;
    data.vertical_align = 1;
    data.word_wrap = 0;
    data.caption.clear();
    unit.type_data = tpl::encode_type_data(data);
    return unit;
}

}  // namespace

tpl::WindowEntry describe_notice_window(const TemplatePictures& pictures) {
    tpl::WindowEntry entry;
    entry.window_id = ids::kNoticeWindow;
    entry.header_word1 = 0;
    entry.header_word2 = ids::kNoticeWindowHeaderWord;
    // Ids and units pair up by index, so this list and the next must keep the same order.
    entry.unit_ids = {ids::kNoticeWindowUnit, ids::kOkLabel};
    entry.units = {notice_window_unit(pictures), ok_label()};
    return entry;
}

tpl::Block describe_windows(const TemplatePictures& pictures) {
    tpl::Block block;
    block.windows.push_back(describe_main_window(pictures));
    block.windows.push_back(describe_notice_window(pictures));
    return block;
}

}  // namespace kz::assets
