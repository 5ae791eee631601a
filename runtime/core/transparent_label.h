// The transparent label: its caption over whatever lies beneath it, with no
// background of its own, in its font, colour and alignment; wrapped at word
// breaks when word wrap is set. An empty caption draws nothing.
#pragma once

#include "runtime/core/unit.h"
#include "runtime/template_model.h"

namespace kz::core {

class TransparentLabel : public Unit {
public:
    TransparentLabel(LiveWindow& window, int index, tpl::LabelData data);
    void paint(cairo_t* cr) override;

private:
    tpl::LabelData m_data;
};

}  // namespace kz::core
