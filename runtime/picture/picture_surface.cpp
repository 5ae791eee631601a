// Picture surfaces over memory of their own, freed with the surface.
#include "runtime/picture/picture_surface.h"

#include <cstdlib>

namespace kz::picture {

namespace {

// Its address names the surfaces' memory among their user data.
const cairo_user_data_key_t memory_key{};

}  // namespace

cairo_surface_t* create_picture_surface(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    void* memory = stride > 0 && height > 0 ? std::malloc(static_cast<size_t>(stride) * height) : nullptr;
    if (!memory) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);  // or cairo's error surface
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory),
                                                                   CAIRO_FORMAT_RGB24, width, height, stride);
    if (cairo_surface_set_user_data(surface, &memory_key, memory, std::free) != CAIRO_STATUS_SUCCESS) {
        // An error surface keeps no user data: the memory is still ours.
        cairo_surface_destroy(surface);
        std::free(memory);
        return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    }
    return surface;
}

}  // namespace kz::picture
