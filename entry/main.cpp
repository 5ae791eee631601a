// The executable: opens the X11 desktop, points the program at the runtime's
// entry table and runs the program as the runtime's application start-up
// does. This folder is the only place where the program, the runtime core and
// a backend meet; the program's routines are reached only through its header
// and program_entry.
#include <cstdio>
#include <string>

#include "app/program.h"
#include "app/program_header.h"
#include "app/runtime_link.h"
#include "assets/embedded.h"
#include "runtime/core/application.h"
#include "runtime/x11/x11_platform.h"

int main() {
    std::string error;
    auto platform = kz::open_x11_platform(&error);
    if (!platform) {
        std::fprintf(stderr, "kestrow-zorvik: %s\n", error.c_str());
        return 1;
    }
    kz::app::runtime = &kz::runtime_entry_table();
    kz::ProgramResources resources{
        {kz_icon_group, static_cast<size_t>(kz_icon_group_end - kz_icon_group)},
    };
    // A fatal runtime error gives -1: status 255.
    return kz::run_application(kz::app::program_header, kz::app::program_entry, *platform, resources);
}
