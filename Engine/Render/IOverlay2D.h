#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "Engine/Render/Rect.h"

namespace Engine {

// A texture of the 2D layer. 0 is a built-in opaque white texel, for plain colour.
using OverlayTexture = std::uint32_t;
inline constexpr OverlayTexture OverlayWhiteTexture = 0;

// How a texture is sampled between texels: smoothly, or the nearest texel (pixel art).
enum class OverlayTextureFilter { Bilinear, Point };

struct OverlayVertex {
    glm::vec2 Position{0.0f}; // screen pixels, bottom-left origin
    glm::vec2 Uv{0.0f};       // (0,0) bottom-left of the texture, (1,1) top-right
    glm::vec4 Color{1.0f};    // multiplies the texel; values above 1 brighten (clamped at the end)
};

// The 2D layer drawn over the 3D view: textured, coloured triangles with alpha, in
// the order they are drawn, each optionally clipped to a screen rectangle. What is drawn
// lasts one frame: the list is emptied as each frame begins. Screen space is pixels
// with the origin at the bottom-left corner (see Screen).
class IOverlay2D {
public:
    virtual ~IOverlay2D() = default;

    // Pixels are RGBA8, width x height x 4 bytes, rows from the bottom of the image up
    // (row 0 is v = 0); empty pixels give a transparent texture. Throws ArgumentError for
    // a bad size.
    virtual OverlayTexture CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) = 0;
    // Replaces a region; x, y is its bottom-left pixel, rows bottom to top as above.
    // Throws ArgumentError for an unknown texture, a region outside it or a wrong size.
    virtual void UpdateTexture(OverlayTexture texture, int x, int y, int width, int height,
                               std::span<const std::uint8_t> rgba) = 0;
    // Unknown ids are ignored.
    virtual void DestroyTexture(OverlayTexture texture) = 0;
    // Bilinear unless set; unknown ids are ignored.
    virtual void SetTextureFilter(OverlayTexture texture, OverlayTextureFilter filter) = 0;
    // (0, 0) for an unknown texture; (1, 1) for the white one.
    virtual glm::ivec2 TextureSize(OverlayTexture texture) const = 0;

    // A rectangle showing uvRect of the texture, tinted by color. An unknown texture is
    // logged (once) and nothing is drawn.
    virtual void DrawQuad(const Rect& rect, const Rect& uvRect, OverlayTexture texture, const glm::vec4& color,
                          const std::optional<Rect>& clipRect = std::nullopt) = 0;
    // Any triangles (custom UI meshes). Only the vertices the indices use are copied, so a
    // caller may pass its whole vertex array with one command's indices. Throws
    // ArgumentError when an index names no vertex or the count is not a multiple of 3.
    virtual void DrawTriangles(std::span<const OverlayVertex> vertices, std::span<const std::uint32_t> indices,
                               OverlayTexture texture, const std::optional<Rect>& clipRect = std::nullopt) = 0;
};

} // namespace Engine
