// The service chat and the web site: both are a built-in address text handed
// to OpenWebAddress of the application interface library, which passes it to
// the desktop's shell unchanged. The outcome is not looked at.
#include "app/program.h"
#include "app/runtime_calls.h"
#include "assets/constants_layout.h"
#include "assets/embedded.h"

namespace kz::app {

namespace {

void open_web_address(uint32_t text_offset) {
    const char* address = reinterpret_cast<const char*>(assets::constant(text_offset));
    call_library(library::ApplicationInterface, app_command::OpenWebAddress, {TypedValue::text(address)});
}

}  // namespace

void open_service_chat() { open_web_address(constants::kChatAddress); }

void service_link_released(int32_t, int32_t, int32_t) { open_service_chat(); }

void contact_label_released(int32_t, int32_t, int32_t) { open_service_chat(); }

void site_link_released(int32_t, int32_t, int32_t) { open_web_address(constants::kSiteAddress); }

}  // namespace kz::app
