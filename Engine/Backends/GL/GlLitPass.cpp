#include "Engine/Backends/GL/GlLitPass.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "Engine/Backends/GL/GlShaders.h"
#include "Engine/Backends/GL/GlShadowPass.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/Layers.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

using GlFrame::Environment;
using GlFrame::FrustumPlanes;
using GlFrame::MaxPointLights;
using GlFrame::Outside;
using GlFrame::PointLightData;

std::string WithCommon(const char* main, const char* defines = "") {
    return std::string("#version 330 core\n") + defines + GlShaders::Common + main;
}

// The lights of two sorted lists, sorted, into out; -1 when they are more than limit.
int PoolLights(const std::array<const PointLightData*, MaxPointLights>& a, int aCount,
               const std::array<const PointLightData*, MaxPointLights>& b, int bCount, int limit,
               std::array<const PointLightData*, MaxPointLights>& out) {
    int i = 0, j = 0, n = 0;
    while (i < aCount || j < bCount) {
        const PointLightData* next = nullptr;
        if (j >= bCount || (i < aCount && a[static_cast<std::size_t>(i)] < b[static_cast<std::size_t>(j)])) {
            next = a[static_cast<std::size_t>(i++)];
        } else if (i >= aCount || b[static_cast<std::size_t>(j)] < a[static_cast<std::size_t>(i)]) {
            next = b[static_cast<std::size_t>(j++)];
        } else {
            next = a[static_cast<std::size_t>(i++)];
            ++j;
        }
        if (n >= limit) return -1;
        out[static_cast<std::size_t>(n++)] = next;
    }
    return n;
}

} // namespace

GlLitPass::GlLitPass() {
    // The common variant is built now, so a driver that cannot build it fails here rather
    // than in the first frame; then it goes, as a scene may never draw with it (each program
    // the driver keeps costs it a megabyte or more).
    programs_.Check();
    glGenVertexArrays(1, &emptyVao_);
}

GlLitPass::~GlLitPass() { glDeleteVertexArrays(1, &emptyVao_); }

void GlLitPass::ApplyPassUniforms(GlLitProgram& program) {
    const GlLitUniforms& u = program.U;
    const Environment& env = *pass_.Env;
    const GlShadowPass& shadow = *pass_.Shadow;
    glUniformMatrix4fv(u.ViewProj, 1, GL_FALSE, glm::value_ptr(pass_.ViewProj));
    glUniform3fv(u.AmbientSky, 1, glm::value_ptr(env.AmbientSky));
    glUniform3fv(u.AmbientEquator, 1, glm::value_ptr(env.AmbientEquator));
    glUniform3fv(u.AmbientGround, 1, glm::value_ptr(env.AmbientGround));
    glUniform1i(u.SunOn, env.Sun ? 1 : 0);
    glUniform3fv(u.SunDirection, 1, glm::value_ptr(env.SunDirection));
    glUniform3fv(u.SunRadiance, 1, glm::value_ptr(env.SunRadiance));
    glUniform1i(u.ShadowMap, 1);
    glUniformMatrix4fv(u.LightViewProj, 1, GL_FALSE, glm::value_ptr(shadow.LightViewProj()));
    glUniform1f(u.ShadowTexel, shadow.Texel());
    glUniform1f(u.ShadowNormalOffset, shadow.NormalOffset());
    glUniform1f(u.ShadowStrength, env.Sun ? std::clamp(env.Sun->ShadowStrength(), 0.0f, 1.0f) : 0.0f);
    glUniform1f(u.ShadowDistance, std::max(shadow.Distance(), 0.001f));
    glUniform3fv(u.FogColor, 1, glm::value_ptr(env.FogColor));
    glUniform3fv(u.FogParams, 1, glm::value_ptr(env.FogParams));
    glUniform3fv(u.CameraPos, 1, glm::value_ptr(pass_.CameraPos));
    program.Pass = pass_.Id;
}

// Point lights reaching a box, the strongest up to the quality's count; crowded tells
// whether more reached it.
int GlLitPass::PickLights(const Bounds& bounds, std::array<const PointLightData*, MaxPointLights>& out,
                          bool* crowded) const {
    const int limit = std::clamp(QualitySettings::Current().PixelLightCount, 0, MaxPointLights);
    std::array<std::pair<float, const PointLightData*>, MaxPointLights> best{};
    int count = 0;
    if (crowded) *crowded = false;
    for (const auto& light : pass_.Env->PointLights) {
        const glm::vec3 d = light.Position - bounds.ClosestPoint(light.Position);
        const float d2 = glm::dot(d, d);
        if (d2 >= light.Range * light.Range) continue;
        if (count == limit && crowded) *crowded = true;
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

// look brings Unlit, Merged and VertexColors; the rest comes from the pass.
GlLitVariant GlLitPass::Wanted(const Bounds& bounds, bool receive, const GlLitVariant& look,
                               std::array<const PointLightData*, MaxPointLights>& lights, int& lightCount,
                               bool* crowded) {
    const Environment& env = *pass_.Env;
    const GlShadowPass& shadow = *pass_.Shadow;
    GlLitVariant variant = look;
    variant.Fog = env.FogMode;
    lightCount = 0;
    if (!variant.Unlit) {
        lightCount = PickLights(bounds, lights, crowded);
        // The same lights in the same order, so draws that share them can be one.
        std::sort(lights.begin(), lights.begin() + lightCount);
        variant.Lights = lightCount;
        // Shadows fade out at the shadow distance: a box wholly beyond it needs none. A soft
        // edge spans about a texel and a half; where that is under a pixel and a half on
        // screen the single filtered compare looks the same at a quarter of the cost.
        const float near = glm::length(pass_.CameraPos - bounds.ClosestPoint(pass_.CameraPos));
        if (shadow.Ready() && receive && near < shadow.Distance()) {
            const float texelPixels = shadow.WorldTexel() * pass_.PixelsPerUnit / (pass_.Orthographic ? 1.0f : std::max(near, 0.01f));
            const bool soft = env.Sun && env.Sun->Shadows() == LightShadows::Soft && texelPixels >= 1.0f;
            variant.Shadow = soft ? 2 : 1;
        }
    }
    return variant;
}

// Makes the program current and sets what differs between draws of it.
void GlLitPass::Use(GlLitProgram& program, bool doubleSided, int lightCount,
                    const std::array<const PointLightData*, MaxPointLights>& lights) {
    if (&program != current_) {
        program.Program.Use();
        current_ = &program;
    }
    if (program.Pass != pass_.Id) ApplyPassUniforms(program);
    const GlLitUniforms& u = program.U;
    if (lightCount > 0) {
        std::array<glm::vec4, MaxPointLights> positions{};
        std::array<glm::vec3, MaxPointLights> radiance{};
        for (int i = 0; i < lightCount; ++i) {
            const auto& light = *lights[static_cast<std::size_t>(i)];
            positions[static_cast<std::size_t>(i)] = glm::vec4(light.Position, 1.0f / (light.Range * light.Range));
            radiance[static_cast<std::size_t>(i)] = light.Radiance;
        }
        glUniform4fv(u.LightPosRange, lightCount, glm::value_ptr(positions[0]));
        glUniform3fv(u.LightRadiance, lightCount, glm::value_ptr(radiance[0]));
    }
    if (doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
}

void GlLitPass::DrawInstances(const LooseDraw& kind, std::uint32_t first, std::uint32_t count) {
    const auto& sub = kind.Gpu->SubMeshes[static_cast<std::size_t>(kind.SubMesh)];
    Use(*kind.Program, kind.DoubleSided, kind.LightCount, kind.Lights);
    glBindVertexArray(kind.Gpu->Vao);
    instances_.Point(first);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.IndexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.FirstIndex) * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(count));
    ++pass_.Stats->DrawCalls;
    ++pass_.Stats->LitDrawCalls;
    pass_.Stats->LitTriangles += static_cast<long>(sub.IndexCount / 3) * count;
    if (kind.Wanted.Shadow > 0) pass_.Stats->ShadowedTriangles += static_cast<long>(sub.IndexCount / 3) * count;
}

void GlLitPass::Render(const Camera& camera, const Environment& env, const glm::mat4& viewProj, bool drawSky,
                       const GlShadowPass& shadow, GlSceneCache& scene, GlMeshCache& meshes,
                       GlRenderStats& stats) {
    const auto planes = FrustumPlanes(viewProj);
    const glm::vec3 eye = camera.GetTransform().Position();
    const std::uint32_t mask = camera.CullingMask();
    ++pass_.Id;
    pass_.ViewProj = viewProj;
    pass_.CameraPos = eye;
    pass_.Env = &env;
    pass_.Shadow = &shadow;
    pass_.Stats = &stats;
    current_ = nullptr;

    // By the box's centre: the wide ground under everything comes after what stands on it,
    // and shades only what they left uncovered.
    const auto distance = [&](const Bounds& box) {
        const glm::vec3 gap = eye - box.Center;
        return glm::dot(gap, gap);
    };
    // Round shapes shown small are drawn with fewer facets, which nobody can tell apart at
    // that size (see Mesh::FormForRadius).
    const float pixelsPerUnit = camera.ProjectionMatrix()[1][1] * 0.5f * static_cast<float>(Screen::Height()) *
                                camera.ViewportRect().Height;
    pass_.PixelsPerUnit = pixelsPerUnit;
    pass_.Orthographic = camera.Orthographic();
    // A radius seen from `away` metres, on screen.
    const auto pixels = [&](float radius, float away) {
        return camera.Orthographic() ? radius * pixelsPerUnit : radius * pixelsPerUnit / std::max(away, 0.01f);
    };
    opaque_.clear();
    transparent_.clear();
    loose_.clear();
    looseInstances_.clear();
    for (const GlStaticBatch& batch : scene.Batches()) {
        if (!batch.Live || batch.IndexCount() == 0) continue;
        if (batch.Look.Casting == static_cast<int>(ShadowCastingMode::ShadowsOnly)) continue;
        if (!LayerMask::Contains(mask, batch.Look.Layer)) continue;
        if (Outside(planes, batch.World)) {
            stats.CulledRenderers += static_cast<int>(batch.Members.size());
            continue;
        }
        // The batch takes the form its largest-looking round member needs.
        float shown = 0.0f;
        for (const GlStaticBatch::Round& round : batch.Rounds) {
            shown = std::max(shown, pixels(round.Radius, glm::length(eye - round.Centre) - round.Radius));
        }
        const int form = batch.Rounds.empty() ? 0 : Mesh::FormForRadius(shown);
        opaque_.push_back({distance(batch.World), &batch, nullptr, 0, 0, form});
        stats.DrawnRenderers += static_cast<int>(batch.Members.size());
        ++stats.StaticBatches;
    }
    for (int handle : scene.Loose()) {
        const GlDrawRecord& record = scene.Records()[static_cast<std::size_t>(handle)];
        if (!record.Drawn || record.Casting == ShadowCastingMode::ShadowsOnly) continue;
        if (!LayerMask::Contains(mask, record.Layer)) continue;
        if (Outside(planes, record.World)) {
            ++stats.CulledRenderers;
            continue;
        }
        const float near = distance(record.World);
        const std::shared_ptr<const Mesh>* mesh = &record.Owner->SharedMesh();
        if (record.Forms) {
            const int form =
                Mesh::FormForRadius(pixels(record.Radius, glm::length(eye - record.World.ClosestPoint(eye))));
            if (form > 0) mesh = &record.Forms[form - 1];
        }
        const auto& gpu = meshes.Get(*mesh);
        for (std::size_t s = 0; s < record.Subs.size() && s < gpu.SubMeshes.size(); ++s) {
            const GlLook& look = record.Subs[s].Look;
            if (record.Subs[s].IndexCount == 0 || gpu.SubMeshes[s].IndexCount == 0) continue;
            LooseDraw draw{&gpu, static_cast<int>(s), nullptr, look.DoubleSided, 0, {}, near,
                           static_cast<std::uint32_t>(looseInstances_.size()), {}, false};
            GlLitVariant wanted;
            wanted.Unlit = look.Unlit;
            wanted.VertexColors = gpu.VertexColors;
            wanted.FlatNormals = gpu.FlatNormals;
            wanted.DoubleSided = look.DoubleSided;
            draw.Wanted = Wanted(record.World, record.Receive, wanted, draw.Lights, draw.LightCount, &draw.Crowded);
            if (look.Transparent) draw.Program = &programs_.Get(draw.Wanted);
            GlInstance& instance = looseInstances_.emplace_back();
            instance.Model = record.Model;
            for (int c = 0; c < 3; ++c) instance.Normal[c] = record.Normal[c];
            instance.Base = look.Base;
            instance.Emission = look.Emission;
            if (look.Transparent) {
                transparent_.push_back({glm::length(record.World.Center - eye), draw});
            } else {
                loose_.push_back(draw);
            }
        }
        ++stats.DrawnRenderers;
    }

    // Loose sub-meshes of one kind side by side, those sharing lights next to each other;
    // their instances uploaded in that order, the transparent ones after them back to front.
    // A run of one kind is one draw while each member's lights hold or are held by those of
    // the run so far. Unlit members, and those no light reaches (lit once per face), keep
    // to their own; so does one that more lights reach than it takes, with just its own.
    const auto kind = [](const LooseDraw& d) {
        const GlLitVariant& v = d.Wanted;
        return std::make_tuple(d.Gpu, d.SubMesh, v.Shadow, v.Unlit, v.VertexColors, v.FlatNormals, v.DoubleSided,
                               d.LightCount == 0, d.Crowded);
    };
    std::sort(loose_.begin(), loose_.end(), [&](const LooseDraw& a, const LooseDraw& b) {
        const auto ka = kind(a);
        const auto kb = kind(b);
        if (ka != kb) return ka < kb;
        // A set before those holding it: {A}, {A, B}, {A, C}, {B} (empty places are null).
        return std::lexicographical_compare(a.Lights.begin(), a.Lights.end(), b.Lights.begin(), b.Lights.end(),
                                            std::less<>{});
    });
    const int lightLimit = std::clamp(QualitySettings::Current().PixelLightCount, 0, MaxPointLights);
    std::vector<GlInstance>& upload = instances_.Data();
    upload.clear();
    for (std::size_t i = 0; i < loose_.size();) {
        LooseDraw& head = loose_[i];
        std::size_t end = i + 1;
        float nearest = head.Distance;
        for (; end < loose_.size() && kind(loose_[end]) == kind(head); ++end) {
            const LooseDraw& next = loose_[end];
            if (head.Crowded || head.Wanted.Unlit) {
                if (next.LightCount != head.LightCount || next.Lights != head.Lights) break;
            } else {
                std::array<const PointLightData*, MaxPointLights> pooled{};
                const int pooledCount = PoolLights(head.Lights, head.LightCount, next.Lights, next.LightCount,
                                                   lightLimit, pooled);
                // Only where one's lights hold the other's: every light a member does not take
                // still costs each of its pixels.
                if (pooledCount < 0 || pooledCount > std::max(head.LightCount, next.LightCount)) break;
                head.Lights = pooled;
                head.LightCount = pooledCount;
            }
            nearest = std::min(nearest, next.Distance);
        }
        head.Wanted.Lights = head.LightCount;
        head.Program = &programs_.Get(head.Wanted);
        opaque_.push_back({nearest, nullptr, &head, static_cast<std::uint32_t>(upload.size()),
                           static_cast<std::uint32_t>(end - i), 0});
        for (std::size_t j = i; j < end; ++j) upload.push_back(looseInstances_[loose_[j].Instance]);
        i = end;
    }
    std::sort(opaque_.begin(), opaque_.end(),
              [](const OpaqueItem& a, const OpaqueItem& b) { return a.Distance < b.Distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.Distance > b.Distance; });
    const auto firstTransparent = static_cast<std::uint32_t>(upload.size());
    for (const TransparentItem& item : transparent_) upload.push_back(looseInstances_[item.Draw.Instance]);
    if (!upload.empty()) instances_.Upload();

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow.Ready() ? shadow.SampledTexture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The software rasteriser starts shading what is binned so far while later draws are
    // binned; a few thousand triangles a chunk keeps both sides busy.
    constexpr long FlushEveryTriangles = 6000;
    long flushedAt = 0;
    for (const OpaqueItem& item : opaque_) {
        if (stats.LitTriangles - flushedAt > FlushEveryTriangles) {
            glFlush();
            flushedAt = stats.LitTriangles;
        }
        if (item.Kind) {
            DrawInstances(*item.Kind, item.First, item.Count);
            continue;
        }
        const GlStaticBatch& batch = *item.Batch;
        GlLitVariant wanted;
        wanted.Unlit = batch.Look.Look.Unlit;
        wanted.Merged = true;
        wanted.VertexColors = batch.VertexColors;
        wanted.FlatNormals = batch.FlatNormals;
        wanted.DoubleSided = batch.Look.Look.DoubleSided;
        const GlStaticBatch::Form& form = scene.FormOf(batch, item.Form);
        glBindVertexArray(form.Vao);
        // Each part with the lights that reach it; neighbours in the index buffer that take
        // the same program and lights are one draw.
        struct Run {
            GlLitProgram* Program = nullptr;
            bool Shadowed = false;
            int LightCount = 0;
            std::array<const PointLightData*, MaxPointLights> Lights{};
            std::uint32_t First = 0, Count = 0;
        };
        Run run;
        const auto draw = [&] {
            if (run.Count == 0) return;
            Use(*run.Program, batch.Look.Look.DoubleSided, run.LightCount, run.Lights);
            glUniform4fv(run.Program->U.Base, 1, glm::value_ptr(batch.Look.Look.Base));
            glUniform3fv(run.Program->U.Emission, 1, glm::value_ptr(batch.Look.Look.Emission));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.Count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(run.First) * sizeof(std::uint32_t)));
            ++stats.DrawCalls;
            ++stats.LitDrawCalls;
            stats.LitTriangles += run.Count / 3;
            if (run.Shadowed) stats.ShadowedTriangles += run.Count / 3;
            run.Count = 0;
        };
        for (const GlStaticBatch::Part& part : form.Parts) {
            if (form.Parts.size() > 1 && Outside(planes, part.World)) continue;
            std::array<const PointLightData*, MaxPointLights> lights{};
            int lightCount = 0;
            // One-sided faces all turned from the sun: their sunlight is zero, shadowed or not.
            const bool sunward = wanted.DoubleSided || !env.Sun || glm::dot(part.Facing, env.SunDirection) < 1e-3f;
            const GlLitVariant variant = Wanted(part.World, batch.Look.Receive && sunward, wanted, lights, lightCount);
            GlLitProgram& program = programs_.Get(variant);
            if (run.Count > 0 && (&program != run.Program || lightCount != run.LightCount || lights != run.Lights ||
                                  run.First + run.Count != part.FirstIndex))
                draw();
            if (run.Count == 0) run = {&program, variant.Shadow > 0, lightCount, lights, part.FirstIndex, 0};
            run.Count += part.IndexCount;
        }
        draw();
    }
    // The sky fills only what no opaque surface covered.
    if (drawSky) {
        RenderSky();
        current_ = nullptr;
    }

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t i = 0; i < transparent_.size(); ++i)
            DrawInstances(transparent_[i].Draw, firstTransparent + static_cast<std::uint32_t>(i), 1);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

// Built when first drawn: a game by day never needs the night's.
const GlProgram& GlLitPass::Sky(int kind) {
    auto& slot = skies_[static_cast<std::size_t>(kind)];
    if (!slot) {
        static constexpr const char* Defines[] = {"#define SKY_DAY 1\n#define SKY_NIGHT 0\n",
                                                  "#define SKY_DAY 0\n#define SKY_NIGHT 1\n",
                                                  "#define SKY_DAY 1\n#define SKY_NIGHT 1\n"};
        static constexpr const char* Names[] = {"Sky (day)", "Sky (night)", "Sky (dusk)"};
        slot = std::make_unique<GlProgram>(GlShaders::SkyVertex,
                                           WithCommon(GlShaders::SkyFragmentMain, Defines[kind]).c_str(), Names[kind]);
    }
    return *slot;
}

void GlLitPass::RenderSky() {
    const auto sky = RenderSettings::Skybox();
    if (!sky || sky->Shader() != MaterialShader::Sky) return;
    const Environment& env = *pass_.Env;
    const float blend = sky->GetFloat("_Blend");
    const GlProgram& program = Sky(blend <= 0.0f ? 0 : blend >= 1.0f ? 1 : 2);
    program.Use();
    const glm::mat4 inverse = glm::inverse(pass_.ViewProj);
    glUniformMatrix4fv(program.Location("uInverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    const auto color3 = [&](const char* uniform, const char* property) {
        const glm::vec4 c = sky->GetColor(property);
        glUniform3f(program.Location(uniform), c.r, c.g, c.b);
    };
    color3("uDayTop", "_DayTopColor");
    color3("uDayHorizon", "_DayHorizonColor");
    color3("uNightTop", "_NightTopColor");
    color3("uNightHorizon", "_NightHorizonColor");
    color3("uGround", "_GroundColor");
    color3("uTint", "_TintColor");
    glUniform1f(program.Location("uExposure"), sky->GetFloat("_Exposure"));
    glUniform1f(program.Location("uBlend"), blend);
    glUniform1f(program.Location("uStars"), RenderSettings::StarVisibility(blend));
    glUniform1f(program.Location("uSunSize"), std::max(sky->GetFloat("_SunSize"), 0.0f));
    glUniform1i(program.Location("uSunOn"), env.Sun ? 1 : 0);
    glUniform3fv(program.Location("uSunDirection"), 1, glm::value_ptr(env.SunDirection));
    const glm::vec3 sunColor =
        env.Sun ? glm::vec3(env.Sun->Color()) * std::clamp(env.Sun->Intensity(), 0.0f, 1.0f) : glm::vec3(0.0f);
    glUniform3fv(program.Location("uSunColor"), 1, glm::value_ptr(sunColor));
    glUniform1i(program.Location("uFogMode"), env.FogMode);
    glUniform3fv(program.Location("uFogSrgb"), 1, glm::value_ptr(GlFrame::ToSrgb(env.FogColor)));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL); // drawn at the far plane, behind everything
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++pass_.Stats->DrawCalls;
    ++pass_.Stats->LitDrawCalls;
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

} // namespace Engine
