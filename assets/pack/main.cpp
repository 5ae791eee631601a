// kz_build_blocks: the build step that turns the picture files into the two
// built-in blocks.
//
//   kz_build_blocks --pictures DIR --out DIR --header FILE [--stamp FILE]
//       packs the constants segment (constants.bin), encodes both window
//       templates (templates.bin) and writes the layout header; outputs are
//       rewritten only when their bytes change, the stamp always.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "assets/pack/constants_segment.h"
#include "assets/pack/file_io.h"
#include "assets/pack/layout_header.h"
#include "assets/pack/packed_pictures.h"
#include "assets/windows/windows.h"
#include "runtime/templates/encoder.h"

namespace {

namespace fs = std::filesystem;
using namespace kz::assets;

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Options = std::map<std::string, std::string>;

const std::string& option(const Options& options, const std::string& name) {
    auto it = options.find(name);
    if (it == options.end()) throw UsageError("missing " + name);
    return it->second;
}

Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    if (argc % 2 == 0) throw UsageError("options come in pairs: --name value");
    return options;
}

void build_blocks(const Options& options) {
    const PackedPictures pictures = PackedPictures::load(option(options, "--pictures"));
    const fs::path out = option(options, "--out");
    const ConstantsSegment segment = ConstantsSegment::build(pictures);
    const kz::tpl::Bytes templates = kz::tpl::encode_block(describe_windows(pictures.template_pictures()));
    write_if_changed(out / "constants.bin", segment.bytes());
    write_if_changed(out / "templates.bin", templates);
    write_if_changed(option(options, "--header"), layout_header(segment, static_cast<uint32_t>(templates.size())));
    if (auto it = options.find("--stamp"); it != options.end()) {
        std::remove(it->second.c_str());
        write_if_changed(it->second, std::string_view("done\n"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        build_blocks(parse_options(argc, argv));
        return 0;
    } catch (const UsageError& e) {
        std::fprintf(
            stderr,
            "kz_build_blocks: %s\nusage: kz_build_blocks --pictures DIR --out DIR --header FILE [--stamp FILE]\n",
            e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kz_build_blocks: %s\n", e.what());
    }
    return 1;
}
