/*
 * Draws lines and particles as blended triangles over the picture a camera already has. The
 * constructor records the vertex layout once; Render sets the program and blend state, then
 * refills the same CPU lists for each visible line or particle system and hands them to Draw. Draw
 * uploads them and issues one call, relying on Render to have made the program current. At its end
 * Render turns depth writes and culling on and blending off, whatever they were before.
 */
#include "Engine/Backends/GL/GlEffectsPass.h"

#include <string>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/Backends/GL/GlShaders.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

// The version line is put first because GLSL allows only comments and blanks before it. The joined
// string lives until the program's constructor returns, so its c_str stays valid that long.
GlEffectsPass::GlEffectsPass()
    : program_(GlShaders::UnlitVertex,
               (std::string("#version 330 core\n") + GlShaders::Common + GlShaders::UnlitFragmentMain).c_str(), "Unlit") {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array object remembers this index binding. The vertex buffer is remembered only
    // through the attribute pointers set below, so it must be bound before them.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Uv)));
    glBindVertexArray(0);
}

GlEffectsPass::~GlEffectsPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlEffectsPass::Draw(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                     const glm::vec4& color, bool round, GlRenderStats& stats) {
    if (indices.empty()) return;
    glUniform4fv(program_.Location("uColor"), 1, glm::value_ptr(color));
    glUniform1i(program_.Location("uRound"), round ? 1 : 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // New storage on every call lets the buffers be reused at once: a draw the driver has not
    // finished keeps the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.DrawCalls;
}

void GlEffectsPass::Render(const Camera& camera, const GlFrame::Environment& env, const glm::mat4& viewProj,
                       GlRenderStats& stats) {
    program_.Use();
    glUniformMatrix4fv(program_.Location("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(program_.Location("uFogMode"), env.FogMode);
    glUniform3fv(program_.Location("uFogColor"), 1, glm::value_ptr(env.FogColor));
    glUniform3fv(program_.Location("uFogParams"), 1, glm::value_ptr(env.FogParams));
    const Transform& eye = camera.GetTransform();
    const glm::vec3 eyePos = eye.Position();
    glUniform3fv(program_.Location("uCameraPos"), 1, glm::value_ptr(eyePos));
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would leave it at 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Without depth writes, overlapping translucent pieces do not cut holes in one another. They
    // are not sorted here, so they blend in list order.
    glDepthMask(GL_FALSE);
    const auto planes = GlFrame::FrustumPlanes(viewProj);

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (Renderer* base : Renderer::ActiveRenderers(RendererKind::Line)) {
        auto* line = static_cast<LineRenderer*>(base);
        if (!line->IsDrawn() || line->PositionCount() < 2) continue;
        if (!LayerMask::Contains(camera.CullingMask(), line->GetGameObject().Layer())) continue;
        if (GlFrame::Outside(planes, line->WorldBounds())) continue;
        std::vector<glm::vec3> points = line->WorldPositions();
        // Repeating the first point closes the loop with one more segment, and n below counts it.
        if (line->Loop()) points.push_back(points.front());
        vertices.clear();
        indices.clear();
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            // An inner point takes its direction from both neighbours, which shares the turn
            // between the two segments; an end point uses itself in place of the missing
            // neighbour.
            const glm::vec3 prev = points[i == 0 ? 0 : i - 1];
            const glm::vec3 next = points[i + 1 < n ? i + 1 : n - 1];
            glm::vec3 tangent = next - prev;
            // The neighbours coincide where a line doubles back, as at B in A, B, A. Some
            // direction is needed, so the x axis is taken.
            if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(1, 0, 0);
            const glm::vec3 toEye = eyePos - points[i];
            // Perpendicular to both the line and the view, so the strip shows its width to the
            // camera. Where the line runs straight at the eye this is near zero, and world up
            // replaces the view vector.
            glm::vec3 side = glm::cross(tangent, toEye);
            if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, glm::vec3(0, 1, 0));
            side = glm::normalize(side);
            // Progress goes by point index, not length: five points give 0, 0.25, 0.5, 0.75 and 1
            // however they are spaced.
            const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            const float half = line->WidthAt(t) * 0.5f;
            const glm::vec4 c = line->ColorAt(t);
            vertices.push_back({points[i] - side * half, c, {0.5f, 0.5f}});
            vertices.push_back({points[i] + side * half, c, {0.5f, 0.5f}});
            if (i + 1 < n) {
                const auto k = static_cast<std::uint32_t>(i * 2);
                // Each point owns two vertices, so segment 1 starts at k = 2 and uses triangles 2,
                // 3, 5 and 2, 5, 4.
                indices.insert(indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
            }
        }
        Draw(vertices, indices, line->EffectiveMainColor(0), false, stats);
        ++stats.DrawnRenderers;
    }

    // The camera's own axes span all the quads, so particles lie parallel to the image plane
    // rather than each turning to the eye.
    const glm::vec3 right = eye.Right();
    const glm::vec3 up = eye.Up();
    for (ParticleSystem* system : ParticleSystem::ActiveSystems()) {
        if (!system->IsActiveAndEnabled() || system->ParticleCount() == 0) continue;
        if (!LayerMask::Contains(camera.CullingMask(), system->GetGameObject().Layer())) continue;
        vertices.clear();
        indices.clear();
        for (const auto& p : system->DrawnParticles()) {
            const glm::vec3 r = right * (p.Size * 0.5f);
            const glm::vec3 u = up * (p.Size * 0.5f);
            // Taken before the corners are added, so it is the index of this quad's first one: the
            // second particle gets 4 and uses 4, 5, 6 and 4, 6, 7.
            const auto k = static_cast<std::uint32_t>(vertices.size());
            vertices.push_back({p.Position - r - u, p.Color, {0, 0}});
            vertices.push_back({p.Position - r + u, p.Color, {0, 1}});
            vertices.push_back({p.Position + r + u, p.Color, {1, 1}});
            vertices.push_back({p.Position + r - u, p.Color, {1, 0}});
            indices.insert(indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
            ++stats.Particles;
        }
        Draw(vertices, indices, system->GetMaterial()->MainColor(), true, stats);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

} // namespace Engine
