/*
 * Reads a fixed list of picture files from one directory into a map keyed by file name, then hands
 * their bytes out by name. file_names() drives load(), while banner(), shape() and
 * template_pictures() look up through file(), so a name they ask for has to be in that list or the
 * lookup throws FileError.
 */
#include "assets/pack/packed_pictures.h"

#include "assets/pack/file_io.h"

namespace kz::assets {

using gallery::Gallery;
using gallery::kGalleries;
using gallery::kRows;

std::vector<std::string> PackedPictures::file_names() {
    std::vector<std::string> names;
    for (Gallery g : kGalleries)
        for (int page = 1; page <= gallery_info(g).pages; ++page)
            for (int row = 1; row <= kRows; ++row) names.push_back(banner_file_name(g, page, row));
    for (const char* name : {"shape.gif", "main_background.jpg", "notice.jpg", "button_normal.jpg", "button_hot.jpg"})
        names.push_back(name);
    return names;
}

PackedPictures PackedPictures::load(const std::filesystem::path& directory) {
    PackedPictures set;
    for (const std::string& name : file_names()) set.m_files[name] = read_file(directory / name);
    return set;
}

// The reference points into m_files, so it must not outlive this object.
const tpl::Bytes& PackedPictures::file(const std::string& name) const {
    auto it = m_files.find(name);
    if (it == m_files.end()) throw FileError("no picture " + name);
    return it->second;
}

const tpl::Bytes& PackedPictures::banner(Gallery g, int page, int row) const {
    return file(banner_file_name(g, page, row));
}

TemplatePictures PackedPictures::template_pictures() const {
    TemplatePictures pictures;
    pictures.main_background = file("main_background.jpg");
    pictures.notice = file("notice.jpg");
    pictures.button_normal = file("button_normal.jpg");
    pictures.button_hot = file("button_hot.jpg");
    // Rows count from 1 in file names and from 0 in the array: row 1 lands in slot 0.
    for (Gallery g : kGalleries)
        for (int row = 1; row <= kRows; ++row)
            pictures.first_page[static_cast<size_t>(g)][static_cast<size_t>(row - 1)] = banner(g, 1, row);
    return pictures;
}

}  // namespace kz::assets
