// Composing the fatal error box's text; the runtime's own error texts.
#include "runtime/core/fatal_error.h"

namespace kz::core {

namespace fatal_text {
// These texts are GBK bytes written as escapes, so they do not depend on the encoding of the
// source file. The closing exclamation mark is no hex digit and therefore ends the last escape.
const char* const kTemplatesUnreadable =
    "\xD4\xD8\xC8\xEB\xB4\xB0\xBF\xDA\xC4\xA3\xB0\xE5\xCA\xFD\xBE\xDD\xB6\xCE\xB3\xF6\xB4\xED!";  // 载入窗口模板数据段出错!
const char* const kWindowNotInTemplates =
    "\xCE\xB4\xD4\xD8\xC8\xEB\xD3\xFB\xB7\xC3\xCE\xCA\xB4\xB0\xBF\xDA\xD7\xE9\xBC\xFE\xCB\xF9\xD4\xDA\xB5\xC4\xB4\xB0"
    "\xBF\xDA";  // 未载入欲访问窗口组件所在的窗口
const char* const kWindowNotLoaded =
    "\xD6\xB8\xB6\xA8\xB4\xB0\xBF\xDA\xC9\xD0\xCE\xB4\xD4\xD8\xC8\xEB";  // 指定窗口尚未载入
const char* const kNoEventWindow =
    "\xCE\xB4\xD5\xD2\xB5\xBD\xD2\xFD\xB7\xA2\xCA\xC2\xBC\xFE\xB5\xC4\xB4\xB0\xBF\xDA";  // 未找到引发事件的窗口
const char* const kNoEventUnit =
    "\xCE\xB4\xD5\xD2\xB5\xBD\xD2\xFD\xB7\xA2\xCA\xC2\xBC\xFE\xB5\xC4\xB4\xB0\xBF\xDA\xD7\xE9\xBC\xFE";  // 未找到引发事件的窗口组件
const char* const kEventUnitInvalid =
    "\xD2\xFD\xB7\xA2\xCA\xC2\xBC\xFE\xB5\xC4\xB4\xB0\xBF\xDA\xD7\xE9\xBC\xFE\xCE\xDE\xD0\xA7";  // 引发事件的窗口组件无效
const char* const kOutOfMemory = "\xC4\xDA\xB4\xE6\xB2\xBB\xD7\xE3";                             // 内存不足
const char* const kBoxTitle = "\xB4\xED\xCE\xF3";                                                // 错误
}  // namespace fatal_text

namespace {
const char* const kHeading = "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!";      // 运行时出错!
const char* const kCodeLabel = "\xB4\xED\xCE\xF3\xB4\xFA\xC2\xEB\xA3\xBA";     // 错误代码：
const char* const kMessageLabel = "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";  // 错误信息：
}  // namespace

// Joins bytes without converting them, so the message must already be GBK like the labels;
// run_application's error box converts the finished text to UTF-8 in one go.
std::string compose_fatal_text(int32_t code, const std::string& message_gbk) {
    std::string text = kHeading;
    text += "\r\n\r\n";
    // Code 0 means there is no code to show. Running out of memory is reported with code 0, so its
    // box has the heading, a blank line and the message line only.
    if (code != 0) {
        text += kCodeLabel;
        text += std::to_string(code);
        text += "\r\n\r\n";
    }
    // With code 5 and an empty message the text ends after the code line and its blank line.
    if (!message_gbk.empty()) {
        text += kMessageLabel;
        text += message_gbk;
        text += "\r\n";
    }
    return text;
}

}  // namespace kz::core
