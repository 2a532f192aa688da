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

const char* const kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uTexST;
uniform int uCurved;
uniform vec4 _Curvature;
uniform float _Distance;
uniform int _UseCurved;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    // The curved world: the same formula as CurvedBend on the CPU.
    if (uCurved != 0 && _UseCurved > 0) {
        float d = abs(w.z - uCameraPos.z) - _Distance;
        if (d > 0.0) w.xy += _Curvature.xy * (d * d);
    }
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

const char* const kWorldFragment = "#version 330 core\n" TURBOLANE_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform float uGloss;
uniform float uFresnel;
uniform vec3 uAmbient;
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
// Highlights by repeated squaring: a software rasteriser pays dearly for pow().
float Pow10(float x) { float x2 = x * x, x4 = x2 * x2; return x4 * x4 * x2; }
float Pow48(float x) { float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8; return x16 * x16 * x16; }
uniform int uDirCount;
uniform vec3 uDirDirection[4];
uniform vec3 uDirColor[4];
uniform int uPointCount;
uniform vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform vec4 uPointSpot[8];  // xyz direction, w cosine of the half angle (-2: a point light)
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
        float sun = uDirCount > 0 ? SunLight() : 1.0;
        for (int i = 0; i < uDirCount; ++i) {
            vec3 l = -uDirDirection[i];
            float ndl = max(dot(n, l), 0.0) * (i == 0 ? sun : 1.0);
            diffuse += uDirColor[i] * ndl;
            if (ndl > 0.0) spec += uDirColor[i] * Pow48(max(dot(n, normalize(l + v)), 0.0)) * uGloss * (i == 0 ? sun : 1.0);
        }
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPosRange[i].xyz - vWorld;
            float dist = length(d);
            vec3 l = d / max(dist, 1e-4);
            float att = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
            att *= att;
            if (uPointSpot[i].w > -1.5) {
                float c = dot(-l, uPointSpot[i].xyz);
                att *= smoothstep(uPointSpot[i].w, mix(uPointSpot[i].w, 1.0, 0.25), c);
            }
            float ndl = max(dot(n, l), 0.0);
            diffuse += uPointColor[i] * ndl * att;
        }
        if (uFresnel > 0.0) {
            // Clear coat: a broad sheen round the sun's highlight, and the sky's light
            // caught at grazing angles (lit by what lights the scene, so night stays dark).
            for (int i = 0; i < uDirCount; ++i)
                spec += uDirColor[i] * Pow10(max(dot(n, normalize(v - uDirDirection[i])), 0.0)) * 0.12 * uFresnel;
            float rim = 1.0 - max(dot(n, v), 0.0);
            vec3 sky = uAmbient * 1.3 + (uDirCount > 0 ? uDirColor[0] * 0.18 : vec3(0.0));
            col = mix(base.rgb * diffuse, sky, rim * rim * rim * uFresnel * 0.8) + spec;
        } else {
            col = base.rgb * diffuse + spec;
        }
    }
    col += uEmission;
    fragColor = vec4(ApplyFog(col, vWorld), base.a);
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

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

const char* const kScreenFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

#undef TURBOLANE_FOG_GLSL

} // namespace engine::BuiltinShaders
