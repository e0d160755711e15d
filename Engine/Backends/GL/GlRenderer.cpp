#include "Engine/Backends/GL/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <epoxy/gl.h>
#include <malloc.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/Backends/GL/GlEffectsPass.h"
#include "Engine/Backends/GL/GlFrame.h"
#include "Engine/Backends/GL/GlLitPrograms.h"
#include "Engine/Backends/GL/GlMeshCache.h"
#include "Engine/Backends/GL/GlOverlayPass.h"
#include "Engine/Backends/GL/GlSceneCache.h"
#include "Engine/Backends/GL/GlProgram.h"
#include "Engine/Backends/GL/GlShaders.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

using GlFrame::Environment;
using GlFrame::FrustumPlanes;
using GlFrame::MaxPointLights;
using GlFrame::Outside;
using GlFrame::PointLightData;
using GlFrame::ToLinear;

std::string WithCommon(const char* main) {
    return std::string("#version 330 core\n") + GlShaders::Common + main;
}

} // namespace

struct GlRenderer::Impl {
    const Overlay2D* Overlay = nullptr;
    GlLitPrograms LitPrograms;
    GlProgram Shadow;
    GlProgram Sky;
    GlMeshCache Meshes;
    GlSceneCache Scene;
    GLuint EmptyVao = 0;
    GLuint ShadowFbo = 0;
    GLuint ShadowTexture = 0;
    int ShadowSize = 0;
    GlEffectsPass Effects;
    GlOverlayPass OverlayPass;
    GlRenderStats Stats;
    std::uint64_t Frame = 0;

    // Per camera.
    glm::mat4 LightViewProj{1.0f};
    float ShadowTexel = 0.0f;
    float ShadowNormalOffset = 0.0f;
    float ShadowDistance = 0.0f;
    bool ShadowReady = false;
    // What the shadow map was last drawn for.
    struct ShadowKey {
        bool Valid = false;
        const Camera* Viewer = nullptr;
        int Size = 0;
        float Distance = 0.0f;
        glm::vec3 Sun{0.0f};
        glm::vec3 Centre{0.0f};
        float Radius = 0.0f;
    };
    ShadowKey ShadowCache;
    GLuint StaticShadowFbo = 0;
    GLuint StaticShadowTexture = 0;
    // The map the lit shader samples: the static one alone, or the one with every caster.
    GLuint SampledShadow = 0;

    Impl(const Overlay2D* overlay)
        : Overlay(overlay),
          Shadow(GlShaders::ShadowVertex, GlShaders::ShadowFragment, "Shadow"),
          Sky(GlShaders::SkyVertex, WithCommon(GlShaders::SkyFragmentMain).c_str(), "Sky") {
        // The common variant of the lit shader is built now, so a driver that cannot build
        // it fails here rather than in the first frame.
        LitPrograms.Get({});

        glGenVertexArrays(1, &EmptyVao);
    }

    ~Impl() {
        for (GLuint texture : {ShadowTexture, StaticShadowTexture}) {
            if (texture) glDeleteTextures(1, &texture);
        }
        for (GLuint fbo : {ShadowFbo, StaticShadowFbo}) {
            if (fbo) glDeleteFramebuffers(1, &fbo);
        }
        glDeleteVertexArrays(1, &EmptyVao);
    }

    Environment GatherEnvironment() const {
        Environment env;
        if (RenderSettings::Fog()) {
            switch (RenderSettings::GetFogMode()) {
            case FogMode::Linear: env.FogMode = 1; break;
            case FogMode::Exponential: env.FogMode = 2; break;
            case FogMode::ExponentialSquared: env.FogMode = 3; break;
            }
        }
        env.FogColor = ToLinear(glm::vec3(RenderSettings::FogColor()));
        env.FogParams = {RenderSettings::FogStartDistance(), RenderSettings::FogEndDistance(),
                         RenderSettings::FogDensity()};
        env.AmbientSky = ToLinear(glm::vec3(RenderSettings::AmbientFor(1.0f)));
        env.AmbientEquator = ToLinear(glm::vec3(RenderSettings::AmbientFor(0.0f)));
        env.AmbientGround = ToLinear(glm::vec3(RenderSettings::AmbientFor(-1.0f)));
        env.Sun = RenderSettings::EffectiveSun();
        if (env.Sun) {
            env.SunDirection = glm::normalize(env.Sun->Direction());
            env.SunRadiance = ToLinear(glm::vec3(env.Sun->Color())) * std::max(env.Sun->Intensity(), 0.0f);
            env.Shadows = env.Sun->Shadows() != LightShadows::None && QualitySettings::Current().Shadows &&
                          env.Sun->Intensity() > 0.0f;
        }
        for (Light* light : Light::ActiveLights()) {
            if (light->Type() != LightType::Point || !light->IsActiveAndEnabled()) continue;
            if (!(light->Intensity() > 0.0f) || !(light->Range() > 0.0f)) continue;
            env.PointLights.push_back({light->Position(), light->Range(),
                                       ToLinear(glm::vec3(light->Color())) * light->Intensity(), light->Intensity()});
        }
        return env;
    }

    static void MakeDepthTarget(GLuint& texture, GLuint& fbo, int size) {
        if (!texture) {
            glGenTextures(1, &texture);
            glGenFramebuffers(1, &fbo);
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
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

    // Two maps of the quality's size: the merged static casters alone, and those plus the
    // renderers drawn on their own.
    void EnsureShadowMap() {
        const int size = std::clamp(QualitySettings::AppliedShadowResolution(), 256, 8192);
        if (size == ShadowSize && ShadowTexture) return;
        MakeDepthTarget(StaticShadowTexture, StaticShadowFbo, size);
        MakeDepthTarget(ShadowTexture, ShadowFbo, size);
        ShadowSize = size;
        ShadowCache.Valid = false;
    }

    // The sphere around the part of the camera's view that receives shadows.
    std::pair<glm::vec3, float> ShadowedSphere(const Camera& camera) const {
        std::array<glm::vec3, 8> corners;
        int i = 0;
        for (float depth : {camera.NearClipPlane(), ShadowDistance}) {
            for (float x : {0.0f, 1.0f}) {
                for (float y : {0.0f, 1.0f}) corners[static_cast<std::size_t>(i++)] = camera.ViewportToWorldPoint({x, y, depth});
            }
        }
        glm::vec3 centre(0.0f);
        for (const auto& c : corners) centre += c;
        centre /= 8.0f;
        float radius = 0.0f;
        for (const auto& c : corners) radius = std::max(radius, glm::length(c - centre));
        return {centre, radius};
    }

    // Fits the sun's orthographic view around a sphere, snapped to whole texels so shadows
    // do not shimmer as it moves.
    void FitLightView(const glm::vec3& centre, float radius, const glm::vec3& sunDirection) {
        const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), sunDirection, up);
        glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
        const float texel = 2.0f * radius / static_cast<float>(ShadowSize);
        c.x = std::floor(c.x / texel) * texel;
        c.y = std::floor(c.y / texel) * texel;
        // Casters up to 80 m towards the sun still throw shadows into the view.
        const glm::mat4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                                     c.z - radius - 80.0f, c.z + radius);
        LightViewProj = projection * lightView;
        ShadowTexel = 1.0f / static_cast<float>(ShadowSize);
        ShadowNormalOffset = texel * 1.5f;
    }

    void BeginShadowDraw(GLuint fbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, ShadowSize, ShadowSize);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        Shadow.Use();
        glUniformMatrix4fv(Shadow.Location("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(LightViewProj));
    }

    void EndShadowDraw() {
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Draws what casts into the sun's shadow map, each caster only when its box reaches into
    // the sun's view of the camera: merged static geometry into a map of its own, then a copy
    // of that with the renderers drawn on their own (the ones that move) on top.
    //
    // Each map is kept while it still serves: nothing of its casters changed, the sun turned
    // less than a quarter of a degree and the view's shadowed sphere still lies within the
    // one it was drawn for (drawn a fifth wider, so walking does not redraw it each frame).
    void RenderShadowMap(const Camera& camera, const Environment& env) {
        ShadowReady = false;
        if (!env.Shadows) {
            ShadowCache.Valid = false;
            return;
        }
        EnsureShadowMap();
        ShadowDistance = std::min(QualitySettings::Current().ShadowDistance, camera.FarClipPlane());
        const auto [centre, radius] = ShadowedSphere(camera);
        const ShadowKey& key = ShadowCache;
        const bool viewServes = key.Valid && key.Viewer == &camera && key.Size == ShadowSize &&
                                key.Distance == ShadowDistance && glm::dot(key.Sun, env.SunDirection) >= 0.99999f &&
                                glm::length(centre - key.Centre) + radius <= key.Radius;
        const bool redrawStatic = !viewServes || Scene.StaticCastersChanged();
        if (redrawStatic) {
            const float drawnRadius = std::ceil(radius * 1.2f * 16.0f) / 16.0f;
            FitLightView(centre, drawnRadius, env.SunDirection);
            ShadowCache = {true, &camera, ShadowSize, ShadowDistance, env.SunDirection, centre, drawnRadius};
        }
        const auto planes = FrustumPlanes(LightViewProj);
        const int modelAt = Shadow.Location("uModel");
        const glm::mat4 identity(1.0f);

        if (redrawStatic) {
            BeginShadowDraw(StaticShadowFbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(identity));
            for (const GlStaticBatch& batch : Scene.Batches()) {
                if (!batch.Live || batch.IndexCount == 0) continue;
                if (batch.Look.Casting == static_cast<int>(ShadowCastingMode::Off)) continue;
                if (Outside(planes, batch.World)) continue;
                glBindVertexArray(batch.Vao);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.IndexCount), GL_UNSIGNED_INT, nullptr);
                ++Stats.DrawCalls;
                Stats.ShadowCasters += static_cast<int>(batch.Members.size());
            }
            EndShadowDraw();
        }

        std::vector<const GlDrawRecord*> loose;
        for (int handle : Scene.Loose()) {
            const GlDrawRecord& record = Scene.Records()[static_cast<std::size_t>(handle)];
            if (!record.Drawn || record.Casting == ShadowCastingMode::Off) continue;
            if (!Outside(planes, record.World)) loose.push_back(&record);
        }
        ShadowReady = true;
        if (loose.empty()) {
            SampledShadow = StaticShadowTexture;
            Stats.ShadowMapKept = !redrawStatic;
            return;
        }
        if (!redrawStatic && !Scene.LooseCastersChanged() && SampledShadow == ShadowTexture) {
            Stats.ShadowMapKept = true;
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, StaticShadowFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ShadowFbo);
        glBlitFramebuffer(0, 0, ShadowSize, ShadowSize, 0, 0, ShadowSize, ShadowSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        BeginShadowDraw(ShadowFbo);
        for (const GlDrawRecord* record : loose) {
            const auto& gpu = Meshes.Get(record->Owner->SharedMesh());
            glBindVertexArray(gpu.Vao);
            glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(record->Model));
            for (std::size_t s = 0; s < record->Subs.size() && s < gpu.SubMeshes.size(); ++s) {
                const auto& sub = gpu.SubMeshes[s];
                if (sub.IndexCount == 0 || record->Subs[s].Look.Transparent) continue;
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.IndexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.FirstIndex) * sizeof(std::uint32_t)));
                ++Stats.DrawCalls;
            }
            ++Stats.ShadowCasters;
        }
        EndShadowDraw();
        SampledShadow = ShadowTexture;
    }

    // What every lit program of this camera pass shares.
    struct PassState {
        std::uint64_t Id = 0;
        glm::mat4 ViewProj{1.0f};
        glm::vec3 CameraPos{0.0f};
        const Environment* Env = nullptr;
    };
    PassState Pass;
    GlLitProgram* Current = nullptr;

    void ApplyPassUniforms(GlLitProgram& program) {
        const GlLitUniforms& u = program.U;
        const Environment& env = *Pass.Env;
        glUniformMatrix4fv(u.ViewProj, 1, GL_FALSE, glm::value_ptr(Pass.ViewProj));
        glUniform3fv(u.AmbientSky, 1, glm::value_ptr(env.AmbientSky));
        glUniform3fv(u.AmbientEquator, 1, glm::value_ptr(env.AmbientEquator));
        glUniform3fv(u.AmbientGround, 1, glm::value_ptr(env.AmbientGround));
        glUniform1i(u.SunOn, env.Sun ? 1 : 0);
        glUniform3fv(u.SunDirection, 1, glm::value_ptr(env.SunDirection));
        glUniform3fv(u.SunRadiance, 1, glm::value_ptr(env.SunRadiance));
        glUniform1i(u.ShadowMap, 1);
        glUniformMatrix4fv(u.LightViewProj, 1, GL_FALSE, glm::value_ptr(LightViewProj));
        glUniform1f(u.ShadowTexel, ShadowTexel);
        glUniform1f(u.ShadowNormalOffset, ShadowNormalOffset);
        glUniform1f(u.ShadowStrength, env.Sun ? std::clamp(env.Sun->ShadowStrength(), 0.0f, 1.0f) : 0.0f);
        glUniform1f(u.ShadowDistance, std::max(ShadowDistance, 0.001f));
        glUniform3fv(u.FogColor, 1, glm::value_ptr(env.FogColor));
        glUniform3fv(u.FogParams, 1, glm::value_ptr(env.FogParams));
        glUniform3fv(u.CameraPos, 1, glm::value_ptr(Pass.CameraPos));
        program.Pass = Pass.Id;
    }

    // Point lights reaching a box, the strongest first up to the quality's count.
    int PickLights(const Bounds& bounds, const Environment& env, std::array<const PointLightData*, MaxPointLights>& out) {
        const int limit = std::clamp(QualitySettings::Current().PixelLightCount, 0, MaxPointLights);
        std::array<std::pair<float, const PointLightData*>, MaxPointLights> best{};
        int count = 0;
        for (const auto& light : env.PointLights) {
            const glm::vec3 d = light.Position - bounds.ClosestPoint(light.Position);
            const float d2 = glm::dot(d, d);
            if (d2 >= light.Range * light.Range) continue;
            const float score = light.Intensity / std::max(d2, 1.0f);
            if (count < limit) {
                best[static_cast<std::size_t>(count++)] = {score, &light};
            } else if (limit > 0) {
                auto weakest = std::min_element(best.begin(), best.begin() + count,
                                                [](const auto& a, const auto& b) { return a.first < b.first; });
                if (score > weakest->first) *weakest = {score, &light};
            }
        }
        for (int i = 0; i < count; ++i) out[static_cast<std::size_t>(i)] = best[static_cast<std::size_t>(i)].second;
        return count;
    }

    // Picks the program for one draw and sets what is per draw: matrices, lights, look.
    void BeginDraw(const Bounds& bounds, bool receive, const GlLook& look, const glm::mat4& model,
                   const glm::mat3& normal, const Environment& env) {
        std::array<const PointLightData*, MaxPointLights> lights{};
        GlLitVariant variant;
        variant.Unlit = look.Unlit;
        variant.Fog = env.FogMode;
        if (!look.Unlit) {
            variant.Lights = PickLights(bounds, env, lights);
            // Shadows fade out at the shadow distance: a box wholly beyond it needs none.
            const glm::vec3 gap = Pass.CameraPos - bounds.ClosestPoint(Pass.CameraPos);
            if (ShadowReady && receive && glm::dot(gap, gap) < ShadowDistance * ShadowDistance) {
                variant.Shadow = env.Sun && env.Sun->Shadows() == LightShadows::Soft ? 2 : 1;
            }
        }
        GlLitProgram& program = LitPrograms.Get(variant);
        if (&program != Current) {
            program.Program.Use();
            Current = &program;
        }
        if (program.Pass != Pass.Id) ApplyPassUniforms(program);
        const GlLitUniforms& u = program.U;
        glUniformMatrix4fv(u.Model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(u.NormalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
        if (variant.Lights > 0) {
            std::array<glm::vec4, MaxPointLights> positions{};
            std::array<glm::vec3, MaxPointLights> radiance{};
            for (int i = 0; i < variant.Lights; ++i) {
                const auto& light = *lights[static_cast<std::size_t>(i)];
                positions[static_cast<std::size_t>(i)] = glm::vec4(light.Position, light.Range);
                radiance[static_cast<std::size_t>(i)] = light.Radiance;
            }
            glUniform4fv(u.LightPosRange, variant.Lights, glm::value_ptr(positions[0]));
            glUniform3fv(u.LightRadiance, variant.Lights, glm::value_ptr(radiance[0]));
        }
        glUniform4fv(u.BaseColor, 1, glm::value_ptr(look.Base));
        glUniform3fv(u.Emission, 1, glm::value_ptr(look.Emission));
        if (look.DoubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
        }
    }

    struct OpaqueItem {
        float Distance;
        const GlStaticBatch* Batch;
        const GlDrawRecord* Record;
    };
    struct TransparentItem {
        float Distance;
        const GlDrawRecord* Record;
        int SubMesh;
    };

    void DrawRecordSub(const GlDrawRecord& record, int subMesh, const GlMeshCache::Entry& gpu, const Environment& env) {
        if (static_cast<std::size_t>(subMesh) >= gpu.SubMeshes.size()) return;
        const auto& sub = gpu.SubMeshes[static_cast<std::size_t>(subMesh)];
        if (sub.IndexCount == 0) return;
        BeginDraw(record.World, record.Receive, record.Subs[static_cast<std::size_t>(subMesh)].Look, record.Model,
                  record.Normal, env);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.IndexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.FirstIndex) * sizeof(std::uint32_t)));
        ++Stats.DrawCalls;
    }

    // Opaque geometry front to back (hidden fragments fail the depth test before shading),
    // then transparent sub-meshes back to front. Returns after leaving depth writes on.
    void RenderMeshes(const Camera& camera, const Environment& env, const glm::mat4& viewProj, bool drawSky) {
        const auto planes = FrustumPlanes(viewProj);
        const glm::vec3 eye = camera.GetTransform().Position();
        const std::uint32_t mask = camera.CullingMask();
        ++Pass.Id;
        Pass.ViewProj = viewProj;
        Pass.CameraPos = eye;
        Pass.Env = &env;
        Current = nullptr;

        // Distance to the box, so a large ground under the camera counts as near.
        const auto distance = [&](const Bounds& box) {
            const glm::vec3 gap = eye - box.ClosestPoint(eye);
            return glm::dot(gap, gap);
        };
        std::vector<OpaqueItem> opaque;
        std::vector<TransparentItem> transparent;
        for (const GlStaticBatch& batch : Scene.Batches()) {
            if (!batch.Live || batch.IndexCount == 0) continue;
            if (batch.Look.Casting == static_cast<int>(ShadowCastingMode::ShadowsOnly)) continue;
            if (!LayerMask::Contains(mask, batch.Look.Layer)) continue;
            if (Outside(planes, batch.World)) {
                Stats.CulledRenderers += static_cast<int>(batch.Members.size());
                continue;
            }
            opaque.push_back({distance(batch.World), &batch, nullptr});
            Stats.DrawnRenderers += static_cast<int>(batch.Members.size());
            ++Stats.StaticBatches;
        }
        for (int handle : Scene.Loose()) {
            const GlDrawRecord& record = Scene.Records()[static_cast<std::size_t>(handle)];
            if (!record.Drawn || record.Casting == ShadowCastingMode::ShadowsOnly) continue;
            if (!LayerMask::Contains(mask, record.Layer)) continue;
            if (Outside(planes, record.World)) {
                ++Stats.CulledRenderers;
                continue;
            }
            bool anyOpaque = false;
            for (std::size_t s = 0; s < record.Subs.size(); ++s) {
                if (record.Subs[s].IndexCount == 0) continue;
                if (record.Subs[s].Look.Transparent) {
                    transparent.push_back({glm::length(record.World.Center - eye), &record, static_cast<int>(s)});
                } else {
                    anyOpaque = true;
                }
            }
            if (anyOpaque) opaque.push_back({distance(record.World), nullptr, &record});
            ++Stats.DrawnRenderers;
        }
        std::sort(opaque.begin(), opaque.end(),
                  [](const OpaqueItem& a, const OpaqueItem& b) { return a.Distance < b.Distance; });

        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, ShadowReady ? SampledShadow : 0);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        const glm::mat4 identity(1.0f);
        const glm::mat3 identityNormal(1.0f);
        for (const OpaqueItem& item : opaque) {
            if (item.Batch) {
                const GlStaticBatch& batch = *item.Batch;
                BeginDraw(batch.World, batch.Look.Receive, batch.Look.Look, identity, identityNormal, env);
                glBindVertexArray(batch.Vao);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.IndexCount), GL_UNSIGNED_INT, nullptr);
                ++Stats.DrawCalls;
                continue;
            }
            const GlDrawRecord& record = *item.Record;
            const auto& gpu = Meshes.Get(record.Owner->SharedMesh());
            glBindVertexArray(gpu.Vao);
            for (std::size_t s = 0; s < record.Subs.size(); ++s) {
                if (!record.Subs[s].Look.Transparent) DrawRecordSub(record, static_cast<int>(s), gpu, env);
            }
        }
        // The sky fills only what no opaque surface covered.
        if (drawSky) {
            RenderSky(camera, env, viewProj);
            Current = nullptr;
        }

        if (!transparent.empty()) {
            std::sort(transparent.begin(), transparent.end(),
                      [](const TransparentItem& a, const TransparentItem& b) { return a.Distance > b.Distance; });
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const auto& item : transparent) {
                const auto& gpu = Meshes.Get(item.Record->Owner->SharedMesh());
                glBindVertexArray(gpu.Vao);
                DrawRecordSub(*item.Record, item.SubMesh, gpu, env);
            }
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glEnable(GL_CULL_FACE);
        glBindVertexArray(0);
    }

    void RenderSky(const Camera& camera, const Environment& env, const glm::mat4& viewProj) {
        const auto sky = RenderSettings::Skybox();
        if (!sky || sky->Shader() != MaterialShader::Sky) return;
        Sky.Use();
        const glm::mat4 inverse = glm::inverse(viewProj);
        glUniformMatrix4fv(Sky.Location("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
        const auto color3 = [&](const char* uniform, const char* property) {
            const glm::vec4 c = sky->GetColor(property);
            glUniform3f(Sky.Location(uniform), c.r, c.g, c.b);
        };
        color3("uDayTop", "_DayTopColor");
        color3("uDayHorizon", "_DayHorizonColor");
        color3("uNightTop", "_NightTopColor");
        color3("uNightHorizon", "_NightHorizonColor");
        color3("uGround", "_GroundColor");
        color3("uTint", "_TintColor");
        glUniform1f(Sky.Location("uExposure"), sky->GetFloat("_Exposure"));
        glUniform1f(Sky.Location("uBlend"), sky->GetFloat("_Blend"));
        glUniform1f(Sky.Location("uSunSize"), std::max(sky->GetFloat("_SunSize"), 0.0f));
        glUniform1i(Sky.Location("uSunOn"), env.Sun ? 1 : 0);
        glUniform3fv(Sky.Location("uSunDirection"), 1, glm::value_ptr(env.SunDirection));
        const glm::vec3 sunColor = env.Sun ? glm::vec3(env.Sun->Color()) * std::clamp(env.Sun->Intensity(), 0.0f, 1.0f)
                                           : glm::vec3(0.0f);
        glUniform3fv(Sky.Location("uSunColor"), 1, glm::value_ptr(sunColor));
        glUniform1i(Sky.Location("uFogMode"), env.FogMode);
        glUniform3fv(Sky.Location("uFogColor"), 1, glm::value_ptr(env.FogColor));
        (void)camera;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL); // drawn at the far plane, behind everything
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(EmptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++Stats.DrawCalls;
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }

    void RenderCamera(Camera& camera, const Environment& env, int width, int height) {
        RenderShadowMap(camera, env);

        const Rect unit = Rect::Intersection(camera.ViewportRect(), Rect(0, 0, 1, 1));
        const int x = static_cast<int>(std::lround(unit.X * static_cast<float>(width)));
        const int y = static_cast<int>(std::lround(unit.Y * static_cast<float>(height)));
        const int w = static_cast<int>(std::lround(unit.Width * static_cast<float>(width)));
        const int h = static_cast<int>(std::lround(unit.Height * static_cast<float>(height)));
        if (w <= 0 || h <= 0) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);

        const glm::mat4 viewProj = camera.ViewProjectionMatrix();
        const glm::vec4 background = camera.BackgroundColor();
        const bool skybox = camera.ClearFlags() == CameraClearFlags::Skybox;
        switch (camera.ClearFlags()) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(background.r, background.g, background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
        }
        RenderMeshes(camera, env, viewProj, skybox);
        Effects.Render(camera, env, viewProj, Stats);
        glDisable(GL_SCISSOR_TEST);
        ++Stats.Cameras;
    }

    void Render() {
        Stats = {};
        const int width = Screen::Width();
        const int height = Screen::Height();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glFrontFace(GL_CW); // left-handed world: front faces wind clockwise
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        Scene.Sync();
        Stats.BatchRebuilds = Scene.Rebuilt();
        std::vector<Camera*> cameras;
        for (Camera* camera : Camera::AllCameras()) {
            if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
        }
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
        if (cameras.empty()) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            const Environment env = GatherEnvironment();
            for (Camera* camera : cameras) RenderCamera(*camera, env, width, height);
        }
        if (Overlay) OverlayPass.Render(*Overlay, width, height, Stats);
        if (++Frame % 120 == 0) Meshes.Collect();
    }
};

GlRenderer::GlRenderer(const Overlay2D* overlay) {
    // Mesa's software rasteriser allocates and frees large buffers on every draw; with
    // glibc's default trimming each frame then pays for fresh pages again (half the
    // frame at 500 draws). Keeping some slack at the top of the heap avoids that.
    mallopt(M_TOP_PAD, 64 << 20);
    impl_ = std::make_unique<Impl>(overlay);
}
GlRenderer::~GlRenderer() = default;

void GlRenderer::SetOverlay(const Overlay2D* overlay) { impl_->Overlay = overlay; }
void GlRenderer::Render() { impl_->Render(); }
const GlRenderStats& GlRenderer::LastStats() const { return impl_->Stats; }
void GlRenderer::Finish() const { glFinish(); }

std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    }
    return flipped;
}

} // namespace Engine
