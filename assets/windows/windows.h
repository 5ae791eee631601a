// The readable description of the program's two windows, MainWindow and
// NoticeWindow, turned into the plain template structures that the template
// encoder writes into the window template block.
#pragma once

#include "assets/windows/template_pictures.h"
#include "runtime/template_model.h"

namespace kz::assets {

tpl::WindowEntry describe_main_window(const TemplatePictures& pictures);
tpl::WindowEntry describe_notice_window(const TemplatePictures& pictures);

// Both windows, MainWindow first.
tpl::Block describe_windows(const TemplatePictures& pictures);

}  // namespace kz::assets
