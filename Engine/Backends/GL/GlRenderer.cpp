#include "Engine/Backends/GL/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include <epoxy/gl.h>
#include <malloc.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "Engine/Backends/GL/GlLitPrograms.h"
#include "Engine/Backends/GL/GlMeshCache.h"
#include "Engine/Backends/GL/GlSceneCache.h"
#include "Engine/Backends/GL/GlProgram.h"
#include "Engine/Backends/GL/GlShaders.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/LineRenderer.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/ParticleSystem.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

constexpr int MaxPointLights = 8;

glm::vec3 ToLinear(const glm::vec3& c) {
    return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f));
}

std::string WithCommon(const char* main) {
    return std::string("#version 330 core\n") + GlShaders::Common + main;
}

// Planes (a, b, c, d) with inside where dot(n, p) + d >= 0, from a GL clip matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Outside(const std::array<glm::vec4, 6>& planes, const Bounds& box) {
    for (const auto& p : planes) {
        const glm::vec3 n(p);
        const float reach = glm::dot(glm::abs(n), box.Extents);
        if (glm::dot(n, box.Center) + p.w + reach < 0.0f) return true;
    }
    return false;
}

struct PointLightData {
    glm::vec3 Position;
    float Range;
    glm::vec3 Radiance; // linear
    float Intensity;
};

struct Environment {
    int FogMode = 0;
    glm::vec3 FogColor{0.0f};
    glm::vec3 FogParams{0.0f};
    glm::vec3 AmbientSky{0.0f}, AmbientEquator{0.0f}, AmbientGround{0.0f};
    Light* Sun = nullptr;
    glm::vec3 SunDirection{0, -1, 0};
    glm::vec3 SunRadiance{0.0f};
    std::vector<PointLightData> PointLights;
    bool Shadows = false;
};

struct DynamicVertex {
    glm::vec3 Position;
    glm::vec4 Color;
    glm::vec2 Uv;
};

struct OverlayGlTexture {
    GLuint Texture = 0;
    std::uint64_t Version = 0;
    int Width = 0;
    int Height = 0;
};

} // namespace

struct GlRenderer::Impl {
    const Overlay2D* Overlay = nullptr;
    GlLitPrograms LitPrograms;
    GlProgram Shadow;
    GlProgram Sky;
    GlProgram Unlit;
    GlProgram OverlayProgram;
    GlMeshCache Meshes;
    GlSceneCache Scene;
    GLuint EmptyVao = 0;
    GLuint ShadowFbo = 0;
    GLuint ShadowTexture = 0;
    int ShadowSize = 0;
    GLuint DynamicVao = 0, DynamicVbo = 0, DynamicEbo = 0;
    GLuint OverlayVao = 0, OverlayVbo = 0, OverlayEbo = 0;
    GLuint WhiteTexture = 0;
    std::unordered_map<OverlayTexture, OverlayGlTexture> OverlayTextures;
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
    bool CastersChanged = false;

    Impl(const Overlay2D* overlay)
        : Overlay(overlay),
          Shadow(GlShaders::ShadowVertex, GlShaders::ShadowFragment, "Shadow"),
          Sky(GlShaders::SkyVertex, WithCommon(GlShaders::SkyFragmentMain).c_str(), "Sky"),
          Unlit(GlShaders::UnlitVertex, WithCommon(GlShaders::UnlitFragmentMain).c_str(), "Unlit"),
          OverlayProgram(GlShaders::OverlayVertex, GlShaders::OverlayFragment, "Overlay") {
        // The common variant of the lit shader is built now, so a driver that cannot build
        // it fails here rather than in the first frame.
        LitPrograms.Get({});

        glGenVertexArrays(1, &EmptyVao);
        glGenVertexArrays(1, &DynamicVao);
        glGenBuffers(1, &DynamicVbo);
        glGenBuffers(1, &DynamicEbo);
        glBindVertexArray(DynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, DynamicVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, DynamicEbo);
        const GLsizei stride = sizeof(DynamicVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, Color)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, Uv)));

        glGenVertexArrays(1, &OverlayVao);
        glGenBuffers(1, &OverlayVbo);
        glGenBuffers(1, &OverlayEbo);
        glBindVertexArray(OverlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, OverlayVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, OverlayEbo);
        const GLsizei overlayStride = sizeof(OverlayVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, overlayStride,
                              reinterpret_cast<void*>(offsetof(OverlayVertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, overlayStride, reinterpret_cast<void*>(offsetof(OverlayVertex, Uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, overlayStride,
                              reinterpret_cast<void*>(offsetof(OverlayVertex, Color)));
        glBindVertexArray(0);

        const std::uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &WhiteTexture);
        glBindTexture(GL_TEXTURE_2D, WhiteTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    ~Impl() {
        for (auto& [id, texture] : OverlayTextures) glDeleteTextures(1, &texture.Texture);
        glDeleteTextures(1, &WhiteTexture);
        if (ShadowTexture) glDeleteTextures(1, &ShadowTexture);
        if (ShadowFbo) glDeleteFramebuffers(1, &ShadowFbo);
        glDeleteBuffers(1, &DynamicVbo);
        glDeleteBuffers(1, &DynamicEbo);
        glDeleteBuffers(1, &OverlayVbo);
        glDeleteBuffers(1, &OverlayEbo);
        glDeleteVertexArrays(1, &DynamicVao);
        glDeleteVertexArrays(1, &OverlayVao);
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

    void EnsureShadowMap() {
        const int size = std::clamp(QualitySettings::AppliedShadowResolution(), 256, 8192);
        if (size == ShadowSize && ShadowTexture) return;
        if (!ShadowTexture) {
            glGenTextures(1, &ShadowTexture);
            glGenFramebuffers(1, &ShadowFbo);
        }
        glBindTexture(GL_TEXTURE_2D, ShadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTexture, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("The shadow map framebuffer is incomplete; sun shadows are off");
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        ShadowSize = size;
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

    // Draws what casts into the sun's shadow map: merged static geometry and renderers on
    // their own, each only when its box reaches into the sun's view of the camera.
    //
    // The map is kept while it still serves: nothing that casts changed, the sun turned
    // less than a quarter of a degree and the view's shadowed sphere still lies within the
    // one it was drawn for (drawn a fifth wider, so walking does not redraw it each frame).
    void RenderShadowMap(const Camera& camera, const Environment& env, bool castersChanged) {
        ShadowReady = false;
        if (!env.Shadows) {
            ShadowCache.Valid = false;
            return;
        }
        EnsureShadowMap();
        ShadowDistance = std::min(QualitySettings::Current().ShadowDistance, camera.FarClipPlane());
        const auto [centre, radius] = ShadowedSphere(camera);
        const ShadowKey& key = ShadowCache;
        if (key.Valid && !castersChanged && key.Viewer == &camera && key.Size == ShadowSize &&
            key.Distance == ShadowDistance && glm::dot(key.Sun, env.SunDirection) >= 0.99999f &&
            glm::length(centre - key.Centre) + radius <= key.Radius) {
            ShadowReady = true;
            Stats.ShadowMapKept = true;
            return;
        }
        const float drawnRadius = std::ceil(radius * 1.2f * 16.0f) / 16.0f;
        FitLightView(centre, drawnRadius, env.SunDirection);
        ShadowCache = {true, &camera, ShadowSize, ShadowDistance, env.SunDirection, centre, drawnRadius};
        const auto planes = FrustumPlanes(LightViewProj);

        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
        glViewport(0, 0, ShadowSize, ShadowSize);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        Shadow.Use();
        glUniformMatrix4fv(Shadow.Location("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(LightViewProj));
        const int modelAt = Shadow.Location("uModel");
        const glm::mat4 identity(1.0f);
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
        for (int handle : Scene.Loose()) {
            const GlDrawRecord& record = Scene.Records()[static_cast<std::size_t>(handle)];
            if (!record.Drawn || record.Casting == ShadowCastingMode::Off) continue;
            if (Outside(planes, record.World)) continue;
            const auto& gpu = Meshes.Get(record.Owner->SharedMesh());
            glBindVertexArray(gpu.Vao);
            glUniformMatrix4fv(modelAt, 1, GL_FALSE, glm::value_ptr(record.Model));
            for (std::size_t s = 0; s < record.Subs.size() && s < gpu.SubMeshes.size(); ++s) {
                const auto& sub = gpu.SubMeshes[s];
                if (sub.IndexCount == 0 || record.Subs[s].Look.Transparent) continue;
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.IndexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.FirstIndex) * sizeof(std::uint32_t)));
                ++Stats.DrawCalls;
            }
            ++Stats.ShadowCasters;
        }
        glBindVertexArray(0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ShadowReady = true;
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
        glBindTexture(GL_TEXTURE_2D, ShadowReady ? ShadowTexture : 0);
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

    void DrawDynamic(const std::vector<DynamicVertex>& vertices, const std::vector<std::uint32_t>& indices,
                     const glm::vec4& color, bool round) {
        if (indices.empty()) return;
        glUniform4fv(Unlit.Location("uColor"), 1, glm::value_ptr(color));
        glUniform1i(Unlit.Location("uRound"), round ? 1 : 0);
        glBindVertexArray(DynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, DynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DynamicVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, DynamicEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
        ++Stats.DrawCalls;
    }

    void RenderLinesAndParticles(const Camera& camera, const Environment& env, const glm::mat4& viewProj) {
        Unlit.Use();
        glUniformMatrix4fv(Unlit.Location("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform1i(Unlit.Location("uFogMode"), env.FogMode);
        glUniform3fv(Unlit.Location("uFogColor"), 1, glm::value_ptr(env.FogColor));
        glUniform3fv(Unlit.Location("uFogParams"), 1, glm::value_ptr(env.FogParams));
        const Transform& eye = camera.GetTransform();
        const glm::vec3 eyePos = eye.Position();
        glUniform3fv(Unlit.Location("uCameraPos"), 1, glm::value_ptr(eyePos));
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        const auto planes = FrustumPlanes(viewProj);

        std::vector<DynamicVertex> vertices;
        std::vector<std::uint32_t> indices;
        for (Renderer* base : Renderer::ActiveRenderers(RendererKind::Line)) {
            auto* line = static_cast<LineRenderer*>(base);
            if (!line->IsDrawn() || line->PositionCount() < 2) continue;
            if (!LayerMask::Contains(camera.CullingMask(), line->GetGameObject().Layer())) continue;
            if (Outside(planes, line->WorldBounds())) continue;
            std::vector<glm::vec3> points = line->WorldPositions();
            if (line->Loop()) points.push_back(points.front());
            vertices.clear();
            indices.clear();
            const std::size_t n = points.size();
            for (std::size_t i = 0; i < n; ++i) {
                const glm::vec3 prev = points[i == 0 ? 0 : i - 1];
                const glm::vec3 next = points[i + 1 < n ? i + 1 : n - 1];
                glm::vec3 tangent = next - prev;
                if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(1, 0, 0);
                const glm::vec3 toEye = eyePos - points[i];
                glm::vec3 side = glm::cross(tangent, toEye);
                if (glm::dot(side, side) < 1e-12f) side = glm::cross(tangent, glm::vec3(0, 1, 0));
                side = glm::normalize(side);
                const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
                const float half = line->WidthAt(t) * 0.5f;
                const glm::vec4 c = line->ColorAt(t);
                vertices.push_back({points[i] - side * half, c, {0.5f, 0.5f}});
                vertices.push_back({points[i] + side * half, c, {0.5f, 0.5f}});
                if (i + 1 < n) {
                    const auto k = static_cast<std::uint32_t>(i * 2);
                    indices.insert(indices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
                }
            }
            DrawDynamic(vertices, indices, line->EffectiveMainColor(0), false);
            ++Stats.DrawnRenderers;
        }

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
                const auto k = static_cast<std::uint32_t>(vertices.size());
                vertices.push_back({p.Position - r - u, p.Color, {0, 0}});
                vertices.push_back({p.Position - r + u, p.Color, {0, 1}});
                vertices.push_back({p.Position + r + u, p.Color, {1, 1}});
                vertices.push_back({p.Position + r - u, p.Color, {1, 0}});
                indices.insert(indices.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
                ++Stats.Particles;
            }
            DrawDynamic(vertices, indices, system->GetMaterial()->MainColor(), true);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glBindVertexArray(0);
    }

    void RenderCamera(Camera& camera, const Environment& env, int width, int height) {
        RenderShadowMap(camera, env, CastersChanged);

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
        RenderLinesAndParticles(camera, env, viewProj);
        glDisable(GL_SCISSOR_TEST);
        ++Stats.Cameras;
    }

    void SyncOverlayTextures() {
        const auto& textures = Overlay->Textures();
        for (auto it = OverlayTextures.begin(); it != OverlayTextures.end();) {
            if (!textures.count(it->first)) {
                glDeleteTextures(1, &it->second.Texture);
                it = OverlayTextures.erase(it);
            } else {
                ++it;
            }
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const auto& [id, data] : textures) {
            auto& gl = OverlayTextures[id];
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

    void RenderOverlay(int width, int height) {
        if (!Overlay) return;
        SyncOverlayTextures();
        const auto& items = Overlay->Items();
        if (items.empty()) return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        OverlayProgram.Use();
        glUniform2f(OverlayProgram.Location("uScreen"), static_cast<float>(width), static_cast<float>(height));
        glUniform1i(OverlayProgram.Location("uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(OverlayVao);
        const auto& vertices = Overlay->Vertices();
        const auto& indices = Overlay->Indices();
        glBindBuffer(GL_ARRAY_BUFFER, OverlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, OverlayEbo);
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
                const auto found = OverlayTextures.find(first.Texture);
                glBindTexture(GL_TEXTURE_2D, found == OverlayTextures.end() ? WhiteTexture : found->second.Texture);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<std::uintptr_t>(first.FirstIndex) * sizeof(std::uint32_t)));
                ++Stats.DrawCalls;
                ++Stats.OverlayBatches;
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

        CastersChanged = Scene.Sync();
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
        RenderOverlay(width, height);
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
