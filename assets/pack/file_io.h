// Whole-file reading and writing for the block builder. Outputs are written
// only when their content changes, so that a rebuild which produces the same
// bytes leaves their time stamps alone and nothing downstream relinks.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "runtime/template_model.h"

namespace kz::assets {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

tpl::Bytes read_file(const std::filesystem::path& path);
// Returns true when the file was (re)written.
bool write_if_changed(const std::filesystem::path& path, std::string_view content);
bool write_if_changed(const std::filesystem::path& path, const tpl::Bytes& content);

}  // namespace kz::assets
