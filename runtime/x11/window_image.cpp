/*
 * Sends the changed part of a window's surface to the X server by one of three routes. put clips
 * the rectangle and picks the route: the shared segment once it is attached, put_plain when the
 * visual matches the surface's layout, put_converted otherwise. The segment is tried once, at the
 * second put that has something to draw, and a failure leaves m_shm_image null, so later puts keep
 * to XPutImage. Pixels are read during the call and remain the caller's.
 */
#include "runtime/x11/window_image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/x11/error_handlers.h"

namespace kz::x11 {

WindowImage::WindowImage(Display* display, Visual* visual, int depth, int width, int height, bool try_shm)
    : m_display(display), m_visual(visual), m_depth(depth), m_width(width), m_height(height), m_try_shm(try_shm) {}

WindowImage::~WindowImage() { release_shm(); }

// True when a surface pixel can be sent unchanged: blue, green and red bytes in that order in
// memory, followed by one that the visual ignores.
bool WindowImage::native_layout() const {
    return m_depth == 24 && m_visual->red_mask == 0xff0000 && m_visual->green_mask == 0xff00 &&
           m_visual->blue_mask == 0xff && ImageByteOrder(m_display) == LSBFirst;
}

bool WindowImage::attach_shm() {
    m_shm_image = XShmCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr, &m_shm,
                                  static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    if (!m_shm_image) return false;
    // The row copies in put count four bytes to a pixel, so an image with any other pixel size is
    // refused.
    if (m_shm_image->bits_per_pixel != 32) {
        XDestroyImage(m_shm_image);
        m_shm_image = nullptr;
        return false;
    }
    m_shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(m_shm_image->bytes_per_line) * m_height, IPC_CREAT | 0600);
    if (m_shm.shmid < 0) {
        XDestroyImage(m_shm_image);
        m_shm_image = nullptr;
        return false;
    }
    m_shm.shmaddr = m_shm_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
    m_shm.readOnly = False;
    bool attached = false;
    if (m_shm.shmaddr != reinterpret_cast<char*>(-1)) {
        // A refused attach, for instance by a server on another machine, arrives later as a
        // protocol error and not as a return value. The trap's sync waits for the answer.
        ErrorTrap trap(m_display);
        XShmAttach(m_display, &m_shm);
        attached = trap.sync_and_count() == 0;
    }
    shmctl(m_shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    if (!attached) {
        if (m_shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(m_shm.shmaddr);
        m_shm_image->data = nullptr;
        XDestroyImage(m_shm_image);
        m_shm_image = nullptr;
    }
    return attached;
}

void WindowImage::release_shm() {
    if (!m_shm_image) return;
    // With a live server the sync lets it handle the detach before the memory is unmapped here.
    // With the display gone both calls are skipped, yet the local mapping and the image are still
    // released.
    if (!m_server_gone) {
        XShmDetach(m_display, &m_shm);
        XSync(m_display, False);
    }
    shmdt(m_shm.shmaddr);
    m_shm_image->data = nullptr;
    XDestroyImage(m_shm_image);
    m_shm_image = nullptr;
}

void WindowImage::put(Window window, GC gc, const Rect& dirty, const uint8_t* pixels, int stride) {
    Rect r;
    // Clips to the window: in one of 200 by 100, a dirty area at (-10, 5) of 50 by 20 becomes (0,
    // 5) of 40 by 20. An area wholly outside comes out empty and does not count as the first put.
    r.x = std::max(dirty.x, 0);
    r.y = std::max(dirty.y, 0);
    r.w = std::min(dirty.x + dirty.w, m_width) - r.x;
    r.h = std::min(dirty.y + dirty.h, m_height) - r.y;
    if (r.empty() || !pixels) return;
    bool first = !m_put_once;
    m_put_once = true;
    if (!first && m_try_shm) {
        // Cleared before the attempt, so a failed attach is not repeated at each later put.
        m_try_shm = false;
        if (native_layout() && XShmQueryExtension(m_display)) attach_shm();
    }
    if (m_shm_image && !first) {
        // Rows are copied one at a time because the two row lengths may differ. Segment and
        // surface share coordinates, so with x = 10 both sides skip 40 bytes into the row.
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(m_shm_image->data + static_cast<size_t>(y) * m_shm_image->bytes_per_line + r.x * 4,
                        pixels + static_cast<size_t>(y) * stride + r.x * 4, static_cast<size_t>(r.w) * 4);
        XShmPutImage(m_display, window, gc, m_shm_image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w),
                     static_cast<unsigned>(r.h), False);
        XSync(m_display, False);  // the server has read the segment before it is written again
    } else if (native_layout()) {
        put_plain(window, gc, r, pixels, stride);
    } else {
        put_converted(window, gc, r, pixels, stride);
    }
}

void WindowImage::put_plain(Window window, GC gc, const Rect& r, const uint8_t* pixels, int stride) {
    // The image describes the whole surface without copying it, so the rectangle has the same
    // coordinates in source and window.
    XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(pixels)),
                                 static_cast<unsigned>(m_width), static_cast<unsigned>(m_height), 32, stride);
    if (!image) return;
    XPutImage(m_display, window, gc, image, r.x, r.y, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    image->data = nullptr;  // the surface stays the caller's
    XDestroyImage(image);
    XFlush(m_display);
}

// Any other visual: build the rectangle pixel by pixel through the visual's masks.
void WindowImage::put_converted(Window window, GC gc, const Rect& r, const uint8_t* pixels, int stride) {
    // Covers just the rectangle, so its own pixels start at (0, 0) while the source is read from
    // (r.x, r.y). Passing 0 as the row length lets Xlib work it out, and the buffer is sized from
    // the result.
    XImage* image = XCreateImage(m_display, m_visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), 32, 0);
    if (!image) return;
    std::vector<char> data(static_cast<size_t>(image->bytes_per_line) * r.h);
    image->data = data.data();
    auto channel = [](uint32_t value, unsigned long mask) {
        if (!mask) return 0ul;
        // The mask's lowest set bit gives the shift and the rest its largest value. For mask
        // 0xf800 the shift is 11 and the maximum 31, so 200 becomes (6200 + 127) / 255 = 24,
        // stored as 0xc000. An empty mask is dealt with above, since counting the trailing zeros
        // of 0 is undefined.
        int shift = __builtin_ctzl(mask);
        unsigned long max = mask >> shift;
        // Rounded to the nearest step, so that colours within half a step of
        // each other share it.
        return (((static_cast<unsigned long>(value) * max + 127) / 255) << shift) & mask;
    };
    for (int y = 0; y < r.h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(r.y + y) * stride) + r.x;
        for (int x = 0; x < r.w; ++x) {
            uint32_t p = row[x];
            XPutPixel(image, x, y,
                      channel((p >> 16) & 0xff, m_visual->red_mask) | channel((p >> 8) & 0xff, m_visual->green_mask) |
                          channel(p & 0xff, m_visual->blue_mask));
        }
    }
    XPutImage(m_display, window, gc, image, 0, 0, r.x, r.y, static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
    // XDestroyImage would free this memory, which belongs to the vector.
    image->data = nullptr;
    XDestroyImage(image);
    XFlush(m_display);
}

}  // namespace kz::x11
