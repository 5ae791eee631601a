// Test output for the template structures: gtest prints a structure that an
// EXPECT_EQ finds different through these. Each prints its fields in block
// order, through the same field walkers (format.h) as the encoder and the
// reader, so a field added to a structure and its walker prints too. Fields
// that the structure's version lacks are printed as well (they hold their
// defaults), so that every field the comparison looks at is shown.
#pragma once

#include <ostream>

#include "runtime/template_model.h"

namespace kz::tpl {

void PrintTo(const UnitItem& unit, std::ostream* os);
void PrintTo(const WindowEntry& entry, std::ostream* os);
void PrintTo(const Block& block, std::ostream* os);
void PrintTo(const WindowData& data, std::ostream* os);
void PrintTo(const PictureBoxData& data, std::ostream* os);
void PrintTo(const HyperlinkData& data, std::ostream* os);
void PrintTo(const PictureButtonData& data, std::ostream* os);
void PrintTo(const LabelData& data, std::ostream* os);
void PrintTo(const TabControlData& data, std::ostream* os);
void PrintTo(const PageList& list, std::ostream* os);

}  // namespace kz::tpl
