/*
 * Draws a camera's sprites as blended quads built on the CPU in world space. Render takes the
 * ordered list from SpriteRenderer, culls it against the frustum, has Upload bring each visible
 * sprite's texture up to date and gathers vertices until the texture changes, when Flush sends
 * them in one draw call. vertices_ holds sprites of a single texture, so it must be flushed before
 * another texture's are added. GL textures live in a cache keyed by source id, which DropExpired
 * thins at the start of Render.
 */
#include "Engine/Backends/GL/GlSpritePass.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/Backends/GL/GlFrame.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Texture.h"

namespace Engine {
namespace {

// Positions arrive in world space, so sprites with different transforms can share a draw call.
constexpr const char* SpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Sprite colours are display colours, as the UI's are: no lighting, no fog.
constexpr const char* SpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
    vec4 c = clamp(texture(uTexture, vUv) * vColor, 0.0, 1.0);
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

} // namespace

// The vertex array remembers vbo_ with each attribute pointer. Flush only refills that same
// buffer, so the layout set here holds for the object's life.
GlSpritePass::GlSpritePass() : program_(SpriteVertex, SpriteFragment, "Sprite") {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, Color)));
    glBindVertexArray(0);
}

GlSpritePass::~GlSpritePass() {
    for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.Name);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlSpritePass::DropExpired() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.Source.expired()) {
            glDeleteTextures(1, &it->second.Name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned int GlSpritePass::Upload(const std::shared_ptr<UI::Texture>& source) {
    Texture& gl = textures_[source->Id()];
    // The name is tested too because a new entry starts at version 0, which alone could match a
    // source that was never uploaded.
    if (gl.Name && gl.Version == source->Version()) return gl.Name;
    if (!gl.Name) glGenTextures(1, &gl.Name);
    gl.Source = source;
    glBindTexture(GL_TEXTURE_2D, gl.Name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A new entry has size 0 x 0 and a resized source differs as well, so both get new storage; an
    // unchanged size is refilled in place.
    if (gl.Width != source->Width() || gl.Height != source->Height()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->Width(), source->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     source->Pixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, source->Width(), source->Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        source->Pixels().data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL's default minification filter expects mipmaps, and with only level 0 uploaded the texture
    // would be incomplete. A changed filter is picked up only when the version moves too.
    const GLint filter = source->Filter() == UI::TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.Width = source->Width();
    gl.Height = source->Height();
    gl.Version = source->Version();
    return gl.Name;
}

// Expects vao_, vbo_ and the program bound. An empty batch is skipped, which covers Render's first
// texture change. The texture is bound here because Upload may have left the next one bound.
void GlSpritePass::Flush(unsigned int texture, GlRenderStats& stats) {
    if (vertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++stats.DrawCalls;
    vertices_.clear();
}

void GlSpritePass::Render(const Camera& camera, const glm::mat4& viewProj, GlRenderStats& stats) {
    DropExpired();
    SpriteRenderer::CollectDrawn(camera, drawn_);
    if (drawn_.empty()) return;
    const auto planes = GlFrame::FrustumPlanes(viewProj);

    program_.Use();
    glUniformMatrix4fv(program_.Location("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(program_.Location("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);

    // Consecutive sprites on one texture go in one call; the order between them is kept.
    unsigned int bound = 0;
    vertices_.clear();
    for (SpriteRenderer* renderer : drawn_) {
        // Culled before Upload, so a sprite out of view costs no texture transfer.
        if (GlFrame::Outside(planes, renderer->WorldBounds())) continue;
        const UI::Sprite& sprite = *renderer->GetSprite();
        const unsigned int texture = Upload(sprite.GetTexture());
        // Textures A, A, B, A make three draw calls: joining both runs of A would change the
        // blending order.
        if (texture != bound) {
            Flush(bound, stats);
            bound = texture;
        }
        const auto corners = renderer->WorldCorners();
        const glm::vec4 uv = sprite.OuterUv();
        const glm::vec4 color = renderer->DrawColor();
        const Vertex bl{corners[0], {uv.x, uv.y}, color}, tl{corners[1], {uv.x, uv.w}, color},
            tr{corners[2], {uv.z, uv.w}, color}, br{corners[3], {uv.z, uv.y}, color};
        vertices_.insert(vertices_.end(), {bl, tl, tr, bl, tr, br});
        ++stats.DrawnRenderers;
    }
    // The loop flushes only on a change of texture, so the last run is still waiting.
    Flush(bound, stats);

    // These are set to fixed values, not to what was there before. With depth writes left off, a
    // later glClear would not clear depth either.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Engine
