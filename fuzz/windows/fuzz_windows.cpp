// Any bytes as the program's window template block: the runtime reads it at
// start-up, then every window of its list is loaded on the headless desktop,
// its tab controls step through their pages, and each window is painted,
// hovered, clicked and double-clicked at a grid of points. A damaged block
// may end only in the error box or in windows that are not built; any crash,
// hang, leak or undefined behaviour is a finding. The scripted input ends by
// destroying every window; should any survive, the desktop goes away once the
// script is used up, which ends every run.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/core/application.h"
#include "runtime/core/libraries.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/templates/templates.h"

namespace {

using namespace kz;

// The font libraries keep their caches for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Windows larger than this are left unloaded, so that each run stays within
// the fuzzer's memory limit; larger geometry beyond the held range is still
// loaded, since it must fail before anything is allocated.
constexpr int64_t kMostPixels = int64_t{1} << 22;

struct ToLoad {
    uint32_t window = 0, own = 0;
    std::vector<uint32_t> tab_controls;
};

std::vector<ToLoad> g_windows;

// Handler slots: even ones take x, y and the key state and do nothing, odd
// ones return Logical false and so keep the input from their unit.
constexpr uint32_t kSlots = 16;
void ignore(int32_t, int32_t, int32_t) {}
TypedValue refuse(const int32_t*, int32_t) { return TypedValue::logical(false); }
const HandlerRoutine* handler_table() {
    static HandlerRoutine table[kSlots];
    for (uint32_t i = 0; i < kSlots; ++i)
        table[i] = i % 2 ? HandlerRoutine{nullptr, nullptr, &refuse} : HandlerRoutine{nullptr, &ignore, nullptr};
    return table;
}

std::vector<ToLoad> windows_of(std::span<const uint8_t> bytes) {
    std::vector<ToLoad> out;
    try {
        for (const tpl::WindowEntry& w : tpl::read_block(bytes).windows) {
            if (w.units.empty() || w.unit_ids.empty()) continue;
            const tpl::UnitItem& own = w.units[0];
            if (tpl::geometry_held(own) && int64_t{own.width} * own.height > kMostPixels) continue;
            ToLoad load{w.window_id, w.unit_ids[0], {}};
            for (size_t i = 1; i < w.units.size() && i < w.unit_ids.size(); ++i)
                if (w.units[i].control_type == unit_type::TabControl) load.tab_controls.push_back(w.unit_ids[i]);
            out.push_back(std::move(load));
        }
    } catch (const tpl::TemplateReadError&) {
        // The runtime reads the same bytes and shows the error box.
    }
    return out;
}

void step_pages(const ToLoad& w) {
    const RuntimeEntryTable& rt = runtime_entry_table();
    for (uint32_t tab : w.tab_controls) {
        for (uint32_t page : {1u, 0u, 7u}) {
            rt.set_unit_property(w.window, tab, prop::TabCurrentTab, prop::WholeValue, page, 0);
            (void)rt.get_unit_property(w.window, tab, prop::TabCurrentTab, prop::WholeValue);
        }
    }
}

int32_t program_entry() {
    const RuntimeEntryTable& rt = runtime_entry_table();
    rt.service(service::InitRuntime, 0);
    for (const ToLoad& w : g_windows) {
        TypedValue args[3] = {TypedValue::window_ref(w.window, w.own), TypedValue::omitted(),
                              TypedValue::logical(false)};
        TypedValue loaded = rt.call_core_command(core_command::LoadWindow, 3, args);
        if (loaded.type == DataType::Logical && loaded.value == 1) step_pages(w);
    }
    rt.run_message_loop();
    return 0;
}

// Input at a 3 x 3 grid of points of every window the desktop shows.
void drive(HeadlessPlatform& p) {
    for (NativeWindow id : p.windows()) {
        const HeadlessPlatform::Window* w = p.window(id);
        if (!w) continue;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                int x = w->x + w->width * i / 4, y = w->y + w->height * j / 4;
                p.move_to(x, y);
                if ((i + j) % 2)
                    p.click(x, y);
                else
                    p.double_click(x, y);
            }
        p.move_to(w->x - 10, w->y - 10);
    }
}

// The end of a run: every window is destroyed, so that the loop ends with
// its quit message once the last one is gone.
void destroy_windows() {
    for (const ToLoad& w : g_windows) {
        TypedValue args[2] = {TypedValue::window_ref(w.window, w.own), TypedValue::omitted()};
        runtime_entry_table().call_core_command(core_command::DestroyUnit, 2, args);
    }
}

const SupportLibraryRecord* const kLibraries[4] = {&kCoreLibrary, &kInterfaceLibraryOne, &kInterfaceLibraryThree,
                                                   &kApplicationLibrary};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block(data, data + size);
    g_windows = windows_of(block);
    ProgramHeader header{};
    header.program_kind = 3;
    header.identifier_counter = 0x13740;
    header.templates_start = block.data();
    header.templates_size = static_cast<uint32_t>(block.size());
    header.library_count = 4;
    header.library_table = kLibraries;
    header.handler_table = handler_table();
    header.handler_count = kSlots;
    HeadlessPlatform platform;
    platform.add_step([](HeadlessPlatform&) {});  // the first paint
    platform.add_step(drive);
    platform.add_step([](HeadlessPlatform& p) { p.key(PlatformEvent::Key::Escape); });
    platform.add_step([](HeadlessPlatform&) { destroy_windows(); });
    (void)run_application(header, &program_entry, platform);
    return 0;
}
