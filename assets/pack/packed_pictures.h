// Every picture file the block builder packs, read from one directory with
// the picture generator's file names: hero_P_R.jpg, skin_P_R.jpg,
// other_P_R.jpg, main_background.jpg, notice.jpg, button_normal.jpg,
// button_hot.jpg and shape.gif.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "assets/windows/template_pictures.h"
#include "blueprint/galleries.h"
#include "runtime/template_model.h"

namespace kz::assets {

class PackedPictures {
public:
    // Reads every file; throws FileError when one is missing.
    static PackedPictures load(const std::filesystem::path& directory);

    const tpl::Bytes& banner(gallery::Gallery g, int page, int row) const;
    const tpl::Bytes& shape() const { return file("shape.gif"); }
    TemplatePictures template_pictures() const;

    // The file names of every picture, in a fixed order.
    static std::vector<std::string> file_names();

private:
    const tpl::Bytes& file(const std::string& name) const;
    std::map<std::string, tpl::Bytes> m_files;
};

}  // namespace kz::assets
