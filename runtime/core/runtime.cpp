// The runtime object: start-up from the program header, the message loop,
// window lifetime, dispatch and the release at the end.
#include "runtime/core/runtime.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "runtime/core/fatal_error.h"
#include "runtime/core/font_check.h"
#include "runtime/core/shell_call.h"
#include "runtime/core/signal_wake.h"
#include "runtime/core/window_builder.h"
#include "runtime/core/window_unit.h"
#include "runtime/resources/icon_group.h"
#include "runtime/text/font_setup.h"

namespace kz::core {

namespace {

bool type_raises_events(uint32_t control_type) {
    switch (control_type) {
        case unit_type::Window:
        case unit_type::PictureBox:
        case unit_type::HyperlinkBox:
        case unit_type::PictureButton:
        case unit_type::TransparentLabel:
        case unit_type::TabControl:
            return true;
        default:
            return false;
    }
}

// Calls a handler routine with up to three integer arguments.
bool call_handler(const HandlerRoutine& routine, std::initializer_list<int32_t> args) {
    int32_t a[3] = {0, 0, 0};
    int32_t count = 0;
    for (int32_t v : args) {
        if (count < 3) a[count] = v;
        ++count;
    }
    if (routine.with_result) {
        TypedValue r = routine.with_result(a, count < 3 ? count : 3);
        return !(r.type == DataType::Logical && r.value == 0);
    }
    if (routine.mouse)
        routine.mouse(a[0], a[1], a[2]);
    else if (routine.no_args)
        routine.no_args();
    return true;
}

}  // namespace

Runtime::Runtime(const ProgramHeader& header, Platform& platform, const ProgramResources& resources)
    : m_header(header), m_platform(&platform), m_resources(resources), m_input(*this) {}

Runtime::~Runtime() { destroy_all_windows(); }

void Runtime::init_runtime() {
    text::start_font_setup(m_workers);  // fontconfig starts up while the first window is built
    if (m_header.constants_size != 0) {
        m_constants_start = m_header.constants_start;
        m_constants_size = m_header.constants_size;
    }
    notify_libraries(library_message::Initialise);
    m_libraries_initialised = true;
    if (m_header.templates_size == 0) return;
    try {
        m_block = tpl::read_block({m_header.templates_start, m_header.templates_size});
        m_bindings = tpl::bind_handlers(m_block, m_header.handler_table, m_header.handler_count);
    } catch (const tpl::TemplateReadError&) {
        m_block = {};
        m_bindings.clear();
        fatal(0, fatal_text::kTemplatesUnreadable);
    }
    for (const auto& entry : m_block.windows) m_working.push_back(std::make_unique<tpl::WorkingTemplate>(entry));
}

// A window loaded again starts from its template as it stood before the last
// build: common properties written while it was not loaded stay, nothing
// written while it was open carries over. The object itself stays in place,
// since units still on the stack may refer to it.
void Runtime::restore_template(size_t template_index) { m_working[template_index]->back_to_build(); }

void Runtime::notify_libraries(int32_t message) {
    if (m_header.library_count <= 0 || !m_header.library_table) return;
    for (int32_t i = 0; i < m_header.library_count; ++i) {
        const SupportLibraryRecord* record = m_header.library_table[i];
        if (record && record->notify) record->notify(message);
    }
}

void Runtime::fatal(int32_t code, const std::string& message_gbk) { throw FatalError{code, message_gbk}; }

void* Runtime::allocate(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) fatal(0, fatal_text::kOutOfMemory);
    return p;
}

bool Runtime::in_constants(const void* p) const {
    auto* b = static_cast<const uint8_t*>(p);
    return m_constants_start && b >= m_constants_start && b < m_constants_start + m_constants_size;
}

void* Runtime::resize(void* block, size_t size) {
    if (block && in_constants(block)) {
        // A block of the constants range is never changed in place: copy it out.
        void* copy = allocate(size);
        size_t available = static_cast<size_t>(m_constants_start + m_constants_size - static_cast<uint8_t*>(block));
        std::memcpy(copy, block, size < available ? size : available);
        return copy;
    }
    void* p = std::realloc(block, size ? size : 1);
    if (!p) fatal(0, fatal_text::kOutOfMemory);
    return p;
}

void Runtime::release_block(void* block) {
    if (block && !in_constants(block)) std::free(block);
}

int Runtime::find_template(WindowId id) const {
    for (size_t i = 0; i < m_block.windows.size(); ++i)
        if (m_block.windows[i].window_id == id) return static_cast<int>(i);
    return -1;
}

LiveWindow* Runtime::live_window(WindowId id) const {
    for (const auto& w : m_windows)
        if (w->id() == id && w->alive()) return w.get();
    return nullptr;
}

LiveWindow* Runtime::window_for_native(NativeWindow native) const {
    for (const auto& w : m_windows)
        if (w->native() == native && w->alive()) return w.get();
    return nullptr;
}

void Runtime::add_window(std::unique_ptr<LiveWindow> window) { m_windows.push_back(std::move(window)); }

// The window leaves the live list for the dead one, where it stays until the
// loop frees it with no handler running: handlers further up the stack may
// still hold its units.
void Runtime::remove_window(LiveWindow& window) {
    window.mark_dead();
    m_input.forget_window(window);
    if (window.native()) m_platform->destroy_window(window.native());
    restore_template(window.template_index());
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (it->get() != &window) continue;
        m_dead_windows.push_back(std::move(*it));
        m_windows.erase(it);
        break;
    }
}

const std::vector<IconImage>* Runtime::program_icons() {
    if (!m_icons) m_icons = read_icon_group(m_resources.icon_group);
    return m_icons->empty() ? nullptr : &*m_icons;
}

bool Runtime::raise(Unit& unit, int32_t event, std::initializer_list<int32_t> args) {
    LiveWindow& window = unit.window();
    tpl::HandlerLookup found =
        tpl::find_handler(m_block, m_bindings, window.id(), unit.id(), event, &type_raises_events);
    switch (found.status) {
        case tpl::HandlerLookup::Status::NoWindow:
            fatal(0, fatal_text::kNoEventWindow);
        case tpl::HandlerLookup::Status::NoUnit:
            fatal(0, fatal_text::kNoEventUnit);
        case tpl::HandlerLookup::Status::NoEvents:
            fatal(0, fatal_text::kEventUnitInvalid);
        case tpl::HandlerLookup::Status::NoHandler:
            return unit.alive();
        case tpl::HandlerLookup::Status::Found:
            break;
    }
    if (!found.routine) return unit.alive();
    ++m_handler_depth;
    bool go_on = false;
    try {
        go_on = call_handler(*found.routine, args);
    } catch (...) {
        --m_handler_depth;
        throw;
    }
    --m_handler_depth;
    return go_on && unit.alive() && window.alive();
}

bool Runtime::load_window(WindowId id, bool dialog) {
    int index = find_template(id);
    if (index < 0) return false;
    if (LiveWindow* open = live_window(id)) {
        open->show(true);
        m_platform->set_focus(open->native());
        return true;
    }
    m_working[static_cast<size_t>(index)]->mark_build();
    LiveWindow* window = WindowBuilder(*this, static_cast<size_t>(index), dialog).build();
    if (!window) return false;
    if (dialog && window->alive() && window->mapped()) run_dialog(*window);
    return true;
}

// The dialog belongs to the first window it disables that was enabled, so
// that the desktop keeps it above that window and hands it the focus.
void Runtime::run_dialog(LiveWindow& dialog) {
    LiveWindow* owner = nullptr;
    for (const auto& other : m_windows) {
        if (other.get() == &dialog || !other->alive()) continue;
        dialog.disabled_records().push_back({other->id(), other->enabled()});
        if (!owner && other->enabled()) owner = other.get();
        other->set_enabled(false);
        m_input.window_disabled(*other);
    }
    if (owner) m_platform->set_owner(dialog.native(), owner->native());
    run_loop(&dialog);
}

// The newest dialog that keeps `disabled` disabled takes the focus back.
void Runtime::activate_dialog_over(const LiveWindow& disabled) {
    for (auto it = m_windows.rbegin(); it != m_windows.rend(); ++it) {
        LiveWindow& d = **it;
        if (!d.alive() || !d.dialog()) continue;
        for (const auto& record : d.disabled_records()) {
            if (record.window != disabled.id()) continue;
            m_platform->set_focus(d.native());
            return;
        }
    }
}

void Runtime::reenable_for(LiveWindow& dialog) {
    LiveWindow* focus = nullptr;
    for (const auto& record : dialog.disabled_records()) {
        LiveWindow* w = live_window(record.window);
        if (!w) continue;
        w->set_enabled(record.was_enabled);
        if (record.was_enabled && !focus) focus = w;
    }
    dialog.disabled_records().clear();
    if (focus) m_platform->set_focus(focus->native());
}

void Runtime::post_destroy(LiveWindow& window) {
    window.set_closing(true);
    m_posted.post({PostedMessage::Kind::DestroyWindow, window.id(), 0});
}

void Runtime::close_request(LiveWindow& window) {
    if (!raise(window.window_unit(), event::CloseRequest, {})) return;
    destroy_window(window);
}

void Runtime::destroy_window(LiveWindow& window) {
    if (!window.alive()) return;
    window.set_closing(false);
    if (window.dialog()) reenable_for(window);
    raise(window.window_unit(), event::Destroyed, {});
    if (!window.alive()) return;
    remove_window(window);
    if (m_windows.empty() && m_loop_entered) m_posted.post({PostedMessage::Kind::Quit, 0, 0});
}

void Runtime::run_message_loop() {
    m_loop_entered = true;
    if (m_windows.empty()) return;
    run_loop(nullptr);
}

void Runtime::run_loop(LiveWindow* dialog) {
    bool nested = dialog != nullptr;
    for (;;) {
        if (nested && !dialog->alive()) return;
        if (std::optional<PostedMessage> posted = m_posted.take(nested)) {
            if (!serve_posted(*posted)) return;
            if (!nested && m_handler_depth == 0) collect_dead();
            continue;
        }
        PlatformEvent event;
        if (!next_queued(event)) {
            paint_windows();
            if (!m_platform->next_event(event, true)) continue;
        }
        if (event.kind == PlatformEvent::Kind::DisplayLost) throw DisplayGone{};
        if (event.kind == PlatformEvent::Kind::WakeUp) {
            woken();
            continue;
        }
        handle_event(event);
        if (!nested && m_handler_depth == 0) collect_dead();
    }
}

// Events put aside while the shell was asked come first, in order.
bool Runtime::next_queued(PlatformEvent& event) {
    if (m_deferred.empty()) return m_platform->next_event(event, false);
    event = m_deferred.front();
    m_deferred.pop_front();
    return true;
}

// The shell's request runs on a thread of its own (ShellCall); meanwhile the
// windows keep painting, and every other event waits, in order, until the
// request has returned or kShellWait has passed. A request not back by then
// counts as failed, so a link box goes on to its ".htm" fallback.
bool Runtime::open_address(const std::string& address, ShowState show, NativeWindow owner) {
    ShellCall call(*m_platform, address, show, owner);
    if (!call.started()) return false;
    auto deadline = std::chrono::steady_clock::now() + kShellWait;
    while (!call.wait(std::chrono::milliseconds(10))) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        keep_painting();
    }
    return call.result();
}

// One round of the loop's painting while the shell is asked: exposed areas
// are presented again, dirty ones painted; a signal or a lost display ends
// the run as anywhere else.
void Runtime::keep_painting() {
    using Kind = PlatformEvent::Kind;
    PlatformEvent event;
    while (m_platform->next_event(event, false)) {
        if (event.kind == Kind::DisplayLost) throw DisplayGone{};
        if (event.kind == Kind::WakeUp)
            woken();
        else if (!present_exposed(event))
            m_deferred.push_back(event);
    }
    paint_windows();
}

bool Runtime::present_exposed(const PlatformEvent& event) {
    LiveWindow* w = event.kind == PlatformEvent::Kind::Expose ? window_for_native(event.window) : nullptr;
    if (w) w->expose(event.area);
    return w != nullptr;
}

// A signal ends the run from whichever loop runs, nested ones included: the
// unwinding reaches run_application, which runs the normal release.
void Runtime::woken() {
    if (!m_signals) return;
    if (int number = m_signals->take()) throw ProgramEnd{128 + number};
}

void Runtime::handle_event(const PlatformEvent& event) {
    using Kind = PlatformEvent::Kind;
    LiveWindow* w = window_for_native(event.window);
    if (w) {
        switch (event.kind) {
            case Kind::Expose:
                w->expose(event.area);
                return;
            case Kind::Moved:
                w->set_position(event.root_x, event.root_y);
                break;
            case Kind::CloseRequest:
                if (w->enabled()) close_request(*w);
                return;
            case Kind::Destroyed:
                // Gone from the desktop already: the same end as a destruction of our own.
                destroy_window(*w);
                return;
            case Kind::FocusIn:
            case Kind::ButtonPress:
                if (!w->enabled()) activate_dialog_over(*w);
                break;
            case Kind::Iconified:
            case Kind::Restored:
                raise(w->window_unit(), event::SizeChanged, {});
                return;
            default:
                break;
        }
    }
    m_input.handle(event);
}

// Serves one posted message; false when the loop must end (the quit).
bool Runtime::serve_posted(const PostedMessage& m) {
    if (m.kind == PostedMessage::Kind::Quit) {
        m_quit_code = m.code;
        return false;
    }
    LiveWindow* w = live_window(m.window);
    if (w && w->closing()) destroy_window(*w);
    return true;
}

void Runtime::paint_windows() {
    for (const auto& w : m_windows)
        if (w->alive()) w->paint_dirty();
    if (!m_font_check.valid() && !m_windows.empty())
        m_font_check = m_workers.submit([] {
            check_fonts();
            return true;
        });
}

void Runtime::collect_dead() { m_dead_windows.clear(); }

void Runtime::destroy_all_windows() {
    for (auto& w : m_windows) {
        w->mark_dead();
        if (w->native()) m_platform->destroy_window(w->native());
    }
    m_windows.clear();
    m_dead_windows.clear();
}

void Runtime::release(bool call_cleanup) {
    if (m_released) return;
    m_released = true;
    destroy_all_windows();
    m_working.clear();
    m_bindings.clear();
    m_block = {};
    if (call_cleanup && m_cleanup) {
        void (*cleanup)() = m_cleanup;
        m_cleanup = nullptr;
        cleanup();
    }
    if (m_libraries_initialised) notify_libraries(library_message::ProgramEnds);
    m_posted.clear();
    m_deferred.clear();
    m_icons.reset();
}

}  // namespace kz::core
