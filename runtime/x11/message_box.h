// The runtime's own error box: a small modal window with a stop icon, the
// message (wrapped) and an OK button, drawn with Cairo and Pango into an image
// surface and shown through the platform like any other window. Enter, Esc,
// a click on the button or the window manager's close end it. Events of other
// windows that arrive meanwhile are kept, in order, for the caller.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "runtime/platform.h"

namespace kz::x11 {

class MessageBox {
public:
    explicit MessageBox(Platform& platform) : m_platform(platform) {}
    ~MessageBox();
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    // Shows the box and returns once the user has dismissed it; the result is
    // every event of other windows taken meanwhile.
    std::vector<PlatformEvent> run(const std::string& title_utf8, const std::string& text_utf8);

private:
    void lay_out(const std::string& text_utf8);
    void paint();
    void present_all();
    bool over_button(int x, int y) const;
    bool handle(const PlatformEvent& event);  // true when the box is done

    Platform& m_platform;
    NativeWindow m_window = 0;
    cairo_surface_t* m_surface = nullptr;
    std::string m_text;
    int m_width = 0, m_height = 0;
    int m_text_width = 0, m_text_height = 0;
    Rect m_button;
    bool m_armed = false;           // the left button went down on the OK button
    bool m_pressed_inside = false;  // and the pointer is over it now
};

}  // namespace kz::x11
