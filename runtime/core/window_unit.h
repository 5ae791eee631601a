// The window's own unit: the window's settings, its background and the
// Position property.
//
// The background picture is decoded once, on a worker from the moment the
// window is built; the first paint waits for it and every later paint reuses
// the decoded copy: drawn at its natural size from
// the top-left corner (PictureMode 0) or tiled from there (PictureMode 1),
// over the background colour, which shows wherever no picture is drawn.
#pragma once

#include <optional>

#include "runtime/core/template_pictures.h"
#include "runtime/core/unit.h"
#include "runtime/picture/picture.h"
#include "runtime/template_model.h"

namespace kz::core {

class WindowUnit : public Unit {
public:
    WindowUnit(LiveWindow& window, tpl::WindowData data);

    const tpl::WindowData& data() const { return m_data; }
    bool move_freely() const { return m_data.move_freely != 0; }
    bool esc_closes() const { return m_data.esc_closes != 0; }
    bool is_container() const override { return true; }

    void paint(cairo_t* cr) override;
    uint64_t get_own(int32_t number) override;
    void set_own(int32_t number, uint64_t value) override;
    void set_enabled(bool enabled) override;

private:
    void paint_picture(cairo_t* cr, const Picture& picture) const;

    tpl::WindowData m_data;
    PendingPicture m_background;
};

}  // namespace kz::core
