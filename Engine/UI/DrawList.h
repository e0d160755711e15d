#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/UI/Color.h"
#include "Engine/Render/Rect.h"
#include "Engine/UI/Texture.h"

namespace Engine::UI {

// One vertex of the UI's output, in screen pixels (origin bottom-left, y up). The colour
// is float and may exceed 1 (tints); the drawing side multiplies it with the texel and
// clamps the result.
struct DrawVertex {
    glm::vec2 Position{0.0f};
    glm::vec2 Uv{0.0f};
    Color Tint = Color::White();
};

// A run of indexed triangles sharing a texture, drawn in list order. Geometry is already
// clipped; Clip is the screen rectangle it was clipped to, for renderers that also want
// a scissor (HasClip false: nothing clipped it).
struct DrawCommand {
    std::shared_ptr<const Texture> TextureRef;
    bool HasClip = false;
    Rect Clip;
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
};

// Everything the UI draws in one frame, back to front.
class DrawList {
public:
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    std::vector<DrawVertex> Vertices;
    std::vector<std::uint32_t> Indices;
    std::vector<DrawCommand> Commands;

    void Clear();
    bool Empty() const { return Commands.empty(); }
    // Appends triangles (indices relative to the given vertices), merging with the last
    // command when texture and clip match.
    void Add(const std::shared_ptr<const Texture>& texture, const DrawVertex* vertices, std::size_t vertexCount,
             const std::uint32_t* indices, std::size_t indexCount, const Rect* clip);
    void Append(const DrawList& other);
};

} // namespace Engine::UI
