/*
 * GLSL sources for world meshes, free-form dynamic geometry, the sky, depth-only shadows and
 * screen-space drawing, built by joining string literals with shared text macros. Sharing the fog,
 * light and vertex placement text keeps the per-pixel and per-corner programs on the same
 * formulas. A vertex stage hands over to a fragment stage through variables of the same name and
 * type, so such a variable must change on both sides. Macro order matters: the placement text
 * reads uCameraPos, which the fog text declares, so a program without fog in its vertex stage
 * declares it by hand.
 */
#include "engine/render/BuiltinShaders.h"

namespace engine::BuiltinShaders {

// Fog shared by the world and dynamic programs. uFogMode: 0 none, 1 linear, 2 exp, 3 exp2.
#define TURBOLANE_FOG_GLSL                                                         \
    "uniform int uFogMode;\n"                                                      \
    "uniform vec3 uFogParams; // start, end, density\n"                            \
    "uniform vec3 uFogColor;\n"                                                    \
    "float FogFactor(float dist) {\n"                                              \
    "    if (uFogMode == 1) return clamp((dist - uFogParams.x) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);\n" \
    "    if (uFogMode == 2) return 1.0 - exp(-uFogParams.z * dist);\n"              \
    "    if (uFogMode == 3) { float k = uFogParams.z * dist; return 1.0 - exp(-k * k); }\n" \
    "    return 0.0;\n"                                                            \
    "}\n"                                                                          \
    "uniform vec3 uCameraPos;\n"                                                   \
    "uniform int uFogOn;\n"                                                        \
    "uniform int uFogToBlack; // additive draws fade out instead of to the fog colour\n" \
    "vec3 ApplyFog(vec3 col, vec3 world) {\n"                                      \
    "    if (uFogOn == 0) return col;\n"                                           \
    "    return mix(col, uFogToBlack != 0 ? vec3(0.0) : uFogColor, FogFactor(length(world - uCameraPos)));\n" \
    "}\n"

// The scene's lights on a surface, shared by the per-pixel and per-corner programs.
#define TURBOLANE_LIGHTS_GLSL                                                      \
    "uniform vec3 uAmbient;\n"                                                     \
    "uniform float uGloss;\n"                                                      \
    "uniform float uFresnel;\n"                                                    \
    "uniform int uDirCount;\n"                                                     \
    "uniform vec3 uDirDirection[4];\n"                                             \
    "uniform vec3 uDirColor[4];\n"                                                 \
    "uniform int uPointCount;\n"                                                   \
    "uniform vec4 uPointPosRange[8];\n"                                            \
    "uniform vec3 uPointColor[8];\n"                                               \
    "uniform vec4 uPointSpot[8]; // xyz direction, w cosine of the half angle (-2: a point light)\n" \
    "// Highlights by repeated squaring: a software rasteriser pays dearly for pow().\n" \
    "float Pow10(float x) { float x2 = x * x, x4 = x2 * x2; return x4 * x4 * x2; }\n" \
    "float Pow48(float x) { float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8; return x16 * x16 * x16; }\n" \
    "// Loops of a fixed length, left at the count: their array reads stay plain loads.\n" \
    "// n the normal, v toward the eye; sun scales the first light (its shadow).\n" \
    "void DirectionalLights(vec3 n, vec3 v, float sun, inout vec3 diffuse, inout vec3 spec) {\n" \
    "    for (int i = 0; i < 4; ++i) {\n"                                          \
    "        if (i >= uDirCount) break;\n"                                         \
    "        vec3 l = -uDirDirection[i];\n"                                        \
    "        float ndl = max(dot(n, l), 0.0) * (i == 0 ? sun : 1.0);\n"            \
    "        diffuse += uDirColor[i] * ndl;\n"                                     \
    "        if (ndl > 0.0) spec += uDirColor[i] * Pow48(max(dot(n, normalize(l + v)), 0.0)) * uGloss * (i == 0 ? sun : 1.0);\n" \
    "    }\n"                                                                      \
    "}\n"                                                                          \
    "void PointLights(vec3 n, vec3 world, inout vec3 diffuse) {\n"                 \
    "    for (int i = 0; i < 8; ++i) {\n"                                          \
    "        if (i >= uPointCount) break;\n"                                       \
    "        vec3 d = uPointPosRange[i].xyz - world;\n"                            \
    "        float dist = length(d);\n"                                            \
    "        vec3 l = d / max(dist, 1e-4);\n"                                      \
    "        float att = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);\n"     \
    "        att *= att;\n"                                                        \
    "        if (uPointSpot[i].w > -1.5) {\n"                                      \
    "            float c = dot(-l, uPointSpot[i].xyz);\n"                          \
    "            att *= smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.25), c);\n" \
    "        }\n"                                                                  \
    "        float ndl = max(dot(n, l), 0.0);\n"                                   \
    "        diffuse += uPointColor[i] * ndl * att;\n"                             \
    "    }\n"                                                                      \
    "}\n"                                                                          \
    "// Clear coat: a broad sheen round the sun's highlight (into spec), and how far the\n" \
    "// sky's light caught at grazing angles replaces the lit paint (returned); lit by what\n" \
    "// lights the scene, so night stays dark.\n"                                 \
    "float ClearCoat(vec3 n, vec3 v, inout vec3 spec) {\n"                         \
    "    for (int i = 0; i < 4; ++i) {\n"                                          \
    "        if (i >= uDirCount) break;\n"                                         \
    "        spec += uDirColor[i] * Pow10(max(dot(n, normalize(v - uDirDirection[i])), 0.0)) * 0.12 * uFresnel;\n" \
    "    }\n"                                                                      \
    "    float rim = 1.0 - max(dot(n, v), 0.0);\n"                                 \
    "    return rim * rim * rim * uFresnel * 0.8;\n"                               \
    "}\n"                                                                          \
    "vec3 SkySheen() { return uAmbient * 1.3 + (uDirCount > 0 ? uDirColor[0] * 0.18 : vec3(0.0)); }\n"

// A mesh vertex placed in the world (after uCameraPos is declared): PlaceVertex() fills
// the outputs and returns the world position, bent by the curved world with the same
// formula as CurvedBend on the CPU.
#define TURBOLANE_PLACE_VERTEX_GLSL                                                \
    "layout(location = 0) in vec3 aPos;\n"                                         \
    "layout(location = 1) in vec3 aNormal;\n"                                      \
    "layout(location = 2) in vec2 aUv;\n"                                          \
    "layout(location = 3) in vec4 aColor;\n"                                       \
    "layout(location = 4) in mat4 aModel;\n"                                       \
    "uniform mat4 uViewProj;\n"                                                    \
    "uniform vec4 uTexST;\n"                                                       \
    "uniform int uCurved;\n"                                                       \
    "uniform vec4 _Curvature;\n"                                                   \
    "uniform float _Distance;\n"                                                   \
    "uniform int _UseCurved;\n"                                                    \
    "out vec3 vWorld;\n"                                                           \
    "out vec3 vNormal;\n"                                                          \
    "out vec2 vUv;\n"                                                              \
    "out vec4 vColor;\n"                                                           \
    "vec4 PlaceVertex() {\n"                                                       \
    "    vec4 w = aModel * vec4(aPos, 1.0);\n"                                     \
    "    if (uCurved != 0 && _UseCurved > 0) {\n"                                  \
    "        float d = abs(w.z - uCameraPos.z) - _Distance;\n"                     \
    "        if (d > 0.0) w.xy += _Curvature.xy * (d * d);\n"                      \
    "    }\n"                                                                      \
    "    vWorld = w.xyz;\n"                                                        \
    "    vNormal = transpose(inverse(mat3(aModel))) * aNormal;\n"                  \
    "    vUv = aUv * uTexST.xy + uTexST.zw;\n"                                     \
    "    vColor = aColor;\n"                                                       \
    "    return w;\n"                                                              \
    "}\n"

// The curve depends on distance along world z alone, past a flat stretch of _Distance. With
// _Distance 50, a vertex 70 away has d = 20, so a _Curvature.y of -0.001 lowers it by 0.001 * 400
// = 0.4. The bend comes before vWorld is stored, so fog and lights see the bent place, while the
// normal stays unbent. The inverse transpose keeps normals square to the surface under uneven
// scale but not at unit length, so users normalise them. The mat4 attribute takes locations 4 to
// 7.
const char* const kWorldVertex = "#version 330 core\nuniform vec3 uCameraPos;\n" TURBOLANE_PLACE_VERTEX_GLSL R"(
void main() { gl_Position = uViewProj * PlaceVertex(); }
)";

// The shadow factor scales the first directional light, both its diffuse part and its highlight;
// ambient, the clear coat and the other lights ignore it. Points beside or beyond the map count as
// sunlit. No divide by w follows uShadowMatrix, so it must be affine and must map into 0..1. The
// clear coat blends toward the sky by the cube of the grazing term: with n . v = 0.5 and uFresnel
// 1 that is 0.125 * 0.8 = 0.1. Emission is added after lighting but before fog, so distance hides
// glowing surfaces too.
const char* const kWorldFragment = "#version 330 core\n" TURBOLANE_FOG_GLSL TURBOLANE_LIGHTS_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uShadowOn;
uniform mat4 uShadowMatrix;
uniform sampler2DShadow uShadowMap;
// 1 in the sun, down to 0 in the shadow of a caster; the first directional light only.
float SunLight() {
    if (uShadowOn == 0) return 1.0;
    vec3 q = (uShadowMatrix * vec4(vWorld, 1.0)).xyz;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    return texture(uShadowMap, q);
}
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor * vColor;
    vec3 col = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPos - vWorld);
        vec3 diffuse = uAmbient;
        vec3 spec = vec3(0.0);
        DirectionalLights(n, v, uDirCount > 0 ? SunLight() : 1.0, diffuse, spec);
        PointLights(n, vWorld, diffuse);
        if (uFresnel > 0.0) {
            float sheen = ClearCoat(n, v, spec);
            col = mix(base.rgb * diffuse, SkySheen(), sheen) + spec;
        } else {
            col = base.rgb * diffuse + spec;
        }
    }
    col += uEmission;
    fragColor = vec4(ApplyFog(col, vWorld), base.a);
}
)";

// The same surfaces lit at their corners: the sun, the highlights, the clear coat and
// the fog are worked out per vertex and blended across each triangle; only point and
// spot lights (head lights on the road) stay per pixel. No shadow map.
const char* const kCornerLitVertex =
    "#version 330 core\n" TURBOLANE_FOG_GLSL TURBOLANE_PLACE_VERTEX_GLSL TURBOLANE_LIGHTS_GLSL R"(
uniform int uLit;
uniform int uTwoSided;
out vec3 vDiffuse;
out vec3 vSpec;
out float vSheen;
out float vFog;
void main() {
    vec4 w = PlaceVertex();
    vDiffuse = uAmbient;
    vSpec = vec3(0.0);
    vSheen = 0.0;
    vec3 v = normalize(uCameraPos - w.xyz);
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        // A corner has no facing: a two-sided surface is lit on the side the eye sees.
        if (uTwoSided != 0 && dot(n, v) < 0.0) n = -n;
        DirectionalLights(n, v, 1.0, vDiffuse, vSpec);
        if (uFresnel > 0.0) vSheen = ClearCoat(n, v, vSpec);
    }
    vFog = uFogOn != 0 ? FogFactor(length(w.xyz - uCameraPos)) : 0.0;
    gl_Position = uViewProj * w;
}
)";

// vDiffuse arrives holding ambient and directional light, and the point lights add to it before
// the paint colour multiplies the sum. At half its range a point light keeps 0.5 squared, a
// quarter, of its strength; the range is a divisor and must be above zero. A spot with edge cosine
// 0.8 fades in from 0.8 to 0.85, and the marker -2 lies below every real cosine. The fog uniforms
// are declared by hand because the factor comes ready in vFog; the mix still happens here, so that
// it covers the emission.
const char* const kCornerLitFragment = "#version 330 core\n" TURBOLANE_LIGHTS_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vDiffuse;
in vec3 vSpec;
in float vSheen;
in float vFog;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uFogOn;
uniform int uFogToBlack;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor * vColor;
    vec3 col = base.rgb;
    if (uLit != 0) {
        vec3 diffuse = vDiffuse;
        if (uPointCount > 0) {
            vec3 n = normalize(vNormal);
            if (!gl_FrontFacing) n = -n;
            PointLights(n, vWorld, diffuse);
        }
        col = uFresnel > 0.0 ? mix(base.rgb * diffuse, SkySheen(), vSheen) + vSpec : base.rgb * diffuse + vSpec;
    }
    col += uEmission;
    if (uFogOn != 0) col = mix(col, uFogToBlack != 0 ? vec3(0.0) : uFogColor, vFog);
    fragColor = vec4(col, base.a);
}
)";

// Has no colour output, so a draw with it leaves just the depth that the rasteriser writes. No
// texture is read either, so transparent texels cast the same shadow as solid ones.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Positions must already be in world space: there is no model matrix here and no curved-world
// bend, so geometry meant to follow the bend has to be bent before upload. The attribute layout
// also differs from the mesh one, with the uv at location 1 and the colour at 2, so a mesh vertex
// layout does not fit this program.
const char* const kDynamicVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Unlit, with fog worked out per pixel. Linear fog from 50 to 150 gives 0.5 at distance 100;
// exponential fog of density 0.01 gives about 0.63 there, and so does the squared form. Fog
// changes the colour and leaves alpha alone, so blending keeps its coverage. An additive draw
// needs uFogToBlack, because adding the fog colour would brighten the distance, while black adds
// nothing.
const char* const kDynamicFragment = "#version 330 core\n" TURBOLANE_FOG_GLSL R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * vColor * uColor;
    fragColor = vec4(ApplyFog(c.rgb, vWorld), c.a);
}
)";

// The corners (-1, -1), (3, -1) and (-1, 3) come from gl_VertexID, so the draw takes three
// vertices and no attributes. Depth ends up at exactly 1.0 with the default depth range; against a
// buffer cleared to 1.0, a strict less-than test would reject it, so a depth-tested draw needs
// less-or-equal. The divide by w is left to the fragment stage, because the homogeneous ends vary
// linearly across the screen but their quotients do not.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
// The view ray's ends on the near and far planes, unprojected: both vary linearly across
// the screen, so they are worked out per corner rather than per pixel.
noperspective out vec4 vNear;
noperspective out vec4 vFar;
void main() {
    // One triangle that covers the screen, at the far plane.
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNear = uInvViewProj * vec4(p, -1.0, 1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Subtracting the unprojected near end from the far one gives the view direction. The branch on y
// keeps pow and sqrt away from negative input; with uExponent 0.5, y = 0.25 is halfway from
// horizon to top. The sun's disc fades in between about 2.6 and 1.6 degrees from its centre,
// inside a glow of a quarter of s to the 64th, which needs uSunDirection at unit length. Haze ends
// at |y| = 1/3 and is about 0.49 at 0.1; it is mixed in last, so it also veils a low sun.
const char* const kSkyFragment = R"(#version 330 core
noperspective in vec4 vNear;
noperspective in vec4 vFar;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExponent;
uniform vec3 uSunDirection;  // toward the sun
uniform vec3 uSunColor;      // black: no disc
uniform int uHaze;
uniform vec3 uHazeColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    float y = dir.y;
    vec3 col = y >= 0.0 ? mix(uHorizon, uTop, pow(y, uExponent)) : mix(uHorizon, uGround, sqrt(-y));
    float s = max(dot(dir, uSunDirection), 0.0);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    col += uSunColor * (smoothstep(0.9990, 0.9996, s) + 0.25 * s32 * s32);
    if (uHaze != 0) {
        float h = 1.0 - clamp(abs(y) * 3.0, 0.0, 1.0);
        col = mix(col, uHazeColor, h * h);
    }
    fragColor = vec4(col, 1.0);
}
)";

// Maps positions in uScreenSize units to clip space: at 1280 x 720, (640, 360) lands in the middle
// and (0, 0) in the lower left, since y is not flipped. Both sizes are divisors and must not be
// zero. Every vertex gets the same depth, so overlapping pieces rely on draw order.
const char* const kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Tint and fade come from the vertex colours, as there is no colour uniform here. Alpha multiplies
// as well: a texel of 0.5 under a vertex alpha of 0.5 comes out at 0.25. Plain coloured shapes
// need a white texture bound, because the sample is part of every pixel.
const char* const kScreenFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

#undef TURBOLANE_FOG_GLSL
#undef TURBOLANE_LIGHTS_GLSL
#undef TURBOLANE_PLACE_VERTEX_GLSL

} // namespace engine::BuiltinShaders
