// Files are written to a temporary name beside the target and renamed over
// it, so a reader never sees half of an output.
#include "assets/pack/file_io.h"

#include <fstream>
#include <iterator>

namespace kz::assets {

tpl::Bytes read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileError("cannot read " + path.string());
    return tpl::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool write_if_changed(const std::filesystem::path& path, std::string_view content) {
    // With the error code given, a failing existence check does not throw but counts as absent,
    // and the write goes ahead.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const tpl::Bytes old = read_file(path);
        // Equal bytes return before any directory or temporary file is made.
        if (std::string_view(reinterpret_cast<const char*>(old.data()), old.size()) == content) return false;
    }
    // A bare file name has an empty parent path, which create_directories would reject.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream, and so hands over its buffered bytes, before the
        // rename puts the file in place.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) throw FileError("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
    return true;
}

bool write_if_changed(const std::filesystem::path& path, const tpl::Bytes& content) {
    return write_if_changed(path, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

}  // namespace kz::assets
