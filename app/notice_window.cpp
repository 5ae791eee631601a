// The notice window: every hero gallery button opens it as a modal dialog
// (LoadWindow returns once it is gone), its confirm label closes it.
#include "app/program.h"
#include "app/runtime_calls.h"

namespace kz::app {

namespace {

void open_notice_window() {
    call_core(core_command::LoadWindow, {notice_window_ref(), TypedValue::omitted(), TypedValue::logical(true)});
}

}  // namespace

#define KZ_HERO_GET(n) \
    void hero_get_##n##_clicked() { open_notice_window(); }
KZ_HERO_GET(1)
KZ_HERO_GET(2)
KZ_HERO_GET(3)
KZ_HERO_GET(4)
KZ_HERO_GET(5)
KZ_HERO_GET(6)
KZ_HERO_GET(7)
KZ_HERO_GET(8)
KZ_HERO_GET(9)
KZ_HERO_GET(10)
KZ_HERO_GET(11)
KZ_HERO_GET(12)
KZ_HERO_GET(13)
KZ_HERO_GET(14)
KZ_HERO_GET(15)
#undef KZ_HERO_GET

void ok_label_released(int32_t, int32_t, int32_t) {
    call_core(core_command::DestroyUnit, {notice_window_ref(), TypedValue::omitted()});
}

}  // namespace kz::app
