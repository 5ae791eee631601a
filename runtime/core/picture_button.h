// The picture button: its normal picture, its hot picture while the pointer is
// over it, its pressed picture while the left button is held on it; Clicked
// when the left button is released inside the enabled button.
//
// A press takes the mouse until the release, so the button knows whether the
// release happened inside. Before Clicked is raised the button returns to its
// normal picture and repaints at once. Each picture is taken from the
// window's pool when the button is made; the pool decodes each distinct face
// once. The normal face starts decoding on a worker when the button is first
// shown, the others when they are first drawn.
#pragma once

#include <optional>

#include "runtime/core/template_pictures.h"
#include "runtime/core/unit.h"
#include "runtime/picture/picture.h"
#include "runtime/template_model.h"

namespace kz::core {

class PictureButton : public Unit {
public:
    PictureButton(LiveWindow& window, int index, tpl::PictureButtonData data);

    enum class Face { Normal, Hot, Pressed, Disabled };
    Face face() const;

    void mouse_enter() override;
    void mouse_leave() override;
    void mouse_move(int x, int y) override;
    void paint(cairo_t* cr) override;
    void set_enabled(bool enabled) override;
    void on_shown() override;

protected:
    void on_press(int x, int y) override;
    void on_release(int x, int y) override;

private:
    struct Slot {
        const tpl::Bytes* bytes = nullptr;
        PendingPicture picture;
    };
    const Picture* picture_for(Face face);

    tpl::PictureButtonData m_data;
    Slot m_slots[4];
    bool m_hot = false;
    bool m_pressed = false;
    bool m_inside = false;
};

}  // namespace kz::core
