#pragma once

#include <string>

// Fragment programs of the painting canvases, drawn with the engine's standard
// position-texture-colour vertex program without model-view matrix. v_texCoord is the brush
// picture's coordinate, (0, 0) at its top-left; v_texCoord_target is the top-left corner of the
// brush rectangle in target pixels, y downwards.

namespace scribble_shader_parts {

// What both programs declare: precision, the standard varyings, the brush, the target and the
// switches.
inline constexpr const char* kCommon = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D s_texture_brush;
uniform vec2 v_texSize_brush;
uniform float f_alpha_value_brush;
uniform sampler2D s_texture_target;
uniform vec2 v_texSize_target;
uniform vec2 v_texCoord_target;
uniform int v_solid_brush;
uniform int anti_aliasing_brush;
)";

} // namespace scribble_shader_parts

// Reveals the target picture under the brush, or (rate mode) erases by a rate.
inline const std::string ScribbleShader_frag = std::string(scribble_shader_parts::kCommon) + R"(
uniform float f_alpha_value_target;
uniform float v_solid_rate;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) {
        discard;
    }
    vec4 target = texture2D(s_texture_target, (v_texCoord_target + v_texCoord * v_texSize_brush) / v_texSize_target);
    if (target.a < f_alpha_value_target) {
        discard;
    }
    vec4 color = v_color * target;
    if (anti_aliasing_brush == 1) {
        color *= brush.a;
    }
    if (v_solid_brush == 1) {
        gl_FragColor = color;
    } else {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0 - v_solid_rate);
    }
}
)";

// The same with a shape mask (no paint where the shape is fully transparent) and a colour target.
inline const std::string ScribbleShapeShader_frag = std::string(scribble_shader_parts::kCommon) + R"(
uniform sampler2D s_texture_shape;
uniform vec2 v_texSize_shape;
uniform vec4 v_color_target;
uniform int v_taret_type_color;
void main() {
    vec4 brush = texture2D(s_texture_brush, v_texCoord);
    if (brush.a <= f_alpha_value_brush) {
        discard;
    }
    vec2 position = v_texCoord_target + v_texCoord * v_texSize_brush;
    vec4 color = v_color_target;
    if (v_taret_type_color == 0) {
        color = texture2D(s_texture_target, position / v_texSize_target);
    }
    vec4 shape = texture2D(s_texture_shape, position / v_texSize_shape);
    if (shape.a == 0.0) {
        discard;
    }
    if (anti_aliasing_brush == 1) {
        color *= brush.a;
    }
    color *= v_color;
    if (v_solid_brush == 0) {
        color.a *= length(v_texCoord) * 0.5;
    }
    gl_FragColor = color;
}
)";
