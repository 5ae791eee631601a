// Every built-in picture the generator writes decodes with the runtime's own
// decoder, at the size its role needs; the shape keeps the whole window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/picture/picture.h"

namespace {

// Reads the file byte for byte. A file that cannot be opened gives an empty vector, which the
// tests then report as a picture that does not decode.
std::vector<uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Expected {
    int width;
    int height;
};

// Chooses the size from the file name alone. A name that matches no earlier test is taken for a
// banner of 862 x 168, so a new picture of another size needs its own line here; two banners are
// one row taller.
Expected expected_size(const std::string& name) {
    if (name == "main_background.jpg" || name == "shape.gif") return {880, 720};
    if (name == "notice.jpg") return {392, 200};
    if (name.rfind("button_", 0) == 0) return {106, 22};
    if (name == "hero_5_1.jpg" || name == "skin_13_2.jpg") return {862, 169};
    return {862, 168};
}

TEST(GeneratedPictures, EveryPictureDecodesAtItsSize) {
    // Counted so that an empty or incomplete directory fails the test instead of passing with few
    // or no checks.
    int decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KZ_PICTURE_DIR)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (ext != ".jpg" && ext != ".gif") continue;
        const auto bytes = read_file(entry.path());
        auto picture = kz::decode_picture(bytes);
        ASSERT_TRUE(picture.has_value()) << name;
        const Expected want = expected_size(name);
        EXPECT_EQ(picture->width(), want.width) << name;
        EXPECT_EQ(picture->height(), want.height) << name;
        ++decoded;
    }
    // 84 banners, two window pictures, two button faces and the shape.
    EXPECT_EQ(decoded, 89);
}

TEST(GeneratedPictures, ShapeAgainstWhiteIsTheWholeWindow) {
    const auto bytes = read_file(std::filesystem::path(KZ_PICTURE_DIR) / "shape.gif");
    auto picture = kz::decode_picture(bytes);
    ASSERT_TRUE(picture.has_value());
    // A single rectangle of the full size shows both that no pixel was left out and that the 720
    // equal rows were merged.
    const auto region = kz::region_from_picture(*picture, 0xFFFFFF);
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0], (kz::Rect{0, 0, 880, 720}));
}

}  // namespace
