// The window runtime: one object that owns everything the program's run needs.
//
// It holds the header's stored words, the constants range, the template block
// with its bound handlers and one working template per window, the live
// windows, the posted lane, the input router, the clean-up routine and the
// program's icons. The entry table reaches it through application.cpp.
//
// The loop: the posted lane is served first; then the desktop's next event,
// and when there is none the dirty windows are painted before waiting. A
// dialog pushes a nested loop that ends once its window is gone. Controls and
// windows destroyed during an event are freed only when the outer loop is
// between events.
//
// Pure work (decoding pictures, preparing the fonts) goes to the runtime's
// small pool of long-lived workers; everything else runs on the thread that
// runs the loop, and results are waited for there before they are used.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/application.h"
#include "runtime/core/input_router.h"
#include "runtime/core/live_window.h"
#include "runtime/core/posted_queue.h"
#include "runtime/core/unit_services.h"
#include "runtime/platform.h"
#include "runtime/program_header.h"
#include "runtime/templates/templates.h"
#include "runtime/workers/worker_pool.h"

namespace kz::core {

class SignalWake;

class Runtime : public UnitServices {
public:
    Runtime(const ProgramHeader& header, Platform& platform, const ProgramResources& resources);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Platform& platform() const { return *m_platform; }
    // Where the loop takes the signals that end the run (none: null).
    void set_signal_wake(SignalWake* wake) { m_signals = wake; }
    InputRouter& input() { return m_input; }
    workers::WorkerPool& workers() { return m_workers; }

    // Services.
    void init_runtime();
    void set_cleanup_routine(uint64_t address) { m_cleanup = reinterpret_cast<void (*)()>(address); }
    void run_message_loop();

    // Fatal runtime error: shows nothing itself; run_application does.
    [[noreturn]] void fatal(int32_t code, const std::string& message_gbk);

    // Memory entries.
    void* allocate(size_t size);
    void* resize(void* block, size_t size);
    void release_block(void* block);
    bool in_constants(const void* p) const;

    // Templates and windows.
    const tpl::Block& block() const { return m_block; }
    int find_template(WindowId id) const;
    tpl::WorkingTemplate& working(size_t template_index) { return *m_working[template_index]; }
    LiveWindow* live_window(WindowId id) const;
    LiveWindow* window_for_native(NativeWindow native) const;
    // An Expose of one of the runtime's windows: what the desktop uncovered is
    // presented again from its surface. False for any other event.
    bool present_exposed(const PlatformEvent& event);
    const std::vector<std::unique_ptr<LiveWindow>>& windows() const { return m_windows; }
    void add_window(std::unique_ptr<LiveWindow> window);
    void remove_window(LiveWindow& window);
    const std::vector<IconImage>* program_icons();

    // Dispatch: the handler bound to `event` of `unit`; false keeps the input
    // from the unit (the handler returned Logical false, or the unit is gone).
    bool raise(Unit& unit, int32_t event, std::initializer_list<int32_t> args) override;
    void set_capture(Unit& unit, bool until_release) override { m_input.set_capture(unit, until_release); }
    void release_capture(Unit& unit) override { m_input.release_capture(unit); }
    bool holds_capture(const Unit& unit) const override { return m_input.holds_capture(unit); }
    bool open_address(const std::string& address, ShowState show, NativeWindow owner) override;
    void forget_unit(Unit& unit) { m_input.forget_unit(unit); }

    // Window lifetime.
    bool load_window(WindowId id, bool dialog);
    void post_destroy(LiveWindow& window);
    void close_request(LiveWindow& window);
    void destroy_window(LiveWindow& window);

    // The end: templates dropped, the clean-up routine (when asked), the
    // libraries told. Runs once.
    void release(bool call_cleanup);
    int32_t quit_code() const { return m_quit_code; }

private:
    void run_loop(LiveWindow* dialog);
    bool next_queued(PlatformEvent& event);
    void keep_painting();
    void woken();
    bool serve_posted(const PostedMessage& m);
    void handle_event(const PlatformEvent& event);
    void paint_windows();
    void collect_dead();
    void run_dialog(LiveWindow& window);
    void activate_dialog_over(const LiveWindow& disabled);
    void reenable_for(LiveWindow& dialog);
    void notify_libraries(int32_t message);
    void restore_template(size_t template_index);
    void destroy_all_windows();

    // Declared first and so destroyed last: the windows and the pictures
    // they wait for go before the threads are joined.
    workers::WorkerPool m_workers;
    ProgramHeader m_header;
    Platform* m_platform;
    ProgramResources m_resources;
    const uint8_t* m_constants_start = nullptr;
    size_t m_constants_size = 0;
    tpl::Block m_block;
    tpl::BoundBindings m_bindings;
    std::vector<std::unique_ptr<tpl::WorkingTemplate>> m_working;
    // Each window's working template as it stood when the window was last
    // built; it takes the working template's place when the window goes.
    std::vector<std::unique_ptr<LiveWindow>> m_windows;
    std::vector<std::unique_ptr<LiveWindow>> m_dead_windows;
    PostedQueue m_posted;
    InputRouter m_input;
    void (*m_cleanup)() = nullptr;
    SignalWake* m_signals = nullptr;
    // Events taken while waiting for the shell, to be handled in order after.
    std::deque<PlatformEvent> m_deferred;
    std::optional<std::vector<IconImage>> m_icons;
    workers::Job<bool> m_font_check;  // handed to a worker once the first frame is out
    bool m_loop_entered = false;
    bool m_released = false;
    bool m_libraries_initialised = false;
    int m_handler_depth = 0;
    int32_t m_quit_code = 0;
};

}  // namespace kz::core
