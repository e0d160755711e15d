#include "Engine/Backends/GL/GlShadowPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/common.hpp>
#include <glm/matrix.hpp>

#include "Engine/Backends/GL/GlMeshCache.h"
#include "Engine/Backends/GL/GlSceneCache.h"
#include "Engine/Backends/GL/GlShaders.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/QualitySettings.h"

namespace Engine {
namespace {

using GlFrame::FrustumPlanes;
using GlFrame::Outside;

void MakeDepthTarget(GLuint& texture, GLuint& fbo, int width, int height) {
    if (!texture) {
        glGenTextures(1, &texture);
        glGenFramebuffers(1, &fbo);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sixteen bits step far finer than the compare's bias (0.0015 of the depth range), at half
    // the memory and the texture reads of 24 (which the software rasteriser keeps in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("The shadow map framebuffer is incomplete; sun shadows are off");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

GlShadowPass::GlShadowPass() : program_(GlShaders::ShadowVertex, GlShaders::ShadowFragment, "Shadow") {}

GlShadowPass::~GlShadowPass() {
    for (GLuint texture : {texture_, underTexture_}) {
        if (texture) glDeleteTextures(1, &texture);
    }
    for (GLuint fbo : {fbo_, underFbo_}) {
        if (fbo) glDeleteFramebuffers(1, &fbo);
    }
}

// The map of the quality's size; what it held under the moving casters is kept beside it
// only as large as their patch.
void GlShadowPass::EnsureMaps() {
    const int size = std::clamp(QualitySettings::AppliedShadowResolution(), 256, 8192);
    if (size == size_ && texture_) return;
    MakeDepthTarget(texture_, fbo_, size, size);
    size_ = size;
    key_.Valid = false;
    under_ = {};
}

// Copies texels between the map at `patch` and the corner of the patch store.
void GlShadowPass::CopyPatch(const Patch& patch, bool intoMap) {
    const int w = patch.X1 - patch.X0;
    const int h = patch.Y1 - patch.Y0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, intoMap ? underFbo_ : fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, intoMap ? fbo_ : underFbo_);
    if (intoMap) {
        glBlitFramebuffer(0, 0, w, h, patch.X0, patch.Y0, patch.X1, patch.Y1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    } else {
        glBlitFramebuffer(patch.X0, patch.Y0, patch.X1, patch.Y1, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Keeps the static depth under `patch` in the patch store, grown to fit when it is larger.
void GlShadowPass::SaveUnder(const Patch& patch) {
    const int w = patch.X1 - patch.X0;
    const int h = patch.Y1 - patch.Y0;
    if (w > underWidth_ || h > underHeight_) {
        // In steps of 128 texels, so a walker's patch growing by a texel does not remake it.
        const auto step = [&](int need, int had) { return std::min(std::max(had, (need + 127) / 128 * 128), size_); };
        underWidth_ = step(w, underWidth_);
        underHeight_ = step(h, underHeight_);
        MakeDepthTarget(underTexture_, underFbo_, underWidth_, underHeight_);
    }
    CopyPatch(patch, false);
    under_ = patch;
}

// The sphere around the part of the camera's view that receives shadows.
std::pair<glm::vec3, float> GlShadowPass::ShadowedSphere(const Camera& camera) const {
    std::array<glm::vec3, 8> corners;
    std::size_t i = 0;
    for (float depth : {camera.NearClipPlane(), distance_}) {
        for (float x : {0.0f, 1.0f}) {
            for (float y : {0.0f, 1.0f}) corners[i++] = camera.ViewportToWorldPoint({x, y, depth});
        }
    }
    glm::vec3 centre(0.0f);
    for (const auto& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0.0f;
    for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
    return {centre, radius};
}

// Fits the sun's orthographic view around a sphere, snapped to whole texels so shadows do
// not shimmer as it moves.
void GlShadowPass::FitLightView(const glm::vec3& centre, float radius, const glm::vec3& sunDirection) {
    const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), sunDirection, up);
    glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(size_);
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    // Casters up to 80 m towards the sun still throw shadows into the view.
    const glm::mat4 projection =
        glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - radius - 80.0f, c.z + radius);
    lightViewProj_ = projection * lightView;
    texel_ = 1.0f / static_cast<float>(size_);
    normalOffset_ = texel * 1.5f;
}

void GlShadowPass::BeginDraw(unsigned int fbo) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    program_.Use();
    glUniformMatrix4fv(program_.Location("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj_));
}

void GlShadowPass::EndDraw() {
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The texels of the map the casters' boxes cover, with a texel to spare on each side.
GlShadowPass::Patch GlShadowPass::Reach(const std::vector<const GlDrawRecord*>& casters) const {
    glm::vec2 low(1.0f), high(-1.0f);
    for (const GlDrawRecord* record : casters) {
        const Bounds& box = record->World;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
            const glm::vec4 p = lightViewProj_ * glm::vec4(box.Center + sign * box.Extents, 1.0f);
            const glm::vec2 at(p.x / p.w, p.y / p.w);
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }
    if (casters.empty()) return {};
    const auto texel = [&](float ndc, float pad) {
        const float t = std::floor((ndc * 0.5f + 0.5f) * static_cast<float>(size_) + pad);
        return static_cast<int>(std::clamp(t, 0.0f, static_cast<float>(size_)));
    };
    return {texel(low.x, -2.0f), texel(low.y, -2.0f), texel(high.x, 3.0f), texel(high.y, 3.0f)};
}

// Each caster is drawn only when its box reaches into the sun's view of the camera. A map is
// kept while nothing of its casters changed, the sun turned less than a quarter of a degree
// and the view's shadowed sphere still lies within the one it was drawn for (drawn a fifth
// wider, so walking does not redraw it each frame).
void GlShadowPass::Render(const Camera& camera, const GlFrame::Environment& env, GlSceneCache& scene,
                          GlMeshCache& meshes, GlRenderStats& stats) {
    ready_ = false;
    if (!env.Shadows) {
        key_.Valid = false;
        return;
    }
    EnsureMaps();
    distance_ = std::min(QualitySettings::Current().ShadowDistance, camera.FarClipPlane());
    const auto [centre, radius] = ShadowedSphere(camera);
    const bool viewServes = key_.Valid && key_.Viewer == &camera && key_.Size == size_ && key_.Distance == distance_ &&
                            glm::dot(key_.Sun, env.SunDirection) >= 0.99999f &&
                            glm::length(centre - key_.Centre) + radius <= key_.Radius;
    const bool redrawStatic = !viewServes || scene.StaticCastersChanged();
    if (redrawStatic) {
        const float drawnRadius = std::ceil(radius * 1.2f * 16.0f) / 16.0f;
        FitLightView(centre, drawnRadius, env.SunDirection);
        key_ = {true, &camera, size_, distance_, env.SunDirection, centre, drawnRadius};
    }
    const auto planes = FrustumPlanes(lightViewProj_);

    loose_.clear();
    for (int handle : scene.Loose()) {
        const GlDrawRecord& record = scene.Records()[static_cast<std::size_t>(handle)];
        if (!record.Drawn || record.Casting == ShadowCastingMode::Off) continue;
        if (!Outside(planes, record.World)) loose_.push_back(&record);
    }
    ready_ = true;
    sampled_ = texture_;
    // Drawn as it was: nothing of the static casters changed, and the moving ones neither,
    // or none are in the map nor were.
    if (!redrawStatic && (loose_.empty() ? under_.Empty() : !scene.LooseCastersChanged() && !under_.Empty())) {
        stats.ShadowMapKept = true;
        return;
    }

    // Round shapes a few texels across are drawn with fewer facets, the same shadow at the
    // map's resolution.
    const float texelsPerUnit = static_cast<float>(size_) / (2.0f * key_.Radius);
    if (redrawStatic) {
        stats.StaticShadowDrawn = true;
        under_ = {};
        BeginDraw(fbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const GlStaticBatch& batch : scene.Batches()) {
            if (!batch.Live || batch.IndexCount() == 0) continue;
            if (batch.Look.Casting == static_cast<int>(ShadowCastingMode::Off)) continue;
            if (Outside(planes, batch.World)) continue;
            const int form = batch.Radius > 0.0f ? Mesh::FormForRadius(batch.Radius * texelsPerUnit) : 0;
            const GlStaticBatch::Form& merged = scene.FormOf(batch, form);
            glBindVertexArray(merged.Vao);
            GlInstanceBuffer::SetConstant({});
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(merged.IndexCount), GL_UNSIGNED_INT, nullptr);
            ++stats.DrawCalls;
            ++stats.ShadowDrawCalls;
            stats.ShadowTriangles += merged.IndexCount / 3;
            stats.ShadowCasters += static_cast<int>(batch.Members.size());
        }
        EndDraw();
    } else if (!under_.Empty()) {
        // The moving casters were drawn only within their patch: its static depth goes back.
        CopyPatch(under_, true);
        stats.ShadowTexelsRestored = (under_.X1 - under_.X0) * (under_.Y1 - under_.Y0);
        under_ = {};
    }
    if (loose_.empty()) return;
    const Patch reach = Reach(loose_);
    if (!reach.Empty()) SaveUnder(reach);
    // Casters sharing a mesh (and form) are one instanced draw. A solid's faces turned from the sun lie behind its faces turned to it, so they never
    // hold the map's nearest depth: culled, they cost the rasteriser's set-up nothing. Not
    // for open or double-sided meshes, nor for a mirrored caster, whose winding turns over.
    draws_.clear();
    for (const GlDrawRecord* record : loose_) {
        const int form = record->Forms ? Mesh::FormForRadius(record->Radius * texelsPerUnit) : 0;
        const auto& gpu = meshes.Get(form > 0 ? record->Forms[form - 1] : record->Owner->SharedMesh());
        const bool solid = gpu.Closed && glm::determinant(glm::mat3(record->Model)) > 0.0f;
        for (std::size_t s = 0; s < record->Subs.size() && s < gpu.SubMeshes.size(); ++s) {
            const GlLook& look = record->Subs[s].Look;
            if (gpu.SubMeshes[s].IndexCount == 0 || look.Transparent) continue;
            draws_.push_back({&gpu, static_cast<int>(s), record, solid && !look.DoubleSided});
        }
    }
    std::sort(draws_.begin(), draws_.end(), [](const CasterDraw& a, const CasterDraw& b) {
        return std::tie(a.Gpu, a.SubMesh, a.Cull) < std::tie(b.Gpu, b.SubMesh, b.Cull);
    });
    auto& upload = instances_.Data();
    upload.clear();
    for (const CasterDraw& draw : draws_) upload.emplace_back().Model = draw.Record->Model;
    instances_.Upload();
    BeginDraw(fbo_);
    for (std::size_t i = 0; i < draws_.size();) {
        std::size_t end = i + 1;
        while (end < draws_.size() && draws_[end].Gpu == draws_[i].Gpu && draws_[end].SubMesh == draws_[i].SubMesh &&
               draws_[end].Cull == draws_[i].Cull)
            ++end;
        const auto& sub = draws_[i].Gpu->SubMeshes[static_cast<std::size_t>(draws_[i].SubMesh)];
        if (draws_[i].Cull) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(draws_[i].Gpu->Vao);
        instances_.Point(i);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.IndexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.FirstIndex) * sizeof(std::uint32_t)),
                                static_cast<GLsizei>(end - i));
        ++stats.DrawCalls;
        ++stats.ShadowDrawCalls;
        stats.ShadowTriangles += static_cast<long>(sub.IndexCount / 3) * static_cast<long>(end - i);
        i = end;
    }
    stats.ShadowCasters += static_cast<int>(loose_.size());
    glDisable(GL_CULL_FACE);
    EndDraw();
}

} // namespace Engine
