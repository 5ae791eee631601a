// Finding a handler through event-table sources, mouse pointers, and the
// working template's common properties.
#include <gtest/gtest.h>

#include "runtime/templates/templates.h"
#include "tests/templates/sample_block.h"

namespace kz::tpl::test {
namespace {

constexpr uint32_t kSilentType = 0x00099999;
// Passed to find_handler() to tell which unit types raise events. Only kSilentType raises none,
// which is what the NoEvents case needs.
bool raises_events(uint32_t type) { return type != kSilentType; }

UnitItem unit_with(uint32_t type, uint32_t source, std::vector<Binding> bindings) {
    UnitItem u = plain_unit(type, {});
    u.event_source = source;
    u.bindings = std::move(bindings);
    return u;
}

// Window 1's units and where their event-table sources lead.
Block chain_block() {
    WindowEntry w;
    w.window_id = 1;
    // Id i names units[i], so both lists must keep the same order and length. Position 0 is the
    // window's own unit.
    w.unit_ids = {0x06000001, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19};
    w.units = {
        unit_with(kWindowType, 0, {{0, 0}}),
        unit_with(kLabelType, 0x12, {{-2, 6}}),  // 0x11 -> 0x12
        unit_with(kLabelType, 0x13, {}),         // 0x12 -> 0x13
        unit_with(kLabelType, 0, {{-2, 1}, {-2, 2}, {0, kNoHandler}}),
        unit_with(kLabelType, 0x99, {{-2, 3}}),  // a missing unit
        unit_with(kLabelType, 0x16, {{-2, 4}}),  // a unit of another type
        unit_with(kPictureButtonType, 0, {{-2, 5}}),
        unit_with(kLabelType, 0x18, {{-2, 6}}),  // 0x17 <-> 0x18
        unit_with(kLabelType, 0x17, {{-1, 7}}),
        unit_with(kSilentType, 0, {}),
    };
    return Block{{w}};
}

TEST(FindHandler, FollowsSourcesAndTakesTheFirstBinding) {
    using Status = HandlerLookup::Status;
    const Block block = chain_block();
    // The routines are all null, which does no harm: nothing is called, and a lookup result is
    // compared by its address within this table.
    const HandlerRoutine table[8] = {};
    const BoundBindings bound = bind_handlers(block, table, 8);
    struct Case {
        const char* what;
        uint32_t window, unit;
        int32_t event;
        Status status;
        int routine;  // index into table, or -1
    };
    // Unit 0 stands for the window's own unit, although its listed id is 0x06000001. The bindings
    // of units passed on the way differ from the expected ones, so a wrong stop shows: 0x11 binds
    // event -2 to 6, but its chain ends at 0x13, whose first binding for -2 gives 1. From 0x17 the
    // way goes to 0x18 and would return to 0x17, so it stops at 0x18, which binds -1 to 7.
    const Case cases[] = {
        {"the window's own unit", 1, 0, 0, Status::Found, 0},
        {"a chain of two sources, first binding wins", 1, 0x11, -2, Status::Found, 1},
        {"no binding for the event", 1, 0x11, 5, Status::NoHandler, -1},
        {"handler word none", 1, 0x13, 0, Status::NoHandler, -1},
        {"missing source: own bindings", 1, 0x14, -2, Status::Found, 3},
        {"source of another type: own bindings", 1, 0x15, -2, Status::Found, 4},
        {"a cycle stops at the last unit reached", 1, 0x17, -1, Status::Found, 7},
        {"window not in the block", 2, 0, 0, Status::NoWindow, -1},
        {"unit not in the window", 1, 0x77, 0, Status::NoUnit, -1},
        {"a type that raises no events", 1, 0x19, 0, Status::NoEvents, -1},
    };
    for (const Case& c : cases) {
        const HandlerLookup found = find_handler(block, bound, c.window, c.unit, c.event, raises_events);
        EXPECT_EQ(found.status, c.status) << c.what;
        // Every status other than Found must come with a null routine.
        EXPECT_EQ(found.routine, c.routine < 0 ? nullptr : &table[c.routine]) << c.what;
    }
}

// Four bytes, low byte first. The cast keeps the bit pattern of a negative kind, so -1 becomes
// four bytes of 0xFF.
Bytes word_array(int32_t kind) {
    Bytes b;
    put_le(b, static_cast<uint32_t>(kind));
    return b;
}

TEST(MousePointer, KindsResolve) {
    using Kind = MousePointer::Kind;
    const Bytes cursor_file{0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 0, 0};
    Bytes other_long = word_array(32512);
    // 11 bytes is one more than the limit of 10, so length alone would suggest a cursor file. The
    // content is none, and the first word counts as the kind again.
    other_long.resize(11, 0);
    Bytes after_minus_one = word_array(-1);
    after_minus_one.insert(after_minus_one.end(), {7, 8, 9});
    struct Case {
        const char* what;
        Bytes array;
        Kind kind;
        int32_t standard;
        size_t file_size;
    };
    // Kinds 1 to 14 are positions in the standard list, so 5 gives 32651; other numbers, such as
    // 15 or -2, pass through unchanged. Arrays shorter than a word read as if filled up with zero
    // bytes: {14, 0, 0} is position 14, which gives 32649.
    const Case cases[] = {
        {"empty", {}, Kind::Default, 0, 0},
        {"kind 0", word_array(0), Kind::Default, 0, 0},
        {"the hand", word_array(32649), Kind::Standard, 32649, 0},
        {"position 1", word_array(1), Kind::Standard, 32512, 0},
        {"position 5", word_array(5), Kind::Standard, 32651, 0},
        {"position 14", word_array(14), Kind::Standard, 32649, 0},
        {"15 is a number", word_array(15), Kind::Standard, 15, 0},
        {"negative number", word_array(-2), Kind::Standard, -2, 0},
        {"one byte", {3}, Kind::Standard, 32513, 0},
        {"three bytes", {14, 0, 0}, Kind::Standard, 32649, 0},
        {"-1: the bytes after the kind", after_minus_one, Kind::CursorFile, 0, 3},
        {"over 10 bytes, a cursor file", cursor_file, Kind::CursorFile, 0, cursor_file.size()},
        {"over 10 bytes, no cursor file", other_long, Kind::Standard, 32512, 0},
    };
    for (const Case& c : cases) {
        const MousePointer p = resolve_mouse_pointer(c.array);
        EXPECT_EQ(p.kind, c.kind) << c.what;
        EXPECT_EQ(p.standard, c.standard) << c.what;
        EXPECT_EQ(p.cursor_file.size(), c.file_size) << c.what;
    }
    // The first byte is 7, so the four bytes of the kind word have been dropped from the file.
    EXPECT_EQ(resolve_mouse_pointer(after_minus_one).cursor_file[0], 7);
}

TEST(MousePointer, PositionsAndNumbersOfTheStandardList) {
    // The index is the position and the value the pointer number. The way back from number to
    // position works because no number occurs twice.
    const int32_t list[15] = {0,     32512, 32515, 32513, 32514, 32651, 32650, 32648,
                              32646, 32643, 32645, 32642, 32644, 32516, 32649};
    for (int32_t i = 0; i < 15; ++i) {
        EXPECT_EQ(mouse_pointer_number(i), list[i]);
        EXPECT_EQ(mouse_pointer_position(list[i]), i);
    }
    // An unknown number falls back to position 0, while a number past the list's end is returned
    // as it is.
    EXPECT_EQ(mouse_pointer_position(12345), 0);
    EXPECT_EQ(mouse_pointer_number(32649), 32649);
}

TEST(WorkingTemplate, CommonPropertiesLiveInTheCopyUntilRestored) {
    const Block block = sample_block();
    const WindowEntry& entry = block.windows[0];
    WorkingTemplate working(entry);
    const int label = working.find_unit(0x16010018);
    // The checks below use 5 as an index into the sample window's units, so a different position
    // has to end the test here.
    ASSERT_EQ(label, 5);
    EXPECT_EQ(working.find_unit(0x12345678), -1);

    struct Case {
        int32_t property;
        int64_t written, read;
    };
    // Left and Top are held within -32627 to 32627, Width and Height within 0 to 32627. INT64_MAX
    // must be limited before it is narrowed: its low 32 bits alone would read as -1 and give 0.
    // Flags read back as 0 or 1, and a pointer written by number reads back as its position, so
    // 32515 gives 2.
    const Case cases[] = {
        {prop::Left, -40000, -32627},   {prop::Left, 40000, 32627},   {prop::Left, -5, -5},
        {prop::Top, -32628, -32627},    {prop::Top, 32627, 32627},    {prop::Width, -1, 0},
        {prop::Width, 32628, 32627},    {prop::Height, 100, 100},     {prop::Height, INT64_MAX, 32627},
        {prop::Visible, 0, 0},          {prop::Visible, 7, 1},        {prop::Disabled, 1, 1},
        {prop::Disabled, 0, 0},         {prop::MousePointer, 14, 14}, {prop::MousePointer, 0, 0},
        {prop::MousePointer, 32515, 2},
    };
    for (const Case& c : cases) {
        working.set_common(label, c.property, c.written);
        EXPECT_EQ(working.get_common(label, c.property), c.read) << c.property << " " << c.written;
    }
    working.set_common(label, prop::MousePointer, 14);
    EXPECT_EQ(working.unit(label).mouse_pointer, word_array(32649));  // the template stores the number
    // Writing Visible in the cases above must leave the other bits of the flags word alone.
    EXPECT_EQ(working.unit(label).flags & flag::Focusable, flag::Focusable);
    working.set_tag(label, "new tag");
    EXPECT_EQ(working.tag(label), "new tag");
    // The tag is text and goes through tag() and set_tag(); asked for as a number it reads 0.
    EXPECT_EQ(working.get_common(label, prop::Tag), 0);

    working.restore();
    // Equality with the entry also shows that none of the writes above reached the block itself.
    EXPECT_EQ(entry.units[5], working.unit(label));
    EXPECT_EQ(working.get_common(label, prop::Left), -12);
    EXPECT_EQ(working.get_common(label, prop::MousePointer), 0);  // empty array: default
}

// Writes after mark_build() go back with back_to_build(), the common
// properties and the tag alike; writes before it and after it stay.
TEST(WorkingTemplate, BackToBuildUndoesOnlyTheWritesInBetween) {
    const Block block = sample_block();
    WorkingTemplate working(block.windows[0]);
    const int label = working.find_unit(0x16010018);
    ASSERT_EQ(label, 5);
    working.set_common(label, prop::Width, 77);
    working.mark_build();
    working.back_to_build();  // nothing written: nothing to undo
    EXPECT_EQ(working.get_common(label, prop::Width), 77);

    // back_to_build() has ended the marked span, so a new one must be opened before further writes
    // can be undone.
    working.mark_build();
    // A copy by value, taken before the writes; a reference would change along with them and the
    // comparison would prove nothing.
    const UnitItem as_built = working.unit(label);
    working.set_common(label, prop::Width, 88);
    working.set_tag(label, "while open");
    working.set_common(label, prop::Left, 5);
    working.back_to_build();
    EXPECT_EQ(working.unit(label), as_built);

    // No mark_build() has come since the last back_to_build(), so the next call has nothing to
    // undo and 99 remains.
    working.set_common(label, prop::Width, 99);  // not built: stays
    working.back_to_build();
    EXPECT_EQ(working.get_common(label, prop::Width), 99);

    // Without any write before the mark, the state to go back to is the entry as read.
    WorkingTemplate fresh(block.windows[0]);  // built as read
    fresh.mark_build();
    fresh.set_tag(label, "while open");
    fresh.set_common(label, prop::Top, 3);
    fresh.back_to_build();
    EXPECT_EQ(fresh.unit(label), block.windows[0].units[5]);
}

}  // namespace
}  // namespace kz::tpl::test
