// kz_picture_gen OUTPUT_DIR [--stamp FILE]: writes every built-in picture,
// the icon group and the version record into OUTPUT_DIR. The output depends
// on nothing but this program and the installed font, so every run writes the
// same bytes. With --stamp it then writes FILE, the names of the files it
// wrote, one a line: the build depends on that stamp, so the list of files
// is kept here alone.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/picture_gen/canvas.h"
#include "assets/picture_gen/generated_files.h"

namespace {

bool write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--stamp") == 0)) {
        std::fprintf(stderr, "usage: kz_picture_gen OUTPUT_DIR [--stamp FILE]\n");
        return 2;
    }
    if (!kz::pictures::picture_font_available()) {
        std::fprintf(stderr, "kz_picture_gen: the font \"AR PL UMing CN\" (fonts-arphic-uming) is not installed\n");
        return 1;
    }
    std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    std::string names;
    for (const auto& file : kz::pictures::generated_files()) {
        if (!write_file(dir / file.name, file.make())) {
            std::fprintf(stderr, "kz_picture_gen: cannot write %s\n", (dir / file.name).c_str());
            return 1;
        }
        names += file.name + "\n";
    }
    if (argc == 4 && !write_file(argv[3], std::vector<uint8_t>(names.begin(), names.end()))) {
        std::fprintf(stderr, "kz_picture_gen: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
