// Stand-in picture files for builds without the picture generator: tiny but
// well-formed JPEG files (made with libjpeg), one GIF89a (made with giflib),
// a one-image icon file and an empty version record, under the generator's
// file names. Every picture differs from every other, so the identities the
// layout relies on can be checked with them as with the real pictures.
#pragma once

#include <filesystem>

namespace kz::assets {

// Writes every placeholder into `directory` (only files whose content changed).
void write_placeholder_pictures(const std::filesystem::path& directory);

}  // namespace kz::assets
