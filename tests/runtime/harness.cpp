// The runtime tests' program, templates and fixtures.
#include "tests/runtime/harness.h"

#include <iconv.h>

#include <cstring>

#include "runtime/core/libraries.h"
#include "runtime/templates/encoder.h"
#include "runtime/templates/little_endian.h"
#include "tests/picture/picture_fixtures.h"

namespace kz::test {

namespace {

// Handlers are plain function pointers with no context argument, so what they record has to live
// in a global.
Recorder g_recorder;
// This is set only while TestProgram::run is active. program_entry follows it without a null
// check, so it must not be called in any other way.
TestProgram* g_program = nullptr;

// The call is stored before the hook runs, so a hook finds its own call last in the list. A hook
// that sets off further handlers adds their calls after it. Slots without a hook are only
// recorded.
void record(uint32_t slot, int32_t x, int32_t y, int32_t keys, int32_t argc) {
    g_recorder.calls.push_back({slot, x, y, keys, argc});
    if (g_recorder.hooks[slot]) g_recorder.hooks[slot]();
}

// A handler is not told which slot it was called through, so the slot number is a template
// argument and each table entry gets a function of its own.
template <uint32_t S>
void mouse_handler(int32_t x, int32_t y, int32_t keys) {
    record(S, x, y, keys, 3);
}
template <uint32_t S>
void no_args_handler() {
    record(S, 0, 0, 0, 0);
}
template <uint32_t S>
TypedValue result_handler(const int32_t* args, int32_t count) {
    // Only arguments covered by count are read, and the others are recorded as 0. With a count of
    // 1, x is args[0], y and keys are 0, and the recorded argc is 1, which tells a missing
    // argument from a real zero.
    record(S, count > 0 ? args[0] : 0, count > 1 ? args[1] : 0, count > 2 ? args[2] : 0, count);
    // The answer is logical true unless a test has set the refuse flag for this slot.
    return TypedValue::logical(!g_recorder.refuse[S]);
}

// An entry's position must equal its template argument, or calls would be recorded under the wrong
// slot. Slots 0 to 9 and 18 to 27 take mouse arguments, 10 to 13 take none, and 14 to 17 return a
// result. Each entry fills exactly one of its three pointers.
const HandlerRoutine kTable[kSlotCount] = {
    {nullptr, &mouse_handler<0>, nullptr},    {nullptr, &mouse_handler<1>, nullptr},
    {nullptr, &mouse_handler<2>, nullptr},    {nullptr, &mouse_handler<3>, nullptr},
    {nullptr, &mouse_handler<4>, nullptr},    {nullptr, &mouse_handler<5>, nullptr},
    {nullptr, &mouse_handler<6>, nullptr},    {nullptr, &mouse_handler<7>, nullptr},
    {nullptr, &mouse_handler<8>, nullptr},    {nullptr, &mouse_handler<9>, nullptr},
    {&no_args_handler<10>, nullptr, nullptr}, {&no_args_handler<11>, nullptr, nullptr},
    {&no_args_handler<12>, nullptr, nullptr}, {&no_args_handler<13>, nullptr, nullptr},
    {nullptr, nullptr, &result_handler<14>},  {nullptr, nullptr, &result_handler<15>},
    {nullptr, nullptr, &result_handler<16>},  {nullptr, nullptr, &result_handler<17>},
    {nullptr, &mouse_handler<18>, nullptr},   {nullptr, &mouse_handler<19>, nullptr},
    {nullptr, &mouse_handler<20>, nullptr},   {nullptr, &mouse_handler<21>, nullptr},
    {nullptr, &mouse_handler<22>, nullptr},   {nullptr, &mouse_handler<23>, nullptr},
    {nullptr, &mouse_handler<24>, nullptr},   {nullptr, &mouse_handler<25>, nullptr},
    {nullptr, &mouse_handler<26>, nullptr},   {nullptr, &mouse_handler<27>, nullptr},
};

// The count shows whether the cleanup ran at all, and the lifecycle entry shows where it fell
// among the library notifications.
void cleanup_routine() {
    ++g_recorder.cleanup_calls;
    g_recorder.lifecycle.push_back("cleanup");
}

// N is the library's place in the table below, counted from 1. The first library therefore records
// "init 1" and later "end 1", and an unexpected message shows up as "? 1".
template <int N>
void library_notify(int32_t message) {
    std::string what = message == library_message::Initialise    ? "init "
                       : message == library_message::ProgramEnds ? "end "
                                                                 : "? ";
    g_recorder.lifecycle.push_back(what + std::to_string(N));
}

// The runtime's four libraries under their own names, with notification
// entries that record what they are told.
const SupportLibraryRecord kTestLibraries[4] = {
    {kCoreLibrary.name, kCoreLibrary.major, kCoreLibrary.minor, kCoreLibrary.build, &library_notify<1>},
    {kInterfaceLibraryOne.name, kInterfaceLibraryOne.major, kInterfaceLibraryOne.minor, kInterfaceLibraryOne.build,
     &library_notify<2>},
    {kInterfaceLibraryThree.name, kInterfaceLibraryThree.major, kInterfaceLibraryThree.minor,
     kInterfaceLibraryThree.build, &library_notify<3>},
    {kApplicationLibrary.name, kApplicationLibrary.major, kApplicationLibrary.minor, kApplicationLibrary.build,
     &library_notify<4>},
};

// This plays the part of the program under test. The runtime is initialised and the cleanup
// routine registered before the start hook, so the hook may already call runtime commands. With
// run_loop off, the entry returns as soon as the hook does.
int32_t program_entry() {
    const RuntimeEntryTable& rt = runtime_entry_table();
    rt.service(service::InitRuntime, 0);
    rt.service(service::SetCleanupRoutine, reinterpret_cast<uint64_t>(&cleanup_routine));
    ++g_recorder.start_calls;
    if (g_program->start) g_program->start();
    if (g_program->run_loop) rt.run_message_loop();
    return 0;
}

const SupportLibraryRecord* const kLibraries[4] = {&kTestLibraries[0], &kTestLibraries[1], &kTestLibraries[2],
                                                   &kTestLibraries[3]};

}  // namespace

// The comparison yields 0 or 1, so adding it counts the matching calls.
int Recorder::count(uint32_t slot) const {
    int n = 0;
    for (const Call& c : calls) n += c.slot == slot;
    return n;
}

// Hooks and refuse flags are cleared along with the recorded calls, so a test has to set them
// after the reset.
void Recorder::reset() { *this = Recorder{}; }

Recorder& recorder() { return g_recorder; }
const HandlerRoutine* handler_table() { return kTable; }

// The window data is encoded here and now, so a later change to data does not reach the item.
// Callers that need another position overwrite left and top afterwards.
tpl::UnitItem window_item(const tpl::WindowData& data, int w, int h, uint32_t flags) {
    tpl::UnitItem item;
    item.control_type = unit_type::Window;
    item.left = 50;
    item.top = 50;
    item.width = w;
    item.height = h;
    item.flags = flags;
    item.mouse_pointer = {0, 0, 0, 0};
    item.type_data = tpl::encode_type_data(data);
    return item;
}

// The type data must already be encoded in the form that belongs to the given control type;
// nothing here checks that the two match.
tpl::UnitItem control_item(uint32_t type, tpl::Bytes type_data, Rect r, uint32_t container) {
    tpl::UnitItem item;
    item.control_type = type;
    item.left = r.x;
    item.top = r.y;
    item.width = r.w;
    item.height = r.h;
    item.container = container;
    item.mouse_pointer = {0, 0, 0, 0};
    item.type_data = std::move(type_data);
    return item;
}

tpl::UnitItem label_item(Rect r, uint32_t container, std::string caption) {
    tpl::LabelData d;
    d.caption = std::move(caption);
    return control_item(unit_type::TransparentLabel, tpl::encode_type_data(d), r, container);
}

tpl::WindowData plain_window_data(uint32_t background) {
    tpl::WindowData d;
    d.background_colour = background;
    return d;
}

// Bindings are appended, so binding the same event twice keeps both in order. The slot is an index
// into the handler table above, and is the number the recorder stores when the event fires.
void bind(tpl::UnitItem& item, int32_t event, uint32_t slot) { item.bindings.push_back({event, slot}); }

// The children form one flat list in which a 0 separates the pages, so pages {a, b} and {c} become
// a, b, 0, c. An empty page leaves two zeros side by side, as in a, 0, 0, c. No control on a page
// may therefore have the id 0.
tpl::UnitItem tab_item(Rect r, const std::vector<std::vector<uint32_t>>& pages) {
    tpl::TabControlData d;
    d.hide_headers = 1;
    tpl::PageList list;
    // The encoded page list needs one entry for each page, empty or not, to agree with the
    // separators written below.
    for (size_t i = 0; i < pages.size(); ++i) list.pages.emplace_back();
    d.tab_list = tpl::encode_page_list(list);
    tpl::UnitItem item = control_item(unit_type::TabControl, tpl::encode_type_data(d), r);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) item.children.push_back(0);
        for (uint32_t id : pages[i]) item.children.push_back(id);
    }
    return item;
}

// unit_ids and units run in parallel, so each id must be pushed together with its item. The
// window's own unit goes first and the controls follow in the order they were added.
tpl::WindowEntry WindowLayout::entry() const {
    tpl::WindowEntry e;
    e.window_id = window_id;
    e.header_word2 = 0x19000004;
    e.unit_ids.push_back(own_id);
    e.units.push_back(own);
    for (const auto& [id, item] : controls) {
        e.unit_ids.push_back(id);
        e.units.push_back(item);
    }
    return e;
}

TestProgram::TestProgram(std::vector<tpl::WindowEntry> windows) {
    tpl::Block block;
    block.windows = std::move(windows);
    // With no windows the block stays empty instead of holding an encoded block with zero entries,
    // so the header reports a template size of 0.
    if (!block.windows.empty()) m_block = tpl::encode_block(block);
    fill_header();
}

// The bytes are used exactly as given, with no encoding step, so a test can supply a block that
// the encoder would not produce.
TestProgram::TestProgram(std::vector<uint8_t> block_bytes) : m_block(std::move(block_bytes)) { fill_header(); }

// The header keeps a bare pointer into m_block, so this has to run after the block is filled, and
// again if the block is ever replaced or resized.
void TestProgram::fill_header() {
    m_header = {};
    m_header.program_kind = 3;
    m_header.identifier_counter = 0x13740;
    m_header.templates_start = m_block.data();
    m_header.templates_size = static_cast<uint32_t>(m_block.size());
    m_header.library_count = 4;
    m_header.library_table = kLibraries;
    m_header.handler_table = kTable;
    m_header.handler_count = kSlotCount;
}

// g_program is set first because program_entry reaches the hooks through it. The resources are
// read here and not in the constructor, so a test may still fill them in after creating the
// program. Only one program can run at a time.
int TestProgram::run(HeadlessPlatform& platform) {
    g_program = this;
    int code = run_application(m_header, &program_entry, platform, resources);
    g_program = nullptr;
    return code;
}

// Any result other than a logical 1 counts as failure, including one of another type.
bool load_window(uint32_t window, uint32_t own, bool dialog) {
    TypedValue args[3] = {TypedValue::window_ref(window, own), TypedValue::omitted(), TypedValue::logical(dialog)};
    TypedValue r = runtime_entry_table().call_core_command(core_command::LoadWindow, 3, args);
    return r.type == DataType::Logical && r.value == 1;
}

void destroy_window(uint32_t window, uint32_t own) {
    TypedValue args[2] = {TypedValue::window_ref(window, own), TypedValue::omitted()};
    runtime_entry_table().call_core_command(core_command::DestroyUnit, 2, args);
}

uint64_t get_property(uint32_t window, uint32_t unit, int32_t property) {
    return runtime_entry_table().get_unit_property(window, unit, property, prop::WholeValue);
}

// The entry takes the value as two 32-bit halves: 0x0000000100000002 is passed as low 2 and high
// 1.
void set_property(uint32_t window, uint32_t unit, int32_t property, uint64_t value) {
    runtime_entry_table().set_unit_property(window, unit, property, prop::WholeValue, static_cast<uint32_t>(value),
                                            static_cast<uint32_t>(value >> 32));
}

// A constant array is a 4-byte 1, a 4-byte length and then the bytes. Three bytes FF D8 FF are
// stored on a little-endian machine as 01 00 00 00 03 00 00 00 FF D8 FF, and an empty array is
// just the eight leading bytes with length 0.
std::vector<uint8_t> constant_array(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out(8 + bytes.size());
    int32_t one = 1, length = static_cast<int32_t>(bytes.size());
    std::memcpy(out.data(), &one, 4);
    std::memcpy(out.data() + 4, &length, 4);
    // An empty vector may give a null data pointer, which memcpy does not allow even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(out.data() + 8, bytes.data(), bytes.size());
    return out;
}

std::vector<uint8_t> make_jpeg(int w, int h, const std::function<uint32_t(int, int)>& rgb_at) {
    RgbImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = rgb_at(x, y);
            // Pixels are stored row by row with no padding, three bytes each in the order red,
            // green, blue. The widening to size_t keeps the product from overflowing an int.
            uint8_t* p = image.rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
            p[0] = static_cast<uint8_t>(v >> 16);
            p[1] = static_cast<uint8_t>(v >> 8);
            p[2] = static_cast<uint8_t>(v);
        }
    return encode_jpeg(image, {JpegLayout::Baseline, false, false, 100});
}

std::vector<uint8_t> solid_jpeg(int w, int h, uint32_t rgb) {
    return make_jpeg(w, h, [rgb](int, int) { return rgb; });
}

// The picture covers the whole GIF screen. index_at must return a valid position in the palette,
// since its result is cut down to one byte.
std::vector<uint8_t> make_gif(int w, int h, const std::vector<uint32_t>& palette,
                              const std::function<int(int, int)>& index_at) {
    GifImageSpec spec;
    spec.screen_w = spec.width = w;
    spec.screen_h = spec.height = h;
    spec.global_colours = palette;
    spec.indices.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) spec.indices[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(index_at(x, y));
    return encode_gif(spec, true);
}

// Each image is built completely first, because the directory written before the images needs
// their sizes.
std::vector<uint8_t> make_ico(const std::vector<int>& sizes, uint32_t argb) {
    std::vector<std::vector<uint8_t>> images;
    for (int n : sizes) {
        std::vector<uint8_t> dib;
        // The header adds up to the 40 bytes it announces: three 4-byte fields, two 2-byte fields
        // and the six 4-byte zeros below.
        put_le(dib, 40);
        put_le(dib, static_cast<uint32_t>(n));
        put_le(dib, static_cast<uint32_t>(n * 2));  // colour rows and mask rows
        put_le(dib, 1, 2);
        put_le(dib, 32, 2);
        for (int i = 0; i < 6; ++i) put_le(dib, 0);
        for (int i = 0; i < n * n; ++i) put_le(dib, argb);
        // Mask rows hold one bit per pixel and are padded to a multiple of 4 bytes: 16 pixels take
        // 4 bytes and 48 take 8. The mask is all zeros, so it hides no pixel.
        int mask_row = ((n + 31) / 32) * 4;
        dib.insert(dib.end(), static_cast<size_t>(mask_row * n), 0);
        images.push_back(std::move(dib));
    }
    std::vector<uint8_t> ico;
    put_le(ico, 0, 2);
    put_le(ico, 1, 2);
    put_le(ico, static_cast<uint32_t>(sizes.size()), 2);
    // The first image follows the 6-byte header and one 16-byte entry per size. With sizes 16 and
    // 32 that is offset 38. The 16-pixel image takes 40 + 1024 + 64 = 1128 bytes, so the second
    // one starts at 1166.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        // Width and height have one byte each, and the format writes 256 as 0.
        ico.push_back(static_cast<uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]));
        ico.push_back(static_cast<uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]));
        ico.push_back(0);
        ico.push_back(0);
        put_le(ico, 1, 2);
        put_le(ico, 32, 2);
        put_le(ico, static_cast<uint32_t>(images[i].size()));
        put_le(ico, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    // The images must follow in the same order as their entries, since the offsets were added up
    // in that order.
    for (const auto& image : images) ico.insert(ico.end(), image.begin(), image.end());
    return ico;
}

// The argument vector lasts only until this returns, and the count passed always matches it.
TypedValue core_command_call(uint32_t command, std::vector<TypedValue> args) {
    return runtime_entry_table().call_core_command(command, static_cast<int32_t>(args.size()), args.data());
}

TypedValue library_command_call(uint32_t library, uint32_t command, std::vector<TypedValue> args) {
    return runtime_entry_table().call_library_command(library, command, static_cast<int32_t>(args.size()), args.data());
}

// Integers have no DataType of their own here; any type but Omitted serves.
TypedValue integer_arg(uint32_t value) { return TypedValue::from_halves(value, 0, static_cast<DataType>(1)); }

// The three low bytes are compared one by one and the top byte is ignored. The tolerance is
// inclusive: 0x102030 and 0x122030 differ by 2 in one channel, so they are near with tolerance 2
// but not with 1.
bool near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance) return false;
    }
    return true;
}

std::string gbk(const std::string& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    // The input is copied because iconv takes a pointer to non-const text and moves it along. The
    // output starts out larger than the result can be and is trimmed below.
    std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
    char* ip = in.data();
    char* op = out.data();
    size_t il = in.size(), ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // iconv leaves in ol the number of output bytes it did not use. One 3-byte character gets a
    // 10-byte buffer, fills 2 bytes and leaves 8, so the result has length 2.
    out.resize(out.size() - ol);
    return out;
}

}  // namespace kz::test
