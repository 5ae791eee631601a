// The hyperlink box: a caption in its normal, hover or visited colour that
// opens its link on a left press.
//
// hovered: set by the first pointer move over the box, which also takes the
// mouse capture, so the box sees every mouse event until the first move
// outside it releases the capture again; the pointer leaving the window counts
// as such a move. visited: the outcome of the box's
// last own open request. The press opens the web address (web kind) or
// "mailto:" and the mail address (mail kind) through the shell; when the shell
// fails, the command registered for ".htm" files is started directly with the
// link appended. The second press of a double click is ignored.
#pragma once

#include <string>

#include "runtime/core/unit.h"
#include "runtime/template_model.h"

namespace kz::core {

class HyperlinkBox : public Unit {
public:
    HyperlinkBox(LiveWindow& window, int index, tpl::HyperlinkData data);

    bool hovered() const { return m_hovered; }
    bool visited() const { return m_visited; }

    CursorShape default_cursor() const override { return CursorShape::Hand; }
    bool takes_double_clicks() const override { return true; }
    void mouse_move(int x, int y) override;
    void pointer_left_window() override;
    void paint(cairo_t* cr) override;
    bool opaque() const override { return true; }

protected:
    void on_press(int x, int y) override;
    void on_double_press(int, int) override {}

private:
    bool open_link();
    bool open_through_fallback(const std::string& link);
    void take_capture();

    tpl::HyperlinkData m_data;
    bool m_hovered = false;
    bool m_visited = false;
};

}  // namespace kz::core
