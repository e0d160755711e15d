#include "Engine/Backends/GL/GlOverlayPass.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "Engine/Backends/GL/GlShaders.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/Rect.h"

namespace Engine {

GlOverlayPass::GlOverlayPass() : program_(GlShaders::OverlayVertex, GlShaders::OverlayFragment, "Overlay") {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, Color)));
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlOverlayPass::~GlOverlayPass() {
    for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.Texture);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlOverlayPass::SyncTextures(const Overlay2D& overlay) {
    const auto& textures = overlay.Textures();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!textures.count(it->first)) {
            glDeleteTextures(1, &it->second.Texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const auto& [id, data] : textures) {
        auto& gl = textures_[id];
        if (gl.Texture && gl.Version == data.Version) continue;
        if (!gl.Texture) glGenTextures(1, &gl.Texture);
        glBindTexture(GL_TEXTURE_2D, gl.Texture);
        if (gl.Width != data.Width || gl.Height != data.Height) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.Width, data.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         data.Pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, data.Width, data.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                            data.Pixels.data());
        }
        const GLint filter = data.Filter == OverlayTextureFilter::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        gl.Width = data.Width;
        gl.Height = data.Height;
        gl.Version = data.Version;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlOverlayPass::Render(const Overlay2D& overlay, int width, int height, GlRenderStats& stats) {
    SyncTextures(overlay);
    const auto& items = overlay.Items();
    if (items.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Location("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Location("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    const auto& vertices = overlay.Vertices();
    const auto& indices = overlay.Indices();
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);

    // Consecutive items with the same texture and clip go in one call.
    std::size_t i = 0;
    while (i < items.size()) {
        const OverlayDrawItem& first = items[i];
        std::size_t j = i + 1;
        std::uint32_t count = first.IndexCount;
        while (j < items.size() && items[j].Texture == first.Texture && items[j].Clip == first.Clip &&
               items[j].FirstIndex == first.FirstIndex + count) {
            count += items[j].IndexCount;
            ++j;
        }
        bool visible = true;
        if (first.Clip) {
            const Rect clip = Rect::Intersection(*first.Clip, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
            const int x0 = static_cast<int>(std::floor(clip.XMin()));
            const int y0 = static_cast<int>(std::floor(clip.YMin()));
            const int x1 = static_cast<int>(std::ceil(clip.XMax()));
            const int y1 = static_cast<int>(std::ceil(clip.YMax()));
            visible = x1 > x0 && y1 > y0;
            glEnable(GL_SCISSOR_TEST);
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (visible) {
            const auto found = textures_.find(first.Texture);
            glBindTexture(GL_TEXTURE_2D, found == textures_.end() ? white_ : found->second.Texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(first.FirstIndex) * sizeof(std::uint32_t)));
            ++stats.DrawCalls;
            ++stats.OverlayBatches;
        }
        i = j;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Engine
