/*
 * Draws the 2D overlay over the window's framebuffer in batches, and can first mark its opaque
 * triangles in the depth buffer so that the scene behind them fails the depth test. For the mask,
 * PrepareMask picks the triangles and uploads the vertices, MaskOpaque writes them at the nearest
 * depth inside one viewport rectangle, and Render later draws the whole overlay. A flag shared by
 * PrepareMask and Render saves a second vertex upload, so the overlay has to stay unchanged
 * between the two. SamplesOnlyOpaque decides for textured triangles, using per-texture tables kept
 * until the texture changes or goes.
 */
#include "Engine/Backends/GL/GlOverlayPass.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <glm/common.hpp>

#include <epoxy/gl.h>

#include "Engine/Backends/GL/GlShaders.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/Rect.h"

namespace Engine {
namespace {

struct Scissor {
    int X = 0, Y = 0, W = 0, H = 0;
    bool Empty() const { return W <= 0 || H <= 0; }
};

// An item's clip as its draw scissors it: out to whole pixels, within the window.
Scissor ClipScissor(const Rect& clipRect, int width, int height) {
    // Minimums round down and maximums up, so a clip from x 10.2 to 20.5 becomes X 10, W 11.
    // Render and the mask both use this function, which keeps their edges on the same pixels.
    const Rect clip = Rect::Intersection(clipRect, Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    const int x0 = static_cast<int>(std::floor(clip.XMin()));
    const int y0 = static_cast<int>(std::floor(clip.YMin()));
    const int x1 = static_cast<int>(std::ceil(clip.XMax()));
    const int y1 = static_cast<int>(std::ceil(clip.YMax()));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

Scissor Intersect(const Scissor& a, const Scissor& b) {
    const int x0 = std::max(a.X, b.X);
    const int y0 = std::max(a.Y, b.Y);
    const int x1 = std::min(a.X + a.W, b.X + b.W);
    const int y1 = std::min(a.Y + a.H, b.Y + b.H);
    // Boxes that don't meet would give a negative size, which glScissor rejects; spans 0..10 and
    // 20..30 give 10 - 20, raised to 0, and count as empty.
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Larger textures get no table, which bounds its memory to 16 MB.
constexpr std::size_t MaxCoverageTexels = std::size_t{2048} * 2048;

} // namespace

GlOverlayPass::GlOverlayPass() : program_(GlShaders::OverlayVertex, GlShaders::OverlayFragment, "Overlay") {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glGenBuffers(1, &maskEbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is stored in the VAO, so ebo_ becomes its default; MaskOpaque
    // swaps in maskEbo_ and has to put this one back.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, Color)));
    glBindVertexArray(0);

    // One opaque white texel lets untextured items use the same program, as multiplying by it
    // leaves the vertex colour alone.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Deleting GL objects needs the context that made them, so the pass has to be destroyed while it
// is current.
GlOverlayPass::~GlOverlayPass() {
    for (auto& [id, texture] : textures_) glDeleteTextures(1, &texture.Texture);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &maskEbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlOverlayPass::SyncTextures(const Overlay2D& overlay) {
    const auto& textures = overlay.Textures();
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Textures the overlay no longer lists are freed first, so textures_ ends up with the same
        // ids as the overlay.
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
        // A new size needs new storage; otherwise the pixels are replaced in place. The wrap mode
        // belongs to the texture object, so it survives the in-place path.
        if (gl.Width != data.Width || gl.Height != data.Height) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data.Width, data.Height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         data.Pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, data.Width, data.Height, GL_RGBA, GL_UNSIGNED_BYTE,
                            data.Pixels.data());
        }
        // Set on each upload, since a new version may bring another filter without a change of
        // size.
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
    if (items.empty()) {
        // Vertices PrepareMask may have uploaded are not for a later overlay, so the flag is
        // dropped on this early return as well.
        verticesUploaded_ = false;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while the alpha channel accumulates coverage: 0.5 drawn over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Location("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Location("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    const auto& vertices = overlay.Vertices();
    const auto& indices = overlay.Indices();
    // PrepareMask has already filled vbo_ when the flag is set. The indices are uploaded either
    // way, as the mask's are a different list in another buffer.
    if (!verticesUploaded_) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                     GL_STREAM_DRAW);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);

    // Consecutive items with the same texture and clip go in one call.
    std::size_t i = 0;
    while (i < items.size()) {
        const OverlayDrawItem& first = items[i];
        std::size_t j = i + 1;
        std::uint32_t count = first.IndexCount;
        // Only neighbours in the list are joined, which keeps the drawing order that blending
        // depends on. Their index ranges must also touch: items at 0 and 6 with 6 indices each
        // make one call of 12, while a next item at 18 starts a new batch.
        while (j < items.size() && items[j].Texture == first.Texture && items[j].Clip == first.Clip &&
               items[j].FirstIndex == first.FirstIndex + count) {
            count += items[j].IndexCount;
            ++j;
        }
        bool visible = true;
        if (first.Clip) {
            const Scissor scissor = ClipScissor(*first.Clip, width, height);
            visible = !scissor.Empty();
            glEnable(GL_SCISSOR_TEST);
            glScissor(scissor.X, scissor.Y, scissor.W, scissor.H);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (visible) {
            const auto found = textures_.find(first.Texture);
            // Ids with no uploaded texture are drawn with the white texel, so they show their
            // vertex colours.
            glBindTexture(GL_TEXTURE_2D, found == textures_.end() ? white_ : found->second.Texture);
            // The last argument is a byte offset into the bound element buffer: first index 6
            // becomes byte 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(first.FirstIndex) * sizeof(std::uint32_t)));
            ++stats.DrawCalls;
            ++stats.OverlayBatches;
        }
        i = j;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Depth writes are turned back on because glClear obeys the depth mask too; left off, a later
    // depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    verticesUploaded_ = false;
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Tells whether each texel that sampling inside the UV box could read has alpha 255. A false
// answer may only mean it could not be shown cheaply, so callers must treat false as "perhaps
// see-through".
bool GlOverlayPass::SamplesOnlyOpaque(OverlayTexture id, const OverlayTextureData& data, glm::vec2 uvMin,
                                      glm::vec2 uvMax) {
    const int width = data.Width;
    const int height = data.Height;
    if (width <= 0 || height <= 0 ||
        data.Pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        return false;
    }
    // A bilinear sample at texel coordinate s reads texels floor(s - 0.5) and the next one,
    // so one texel either side of the UV box holds every texel read. A box reaching past
    // the edge (or not a number) does not count.
    const double sx0 = std::floor(static_cast<double>(uvMin.x) * width) - 1.0;
    const double sy0 = std::floor(static_cast<double>(uvMin.y) * height) - 1.0;
    const double sx1 = std::floor(static_cast<double>(uvMax.x) * width) + 1.0;
    const double sy1 = std::floor(static_cast<double>(uvMax.y) * height) + 1.0;
    // Written as a negated "all hold" test because comparisons with NaN are false, so NaN is
    // refused here, before the casts to int, which are undefined for it.
    if (!(sx0 >= 0.0 && sy0 >= 0.0 && sx1 < width && sy1 < height)) return false;
    const int x0 = static_cast<int>(sx0), y0 = static_cast<int>(sy0);
    const int x1 = static_cast<int>(sx1), y1 = static_cast<int>(sy1);
    const auto opaque = [&](int x, int y) {
        return data.Pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u + 3u] == 255;
    };
    // Glyphs and rounded corners fail on a corner, so their textures never need a table.
    if (!opaque(x0, y0) || !opaque(x1, y0) || !opaque(x0, y1) || !opaque(x1, y1)) return false;
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > MaxCoverageTexels) return false;

    // The table has one extra row and column of zeros, so boxes touching texel 0 need no special
    // case when it is read.
    const std::size_t stride = static_cast<std::size_t>(width) + 1u;
    Coverage& coverage = coverage_[id];
    // The table is built once and reused for later triangles and calls until the texture's version
    // or size changes.
    if (coverage.Sums.empty() || coverage.Version != data.Version || coverage.Width != width ||
        coverage.Height != height) {
        coverage.Sums.assign(stride * (static_cast<std::size_t>(height) + 1u), 0);
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
            std::uint32_t row = 0;
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
                row += data.Pixels[(y * static_cast<std::size_t>(width) + x) * 4u + 3u] < 255 ? 1u : 0u;
                // Sums at (x + 1, y + 1) counts the texels with alpha under 255 in columns 0..x
                // and rows 0..y: this row's running count plus the total of the rows above.
                coverage.Sums[(y + 1) * stride + x + 1] = coverage.Sums[y * stride + x + 1] + row;
            }
        }
        coverage.Version = data.Version;
        coverage.Width = width;
        coverage.Height = height;
    }
    const auto sum = [&](int x, int y) {
        return coverage.Sums[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
    };
    // Unsigned wrap-around cancels out: the result is the exact count in the box.
    return sum(x1 + 1, y1 + 1) - sum(x0, y1 + 1) - sum(x1 + 1, y0) + sum(x0, y0) == 0u;
}

// Collects the triangles that surely cover what lies behind them. Leaving one out only costs
// shading that could have been saved, whereas a see-through one let in would cut a hole in the
// scene, so doubtful cases are skipped.
void GlOverlayPass::PrepareMask(const Overlay2D& overlay, int width, int height) {
    maskIndices_.clear();
    maskRuns_.clear();
    const auto& textures = overlay.Textures();
    for (auto it = coverage_.begin(); it != coverage_.end();) {
        // Drops the tables of textures that are gone; erase returns the next iterator, so the loop
        // doesn't advance by itself.
        it = textures.count(it->first) ? std::next(it) : coverage_.erase(it);
    }
    const auto& items = overlay.Items();
    const auto& vertices = overlay.Vertices();
    const auto& indices = overlay.Indices();
    for (const OverlayDrawItem& item : items) {
        if (item.Clip && ClipScissor(*item.Clip, width, height).Empty()) continue;
        // Quads bake their colour into the vertices; the item's is checked too in case they differ.
        if (item.IsQuad && !(item.Color.a >= 1.0f)) continue;
        const OverlayTextureData* data = nullptr;
        if (item.Texture != OverlayWhiteTexture) {
            data = overlay.FindTexture(item.Texture);
            if (!data) continue;
        }
        const auto start = static_cast<std::uint32_t>(maskIndices_.size());
        for (std::uint32_t t = item.FirstIndex; t + 3 <= item.FirstIndex + item.IndexCount; t += 3) {
            const OverlayVertex& a = vertices[indices[t]];
            const OverlayVertex& b = vertices[indices[t + 1]];
            const OverlayVertex& c = vertices[indices[t + 2]];
            // The shader clamps after multiplying, so alpha at or over 1 with opaque texels is opaque.
            if (!(a.Color.a >= 1.0f && b.Color.a >= 1.0f && c.Color.a >= 1.0f)) continue;
            // The box around the three UVs holds each UV interpolated across the triangle. It can
            // also take in texels outside the triangle, which can only make the test stricter.
            if (data && !SamplesOnlyOpaque(item.Texture, *data, glm::min(glm::min(a.Uv, b.Uv), c.Uv),
                                           glm::max(glm::max(a.Uv, b.Uv), c.Uv))) {
                continue;
            }
            maskIndices_.insert(maskIndices_.end(), {indices[t], indices[t + 1], indices[t + 2]});
        }
        // Only the triangles that passed are counted, so an item with some see-through triangles
        // still contributes the others.
        const auto count = static_cast<std::uint32_t>(maskIndices_.size()) - start;
        if (count == 0) continue;
        // Accepted indices are appended without gaps, so a run with an equal clip can simply grow:
        // 6 indices and then 6 more make one run of 12. Texture plays no part, as the mask is
        // drawn without the items' own textures.
        if (!maskRuns_.empty() && maskRuns_.back().Clip == item.Clip) {
            maskRuns_.back().IndexCount += count;
        } else {
            maskRuns_.push_back({start, count, item.Clip});
        }
    }
    // Without runs MaskOpaque returns at once, and nothing is uploaded here.
    if (maskRuns_.empty()) return;
    // The vertices go up now, for the mask and for Render after it; the mask's indices into
    // a buffer of their own.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, maskEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(maskIndices_.size() * sizeof(std::uint32_t)),
                 maskIndices_.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
    // Lets the next Render skip its vertex upload; Render clears the flag again.
    verticesUploaded_ = true;
}

// Expects PrepareMask to have run with the same window size. Can be called for several viewport
// rectangles, as it leaves the runs in place. With no runs it returns before touching GL state, so
// callers can't count on it to set the viewport or scissor.
void GlOverlayPass::MaskOpaque(int width, int height, int x, int y, int w, int h, GlRenderStats& stats) {
    if (maskRuns_.empty()) return;
    const Scissor viewport{x, y, w, h};

    // The overlay's own program, vertices and full-window viewport, so the mask covers
    // exactly the pixels its draw does; only the depth range puts it on the near plane.
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // Depth is written only while the depth test is enabled, so the test stays on and GL_ALWAYS
    // lets each fragment through, whatever depth was there.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    // An empty range sends each fragment to depth 0, whatever z the vertex shader gives.
    glDepthRange(0.0, 0.0);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    glUniform2f(program_.Location("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Location("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    // PrepareMask has already settled opacity, so one texture serves all the runs and no binding
    // changes between them.
    glBindTexture(GL_TEXTURE_2D, white_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, maskEbo_);
    for (const MaskRun& run : maskRuns_) {
        // Cutting each clip to the viewport keeps the mask from writing depth outside the
        // rectangle asked for.
        const Scissor scissor = run.Clip ? Intersect(ClipScissor(*run.Clip, width, height), viewport) : viewport;
        if (scissor.Empty()) continue;
        glScissor(scissor.X, scissor.Y, scissor.W, scissor.H);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(run.FirstIndex) * sizeof(std::uint32_t)));
        ++stats.DrawCalls;
        // Counts whole runs, including triangles the scissor cuts away, and adds them again for
        // each viewport they are drawn in.
        stats.OverlayMaskedTriangles += static_cast<long>(run.IndexCount / 3);
    }
    // Done while the VAO is still bound, because the binding is stored in it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthRange(0.0, 1.0);
    // Sets up the state for drawing the scene: with GL_LEQUAL, fragments farther than depth 0 now
    // fail under the mask. Clearing depth after this point would erase it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glViewport(x, y, w, h);
    // The scissor test stays enabled, now limited to the given viewport rectangle.
    glScissor(x, y, w, h);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace Engine
