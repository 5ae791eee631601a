// Test programs for the runtime: small window templates made with the
// encoder, a recording handler table, a program entry shaped like the real
// one, and picture fixtures (JPEG and GIF written by the picture tests'
// fixtures library, icon files written here).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/application.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/template_model.h"

namespace kz::test {

// Handler slots: 0 to 9 take x, y and the key state; 10 to 13 take nothing;
// 14 to 17 return a Logical (false when refused).
constexpr uint32_t kMouseSlot = 0;
constexpr uint32_t kNoArgsSlot = 10;
constexpr uint32_t kResultSlot = 14;
// 18 to 27 take x, y and the key state too, so that the real block's 28
// handler words all name a routine.
constexpr uint32_t kSlotCount = 28;

struct Call {
    uint32_t slot = 0;
    int32_t x = 0, y = 0, keys = 0;
    int32_t argc = 0;
};

struct Recorder {
    std::vector<Call> calls;
    std::function<void()> hooks[kSlotCount];
    bool refuse[kSlotCount] = {};
    int cleanup_calls = 0;
    int start_calls = 0;
    // "init N" and "end N" from support library N, "cleanup" from the
    // clean-up routine, in the order they came.
    std::vector<std::string> lifecycle;
    int count(uint32_t slot) const;
    void reset();
};
Recorder& recorder();
const HandlerRoutine* handler_table();

// Building templates.
tpl::UnitItem window_item(const tpl::WindowData& data, int w, int h, uint32_t flags = tpl::flag::Visible);
tpl::UnitItem control_item(uint32_t type, tpl::Bytes type_data, Rect r, uint32_t container = 0);
tpl::UnitItem label_item(Rect r, uint32_t container = 0, std::string caption = "");
tpl::WindowData plain_window_data(uint32_t background = 0x00000000);
void bind(tpl::UnitItem& item, int32_t event, uint32_t slot);
// A tab control whose child list holds `pages` (0 between pages).
tpl::UnitItem tab_item(Rect r, const std::vector<std::vector<uint32_t>>& pages);

// One window template: unit 0 first, then the controls with their ids.
struct WindowLayout {
    uint32_t window_id = 0x52000001;
    uint32_t own_id = 0x06000002;
    tpl::UnitItem own;
    std::vector<std::pair<uint32_t, tpl::UnitItem>> controls;
    tpl::WindowEntry entry() const;
};

// The program under test: what its start routine does, then the loop.
class TestProgram {
public:
    explicit TestProgram(std::vector<tpl::WindowEntry> windows);
    explicit TestProgram(std::vector<uint8_t> block_bytes);
    std::function<void()> start;
    bool run_loop = true;
    ProgramResources resources;
    int run(HeadlessPlatform& platform);
    ProgramHeader& header() { return m_header; }

private:
    void fill_header();
    std::vector<uint8_t> m_block;
    ProgramHeader m_header{};
};

// Calls into the runtime as the program does.
bool load_window(uint32_t window, uint32_t own, bool dialog);
void destroy_window(uint32_t window, uint32_t own);
uint64_t get_property(uint32_t window, uint32_t unit, int32_t property);
void set_property(uint32_t window, uint32_t unit, int32_t property, uint64_t value);

// A byte array as the constants segment holds it: dimension count, length, bytes.
std::vector<uint8_t> constant_array(const std::vector<uint8_t>& bytes);

// A baseline JPEG, every 8 x 8 block sampled 1 x 1, quality 100.
std::vector<uint8_t> make_jpeg(int w, int h, const std::function<uint32_t(int, int)>& rgb_at);
std::vector<uint8_t> solid_jpeg(int w, int h, uint32_t rgb);

// A one-image GIF89a with a global colour table of `palette` (0x00RRGGBB,
// at most 256 entries) and each pixel the entry `index_at` gives.
std::vector<uint8_t> make_gif(int w, int h, const std::vector<uint32_t>& palette,
                              const std::function<int(int, int)>& index_at);

// A .ico file of square 32-bit images with alpha, one per size, each filled
// with `argb`.
std::vector<uint8_t> make_ico(const std::vector<int>& sizes, uint32_t argb);

// Calls a command of support library 1 or of another library.
TypedValue core_command_call(uint32_t command, std::vector<TypedValue> args);
TypedValue library_command_call(uint32_t library, uint32_t command, std::vector<TypedValue> args);

// An integer command argument (the commands read only its value).
TypedValue integer_arg(uint32_t value);

// True when two 0x00RRGGBB colours differ by at most `tolerance` per channel.
bool near(uint32_t a, uint32_t b, int tolerance = 6);

std::string gbk(const std::string& utf8);

}  // namespace kz::test
