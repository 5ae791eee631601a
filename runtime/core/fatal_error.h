// The runtime's ways of ending a run early.
//
// A fatal runtime error is thrown as FatalError from wherever it is found
// (property access, dispatch, start-up) and caught by run_application, which
// shows the error box, releases what the runtime holds without calling the
// clean-up routine and returns -1. Program routines are plain C++ routines,
// so unwinding through them is safe. ProgramEnd carries the code of the
// end-the-program entry; DisplayGone is thrown when the desktop goes away.
#pragma once

#include <cstdint>
#include <string>

namespace kz::core {

struct FatalError {
    int32_t code = 0;
    std::string message;  // GBK
};

struct ProgramEnd {
    int32_t code = 0;
};

struct DisplayGone {};

// The error box's text, in GBK: "运行时出错!" CR LF CR LF, then the code line
// when the code is not 0, then the message line when there is a message.
std::string compose_fatal_text(int32_t code, const std::string& message_gbk);

// The texts of the fatal errors the runtime raises itself, in GBK.
namespace fatal_text {
extern const char* const kTemplatesUnreadable;   // 载入窗口模板数据段出错!
extern const char* const kWindowNotInTemplates;  // 未载入欲访问窗口组件所在的窗口
extern const char* const kWindowNotLoaded;       // 指定窗口尚未载入
extern const char* const kNoEventWindow;         // 未找到引发事件的窗口
extern const char* const kNoEventUnit;           // 未找到引发事件的窗口组件
extern const char* const kEventUnitInvalid;      // 引发事件的窗口组件无效
extern const char* const kOutOfMemory;           // 内存不足
extern const char* const kBoxTitle;              // 错误
}  // namespace fatal_text

}  // namespace kz::core
