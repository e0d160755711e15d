#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/Backends/GL/GlFrame.h"
#include "Engine/Backends/GL/GlProgram.h"
#include "Engine/Backends/GL/GlRenderer.h"

namespace Engine {

class Camera;

// Lines and particles over what a camera drew: camera-facing strips and round billboards,
// built on the CPU each frame, blended and fogged. Needs the GL context for its whole life.
class GlEffectsPass {
public:
    GlEffectsPass();
    ~GlEffectsPass();
    GlEffectsPass(const GlEffectsPass&) = delete;
    GlEffectsPass& operator=(const GlEffectsPass&) = delete;

    void Render(const Camera& camera, const GlFrame::Environment& env, const glm::mat4& viewProj, GlRenderStats& stats);

private:
    struct Vertex {
        glm::vec3 Position;
        glm::vec4 Color;
        glm::vec2 Uv;
    };
    void Draw(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices, const glm::vec4& color,
              bool round, GlRenderStats& stats);

    GlProgram program_;
    unsigned int vao_ = 0, vbo_ = 0, ebo_ = 0;
};

} // namespace Engine
