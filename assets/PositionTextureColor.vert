// Position, texture and colour: the vertex stage of the mask shader, in the engine's names.
// Attributes: a_position (location 0), a_color (1, normalised bytes), a_texCoord (2).
// Uniform: u_mvp, the projection of world points, set by the renderer.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_mvp;

#ifdef GL_ES
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_color;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
