// kz_install_data: the build step that makes what a Linux desktop needs to
// list and show the program, from the program's own resources.
//
//   kz_install_data --id ID --icons DEFAULT_ICON.ico --version version.bin
//                   --desktop-template FILE --metainfo-template FILE --out DIR
//
// writes DIR/ID.desktop and DIR/ID.metainfo.xml from the templates, with the
// version record's texts and version in place of @PRODUCT_NAME@,
// @FILE_DESCRIPTION@, @LEGAL_COPYRIGHT@ (in an XML comment) and
// @PRODUCT_VERSION@, and @ID@; and DIR/icons/hicolor/NxN/apps/ID.png at 16,
// 32, 48 and 128 pixels, RGBA, from the icon group's 32-bit images as the
// runtime's icon-group reader gives them to the windows.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/resources/icon_group.h"
#include "runtime/resources/version_record.h"

namespace {

namespace fs = std::filesystem;

// Thrown with the finished message text; main catches it as a std::exception, prints it and
// returns 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kIconSizes[] = {16, 32, 48, 128};

std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open or write leaves the stream in its failed state, and flushing forces buffered
    // bytes out, so a full disk is reported here and not lost in the destructor.
    if (!out.flush()) throw Failure("cannot write " + path.string());
}

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so the loop ends even when the new text
    // contains the old one: "@ID@" replaced by "x@ID@" is done once. The searched text must not be
    // empty, as an empty one is found at every position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A desktop entry value: backslashes and control characters escaped.
std::string desktop_value(const std::string& text) {
    // One pass over the input builds a separate output, so a backslash added for a newline is not
    // itself escaped again.
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// The apostrophe passes unchanged, so the result fits element text and double-quoted attribute
// values. Ampersands written as part of an entity are not escaped a second time, since only the
// input is scanned.
std::string xml_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// An XML comment may not hold "--".
std::string xml_comment(const std::string& text) { return replace_all(text, "--", "- -"); }

// Holds the texts unescaped; each fill function applies the escaping of its own output format.
struct ProgramTexts {
    std::string product_name, file_description, legal_copyright, product_version;
};

ProgramTexts program_texts(const std::vector<uint8_t>& version_bytes) {
    std::optional<kz::VersionRecord> record = kz::read_version_record(version_bytes);
    if (!record) throw Failure("the version record cannot be read");
    std::map<std::string, std::string> strings(record->strings.begin(), record->strings.end());
    auto text = [&](const char* name) {
        auto it = strings.find(name);
        // An absent name and an empty text fail alike, so these placeholders are not filled with
        // nothing.
        if (it == strings.end() || it->second.empty()) throw Failure(std::string("the version record has no ") + name);
        return it->second;
    };
    const auto& v = record->product_version;
    return {
        text("ProductName"), text("FileDescription"), text("LegalCopyright"),
        std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." + std::to_string(v[3])};
}

// Only the inserted values are escaped, the template's own text stays as it is. Each pass searches
// the result of the one before, so the order matters if a value itself contains a placeholder.
std::string fill_desktop_entry(std::string text, const std::string& id, const ProgramTexts& t) {
    text = replace_all(text, "@ID@", desktop_value(id));
    text = replace_all(text, "@PRODUCT_NAME@", desktop_value(t.product_name));
    text = replace_all(text, "@FILE_DESCRIPTION@", desktop_value(t.file_description));
    return replace_all(text, "@PRODUCT_VERSION@", desktop_value(t.product_version));
}

std::string fill_metainfo(std::string text, const std::string& id, const ProgramTexts& t) {
    // Entities are not expanded inside an XML comment, so this value does not go through xml_text
    // as the others do.
    text = replace_all(text, "@LEGAL_COPYRIGHT@", xml_comment(t.legal_copyright));
    text = replace_all(text, "@ID@", xml_text(id));
    text = replace_all(text, "@PRODUCT_NAME@", xml_text(t.product_name));
    text = replace_all(text, "@FILE_DESCRIPTION@", xml_text(t.file_description));
    return replace_all(text, "@PRODUCT_VERSION@", xml_text(t.product_version));
}

// Non-premultiplied ARGB words to an RGBA PNG.
void write_png(const fs::path& path, const kz::IconImage& icon) {
    std::vector<uint8_t> rgba;
    rgba.reserve(icon.argb.size() * 4);
    // Shifting takes the channels out by value, whatever the machine's byte order: 0x80FF4020
    // becomes the bytes FF 40 20 80, alpha last.
    for (uint32_t p : icon.argb)
        rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    // libpng's simplified interface needs the structure zeroed and its version set before use.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(icon.size);
    image.height = png_uint_32(icon.size);
    image.format = PNG_FORMAT_RGBA;
    fs::create_directories(path.parent_path());
    // The first 0 asks for no 8-bit conversion, the second lets libpng derive the row stride from
    // the width, and the null means no colour map. The buffer must therefore hold size times size
    // pixels without row padding.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        throw Failure("cannot write " + path.string() + ": " + image.message);
}

void write_icons(const fs::path& out, const std::string& id, const std::vector<uint8_t>& ico) {
    const std::vector<kz::IconImage> images = kz::read_icon_group(ico);
    for (int size : kIconSizes) {
        const kz::IconImage* found = nullptr;
        // There is no early exit, so of several matching images the last one is taken. The pointer
        // refers into images, which must outlive its use.
        for (const kz::IconImage& image : images)
            if (image.size == size && image.bit_count == 32) found = &image;
        // Sizes are handled in turn, so a missing 48-pixel image stops the run with the 16 and 32
        // pixel files already written.
        if (!found) throw Failure("the icon group has no 32-bit image of " + std::to_string(size) + " pixels");
        const std::string edge = std::to_string(size);
        write_png(out / "icons" / "hicolor" / (edge + "x" + edge) / "apps" / (id + ".png"), *found);
    }
}

std::map<std::string, std::string> parse_options(int argc, char** argv) {
    std::map<std::string, std::string> options;
    // argc counts the program name too, so complete pairs make it odd: six options with their
    // values give 13.
    if (argc % 2 == 0) throw Failure("options come in pairs: --name value");
    // A repeated option keeps its last value, and an unknown name is stored but not read.
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    // Checking presence here lets main use operator[], which would otherwise insert an empty value
    // for a missing option.
    for (const char* name : {"--id", "--icons", "--version", "--desktop-template", "--metainfo-template", "--out"})
        if (!options.count(name)) throw Failure(std::string("missing ") + name);
    return options;
}

std::string as_text(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

int main(int argc, char** argv) {
    try {
        auto options = parse_options(argc, argv);
        // References into a std::map survive later insertions and lookups, so id stays valid
        // through the operator[] calls below.
        const std::string& id = options["--id"];
        const fs::path out = options["--out"];
        // Read before anything is written, so an unreadable version record leaves no output
        // behind.
        const ProgramTexts texts = program_texts(read_file(options["--version"]));
        write_file(out / (id + ".desktop"),
                   fill_desktop_entry(as_text(read_file(options["--desktop-template"])), id, texts));
        write_file(out / (id + ".metainfo.xml"),
                   fill_metainfo(as_text(read_file(options["--metainfo-template"])), id, texts));
        write_icons(out, id, read_file(options["--icons"]));
        return 0;
    } catch (const std::exception& e) {
        // File system errors also derive from std::exception and end here; the return value of 1
        // tells the calling build step of the failure.
        std::fprintf(stderr, "kz_install_data: %s\n", e.what());
        return 1;
    }
}
