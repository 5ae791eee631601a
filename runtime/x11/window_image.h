// Puts rectangles of a window's premultiplied ARGB32 surface on the screen.
//
// With MIT-SHM the image lives in a shared segment of the window's size: the
// dirty rows are copied into it and XShmPutImage sends only the rectangle,
// followed by a sync so the segment is free before it is written again.
// The first put, usually the whole first frame, goes by XPutImage even then:
// the fresh segment's pages would otherwise be faulted in on both sides of
// the connection before that frame reaches the screen; later puts fault in
// only the rows they touch. The segment is made and attached (a round trip
// to the server) only at the second put, so none of that comes before the
// first frame either.
// Without it (a remote display, or a server without the extension) the
// surface's own memory is wrapped in an XImage and XPutImage sends the
// rectangle. Opaque ARGB32 is the layout of a 24-bit TrueColor visual at 32
// bits per pixel; any other visual goes through a per-pixel conversion.
#pragma once

#include <cstdint>

#include "runtime/platform.h"
#include "runtime/x11/xlib.h"

namespace kz::x11 {

class WindowImage {
public:
    WindowImage(Display* display, Visual* visual, int depth, int width, int height, bool try_shm);
    ~WindowImage();
    WindowImage(const WindowImage&) = delete;
    WindowImage& operator=(const WindowImage&) = delete;

    void put(Window window, GC gc, const Rect& dirty, const uint8_t* pixels, int stride);
    // Whether puts go through the shared segment (from the second put on).
    bool uses_shm() const { return m_shm_image != nullptr; }
    // The display is gone: the image is released without a word to the server.
    void forget_server() { m_server_gone = true; }

private:
    bool attach_shm();
    void release_shm();
    bool native_layout() const;
    void put_plain(Window window, GC gc, const Rect& r, const uint8_t* pixels, int stride);
    void put_converted(Window window, GC gc, const Rect& r, const uint8_t* pixels, int stride);

    Display* m_display = nullptr;
    bool m_server_gone = false;
    Visual* m_visual = nullptr;
    int m_depth = 0;
    int m_width = 0;
    int m_height = 0;
    XImage* m_shm_image = nullptr;
    XShmSegmentInfo m_shm{};
    bool m_try_shm = false;  // the segment is still to be tried, at the second put
    bool m_put_once = false;
};

}  // namespace kz::x11
