// The program's support-library table, filled with the runtime's own records
// in library-number order: 核心运行库, 界面扩展库一, 界面扩展库三, 应用服务库.
#include "app/program_header.h"
#include "runtime/core/libraries.h"

namespace kz::app {

const SupportLibraryRecord* const library_table[kLibraryCount] = {&kCoreLibrary, &kInterfaceLibraryOne,
                                                                  &kInterfaceLibraryThree, &kApplicationLibrary};

}  // namespace kz::app
