// Position, texture and colour: the vertex stage of the mask shader.
// Attributes: a_position (location 0), a_color (1, normalised bytes), a_texCoord (2).
// Uniform: u_MVPMatrix, the model-view-projection matrix set by the engine.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
