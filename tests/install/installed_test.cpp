// What `cmake --install` laid out under the test prefix: the program, its
// desktop entry and AppStream metadata with the version record's texts, and
// hicolor icons equal to the 32-bit images that the program's windows get.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/program_header.h"
#include "app/runtime_link.h"
#include "assets/embedded.h"
#include "runtime/core/application.h"
#include "runtime/headless/headless_platform.h"
#include "runtime/resources/version_record.h"

namespace kz::test {
namespace {

namespace fs = std::filesystem;

const fs::path kPrefix = KZ_PREFIX;
const std::string kId = KZ_APP_ID;

// A missing or unreadable file gives an empty string, not an error, so callers notice it only when
// a later check finds nothing.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An unreadable record gives an empty map, and looking up an absent key with [] then yields an
// empty text.
std::map<std::string, std::string> version_strings() {
    std::string bytes = read_text(fs::path(KZ_PICTURE_DIR) / "version.bin");
    auto record = read_version_record({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    if (!record) return {};
    return {record->strings.begin(), record->strings.end()};
}

// The keys of the [Desktop Entry] group.
std::map<std::string, std::string> desktop_entry(const fs::path& path) {
    // Keys ahead of the first group header or in other groups are dropped, a repeated key keeps
    // its last value, and a missing file gives an empty map.
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            group = line;
            continue;
        }
        size_t eq = line.find('=');
        // Splits at the first '=' only, so later ones stay in the value. Nothing is trimmed: a
        // space beside the '=' would become part of the key or value and break the comparison.
        if (group == "[Desktop Entry]" && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

TEST(Installed, TheProgramAndItsDesktopEntry) {
    const fs::path program = kPrefix / "bin/kestrow-zorvik";
    ASSERT_TRUE(fs::is_regular_file(program));
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);

    auto strings = version_strings();
    // Without this stop, a missing description would let an empty Comment pass as expected.
    ASSERT_FALSE(strings["FileDescription"].empty());
    const std::map<std::string, std::string> expected{
        {"Type", "Application"},
        {"Name", "Kestrow-Zorvik"},
        {"Comment", strings["FileDescription"]},
        {"Exec", "kestrow-zorvik"},
        {"Icon", kId},
        {"Terminal", "false"},
        {"StartupWMClass", "Kestrow-Zorvik"},  // the class of the windows' WM_CLASS
        {"Categories", "Graphics;Viewer;"},
    };
    // Whole maps are compared, so an additional key fails as surely as a missing or changed one.
    EXPECT_EQ(desktop_entry(kPrefix / "share/applications" / (kId + ".desktop")), expected);
}

TEST(Installed, MetadataFromTheVersionRecord) {
    auto strings = version_strings();
    const std::string xml = read_text(kPrefix / "share/metainfo" / (kId + ".metainfo.xml"));
    // The parts are searched as plain substrings, so their order in the file is free but spacing
    // inside each must match. The bare literals are wrapped in std::string because a braced list
    // needs one element type.
    for (const std::string& part : {
             "<id>" + kId + "</id>",
             "<name>" + strings["ProductName"] + "</name>",
             "<summary>" + strings["FileDescription"] + "</summary>",
             "<!-- " + strings["LegalCopyright"] + " -->",
             std::string("<release version=\"1.9.1.4\""),
             "<launchable type=\"desktop-id\">" + kId + ".desktop</launchable>",
             std::string("<metadata_license>CC0-1.0</metadata_license>"),
         })
        EXPECT_NE(xml.find(part), std::string::npos) << part;
}

// The icons the runtime gives the program's first window, from a run of the
// real program on the headless desktop.
std::vector<IconImage> window_icons() {
    HeadlessPlatform desktop;
    std::vector<IconImage> icons;
    // The step copies the images out, as the desktop is gone once this function returns. If
    // several windows carry icons, the last one listed wins.
    desktop.add_step([&](HeadlessPlatform& d) {
        for (NativeWindow w : d.windows())
            if (const HeadlessPlatform::Window* window = d.window(w); window && window->icons)
                icons = *static_cast<const std::vector<IconImage>*>(window->icons);
    });
    // The program's global runtime pointer is set for the run and cleared afterwards, so later
    // tests do not inherit it.
    app::runtime = &runtime_entry_table();
    ProgramResources resources{{kz_icon_group, static_cast<size_t>(kz_icon_group_end - kz_icon_group)}};
    run_application(app::program_header, app::program_entry, desktop, resources);
    app::runtime = nullptr;
    return icons;
}

struct Png {
    png_uint_32 format = 0;  // as stored in the file
    int size = 0;
    std::vector<uint32_t> argb;  // non-premultiplied
};

std::optional<Png> read_png(const fs::path& path) {
    png_image image{};
    // libpng refuses the image structure unless its version is filled in first.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    Png png;
    // Has to be saved before the format field is overwritten below to request RGBA output.
    png.format = image.format;
    if (image.width != image.height) {
        // Giving up between the begin and finish calls leaves libpng's read state allocated, so it
        // is freed by hand; the finish call frees it itself, even on failure.
        png_image_free(&image);
        return std::nullopt;
    }
    png.size = int(image.width);
    image.format = PNG_FORMAT_RGBA;
    // The size macro depends on the format just set: a 16 x 16 image needs 16 * 16 * 4 = 1024
    // bytes.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return std::nullopt;
    // Repacks R, G, B, A bytes into one word with alpha on top: 10 20 30 FF in hex becomes
    // 0xFF102030.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        png.argb.push_back(uint32_t(rgba[i + 3]) << 24 | uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 |
                           rgba[i + 2]);
    return png;
}

TEST(Installed, IconsAreTheWindowsOwn32BitImages) {
    const fs::path hicolor = kPrefix / "share/icons/hicolor";
    std::set<std::string> installed;
    for (const auto& size_dir : fs::directory_iterator(hicolor))
        for (const auto& file : fs::recursive_directory_iterator(size_dir.path()))
            if (file.is_regular_file()) installed.insert(fs::relative(file.path(), hicolor).string());
    std::set<std::string> expected;
    for (int size : {16, 32, 48, 128})
        expected.insert(std::to_string(size) + "x" + std::to_string(size) + "/apps/" + kId + ".png");
    // Comparing sets of relative paths catches stray files as well as missing sizes.
    EXPECT_EQ(installed, expected);

    const std::vector<IconImage> icons = window_icons();
    ASSERT_FALSE(icons.empty());
    for (int size : {16, 32, 48, 128}) {
        SCOPED_TRACE(size);
        const IconImage* window_image = nullptr;
        for (const IconImage& icon : icons)
            if (icon.size == size && icon.bit_count == 32) window_image = &icon;
        ASSERT_NE(window_image, nullptr);
        const std::string edge = std::to_string(size);
        std::optional<Png> png = read_png(hicolor / (edge + "x" + edge) / "apps" / (kId + ".png"));
        ASSERT_TRUE(png.has_value());
        // read_png converts any PNG to RGBA, so only the stored format can reveal a file saved as
        // palette or without alpha.
        EXPECT_EQ(png->format, png_uint_32(PNG_FORMAT_RGBA));
        EXPECT_EQ(png->size, size);
        EXPECT_EQ(png->argb, window_image->argb);
    }
}

}  // namespace
}  // namespace kz::test
