// The picture box: a picture drawn by its DisplayMode over its background
// colour (border style 0 only).
//
// DisplayMode 0 draws the picture at its natural size from the top-left
// corner, 1 stretches it to the box, 2 scales it down into the box keeping
// its proportions when it is larger (each side the exact product truncated)
// and centres it. A picture of exactly the box's size is drawn unscaled.
// The template's picture comes from the window's pool (Picture objects of one
// build may share a decoded surface; nothing draws into it); a box on a later
// tab page starts decoding it when it is first shown. Writing Picture
// copies the bytes, drops the old picture, starts decoding the new one at
// once on one of the runtime's workers and invalidates the box; the next
// paint waits for that decoding, and later paints reuse the decoded copy.
// A picture that the box scales is also scaled there, on the worker, to the
// size the box then draws it at.
// The pictures that one handler writes, such as a gallery page's three
// banners, so decode side by side, and the repaint after the handler waits
// only for the slowest of them.
#pragma once

#include <optional>
#include <span>

#include "runtime/core/template_pictures.h"
#include "runtime/core/unit.h"
#include "runtime/picture/picture.h"
#include "runtime/template_model.h"

namespace kz::core {

class PictureBox : public Unit {
public:
    PictureBox(LiveWindow& window, int index, tpl::PictureBoxData data);

    // Where a picture of pw x ph is drawn in a box of w x h.
    static Rect placement(uint32_t display_mode, int w, int h, int pw, int ph);

    bool allows_drag() const override { return true; }
    void on_shown() override { m_picture.start(); }
    void paint(cairo_t* cr) override;
    bool opaque() const override { return true; }
    uint64_t get_own(int32_t number) override;
    void set_own(int32_t number, uint64_t value) override;
    void set_picture(std::span<const uint8_t> bytes);
    // The decoded picture; waits for its decoding.
    const std::optional<Picture>& picture() { return m_picture.get(); }

private:
    tpl::PictureBoxData m_data;  // its picture bytes live in m_bytes
    PictureBytes m_bytes;        // the box's own copy of the bytes it shows
    PendingPicture m_picture;
};

}  // namespace kz::core
