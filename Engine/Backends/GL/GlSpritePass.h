#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Backends/GL/GlProgram.h"
#include "Engine/Backends/GL/GlRenderer.h"

namespace Engine {

class Camera;
class SpriteRenderer;
namespace UI {
class Texture;
}

// Sprite renderers over what a camera drew: one textured quad each, in the order
// SpriteRenderer::CollectDrawn gives, blended and depth-tested without writing depth.
// Sprite textures are uploaded as their versions move and let go once the texture is gone.
// Needs the GL context for its whole life.
class GlSpritePass {
public:
    GlSpritePass();
    ~GlSpritePass();
    GlSpritePass(const GlSpritePass&) = delete;
    GlSpritePass& operator=(const GlSpritePass&) = delete;

    void Render(const Camera& camera, const glm::mat4& viewProj, GlRenderStats& stats);

private:
    struct Vertex {
        glm::vec3 Position;
        glm::vec2 Uv;
        glm::vec4 Color;
    };
    struct Texture {
        std::weak_ptr<const UI::Texture> Source;
        unsigned int Name = 0;
        std::uint64_t Version = 0;
        int Width = 0;
        int Height = 0;
    };
    unsigned int Upload(const std::shared_ptr<UI::Texture>& texture);
    void DropExpired();
    void Flush(unsigned int texture, GlRenderStats& stats);

    GlProgram program_;
    unsigned int vao_ = 0, vbo_ = 0;
    std::unordered_map<std::uint64_t, Texture> textures_;
    // Kept between frames so a frame does not allocate.
    std::vector<SpriteRenderer*> drawn_;
    std::vector<Vertex> vertices_;
};

} // namespace Engine
