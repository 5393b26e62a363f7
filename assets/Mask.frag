// Draws a picture through a mask: the picture's colour tinted by the vertex colour, its alpha
// multiplied by the mask's alpha, and pixels that end up (nearly) clear dropped.
// Samplers, in the engine's names: u_texture, the picture (texture unit 0); u_texture1, the
// mask (texture unit 1, the program's second texture).
// u_useMask: 1.0 to apply the mask, 0.0 (the default of an unset uniform) to draw the picture
// alone. u_alphaValue: pixels with alpha at or below it are discarded (0.0 by default).
#ifdef GL_ES
precision mediump float;
#endif

#ifdef GL_ES
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_color;
varying vec2 v_texCoord;
#endif

uniform sampler2D u_texture;
uniform sampler2D u_texture1;
uniform float u_useMask;
uniform float u_alphaValue;

void main()
{
    vec4 color = texture2D(u_texture, v_texCoord) * v_color;
    float maskAlpha = mix(1.0, texture2D(u_texture1, v_texCoord).a, clamp(u_useMask, 0.0, 1.0));
    color *= maskAlpha;
    if (color.a <= u_alphaValue) {
        discard;
    }
    gl_FragColor = color;
}
