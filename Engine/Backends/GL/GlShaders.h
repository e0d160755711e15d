/*
 * Supplies the shader text for each step of a frame: a depth map seen from the sun, lit surfaces
 * that sample it, the sky, lines and particles, then the screen overlay. Sources that open with a
 * #version line compile as they stand; those ending in Main need a version line and their macros
 * put in front, and the fragment ones among them also need Common, whose fog and colour functions
 * or uniforms they use. The lit vertex and fragment stages must be built with the same macros,
 * since these decide which values pass between them. The sky and overlay blend colours as given,
 * without conversion to linear.
 */
#pragma once
#ifndef GARDEN_BACKEND_GL
#error "Engine/Backends/GL is for the app and the tests that link garden_backend_gl"
#endif

// GLSL sources of the forward renderer. Colours arrive as authored (sRGB); lighting and
// fog are worked out in linear space and written back as sRGB.
namespace Engine::GlShaders {

// Goes after the version line and any FOG_MODE define, since the preprocessor picks the fog mode
// as it reads this text. FogVisibility returns 1 for clear and 0 for wholly fogged, so callers mix
// from the fog colour to the surface colour. In linear mode with start 10 and end 50, a point at
// 20 gives (50 - 20) / 40 = 0.75. When end is not beyond start, the fog becomes a hard wall at
// start, which avoids a division by zero. ToLinear cuts negatives off first because pow is
// undefined for them; ToSrgb clamps to 0..1, so brighter light saturates.
inline constexpr const char* Common = R"(
vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
// c^(1/2.2) to within a quarter of an 8-bit step, from square roots: pow costs the software
// rasteriser a logarithm and an exponential per channel of every pixel.
vec3 ToSrgb(vec3 c) {
    vec3 x = clamp(c, vec3(0.0), vec3(1.0));
    vec3 s = sqrt(x);
    vec3 q = sqrt(s);
    vec3 e = sqrt(q);
    return clamp(0.9037269 * s + 0.1716192 * q - 0.0368876 * e - 0.0388409 * x, vec3(0.0), vec3(1.0));
}
uniform int uFogMode;      // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;    // linear
uniform vec3 uFogParams;   // start, end, density
uniform vec3 uCameraPos;
// Programs built for one fog mode fold the others away.
#ifdef FOG_MODE
#define FOG_MODE_IN_USE FOG_MODE
#else
#define FOG_MODE_IN_USE uFogMode
#endif
float FogVisibility(float d) {
    if (FOG_MODE_IN_USE == 1) {
        float span = uFogParams.y - uFogParams.x;
        if (span <= 0.0) return d < uFogParams.x ? 1.0 : 0.0;
        return clamp((uFogParams.y - d) / span, 0.0, 1.0);
    }
    if (FOG_MODE_IN_USE == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
    if (FOG_MODE_IN_USE == 3) { float x = uFogParams.z * d; return clamp(exp(-x * x), 0.0, 1.0); }
    return 1.0;
}
)";

// Built per variant (see LitFragmentMain). Drawn on their own, instances bring their matrices
// and look as attributes 4 to 12 (see GlInstance); merged scenery is in world space already,
// its look the draw's uniforms. Every output costs the software rasteriser's single-threaded
// triangle set-up, so a variant passes on only what its fragments read.
inline constexpr const char* LitVertexMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
#if VERTEX_COLORS
layout(location = 2) in vec4 aColor;
out vec4 vColor;
#endif
#if !MERGED
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aBaseColor;
layout(location = 12) in vec3 aEmission;
flat out vec4 vBase;
flat out vec3 vEmission;
#endif
uniform mat4 uViewProj;
out vec3 vWorld;
#if FACE_LIGHT
// A flat face facing the camera gets the same ambient light and sun angle all over: they are
// worked out once, at its first vertex, and per pixel only the shadow is looked up (the
// sun's projection is orthographic, so its coordinates interpolate) and the lanterns added.
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uSunOn;
uniform vec3 uSunDirection;
uniform vec3 uSunRadiance;
uniform mat4 uLightViewProj;
uniform float uShadowNormalOffset;
flat out vec3 vAmbient;
flat out vec3 vSun;
#if SHADOW_MODE != 0
out vec3 vShadow;
flat out vec3 vShadowOffset;
#endif
#if LIGHT_COUNT > 0
flat out vec3 vNormal; // for the lanterns, which still vary across the face
#endif
#elif FLAT_NORMALS
flat out vec3 vNormal;
#else
out vec3 vNormal;
#endif
void main() {
#if MERGED
    vec4 world = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
#else
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 normal = aNormalMatrix * aNormal;
    vBase = aBaseColor;
    vEmission = aEmission;
#endif
#if VERTEX_COLORS
    vColor = aColor;
#endif
#if FACE_LIGHT
    vec3 n = normalize(normal);
    vAmbient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    vSun = uSunOn == 1 ? uSunRadiance * max(dot(n, -uSunDirection), 0.0) : vec3(0.0);
#if SHADOW_MODE != 0
    vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;
    vShadowOffset = (uLightViewProj * vec4(n * uShadowNormalOffset, 0.0)).xyz * 0.5;
#endif
#if LIGHT_COUNT > 0
    vNormal = n;
#endif
#elif FLAT_NORMALS
    vNormal = normalize(normal); // once per face, not per pixel
#else
    vNormal = normal;
#endif
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Built once per variant with SHADOW_MODE (0 none, 1 hard, 2 soft), LIGHT_COUNT (point
// lights, 0..8), FOG_MODE, UNLIT, MERGED, VERTEX_COLORS, FLAT_NORMALS and FACE_LIGHT defined: the software rasteriser runs every branch of
// a fragment shader for every pixel, so what a draw does not need is left out, not skipped.
inline constexpr const char* LitFragmentMain = R"(
in vec3 vWorld;
#if FACE_LIGHT
flat in vec3 vAmbient;
flat in vec3 vSun;
#if SHADOW_MODE != 0
in vec3 vShadow;
flat in vec3 vShadowOffset;
#endif
#if LIGHT_COUNT > 0
flat in vec3 vNormal;
#endif
#elif FLAT_NORMALS
flat in vec3 vNormal;
#else
in vec3 vNormal;
#endif
#if VERTEX_COLORS
in vec4 vColor;
#endif
#if MERGED
uniform vec4 uBase;      // linear colour, alpha
uniform vec3 uEmission;  // linear
#define LOOK_BASE uBase
#define LOOK_EMISSION uEmission
#else
flat in vec4 vBase;
flat in vec3 vEmission;
#define LOOK_BASE vBase
#define LOOK_EMISSION vEmission
#endif
out vec4 fragColor;

uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uSunOn;
uniform vec3 uSunDirection;  // where the light travels
uniform vec3 uSunRadiance;   // linear colour x intensity
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform float uShadowNormalOffset;
uniform float uShadowStrength;
uniform float uShadowDistance;
uniform vec4 uLightPosRange[8]; // position, 1 / range^2
uniform vec3 uLightRadiance[8];

// s: the point in the sun's map, from 0 to 1 on each axis.
float SunShadowAt(vec3 s, float distanceToCamera) {
#if SHADOW_MODE == 0
    return 1.0;
#else
    if (s.z >= 1.0 || s.x <= 0.0 || s.y <= 0.0 || s.x >= 1.0 || s.y >= 1.0) return 1.0;
    float reference = s.z - 0.0015;
#if SHADOW_MODE == 2
    // Four bilinear compares 1.5 texels apart: a soft edge at a third of a 3x3 kernel's cost.
    vec2 o = vec2(uShadowTexel * 0.75);
    float lit = (texture(uShadowMap, vec3(s.xy + vec2(-o.x, -o.y), reference)) +
                 texture(uShadowMap, vec3(s.xy + vec2(o.x, -o.y), reference)) +
                 texture(uShadowMap, vec3(s.xy + vec2(-o.x, o.y), reference)) +
                 texture(uShadowMap, vec3(s.xy + vec2(o.x, o.y), reference))) * 0.25;
#else
    float lit = texture(uShadowMap, vec3(s.xy, reference));
#endif
    float fade = clamp((uShadowDistance - distanceToCamera) / (uShadowDistance * 0.1), 0.0, 1.0);
    return mix(1.0, lit, uShadowStrength * fade);
#endif
}

#if !FACE_LIGHT
float SunShadow(vec3 n, float distanceToCamera) {
#if SHADOW_MODE == 0
    return 1.0;
#else
    // The sun's projection is orthographic: w is 1.
    vec3 p = (uLightViewProj * vec4(vWorld + n * uShadowNormalOffset, 1.0)).xyz;
    return SunShadowAt(p * 0.5 + 0.5, distanceToCamera);
#endif
}
#endif

void main() {
#if FACE_LIGHT
#if LIGHT_COUNT > 0
    vec3 n = vNormal; // one-sided: only the front is drawn
#endif
#elif FLAT_NORMALS
    vec3 n = gl_FrontFacing ? vNormal : -vNormal;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
#if VERTEX_COLORS
    vec4 base = LOOK_BASE * vColor; // both linear
#else
    vec4 base = LOOK_BASE;
#endif
    vec3 albedo = base.rgb;
    float distanceToCamera = length(vWorld - uCameraPos);

#if UNLIT
    vec3 light = vec3(1.0);
#else
#if FACE_LIGHT && SHADOW_MODE != 0
    vec3 light = vAmbient + vSun * SunShadowAt(vShadow + vShadowOffset, distanceToCamera);
#elif FACE_LIGHT
    vec3 light = vAmbient + vSun;
#else
    vec3 light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    if (uSunOn == 1) {
        float ndl = max(dot(n, -uSunDirection), 0.0);
        if (ndl > 0.0) light += uSunRadiance * ndl * SunShadow(n, distanceToCamera);
    }
#endif
#if !FACE_LIGHT || LIGHT_COUNT > 0
    // Divisions cost the software rasteriser several multiplies each: the range comes as
    // 1 / range^2, and 1 / d^2 is the square of the inverse length the direction needs.
    // Out of range the window is 0: no branch, which would cost it masks and not the work.
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 d = uLightPosRange[i].xyz - vWorld;
        float d2 = dot(d, d);
        float ratio = d2 * uLightPosRange[i].w;
        float window = clamp(1.0 - ratio * ratio, 0.0, 1.0);
        float inverse = inversesqrt(max(d2, 1e-8));
        float attenuation = window * window * min(inverse * inverse, 100.0);
        light += uLightRadiance[i] * max(dot(n, d * inverse), 0.0) * attenuation;
    }
#endif
#endif
    vec3 color = albedo * light + LOOK_EMISSION;
    color = mix(uFogColor, color, FogVisibility(distanceToCamera));
    fragColor = vec4(ToSrgb(color), clamp(base.a, 0.0, 1.0));
}
)";

// The matrix fills attributes 4 to 7, the same slots LitVertexMain reads, so instance data laid
// out for one serves the other. Merged batches are in world space already, so the constant
// instance the shadow pass sets for them must leave positions unmoved. The lit shaders look points
// up through this same uLightViewProj; if the two differed, shadows would slide off their casters.
// Its depth range also scales their bias of 0.0015: a drawn radius of 40 spans 2 x 40 + 80 = 160
// units, making the bias 0.24 units. Normals are not needed here, as the offset along them is
// applied at lookup.
inline constexpr const char* ShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

// Empty because the shadow framebuffer has a depth attachment and no colour buffer: the
// rasteriser's own depth is the whole result. Leave gl_FragDepth unwritten, since a value set here
// would replace the depth that glPolygonOffset has already pushed back, and surfaces would begin
// to shadow themselves. There is no alpha test either, so whatever is drawn casts a full, solid
// shadow; the pass therefore skips transparent sub-meshes of loose renderers before drawing them.
// A discard added here would also keep the driver from settling depth early and slow down every
// caster.
inline constexpr const char* ShadowFragment = R"(#version 330 core
void main() {}
)";

// A full-screen triangle carrying each corner's view ray: far minus near point is linear
// across the screen, so the fragment only normalises it.
inline constexpr const char* SkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 nearPoint = uInverseViewProj * vec4(p, -1.0, 1.0);
    vec4 farPoint = uInverseViewProj * vec4(p, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Built with SKY_DAY and SKY_NIGHT defined: a sky wholly by day or by night leaves the other
// half out (the software rasteriser would work out both for every pixel).
inline constexpr const char* SkyFragmentMain = R"(
in vec3 vRay;
out vec4 fragColor;
uniform vec3 uDayTop;
uniform vec3 uDayHorizon;
uniform vec3 uNightTop;
uniform vec3 uNightHorizon;
uniform vec3 uGround;
uniform vec3 uTint;
uniform float uExposure;
uniform float uBlend;
uniform float uStars;
uniform float uSunSize;
uniform int uSunOn;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uFogSrgb;

float Hash(vec3 p) {
    p = fract(p * 0.3183099 + vec3(0.71, 0.113, 0.419));
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void main() {
    vec3 dir = normalize(vRay);
    float h = dir.y;
    float up = sqrt(clamp(h, 0.0, 1.0));
    float down = clamp(-h * 5.0, 0.0, 1.0);
#if SKY_DAY
    vec3 day = h >= 0.0 ? mix(uDayHorizon, uDayTop, up) : mix(uDayHorizon, uGround, down);
    if (uSunOn == 1) {
        float c = dot(dir, -uSunDirection);
        float disc = smoothstep(1.0 - uSunSize * 1.3, 1.0 - uSunSize, c);
        float g = max(c, 0.0);
        g *= g; g *= g; g *= g; g *= g; g *= g; g *= g; // the 64th power
        day += uSunColor * (disc * 2.0 + g * 0.35) * step(-0.02, h);
    }
#endif
#if SKY_NIGHT
    vec3 night = h >= 0.0 ? mix(uNightHorizon, uNightTop, up) : mix(uNightHorizon, uGround * 0.1, down);
    // Stars stay white and leave before dawn: added after the tint, by their own visibility.
    float stars = 0.0;
    if (h > 0.05 && uStars > 0.0) {
        vec3 cell = floor(dir * 180.0);
        stars = step(0.9975, Hash(cell)) * 0.8 * clamp((h - 0.05) * 4.0, 0.0, 1.0) * uStars;
    }
    if (uSunOn == 1) {
        float moon = smoothstep(1.0 - uSunSize * 0.9, 1.0 - uSunSize * 0.7, dot(dir, uSunDirection));
        night += vec3(0.75, 0.8, 0.9) * moon * step(0.0, h);
    }
#endif
#if SKY_DAY && SKY_NIGHT
    vec3 color = mix(day, night, clamp(uBlend, 0.0, 1.0));
#elif SKY_DAY
    vec3 color = day;
#else
    vec3 color = night;
#endif
    color *= uTint * uExposure;
#if SKY_NIGHT
    color += vec3(stars * uExposure);
#endif
    // Distant ground fades into the fog; the sky meets it in a haze at the horizon.
    if (uFogMode != 0) {
        float haze = 1.0 - smoothstep(0.0, 0.18, h);
        color = mix(color, uFogSrgb, haze);
    }
    fragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
)";

// Lines and particles: world-space vertices with colour; particles are round.
inline constexpr const char* UnlitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Vertex colour and uColor are multiplied as authored, and the product is made linear for the fog
// mix; alpha is never converted. With uRound at 1, the distance r runs from 0 at the middle of the
// quad to 1 at the middle of an edge, opaque up to 0.55 and gone at 1. At uv (0.9, 0.5), r is 0.8,
// smoothstep gives about 0.58 and alpha keeps about 0.42 of its value. The corners lie beyond 1
// and are discarded, so they leave neither colour nor depth. Fog tints the colour but not the
// alpha, and colour is not premultiplied, so blending has to scale it by alpha.
inline constexpr const char* UnlitFragmentMain = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform int uRound;
void main() {
    vec4 c = vColor * uColor;
    if (uRound == 1) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, r);
    }
    if (c.a <= 0.002) discard;
    vec3 color = mix(uFogColor, ToLinear(c.rgb), FogVisibility(length(vWorld - uCameraPos)));
    fragColor = vec4(ToSrgb(color), clamp(c.a, 0.0, 1.0));
}
)";

// Positions share the unit of uScreen and count from the bottom left, as y is not flipped. On an
// 800 by 600 screen, (200, 450) becomes (0.25, 0.75) after the division and (-0.5, 0.5) in clip
// space. Both parts of uScreen must be above zero, or the division yields no usable position. Each
// vertex gets the same depth, so depth cannot sort overlapping pieces and the order of drawing has
// to. Mind the attribute slots: uv is 1 and colour is 2 here, the reverse of UnlitVertex, so a
// vertex layout set up for one does not fit the other.
inline constexpr const char* OverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture supplies all four channels, alpha included: a white, opaque texel shows the vertex
// colour unchanged, and a texel alpha of 0.5 under a vertex alpha of 0.5 gives 0.25. A one-channel
// texture without a swizzle would read as red with full alpha, not as a mask. The clamp follows
// the product, so a tint of 1.5 over a texel of 0.5 still reaches 0.75. Nothing is discarded, so
// clear texels are written too, and blending must be on for what lies beneath to show through.
// Colour is not multiplied by alpha here; the blend function has to do that.
inline constexpr const char* OverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = clamp(texture(uTexture, vUv) * vColor, 0.0, 1.0); }
)";

} // namespace Engine::GlShaders
