// Building a window from its working template, in the runtime's fixed order:
// the window from unit 0, hidden; the controls from the last listed to the
// first; each put into its container; the units of a container's pages after
// the first hidden; stacking in template order, the first listed on top; the
// pointers; the visible controls shown; Created, then Moved and SizeChanged;
// the window shown when its visible bit is set.
//
// Before anything is made the template is checked: every unit's rectangle
// must lie in the range the runtime holds geometry to, and every control's
// chain of containers must lead through tab controls to the window without
// meeting a unit twice. A template that fails, a unit that cannot be made and
// a window whose pixels cannot be had all fail the build.
#pragma once

#include <memory>
#include <vector>

#include "runtime/core/live_window.h"

namespace kz::core {

class Runtime;

class WindowBuilder {
public:
    WindowBuilder(Runtime& runtime, size_t template_index, bool dialog);
    // The built window, registered with the runtime; null when a unit could
    // not be made (nothing of it is left then).
    LiveWindow* build();

    // Where Position 1 puts a window of w x h on `monitor`: each quotient
    // truncated toward zero, not clamped.
    static void centre(const Rect& monitor, int w, int h, int& x, int& y);

private:
    bool check_template();
    bool check_containers(const tpl::WindowEntry& entry);
    void decode_pictures_ahead();
    bool create_window();
    bool create_controls();
    std::unique_ptr<Unit> make_control(int index);
    void place_in_containers();
    void place_on_pages(Unit& container);
    void make_cursors();
    void show_controls();

    Runtime& m_runtime;
    size_t m_template;
    bool m_dialog;
    std::unique_ptr<LiveWindow> m_owned;
    LiveWindow* m_window = nullptr;
    std::vector<bool> m_start_hidden;
    std::vector<int> m_containers;  // by unit index: the index of its container (0: the window)
};

}  // namespace kz::core
