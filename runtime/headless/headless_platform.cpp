// The headless platform: window bookkeeping, input injection, scripted steps.
#include "runtime/headless/headless_platform.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace kz {

HeadlessPlatform::HeadlessPlatform() = default;

// A shell request still running ends now, before what it records goes.
HeadlessPlatform::~HeadlessPlatform() {
    // Setting `going` ends the waits in shell_open(). Waiting here gives up the mutex, so those
    // calls can write their records and count themselves out before the members are destroyed.
    std::unique_lock<std::mutex> lock(m_gate.mutex);
    m_gate.going = true;
    m_gate.changed.notify_all();
    m_gate.changed.wait(lock, [this] { return m_gate.running == 0; });
}

void HeadlessPlatform::set_shell_result(bool ok) {
    std::lock_guard<std::mutex> lock(m_gate.mutex);
    m_shell_ok = ok;
}

// Below 0 a shell request waits until the gate is opened, at 0 it returns at once, and above 0 it
// waits at most that many milliseconds. shell_open() may run on another thread, hence the lock.
void HeadlessPlatform::set_shell_delay(int ms) {
    std::lock_guard<std::mutex> lock(m_gate.mutex);
    m_shell_delay = ms;
}

void HeadlessPlatform::set_screen(int width, int height) { m_screen = {0, 0, width, height}; }

// Steps are added behind those still pending; they run only from next_event().
void HeadlessPlatform::add_steps(std::vector<Step> steps) {
    for (auto& s : steps) m_steps.push_back(std::move(s));
}

HeadlessPlatform::Window* HeadlessPlatform::find(NativeWindow w) {
    auto it = m_windows.find(w);
    return it == m_windows.end() ? nullptr : &it->second;
}

const HeadlessPlatform::Window* HeadlessPlatform::window(NativeWindow w) const {
    auto it = m_windows.find(w);
    return it == m_windows.end() ? nullptr : &it->second;
}

// Stacking order, the topmost first, with hidden and minimized windows included.
std::vector<NativeWindow> HeadlessPlatform::windows() const { return m_z; }

NativeWindow HeadlessPlatform::topmost() const {
    // create_window() and destroy_window() keep m_z and m_windows in step, so a listed id is
    // looked up without a null check.
    for (NativeWindow w : m_z)
        if (window(w)->mapped && !window(w)->minimized) return w;
    return 0;
}

// Finds hidden windows too; of several with the same caption the topmost wins.
NativeWindow HeadlessPlatform::window_by_caption(const std::string& caption_utf8) const {
    for (NativeWindow w : m_z)
        if (window(w)->params.caption_utf8 == caption_utf8) return w;
    return 0;
}

bool HeadlessPlatform::window_contains(const Window& w, int x, int y) const {
    int lx = x - w.x, ly = y - w.y;
    if (lx < 0 || ly < 0 || lx >= w.width || ly >= w.height) return false;
    // No region means the whole rectangle. A region without rectangles contains no point, so the
    // pointer reaches whatever window lies beneath.
    if (!w.region) return true;
    for (const Rect& r : *w.region)
        if (r.contains(lx, ly)) return true;
    return false;
}

NativeWindow HeadlessPlatform::window_at(int x, int y) const {
    for (NativeWindow id : m_z) {
        const Window& w = *window(id);
        if (w.mapped && !w.minimized && window_contains(w, x, y)) return id;
    }
    return 0;
}

uint32_t HeadlessPlatform::pixel(NativeWindow w, int x, int y) const {
    const Window* win = window(w);
    if (!win || x < 0 || y < 0 || x >= win->width || y >= win->height) return 0;
    // Pixels lie row by row: in a window 100 wide, (5, 2) is element 205. The 0 returned for a
    // point outside equals a black pixel.
    return win->pixels[static_cast<size_t>(y) * static_cast<size_t>(win->width) + static_cast<size_t>(x)];
}

// ---- input ----

NativeWindow HeadlessPlatform::mouse_target(int x, int y) const {
    // An explicit capture goes before the grab of a held button, and both before the window under
    // the pointer. An id whose window no longer exists is passed over.
    if (m_capture && window(m_capture)) return m_capture;
    if (m_grab && window(m_grab)) return m_grab;
    return window_at(x, y);
}

PlatformEvent HeadlessPlatform::pointer_event(PlatformEvent::Kind kind, NativeWindow target, int x, int y) const {
    const Window& w = *window(target);
    PlatformEvent e;
    e.kind = kind;
    e.window = target;
    // Under a capture or grab these may lie outside the window: with the window at x = 100 and the
    // pointer at 90, e.x is -10.
    e.x = x - w.x;
    e.y = y - w.y;
    e.root_x = x;
    e.root_y = y;
    e.modifiers = m_modifiers;
    e.time_ms = m_time;
    return e;
}

void HeadlessPlatform::queue_mouse(PlatformEvent::Kind kind, int x, int y, PlatformEvent::Button button) {
    NativeWindow target = mouse_target(x, y);
    // Over bare screen, with no capture or grab, the input is dropped.
    if (!target) return;
    PlatformEvent e = pointer_event(kind, target, x, y);
    e.button = button;
    m_queue.push_back(e);
}

void HeadlessPlatform::move_to(int x, int y) {
    // During a move the pointer drags the window and queues nothing. From (50, 50) to (60, 45) the
    // window shifts by +10 and -5; the new point is then kept, so the next shift counts from
    // there.
    if (m_moving) {
        if (Window* w = find(m_moving)) {
            w->x += x - m_move_x;
            w->y += y - m_move_y;
        }
        m_move_x = x;
        m_move_y = y;
        m_pointer_x = x;
        m_pointer_y = y;
        return;
    }
    NativeWindow now = window_at(x, y);
    // A held button or the window's own capture holds back the Leave, since that window still
    // receives the mouse. Leave is queued before the move that goes to the new window.
    if (m_pointer_window && m_pointer_window != now && window(m_pointer_window) && m_buttons_down == 0 &&
        m_capture != m_pointer_window)
        queue_leave(m_pointer_window, x, y);
    m_pointer_window = now;
    m_pointer_x = x;
    m_pointer_y = y;
    queue_mouse(PlatformEvent::Kind::MouseMove, x, y, PlatformEvent::Button::Left);
}

void HeadlessPlatform::queue_leave(NativeWindow left, int x, int y) {
    m_queue.push_back(pointer_event(PlatformEvent::Kind::Leave, left, x, y));
}

void HeadlessPlatform::press(int x, int y, PlatformEvent::Button button) {
    // The pointer must arrive before it presses, so that the windows get their Leave and MouseMove
    // first.
    if (x != m_pointer_x || y != m_pointer_y) move_to(x, y);
    // Only the first button held chooses the grab; a second one pressed elsewhere goes to the same
    // window. This must precede queue_mouse(), which looks up the grab.
    if (m_buttons_down++ == 0) m_grab = window_at(x, y);
    queue_mouse(PlatformEvent::Kind::ButtonPress, x, y, button);
}

void HeadlessPlatform::release(int x, int y, PlatformEvent::Button button) {
    if (x != m_pointer_x || y != m_pointer_y) move_to(x, y);
    // The left release that ends a move is not delivered as a release: the window gets one Moved
    // event with its final position instead.
    if (m_moving && button == PlatformEvent::Button::Left) {
        NativeWindow moved = m_moving;
        m_moving = 0;
        if (m_buttons_down > 0 && --m_buttons_down == 0) m_grab = 0;
        if (const Window* w = window(moved)) {
            PlatformEvent e;
            e.kind = PlatformEvent::Kind::Moved;
            e.window = moved;
            e.root_x = w->x;
            e.root_y = w->y;
            e.time_ms = m_time;
            m_queue.push_back(e);
        }
        return;
    }
    // Queued while the grab still holds, so the window that took the press also gets the release
    // when the pointer has left it.
    queue_mouse(PlatformEvent::Kind::ButtonRelease, x, y, button);
    // The count stays at 0 for a release without a press.
    if (m_buttons_down > 0 && --m_buttons_down == 0) m_grab = 0;
}

void HeadlessPlatform::click(int x, int y) {
    // Leaves a gap longer than the double-click time, so this press does not pair with an earlier
    // one.
    advance(m_double_click_time + 100);
    press(x, y);
    advance(20);
    release(x, y);
}

void HeadlessPlatform::double_click(int x, int y) {
    // The second press comes 70 ms after the first: 20 until the release and 50 more.
    click(x, y);
    advance(50);
    press(x, y);
    advance(20);
    release(x, y);
}

void HeadlessPlatform::key(PlatformEvent::Key key, int32_t modifiers) {
    // Keys go to the focused window, and nowhere when none has the focus.
    if (!m_focus) return;
    PlatformEvent e;
    e.kind = PlatformEvent::Kind::KeyPress;
    e.window = m_focus;
    e.key = key;
    e.modifiers = modifiers;
    e.time_ms = m_time;
    m_queue.push_back(e);
}

void HeadlessPlatform::restore(NativeWindow w) {
    Window* win = find(w);
    // A window that is not minimized is left alone and gets no Restored event.
    if (!win || !win->minimized) return;
    win->minimized = false;
    raise_to_top(w);
    m_focus = w;
    m_queue.push_back(PlatformEvent::for_window(PlatformEvent::Kind::Restored, w));
}

// Overwrites the simulated screen without any event; the old content returns only through
// present().
void HeadlessPlatform::scribble(NativeWindow w, uint32_t rgb) {
    if (Window* win = find(w)) std::fill(win->pixels.begin(), win->pixels.end(), rgb);
}

void HeadlessPlatform::expose(NativeWindow w, const Rect& area) {
    PlatformEvent e;
    e.kind = PlatformEvent::Kind::Expose;
    e.window = w;
    e.area = area;
    m_queue.push_back(e);
}

bool HeadlessPlatform::next_event(PlatformEvent& out, bool wait) {
    for (;;) {
        // Queued events go first, then the wake-up descriptor, then the script, so a step runs
        // only when all earlier input has been taken.
        if (!m_queue.empty()) {
            out = m_queue.front();
            m_queue.pop_front();
            return true;
        }
        // A timeout of 0 makes poll() return at once. Nothing is read from the descriptor here, so
        // WakeUp is reported again until its reader empties it.
        pollfd wake{m_wake_fd, POLLIN, 0};
        if (m_wake_fd >= 0 && poll(&wake, 1, 0) > 0 && (wake.revents & POLLIN)) {
            out = PlatformEvent::for_window(PlatformEvent::Kind::WakeUp, 0);
            return true;
        }
        if (!wait) return false;
        // A wait with no steps left could never end, so the loop is told that the display is lost.
        if (m_steps.empty()) {
            out = PlatformEvent::for_window(PlatformEvent::Kind::DisplayLost, 0);
            return true;
        }
        // Taken off the list before it runs, because a step gets the platform and may add further
        // steps.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step(*this);
        if (m_queue.empty()) {
            // A step that injected nothing still gives the loop one turn, so
            // what the step changed through the runtime is painted.
            out = PlatformEvent{};
            return true;
        }
    }
}

// ---- windows ----

NativeWindow HeadlessPlatform::create_window(const TopLevelParams& params) {
    // The simulated screen keeps a copy of every pixel, as an image surface
    // would: a window wider or higher than one can be is not made.
    if (params.width > kMaxSide || params.height > kMaxSide) return 0;
    Window w;
    w.id = m_next_id++;
    w.params = params;
    w.icon_count = params.icons ? static_cast<int>(params.icons->size()) : 0;
    w.icons = params.icons;
    w.params.icons = nullptr;
    w.x = params.x;
    w.y = params.y;
    w.width = params.width;
    w.height = params.height;
    // Negative sides count as 0 here; cast to size_t they would ask for an enormous buffer.
    w.pixels.assign(static_cast<size_t>(std::max(w.width, 0)) * static_cast<size_t>(std::max(w.height, 0)), 0);
    if (!params.message_utf8.empty()) m_boxes.push_back({params.caption_utf8, params.message_utf8});
    m_windows[w.id] = std::move(w);
    // A new window goes on top even before it is mapped. `w` has been moved from, so its id is
    // worked out from the counter.
    m_z.insert(m_z.begin(), m_next_id - 1);
    // Message boxes are recorded in m_boxes and left out of this count.
    if (params.message_utf8.empty()) ++m_created;
    return m_next_id - 1;
}

void HeadlessPlatform::destroy_window(NativeWindow w) {
    if (!find(w)) return;
    m_windows.erase(w);
    m_z.erase(std::remove(m_z.begin(), m_z.end(), w), m_z.end());
    if (m_capture == w) m_capture = 0;
    if (m_grab == w) m_grab = 0;
    if (m_moving == w) m_moving = 0;
    // Comes after both erasures, because focus_next() looks up every id it meets in m_z.
    if (m_focus == w) focus_next();
}

void HeadlessPlatform::raise_to_top(NativeWindow w) {
    m_z.erase(std::remove(m_z.begin(), m_z.end(), w), m_z.end());
    m_z.insert(m_z.begin(), w);
}

// The focus passes to the topmost window that is mapped, not minimized and enabled, or to none.
void HeadlessPlatform::focus_next() {
    m_focus = 0;
    for (NativeWindow id : m_z) {
        const Window& w = *window(id);
        if (w.mapped && !w.minimized && w.enabled) {
            m_focus = id;
            return;
        }
    }
}

void HeadlessPlatform::show_window(NativeWindow w, bool activate) {
    Window* win = find(w);
    if (!win) return;
    win->mapped = true;
    // Without `activate` the window is only mapped: stacking, focus and a minimized state stay as
    // they were.
    if (activate) {
        win->minimized = false;
        raise_to_top(w);
        m_focus = w;
    }
    // key() sends to the focused window, so Enter is queued only when the message box itself has
    // the focus; otherwise another window would receive it.
    if (m_answer_boxes && !win->params.message_utf8.empty() && m_focus == w) key(PlatformEvent::Key::Enter);
}

void HeadlessPlatform::hide_window(NativeWindow w) {
    Window* win = find(w);
    if (!win) return;
    // Cleared before focus_next(), which could otherwise choose this window again.
    win->mapped = false;
    if (m_focus == w) focus_next();
}

void HeadlessPlatform::move_window(NativeWindow w, int x, int y) {
    if (Window* win = find(w)) {
        win->x = x;
        win->y = y;
    }
}

// The pixels start black again, as a newly made window's do.
void HeadlessPlatform::resize_window(NativeWindow w, int width, int height) {
    Window* win = find(w);
    // A size beyond the limit leaves the window and its pixels unchanged.
    if (!win || width > kMaxSide || height > kMaxSide) return;
    win->width = std::max(width, 0);
    win->height = std::max(height, 0);
    win->pixels.assign(static_cast<size_t>(win->width) * static_cast<size_t>(win->height), 0);
}

void HeadlessPlatform::iconify(NativeWindow w) {
    Window* win = find(w);
    if (!win) return;
    // The window stays mapped; this flag alone takes it out of topmost(), window_at() and
    // focus_next().
    win->minimized = true;
    if (m_focus == w) focus_next();
    m_queue.push_back(PlatformEvent::for_window(PlatformEvent::Kind::Iconified, w));
}

void HeadlessPlatform::set_focus(NativeWindow w) {
    const Window* win = window(w);
    // A hidden or minimized window cannot take the focus; the request is ignored.
    if (win && win->mapped && !win->minimized) m_focus = w;
}

void HeadlessPlatform::set_enabled(NativeWindow w, bool enabled) {
    if (Window* win = find(w)) win->enabled = enabled;
}

void HeadlessPlatform::set_owner(NativeWindow dialog, NativeWindow owner) {
    if (Window* win = find(dialog)) win->owner = owner;
}

// The rectangles are copied; null takes the region away and makes the whole window reachable
// again.
void HeadlessPlatform::set_region(NativeWindow w, const std::vector<Rect>* rects) {
    Window* win = find(w);
    if (!win) return;
    if (rects)
        win->region = *rects;
    else
        win->region.reset();
}

void HeadlessPlatform::present(NativeWindow w, const Rect& dirty, const uint8_t* pixels, int stride) {
    Window* win = find(w);
    if (!win || !pixels) return;
    ++win->presents;
    {
        // shell_open() reads this total under the same mutex, possibly from another thread.
        std::lock_guard<std::mutex> lock(m_gate.mutex);
        ++m_presents_total;
    }
    win->presented.push_back(dirty);
    // The dirty area is cut to the window: x = -5 with w = 20 copies columns 0 to 14, fewer in a
    // narrower window.
    int x0 = std::max(dirty.x, 0), y0 = std::max(dirty.y, 0);
    int x1 = std::min(dirty.x + dirty.w, win->width), y1 = std::min(dirty.y + dirty.h, win->height);
    for (int y = y0; y < y1; ++y) {
        // Source rows are `stride` bytes apart, target rows the window's width in pixels. A pixel
        // has the same x and y in both, so `pixels` must point at the window's top-left corner and
        // not at the dirty area's.
        const auto* src =
            reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(stride));
        uint32_t* dst = win->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(win->width);
        // The top byte is dropped, so pixel() gives only the three colour bytes.
        for (int x = x0; x < x1; ++x) dst[x] = src[x] & 0xFFFFFF;
    }
}

void HeadlessPlatform::begin_move(NativeWindow w, int root_x, int root_y) {
    // Every request is recorded, but a move starts only with a button held, as it is a release
    // that ends it.
    m_moves.push_back({w, root_x, root_y});
    if (m_buttons_down == 0) return;
    m_moving = w;
    m_move_x = root_x;
    m_move_y = root_y;
}

void HeadlessPlatform::set_cursor(NativeWindow w, CursorShape shape) {
    if (Window* win = find(w)) win->cursor = shape;
}

// ---- desktop services ----

bool HeadlessPlatform::shell_open(const std::string& address, ShowState show, NativeWindow owner) {
    std::unique_lock<std::mutex> lock(m_gate.mutex);
    // An index, not a reference: the waits below give up the mutex, and another request may then
    // grow m_shell.
    size_t index = m_shell.size();
    m_shell.push_back({address, show, owner});
    ++m_gate.running;
    auto going = [this] { return m_gate.going; };
    if (m_shell_delay < 0)
        m_gate.changed.wait(lock, going);
    else if (m_shell_delay > 0)
        m_gate.changed.wait_for(lock, std::chrono::milliseconds(m_shell_delay), going);
    // Compared with an earlier count, this shows whether windows went on painting while the
    // request was held.
    m_shell[index].presents_before_return = m_presents_total;
    --m_gate.running;
    // Wakes the destructor, which still cannot go on until the result has been read and the lock
    // given up.
    m_gate.changed.notify_all();
    return m_shell_ok;
}

NativeWindow HeadlessPlatform::find_window_by_title(const std::string& title) {
    auto it = m_titled.find(title);
    return it == m_titled.end() ? 0 : it->second;
}

std::optional<std::string> HeadlessPlatform::html_open_command() {
    // Counts every query, also one answered with no command.
    ++m_html_queries;
    return m_html_command;
}

// Starts nothing: the call is recorded and the preset result returned.
bool HeadlessPlatform::start_program(const std::vector<std::string>& argv, ShowState show) {
    m_starts.push_back({argv, show});
    return m_start_ok;
}

}  // namespace kz
