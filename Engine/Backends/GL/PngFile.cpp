/*
 * Reads and writes PNG files through stb, turning its failure results into exceptions.
 */
#include "Engine/Backends/GL/PngFile.h"

// The stb implementations stay private to this file.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "Engine/Core/Errors.h"

namespace Engine {

void PngFile::Write(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
    // The sign is checked before the casts, where a negative size would turn huge. The product is
    // taken in size_t, wider than int: 2 x 3 pixels need 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        throw ArgumentError("PngFile::Write: " + std::to_string(rgba.size()) + " bytes for " + std::to_string(width) +
                            "x" + std::to_string(height) + " RGBA");
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        throw IoError("Could not write the PNG file '" + path + "'");
    }
}

std::vector<std::uint8_t> PngFile::Read(const std::string& path, int& width, int& height) {
    int channels = 0;
    // Asking for 4 channels makes stb expand grey or RGB images to RGBA; channels receives the
    // file's own count and goes unused.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) throw IoError("Could not read the PNG file '" + path + "': " + stbi_failure_reason());
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    stbi_image_free(data);
    return pixels;
}

} // namespace Engine
