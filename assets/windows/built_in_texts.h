// The texts built into the program: the two addresses the shell opens and
// the notice text of the records page. The two addresses are kept here once;
// the constants segment stores them as its first two items and the window
// descriptions build the link boxes' captions and web addresses from the very
// same values, so a caption can never show another address than the one
// that is opened. All of them are written in UTF-8 and converted to GBK by
// the block builder.
#pragma once

#include <string>
#include <string_view>

namespace kz::assets {

// The customer-service account (10 decimal digits).
inline constexpr std::string_view kServiceAccount = "2837461905";
// The web site's host name (15 characters, no path, no closing slash).
inline constexpr std::string_view kSiteHost = "www.kzorvik.com";

inline std::string chat_address() { return "tencent://Message/?Uin=" + std::string(kServiceAccount); }
inline std::string site_address() { return "http://" + std::string(kSiteHost); }

// Shown by 透明标签1 on the records page, one line per CR LF.
inline constexpr std::string_view kNoticeText =
    "尊敬的用户，欢迎光临本展示馆！\r\n"
    "馆内英雄、皮肤与其他物品的图片均为展示之用，\r\n"
    "一切以游戏内的实际效果为准。\r\n"
    "如需获取，请联系唯一客服，切勿轻信他人。\r\n"
    "客服在线时间：每日九点至二十二点。\r\n"
    "本馆从不以任何理由向您索取账号与密码，\r\n"
    "谨防上当受骗，祝您游戏愉快！";

// Caption of the main window, seen on its taskbar button.
inline constexpr std::string_view kMainWindowCaption = "Z o r v i k";

}  // namespace kz::assets
