#pragma once
#ifndef GARDEN_BACKEND_GL
#error "Engine/Backends/GL is for the app and the tests that link garden_backend_gl"
#endif
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// PNG files of RGBA8 pixels, top row first.
class PngFile {
public:
    // Throws ArgumentError for a size that does not match the pixels and IoError when
    // the file cannot be written.
    static void Write(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba);
    // Throws IoError when the file cannot be read as an image.
    static std::vector<std::uint8_t> Read(const std::string& path, int& width, int& height);
};

} // namespace Engine
