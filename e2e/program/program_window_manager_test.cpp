// The program under openbox: it keeps its place without decorations, and
// minimizing with its label and restoring through the window manager bring
// back the same page, banners and region.
#include "e2e/program/program_fixture.h"

// Xlib after gtest: its macros (None, Bool) clash with gtest's names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace kz::e2e {
namespace {

namespace mw = main_window;

long region_area(Display* d, Window w) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(d, w, ShapeBounding, &count, &ordering);
    long area = 0;
    for (int i = 0; i < count; ++i) area += static_cast<long>(rects[i].width) * rects[i].height;
    if (rects) XFree(rects);
    return area;
}

TEST_F(ManagedProgramTest, MinimizeAndRestoreKeepPageBannersAndRegion) {
    Box w = window_box();
    EXPECT_EQ(w.x, 520);
    EXPECT_EQ(w.y, 180);
    Capture hero_one = settled_capture();
    ASSERT_TRUE(click(mw::kSkinTab));
    ASSERT_TRUE(wait_for_change(hero_one, mw::kBanner1));
    Capture skin_one = settled_capture();
    ASSERT_TRUE(click(mw::kNext));
    ASSERT_TRUE(wait_for_change(skin_one, mw::kBanner1));
    Capture before = settled_capture();
    long area = region_area(m_client->display(), m_main);
    EXPECT_EQ(area, 880L * 720);

    ASSERT_TRUE(click(mw::kMinimize));
    ASSERT_TRUE(wait_until([&] { return !m_client->viewable(m_main); }, 3000)) << "not minimized";
    ASSERT_TRUE(m_client->xdotool({"windowactivate", std::to_string(m_main)}));
    ASSERT_TRUE(wait_until([&] { return m_client->viewable(m_main); }, 3000)) << "not restored";
    ASSERT_TRUE(wait_until(
        [&] {
            return capture_main().count_different(before, {0, 0, 880, 720}) == 0;
        },
        3000))
        << capture_main().count_different(before, {0, 0, 880, 720}) << " pixels differ after restoring";
    EXPECT_EQ(region_area(m_client->display(), m_main), area);
    EXPECT_EQ(window_box().x, 520);
    EXPECT_EQ(window_box().y, 180);
}

}  // namespace
}  // namespace kz::e2e
