#pragma once
// Renderer internals: decoded images, text bitmaps and the pixel loops.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/geometry.h"
#include "eng/render.h"
#include "transform.h"

namespace eng::render {

// A decoded picture, premultiplied RGBA (same layout as Frame). opaque: every alpha is 255.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool opaque = false;
};
using ImagePtr = std::shared_ptr<const Image>;

inline uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
inline unsigned mul255(unsigned a, unsigned b) {   // a * b / 255, rounded
    const unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
// src over dst, both premultiplied: each channel src + dst * (255 - src alpha) / 255, rounded
// as mul255 rounds (two channels at a time).
inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t ia = 255 - (s >> 24);
    uint32_t rb = (d & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ga = ((d >> 8) & 0x00FF00FFu) * ia + 0x00800080u;
    ga = ((ga + ((ga >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return s + (rb | (ga << 8));
}
// A straight colour with an alpha to premultiplied.
inline uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
    return pack(mul255(r, a), mul255(g, a), mul255(b, a), a);
}

// --- images (render_image.cpp) ---
// The decoded image of an asset, or null when its file is missing or unreadable.
ImagePtr imageOf(const std::string& name);
// A flat box of the given size in a colour from the name, with a darker border (missing
// images and skeleton placeholders).
ImagePtr placeholderOf(const std::string& name, int width, int height);

// --- text (render_text.cpp) ---
struct TextStyle {
    std::string fontPath;          // empty: the fallback font
    float size = 12;
    Color4B color;
    bool bold = false;
    bool shadow = false;
    Color4B shadowColor;
    Size shadowOffset;
    bool outline = false;
    Color4B outlineColor;
    int outlineWidth = 0;
};
// Text laid out from the top-left corner of a width x height bitmap, one line per '\n',
// baseline at the font's ascender; transparent where there is no ink.
ImagePtr textImage(const std::string& text, const TextStyle& style, int width, int height);
// Writes text into an existing image (used for placeholder captions).
void drawText(Image& into, const std::string& text, const std::string& fontPath, float size, Color4B color,
              int left, int top);

// --- pixel loops (render_raster.cpp) ---
// dst[0..n) set to one colour.
void fillPixels(uint32_t* dst, size_t n, uint32_t colour);
// Coverage mask of the frame's size: 1 where clipped children show. box: the pixels that may
// be set (left, top, right, bottom exclusive).
struct Mask {
    int width = 0, height = 0;
    std::vector<uint8_t> bits;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;   // where bits may be left set (cleared on reuse)
};

struct Box { int x0, y0, x1, y1; };   // pixel rectangle, right and bottom exclusive

// How a picture is drawn: multiplied by (r, g, b, a) / 255 each, a = opacity.
struct Paint {
    unsigned r = 255, g = 255, b = 255, a = 255;
    bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Draws the texel rectangle src (u0, v0, u1, v1 in texels, rows from the top) of img through
// toPixel (texel space -> frame pixels), within clip, where mask lets it (mask may be null).
void drawImage(Frame& f, const Image& img, const detail::Affine& toPixel, double u0, double v0, double u1,
               double v1, Paint p, const Mask* mask, Box clip);
// The same, into a mask: sets mask bits where the image draws (alpha above threshold, in
// 0..255; a threshold below 0 counts every texel of the rectangle).
void stencilImage(Mask& m, const Image* img, int iw, int ih, const detail::Affine& toPixel, double u0, double v0,
                  double u1, double v1, int threshold, Box clip);
// A filled disc (centre and radius in pixels), premultiplied colour.
void fillDisc(Frame& f, double cx, double cy, double r, uint32_t colour, const Mask* mask, Box clip);
void stencilDisc(Mask& m, double cx, double cy, double r, Box clip);

}  // namespace eng::render
