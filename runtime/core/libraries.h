// The runtime's four support libraries, as the program header's library
// table lists them (library numbers 1 to 4).
#pragma once

#include "runtime/program_header.h"

namespace kz {

extern const SupportLibraryRecord kCoreLibrary;            // 核心运行库 5.0 build 64
extern const SupportLibraryRecord kInterfaceLibraryOne;    // 界面扩展库一 2.0 build 2
extern const SupportLibraryRecord kInterfaceLibraryThree;  // 界面扩展库三 3.0 build 2
extern const SupportLibraryRecord kApplicationLibrary;     // 应用服务库 3.0 build 0

}  // namespace kz
