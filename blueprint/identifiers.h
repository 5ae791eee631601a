// Identifiers of the two windows and of the units the program names.
// Shared by the program's routines and the window descriptions under assets/.
#pragma once

#include <cstdint>

namespace kz::ids {

// MainWindow
inline constexpr uint32_t kMainWindow = 0x52010003;
inline constexpr uint32_t kMainWindowUnit = 0x06010002;
inline constexpr uint32_t kContactLabel = 0x16010007;     // 透明标签_联系客服
inline constexpr uint32_t kMinimizeLabel = 0x16010008;    // 透明标签_最小化
inline constexpr uint32_t kCloseLabel = 0x16010009;       // 透明标签_关闭
inline constexpr uint32_t kServiceLink = 0x16013739;      // 超级链接框3
inline constexpr uint32_t kTopSiteLink = 0x16013738;      // 超级链接框2
inline constexpr uint32_t kHeroLabel = 0x160100a1;        // 透明标签_英雄
inline constexpr uint32_t kSkinLabel = 0x160100a2;        // 透明标签_皮肤
inline constexpr uint32_t kOtherLabel = 0x160100a3;       // 透明标签_其他
inline constexpr uint32_t kPreviousLabel = 0x16010049;    // 透明标签_上一页
inline constexpr uint32_t kNextLabel = 0x1601004a;        // 透明标签_下一页
inline constexpr uint32_t kRecordsLabel = 0x160100a6;     // 透明标签_记录
inline constexpr uint32_t kTabControl = 0x16010014;       // 高级选择夹
inline constexpr uint32_t kNoticeTextLabel = 0x1601373c;  // 透明标签1
inline constexpr uint32_t kRecordsSiteLink = 0x16013723;  // 超级链接框1

// Gallery picture boxes, rows 1 to 3.
inline constexpr uint32_t kHeroBoxes[3] = {0x16010018, 0x16010019, 0x1601001a};
inline constexpr uint32_t kSkinBoxes[3] = {0x16010115, 0x16010116, 0x16010117};
inline constexpr uint32_t kOtherBoxes[3] = {0x16010268, 0x16010266, 0x16010260};

// Gallery picture buttons, N = 1 to 15 at index N - 1.
inline constexpr uint32_t kHeroButtons[15] = {0x1601001d, 0x16010020, 0x16010023, 0x16010026, 0x16010029,
                                              0x1601001f, 0x16010021, 0x16010024, 0x16010027, 0x1601002a,
                                              0x1601001c, 0x16010022, 0x16010025, 0x16010028, 0x1601002b};
inline constexpr uint32_t kSkinButtons[15] = {0x16010118, 0x16010119, 0x1601011a, 0x1601011b, 0x1601011c,
                                              0x16010121, 0x16010120, 0x1601011f, 0x1601011e, 0x1601011d,
                                              0x16010122, 0x16010123, 0x16010124, 0x16010125, 0x16010126};
inline constexpr uint32_t kOtherButtons[15] = {0x16010267, 0x16010269, 0x1601026a, 0x1601026b, 0x1601026c,
                                               0x16010265, 0x16010264, 0x16010263, 0x16010261, 0x16010262,
                                               0x1601025b, 0x1601025c, 0x1601025d, 0x1601025e, 0x1601025f};
inline constexpr uint32_t kHeroButton15 = kHeroButtons[14];  // 图形按钮_英雄获取15

// NoticeWindow
inline constexpr uint32_t kNoticeWindow = 0x52010303;
inline constexpr uint32_t kNoticeWindowUnit = 0x06010302;
inline constexpr uint32_t kOkLabel = 0x16011d11;  // 透明标签_确定

// Second header words of the two window entries.
inline constexpr uint32_t kMainWindowHeaderWord = 0x19010004;
inline constexpr uint32_t kNoticeWindowHeaderWord = 0x19011D12;

// The program header's identifier counter: every serial number is below it.
inline constexpr uint32_t kIdentifierCounter = 0x13740;

}  // namespace kz::ids
