#pragma once
// Colours: bytes for node tints and opacity, floats for drawing.
//
// Plain values that own nothing; a node's colour (Color3B) and opacity (a byte) are kept
// apart, as nodes set and cascade them separately.
//
//     sprite->setColor({166, 166, 166});                 // a grey tint
//     auto* dim = lark::LayerColor::create({0, 0, 0, 150});
//     lark::Color4F clear = lark::Color4F::from({255, 255, 0, 255});
#include <cstdint>

namespace lark {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    static constexpr Color4F from(Color4B c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
};

}  // namespace lark
