// The runtime's four support libraries. Their notification entries keep no
// state of their own: the runtime object holds everything, so initialising
// and ending have nothing to prepare or release here.
#include "runtime/core/libraries.h"

namespace kz {

namespace {
void core_notify(int32_t) {}
void interface_one_notify(int32_t) {}
void interface_three_notify(int32_t) {}
void application_notify(int32_t) {}
}  // namespace

const SupportLibraryRecord kCoreLibrary = {"\xBA\xCB\xD0\xC4\xD4\xCB\xD0\xD0\xBF\xE2", 5, 0, 64,
                                           core_notify};  // 核心运行库
const SupportLibraryRecord kInterfaceLibraryOne = {"\xBD\xE7\xC3\xE6\xC0\xA9\xD5\xB9\xBF\xE2\xD2\xBB", 2, 0, 2,
                                                   interface_one_notify};  // 界面扩展库一
const SupportLibraryRecord kInterfaceLibraryThree = {"\xBD\xE7\xC3\xE6\xC0\xA9\xD5\xB9\xBF\xE2\xC8\xFD", 3, 0, 2,
                                                     interface_three_notify};  // 界面扩展库三
const SupportLibraryRecord kApplicationLibrary = {"\xD3\xA6\xD3\xC3\xB7\xFE\xCE\xF1\xBF\xE2", 3, 0, 0,
                                                  application_notify};  // 应用服务库

}  // namespace kz
