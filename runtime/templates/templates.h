// Reading the window template block and the units' type data.
//
// read_block parses the block front to back into plain structures (see
// runtime/template_model.h) and throws TemplateReadError on any read past the
// end of the block, of a window's unit buffer or of an item, and on item
// offsets that do not lay the items back to back from offset 0 to the end of
// their buffer, and on a window without units (unit 0 is the window's own);
// bind_handlers turns every handler word into a routine of the
// program.
// The type-data readers return nullopt when the unit cannot be made (a version
// above the reader's, or data that ends before a field the reader needs);
// empty type data gives the type's defaults.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/program_header.h"
#include "runtime/template_model.h"

namespace kz::tpl {

struct TemplateReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole block; an empty span gives no windows.
Block read_block(std::span<const uint8_t> bytes);

// A binding after start-up: its routine, or none.
struct BoundBinding {
    int32_t event = 0;
    const HandlerRoutine* routine = nullptr;
};

// Bound bindings of every unit of every window, [window][unit][binding],
// in the block's order. A handler word that is neither 0xFFFFFFFF nor an index
// below `count` makes the block unreadable (TemplateReadError).
using BoundBindings = std::vector<std::vector<std::vector<BoundBinding>>>;
BoundBindings bind_handlers(const Block& block, const HandlerRoutine* table, uint32_t count);

// Type-data readers.
std::optional<WindowData> read_window_data(std::span<const uint8_t> type_data);
std::optional<PictureBoxData> read_picture_box_data(std::span<const uint8_t> type_data);
std::optional<HyperlinkData> read_hyperlink_data(std::span<const uint8_t> type_data);
std::optional<PictureButtonData> read_picture_button_data(std::span<const uint8_t> type_data);
std::optional<LabelData> read_label_data(std::span<const uint8_t> type_data);
std::optional<TabControlData> read_tab_control_data(std::span<const uint8_t> type_data);
// A list without pages (an empty array, or a page count of 0) gives one page
// with an empty caption. Any list version is read, with the record fields up
// to that version.
std::optional<PageList> read_page_list(std::span<const uint8_t> bytes);

// True when an image list array holds images ("MITL" and at least 9 bytes).
bool image_list_present(std::span<const uint8_t> bytes);
// True when a font array is a 60-byte LOGFONT (otherwise the default GUI font).
bool font_present(std::span<const uint8_t> bytes);

// The mouse pointer a unit's field 11 names.
struct MousePointer {
    enum class Kind { Default, Standard, CursorFile } kind = Kind::Default;
    int32_t standard = 0;                  // the standard pointer's number (e.g. 32649)
    std::span<const uint8_t> cursor_file;  // for CursorFile
};
// Empty or kind 0: Default. Kind -1: CursorFile with the bytes after the
// kind word. Another kind in an array of more than 10 bytes that starts with
// the .cur signature 00 00 02 00: CursorFile with the whole array. Kinds 1 to
// 14: Standard with the number at that position of the standard list; any
// other kind: Standard with the kind itself (the runtime shows the default
// pointer for numbers it does not know).
MousePointer resolve_mouse_pointer(std::span<const uint8_t> array);
// Common property 7 reads and writes positions in the standard list (0 to 14).
// A number outside the list is position 0; a position outside 0 to 14 is
// taken as a standard number itself.
int32_t mouse_pointer_position(int32_t standard_number);
int32_t mouse_pointer_number(int32_t position);

// Finding the handler of event `event` raised by `unit` of `window`
// (unit 0: the window's own unit), following event-table sources.
struct HandlerLookup {
    enum class Status { Found, NoHandler, NoWindow, NoUnit, NoEvents } status = Status::NoHandler;
    const HandlerRoutine* routine = nullptr;
};
// `type_raises_events` tells whether a control type raises events at all
// (null: every type does). An event-table source is followed while it names
// a unit of the same window and control type, and stops before a unit it
// has already passed.
HandlerLookup find_handler(const Block& block, const BoundBindings& bindings, uint32_t window_id, uint32_t unit_id,
                           int32_t event, bool (*type_raises_events)(uint32_t control_type));

// The range the runtime holds a unit's geometry to: left and top within
// -kGeometryLimit..kGeometryLimit, width and height within 0..kGeometryLimit.
constexpr int32_t kGeometryLimit = 32627;
bool geometry_held(const UnitItem& item);

// A loaded window's working copy of its units' items: common property writes
// go here; restore() puts back the template as read.
class WorkingTemplate {
public:
    explicit WorkingTemplate(const WindowEntry& entry);
    const WindowEntry& entry() const { return m_own ? m_entry : *m_original; }
    // Index of a unit by identifier (first match), or -1.
    int find_unit(uint32_t unit_id) const;
    const UnitItem& unit(int index) const { return entry().units[static_cast<size_t>(index)]; }
    // Common properties 0 to 7 as stored in the item. Left and top are held
    // to -32627..32627, width and height to 0..32627.
    // Property 4 (the tag, a text) reads 0 here and is not written: use
    // tag() and set_tag(). Property 7 is a position in the standard list
    // (-1 for a cursor file); a position outside 0 to 14 is stored as a
    // standard pointer number itself. An index outside the window reads 0
    // and writes nothing.
    int64_t get_common(int index, int32_t property) const;
    void set_common(int index, int32_t property, int64_t value);
    const std::string& tag(int index) const;
    void set_tag(int index, std::string tag);
    // Puts back the entry as read; `entry` given at construction must
    // outlive this object.
    void restore();
    // A window is built from the entry as it stands: the first write after
    // this keeps a copy of the entry as it was, for back_to_build(). A window
    // that writes nothing so costs no copy of its entry.
    void mark_build();
    // Puts back the entry as it stood at mark_build(), and stops keeping
    // it; writes from here on stay.
    void back_to_build();

private:
    bool valid(int index) const;
    void before_write();

    // The entry as read serves until the first write, which copies it.
    const WindowEntry* m_original = nullptr;
    WindowEntry m_entry;  // when m_own
    bool m_own = false;
    bool m_built = false;  // between mark_build() and back_to_build()
    // What the first write since mark_build() kept: nothing yet, or the entry
    // as read (nothing to copy), or a copy in m_as_built.
    enum class Kept { Nothing, Original, Copy } m_kept = Kept::Nothing;
    std::optional<WindowEntry> m_as_built;
};

}  // namespace kz::tpl
