// The runtime's own message box, for its fatal errors: a window of its own
// with a stop icon, the text (wrapped) and an OK button, laid out, painted and
// hit-tested here and shown through the platform like any other window.
//
// It has no owner window, so the desktop gives it a taskbar entry of its own,
// and it opens centred on the primary screen. Enter, Esc, a click on OK (a
// press that began on the button and is released over it) or the desktop's
// close end it; so do a wake-up (a signal) and a lost display. The events of
// other windows that come meanwhile go to `others`, in order. The text is
// also written to standard error, for a desktop where nobody sees the box.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "runtime/platform.h"

namespace kz::core {

class MessageBox {
public:
    MessageBox(Platform& platform, std::string title_utf8, std::string text_utf8);
    ~MessageBox();
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    // Shows the box and returns once it has been answered.
    void run(const std::function<void(const PlatformEvent&)>& others);

    // The layout, in the box's coordinates.
    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect button() const { return m_button; }

private:
    void lay_out();
    void paint();
    void present();
    bool handle(const PlatformEvent& event);  // true when the box is done

    Platform& m_platform;
    std::string m_title, m_text;
    NativeWindow m_window = 0;
    cairo_surface_t* m_surface = nullptr;
    int m_width = 0, m_height = 0;
    Rect m_text_area;
    Rect m_button;
    bool m_armed = false;           // the left button went down on OK
    bool m_pressed_inside = false;  // and the pointer is over it now
};

}  // namespace kz::core
