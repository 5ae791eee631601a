// The inventory: which banners are progressive and how, which are 169 rows
// high, which carry the save-for-web segment instead of Photoshop's, and the
// restart intervals (one MCU row: 862 / 8 rounded up is 108, 880 / 8 is 110,
// 392 / 8 is 49, 106 / 8 rounded up is 14).
#include "assets/picture_gen/generated_files.h"

#include <algorithm>
#include <memory>
#include <set>

#include "assets/picture_gen/banner.h"
#include "assets/picture_gen/icon_group_writer.h"
#include "assets/picture_gen/jpeg_encoder.h"
#include "assets/picture_gen/shape_gif.h"
#include "assets/picture_gen/window_pictures.h"
#include "runtime/resources/version_record.h"

namespace kz::pictures {
namespace {

constexpr int kBannerQuality = 88;
constexpr int kWindowQuality = 95;

using Key = std::tuple<int, int, int>;  // gallery, page, row
// Gives the sets below an ordered, comparable form of a banner's identity.
Key key(Gallery g, int page, int row) { return {int(g), page, row}; }

const std::set<Key> kProgressive = {
    key(Gallery::Hero, 1, 3),  key(Gallery::Hero, 3, 1),  key(Gallery::Hero, 3, 2),  key(Gallery::Hero, 4, 2),
    key(Gallery::Hero, 4, 3),  key(Gallery::Skin, 3, 2),  key(Gallery::Skin, 6, 3),  key(Gallery::Skin, 7, 1),
    key(Gallery::Skin, 7, 2),  key(Gallery::Skin, 7, 3),  key(Gallery::Skin, 8, 1),  key(Gallery::Skin, 8, 3),
    key(Gallery::Skin, 10, 1), key(Gallery::Skin, 10, 3), key(Gallery::Skin, 11, 1), key(Gallery::Skin, 11, 3),
    key(Gallery::Skin, 12, 1), key(Gallery::Skin, 12, 2), key(Gallery::Skin, 12, 3), key(Gallery::Skin, 13, 1),
    key(Gallery::Skin, 13, 2), key(Gallery::Skin, 13, 3), key(Gallery::Skin, 14, 3), key(Gallery::Skin, 17, 1),
    key(Gallery::Skin, 17, 2),
};
// Both banners are in kProgressive too; banner_settings tests this set first, so they get
// successive approximation and not spectral selection.
const std::set<Key> kSuccessive = {key(Gallery::Hero, 1, 3), key(Gallery::Hero, 4, 2)};
// Independent of the scan type: Hero 7.2 is here but is sequential.
const std::set<Key> kSaveForWeb = {key(Gallery::Hero, 1, 3), key(Gallery::Hero, 4, 2), key(Gallery::Hero, 7, 2)};
const std::set<Key> kTall = {key(Gallery::Hero, 5, 1), key(Gallery::Skin, 13, 2)};
// The one sequential banner written without restart markers.
const Key kNoRestart = key(Gallery::Hero, 7, 2);

JpegSettings banner_settings(const BannerId& id) {
    Key k = key(id.gallery, id.page, id.row);
    JpegSettings s;
    s.quality = kBannerQuality;
    s.title = banner_file_name(id);
    // The order of the tests matters, because a banner in kSuccessive would also match
    // kProgressive. One in neither set is sequential.
    s.scans = kSuccessive.count(k)    ? ScanScript::SuccessiveApproximation
              : kProgressive.count(k) ? ScanScript::SpectralSelection
                                      : ScanScript::Sequential;
    // The condition joins both tests before the choice: Hero 5.1 gets 108, Hero 7.2 gets 0 as the
    // exception, and Hero 1.3 gets 0 because it is progressive.
    s.restart_interval = s.scans == ScanScript::Sequential && k != kNoRestart ? 108 : 0;
    s.editor = kSaveForWeb.count(k) ? EditorSegment::SaveForWeb : EditorSegment::Photoshop;
    return s;
}

std::vector<uint8_t> banner_file(const BannerId& id) {
    // The height also moves the painting, not just the edge: paint_banner ends its tiles 4 pixels
    // above the bottom, at 164 for a height of 168 and at 165 for 169.
    int height = kTall.count(key(id.gallery, id.page, id.row)) ? 169 : 168;
    return encode_jpeg(paint_banner(id, height), banner_settings(id));
}

// The scan script and the editor segment are not set here, so window pictures take whatever
// JpegSettings starts with.
JpegSettings window_settings(unsigned restart_interval, bool icc, const char* title) {
    JpegSettings s;
    s.quality = kWindowQuality;
    s.restart_interval = restart_interval;
    s.icc_profile = icc;
    s.title = title;
    return s;
}

std::vector<uint8_t> version_file() {
    const std::string description = "Kestrow-Zorvik 展示窗口";
    VersionRecord r;
    // The version stands here as numbers and twice below as text; the three places have to change
    // together.
    r.file_version = r.product_version = {1, 9, 1, 4};
    r.file_os = kFileOsWindows32;
    r.file_type = kFileTypeApplication;
    // The key is the language and the code page of the translation below in hexadecimal, 0804 and
    // 04B0. Readers build the key from the translation to find the strings, so the two must agree.
    r.string_table_key = "080404B0";
    r.strings = {{"FileVersion", "1.9.1.4"},
                 {"FileDescription", description},
                 {"ProductName", "Kestrow-Zorvik"},
                 {"ProductVersion", "1.9.1.4"},
                 {"LegalCopyright", "Copyright (C) Kestrow-Zorvik"},
                 {"Comments", description}};
    r.translations = {{0x0804, 0x04B0}};
    return encode_version_record(r);
}

// Queues the banners by gallery, then page, then row. Nothing is painted yet: the closure keeps
// its own copy of id, since the loop variable is gone by the time make runs.
void add_banners(std::vector<GeneratedFile>& files) {
    for (Gallery g : gallery::kGalleries)
        for (int page = 1; page <= gallery::gallery_info(g).pages; ++page)
            for (int row = 1; row <= gallery::kRows; ++row) {
                BannerId id{g, page, row};
                files.push_back({banner_file_name(id), [id] { return banner_file(id); }});
            }
}

}  // namespace

// Building the list is cheap except for the main background, which is painted right away; the
// other pictures are painted when their make is called.
std::vector<GeneratedFile> generated_files() {
    std::vector<GeneratedFile> files;
    add_banners(files);
    // Two entries need the same pixels, so the image is painted once and shared. The shared
    // pointer keeps it alive until the last closure holding it is destroyed, whatever order the
    // entries run in.
    auto background = std::make_shared<RgbImage>(paint_main_background());
    files.push_back({"main_background.jpg",
                     [background] { return encode_jpeg(*background, window_settings(110, true, "main_background")); }});
    // Works from the painted pixels, not from the encoded JPEG, so JPEG losses do not reach the
    // shape picture.
    files.push_back({"shape.gif", [background] { return encode_shape_gif(*background); }});
    files.push_back(
        {"notice.jpg", [] { return encode_jpeg(paint_notice_picture(), window_settings(49, true, "notice")); }});
    files.push_back({"button_normal.jpg", [] {
                         return encode_jpeg(paint_button_face(false), window_settings(14, false, "button_normal"));
                     }});
    files.push_back({"button_hot.jpg",
                     [] { return encode_jpeg(paint_button_face(true), window_settings(14, false, "button_hot")); }});
    // Passed as a function, not called: the icons are drawn when make runs.
    files.push_back({"DEFAULT_ICON.ico", build_icon_group});
    files.push_back({"version.bin", version_file});
    return files;
}

}  // namespace kz::pictures
