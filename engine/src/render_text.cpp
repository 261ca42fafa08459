// Text bitmaps through FreeType, laid out as labels measure themselves: the font's pixel size,
// advances of the loaded glyphs, one line per '\n', lines the font's line height apart.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "font_internal.h"
#include "render_internal.h"

namespace eng::render {

namespace {

// The face of a font file, else the fallback font.
FT_Face faceOrFallback(const std::string& path) {
    if (FT_Face f = detail::fontFace(path)) return f;
    return detail::fallbackFace();
}

// Ink coverage (0-255) of the text in a w x h buffer, offset by (ox, oy) pixels.
void coverage(FT_Face face, const std::string& text, float size, bool bold, int w, int h, int ox, int oy,
              std::vector<uint8_t>& cov) {
    if (!face) return;
    // NaN would pass through clamp and has no defined result in lround, so a size that is not
    // finite becomes 12 first; 0.25 then becomes 1 and 5000 becomes 1000.
    const float px = std::clamp(std::isfinite(size) ? size : 12.0f, 1.0f, 1000.0f);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(px)));
    // FreeType gives these metrics in 1/64 pixel; the shift drops the fraction, so 1000 becomes
    // 15.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    double pen = 0;
    int baseline = ascender;
    for (size_t i = 0; i < text.size();) {
        const uint32_t c = detail::nextCodePoint(text, i);
        if (c == '\n') {
            pen = 0;
            baseline += lineHeight;
            continue;
        }
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // The pen keeps its fraction and only the drawn position is rounded, so errors don't
            // add up: advances of 7.4 put glyphs at 0, 7 and 15.
            const int left = static_cast<int>(std::lround(pen)) + g->bitmap_left + ox;
            const int top = baseline - g->bitmap_top + oy;
            for (unsigned r = 0; r < bm.rows; ++r) {
                const int y = top + static_cast<int>(r);
                if (y < 0 || y >= h) continue;
                // The cast keeps the product signed, since pitch may be negative in FreeType
                // bitmaps and may exceed the width through padding.
                const unsigned char* src = bm.buffer + static_cast<long>(r) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    const int x = left + static_cast<int>(col);
                    // Bold draws every column again one pixel to the right; the advance stays the
                    // same, so the text takes no more room.
                    for (int k = 0; k <= (bold ? 1 : 0); ++k) {
                        if (x + k < 0 || x + k >= w) continue;
                        uint8_t& d = cov[static_cast<size_t>(y) * w + x + k];
                        d = std::max<uint8_t>(d, src[col]);
                    }
                }
            }
        }
        pen += g->advance.x / 64.0;
    }
}

// Paints coverage in a straight colour under what the image holds.
void under(Image& img, const std::vector<uint8_t>& cov, Color4B c) {
    // cov needs one entry per pixel of img. The existing pixel goes on top in over(), so the layer
    // painted last lies lowest.
    for (size_t i = 0; i < cov.size(); ++i) {
        if (!cov[i]) continue;
        img.pixels[i] = over(img.pixels[i], premultiplied(c.r, c.g, c.b, mul255(cov[i], c.a)));
    }
}

}  // namespace

ImagePtr textImage(const std::string& text, const TextStyle& s, int width, int height) {
    width = std::clamp(width, 1, 4096), height = std::clamp(height, 1, 4096);
    static auto* cache = new std::map<std::string, ImagePtr>;
    char head[256];
    // The key must hold whatever changes the pixels: a style field that is drawn but left out here
    // would return another style's image.
    std::snprintf(head, sizeof head, "%g|%d|%d|%u,%u,%u,%u|%d|%u,%u,%u,%u|%g,%g|%d|%u,%u,%u,%u|%d|", s.size, width,
                  height, s.color.r, s.color.g, s.color.b, s.color.a, s.shadow, s.shadowColor.r, s.shadowColor.g,
                  s.shadowColor.b, s.shadowColor.a, s.shadowOffset.width, s.shadowOffset.height, s.outline,
                  s.outlineColor.r, s.outlineColor.g, s.outlineColor.b, s.outlineColor.a, s.outlineWidth);
    const std::string key = s.fontPath + "|" + head + (s.bold ? "b|" : "|") + text;
    auto it = cache->find(key);
    if (it != cache->end()) return it->second;
    // Emptied whole once it holds 257 images; those still in use live on through their shared
    // pointers.
    if (cache->size() > 256) cache->clear();

    FT_Face face = faceOrFallback(s.fontPath);
    auto img = std::make_shared<Image>();
    img->width = width, img->height = height;
    img->pixels.assign(static_cast<size_t>(width) * height, 0);
    std::vector<uint8_t> ink(img->pixels.size(), 0);
    coverage(face, text, s.size, s.bold, width, height, 0, 0, ink);
    for (size_t i = 0; i < ink.size(); ++i)
        if (ink[i]) img->pixels[i] = premultiplied(s.color.r, s.color.g, s.color.b, mul255(ink[i], s.color.a));
    if (s.outline && s.outlineWidth > 0) {
        // Each pixel searches a square of side 2r + 1, so the cap of 16 limits it to 33 x 33 =
        // 1089 reads.
        const int r = std::min(s.outlineWidth, 16);
        std::vector<uint8_t> ring(ink.size(), 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t m = 0;
                for (int dy = -r; dy <= r && m < 255; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        // The disc test rounds the corners: with r = 2 the offset (1, 1) gives 2
                        // <= 4 and counts, (2, 1) gives 5 and does not.
                        if (xx >= 0 && yy >= 0 && xx < width && yy < height && dx * dx + dy * dy <= r * r)
                            m = std::max(m, ink[static_cast<size_t>(yy) * width + xx]);
                    }
                ring[static_cast<size_t>(y) * width + x] = m;
            }
        // The ring also covers the glyphs themselves, so a translucent text colour lets the
        // outline show through.
        under(*img, ring, s.outlineColor);
    }
    if (s.shadow) {
        std::vector<uint8_t> shade(ink.size(), 0);
        const int ox = static_cast<int>(std::lround(std::clamp(s.shadowOffset.width, -64.0f, 64.0f)));
        // Style offsets count upwards, image rows downwards: a height of -2 moves the shadow two
        // rows down.
        const int oy = -static_cast<int>(std::lround(std::clamp(s.shadowOffset.height, -64.0f, 64.0f)));
        coverage(face, text, s.size, s.bold, width, height, ox, oy, shade);
        under(*img, shade, s.shadowColor);
    }
    (*cache)[key] = img;
    return img;
}

void drawText(Image& into, const std::string& text, const std::string& fontPath, float size, Color4B color, int left,
              int top) {
    FT_Face face = faceOrFallback(fontPath);
    std::vector<uint8_t> ink(into.pixels.size(), 0);
    coverage(face, text, size, false, into.width, into.height, left, top, ink);
    // Here the new text goes over the existing pixels, the reverse of under().
    for (size_t i = 0; i < ink.size(); ++i)
        if (ink[i]) into.pixels[i] = over(premultiplied(color.r, color.g, color.b, mul255(ink[i], color.a)), into.pixels[i]);
}

}  // namespace eng::render
