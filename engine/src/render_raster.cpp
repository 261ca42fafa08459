// The renderer's pixel loops: pictures through an affine map with nearest-texel sampling in
// 16.16 fixed point, filled discs, and stencil masks. Every row is cut to the span where the
// picture lies before the loop starts, so the loops test nothing but transparency and the mask.
#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render_internal.h"

namespace eng::render {

namespace {

// Draws pictures and discs into a frame, or marks them in a mask, one row span at a time.
// drawImage() and stencilImage() cut the texel rectangle to the picture and the clip to the
// target; walk() then inverts the transform and hands a callback each row's span with fixed-point
// texel steps. For drawing, imageRow() chooses between a straight copy, four pixels at once and
// one by one. discRows() does the same for discs, without texels. Stencils widen the mask's box
// through grow(), and masked draws cut their clip to that box, so stencilling has to come first.
constexpr double kOne = 65536.0;

// A premultiplied texel scaled by the paint's factors (kr, kg, kb: colour times opacity).
inline uint32_t modulate(uint32_t s, unsigned kr, unsigned kg, unsigned kb, unsigned ka) {
    return pack(mul255(s & 0xFF, kr), mul255((s >> 8) & 0xFF, kg), mul255((s >> 16) & 0xFF, kb),
                mul255(s >> 24, ka));
}

// The pixels X (integers) where lo <= base + step * X < hi.
void solve(double base, double step, double lo, double hi, int& xs, int& xe) {
    // With no step the value is the same along the row, so the span is kept whole or made empty;
    // dividing would blow up.
    if (std::fabs(step) < 1e-12) {
        if (base >= lo && base < hi) return;   // the whole row
        xs = 1, xe = 0;
        return;
    }
    double a = (lo - base) / step, b = (hi - base) / step;
    double s, e;
    // Rising values: base 0.25, step 0.5, range 0..4 gives a = -0.5 and b = 7.5, so X runs from 0
    // to 7, where the value is 3.75. ceil on both ends includes lo and excludes hi.
    if (step > 0) {
        s = std::ceil(a);
        e = std::ceil(b);
    } else {
        // Falling values swap the ends: base 3.5, step -1, range 0..4 gives X from 0 to 3. floor +
        // 1 skips an X that hits hi exactly and keeps one that hits lo.
        s = std::floor(b) + 1;
        e = std::floor(a) + 1;
    }
    s = std::max(s, -1e9), e = std::min(e, 1e9);
    xs = std::max(xs, static_cast<int>(s));
    xe = std::min(xe, static_cast<int>(e));
}

struct Walk {
    int y, xs, xe;
    int64_t U, V, dU, dV;
};

// Calls row(Walk) for every frame row the texel rectangle covers, with its span and the
// fixed-point texel coordinates of its first pixel.
template <class Row>
void walk(const detail::Affine& toPixel, double u0, double v0, double u1, double v1, Box clip, Row&& row) {
    // Written as negated comparisons so that a NaN bound is turned away too.
    if (!(u1 > u0) || !(v1 > v0) || !toPixel.invertible()) return;
    const detail::Affine inv = toPixel.inverse();
    if (!std::isfinite(inv.a) || !std::isfinite(inv.b) || !std::isfinite(inv.c) || !std::isfinite(inv.d) ||
        !std::isfinite(inv.tx) || !std::isfinite(inv.ty))
        return;
    // The four mapped corners bound the picture even when it is rotated or skewed. The box limits
    // the rows to visit; solve() then finds the exact span in each.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const double cu[4] = {u0, u1, u0, u1}, cv[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        toPixel.applyD(cu[i], cv[i], x, y);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY))) return;
    const int bx0 = std::max(clip.x0, static_cast<int>(std::max(-1e9, std::floor(minX))));
    const int bx1 = std::min(clip.x1, static_cast<int>(std::min(1e9, std::ceil(maxX))));
    const int by0 = std::max(clip.y0, static_cast<int>(std::max(-1e9, std::floor(minY))));
    const int by1 = std::min(clip.y1, static_cast<int>(std::min(1e9, std::ceil(maxY))));
    if (bx0 >= bx1 || by0 >= by1) return;
    for (int y = by0; y < by1; ++y) {
        const double py = y + 0.5;
        // Pixels are sampled at their centres, hence the half pixel in both X and y.
        const double ur = inv.a * 0.5 + inv.c * py + inv.tx;   // texel coordinates at X = 0
        const double vr = inv.b * 0.5 + inv.d * py + inv.ty;
        int xs = bx0, xe = bx1;
        solve(ur, inv.a, u0, u1, xs, xe);
        if (xs >= xe) continue;
        solve(vr, inv.b, v0, v1, xs, xe);
        if (xs >= xe) continue;
        Walk w;
        w.y = y, w.xs = xs, w.xe = xe;
        // Each row starts afresh from the double values, so rounding does not build up from row to
        // row. Within a row the rounded step can be off by half a unit per pixel, about 1000 /
        // 65536 = 0.015 texel after 2000 pixels, which is why the row loops clamp or check the
        // span.
        w.U = std::llround((ur + inv.a * xs) * kOne);
        w.V = std::llround((vr + inv.b * xs) * kOne);
        w.dU = std::llround(inv.a * kOne);
        w.dV = std::llround(inv.b * kOne);
        row(w);
    }
}

// Four pixels at once, with exactly the arithmetic of modulate() and over() on each (SSE2 is
// part of every x86-64): texels scaled by the paint's factors k (kr, kg, kb, ka in 16-bit lanes,
// twice), then put over dst; a texel of alpha 0 leaves its pixel as it is.
#if defined(__SSE2__)
inline __m128i mul255x8(__m128i a, __m128i b) {   // a * b / 255 rounded, eight 16-bit lanes
    // The lanes cannot overflow: 255 * 255 + 128 = 65153, and adding its high byte gives 65407,
    // still below 65536.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

inline __m128i modulate4(__m128i s, __m128i k) {
    const __m128i zero = _mm_setzero_si128();
    // Bytes are widened to 16-bit lanes, two texels to a register, which is why k holds the four
    // factors twice. The results are at most 255, so the saturating pack alters nothing.
    return _mm_packus_epi16(mul255x8(_mm_unpacklo_epi8(s, zero), k), mul255x8(_mm_unpackhi_epi8(s, zero), k));
}

inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    // 0xFF copies lane 3, the alpha, over all four lanes of each pixel, so every channel of dst is
    // scaled by the same 255 - alpha.
    const __m128i ialo = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF));
    const __m128i iahi = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF));
    const __m128i under = _mm_packus_epi16(mul255x8(_mm_unpacklo_epi8(d, zero), ialo),
                                           mul255x8(_mm_unpackhi_epi8(d, zero), iahi));
    const __m128i r = _mm_add_epi32(s, under);   // over() adds the whole pixel as one number
    // Pixels under a texel of alpha 0 are taken from d untouched, matching the scalar loop, which
    // skips them. Alpha 255 needs no such case: dst is scaled by 0 and s remains.
    const __m128i clear = _mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero);
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
}

// Pixels dst[0..n) from the texels texels.next() gives in turn: four at a time, the rest one
// by one.
template <bool Plain, class Texels>
void blendSpan(uint32_t* dst, int n, Texels&& texels, unsigned kr, unsigned kg, unsigned kb, unsigned ka) {
    const __m128i k = _mm_setr_epi16(static_cast<short>(kr), static_cast<short>(kg), static_cast<short>(kb),
                                     static_cast<short>(ka), static_cast<short>(kr), static_cast<short>(kg),
                                     static_cast<short>(kb), static_cast<short>(ka));
    int i = 0;
    // next4() is called only while four pixels remain, so neither source nor destination is
    // touched past the span.
    for (; i + 4 <= n; i += 4) {
        __m128i s = texels.next4();
        if (!Plain) s = modulate4(s, k);
        __m128i* d = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(d, over4(s, _mm_loadu_si128(d)));
    }
    for (; i < n; ++i) {
        uint32_t s = texels.next();
        if (!Plain) s = modulate(s, kr, kg, kb, ka);
        const uint32_t a = s >> 24;
        if (a == 255) dst[i] = s;
        else if (a) dst[i] = over(s, dst[i]);
    }
}

// Texels of a row in order (one texel a pixel).
struct RunOfTexels {
    const uint32_t* src;
    __m128i next4() {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        src += 4;
        return s;
    }
    uint32_t next() { return *src++; }
};

// Texels picked pixel by pixel through the walk's fixed-point steps; Clamped when the span may
// leave the texel rectangle at its ends.
template <bool Clamped>
struct SteppedTexels {
    const uint32_t* tex;
    int iw;
    int64_t U, V, dU, dV;
    int cu0, cu1, cv0, cv1;
    uint32_t next() {
        // The shift rounds down for negative values too, so a position just left of texel 0
        // becomes -1 and is clamped rather than landing on 0 by truncation.
        int c = static_cast<int>(U >> 16), r = static_cast<int>(V >> 16);
        if (Clamped) c = std::clamp(c, cu0, cu1), r = std::clamp(r, cv0, cv1);
        U += dU, V += dV;
        return tex[static_cast<size_t>(r) * iw + c];
    }
    __m128i next4() {
        // Four separate declarations fix the order of the steps; as arguments of one call the
        // next() calls could run in any order and shuffle the pixels.
        const uint32_t a = next(), b = next(), c = next(), d = next();
        return _mm_setr_epi32(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
    }
};

// Whether every texel of an n-pixel span from (U, V) by (dU, dV) lies inside the rectangle.
inline bool spanInside(int64_t U, int64_t V, int64_t dU, int64_t dV, int n, int cu0, int cu1, int cv0, int cv1) {
    if (n <= 0) return true;
    const int64_t c0 = U >> 16, c1 = (U + dU * (n - 1)) >> 16, r0 = V >> 16, r1 = (V + dV * (n - 1)) >> 16;
    return std::min(c0, c1) >= cu0 && std::max(c0, c1) <= cu1 && std::min(r0, r1) >= cv0 && std::max(r0, r1) <= cv1;
}
#endif

template <bool Plain, bool Masked>
void imageRow(uint32_t* dst, const uint8_t* mask, const Image& img, const Walk& w, int cu0, int cu1, int cv0,
              int cv1, unsigned kr, unsigned kg, unsigned kb, unsigned ka) {
    const uint32_t* tex = img.pixels.data();
    const int iw = img.width;
    int64_t U = w.U, V = w.V;
    if (w.dV == 0) {
        // Axis-aligned: one texel row for the whole span.
        const int row = std::clamp(static_cast<int>(V >> 16), cv0, cv1);
        const uint32_t* src = tex + static_cast<size_t>(row) * iw;
        // No scaling, tint, mask or transparency: the texels can replace the pixels outright. n is
        // limited so that the copy does not read past column cu1.
        if (Plain && !Masked && w.dU == 65536 && img.opaque) {
            const int c = std::clamp(static_cast<int>(U >> 16), cu0, cu1);
            const int n = std::min(w.xe - w.xs, cu1 - c + 1);
            std::copy(src + c, src + c + n, dst + w.xs);
            return;
        }
#if defined(__SSE2__)
        if (!Masked && w.dU == 65536) {
            // Texel for texel: when the whole span stays inside the rectangle, its texels lie in a row.
            const int n = w.xe - w.xs;
            // Reading straight from src does no clamping, so it is allowed only when the whole
            // span is inside; otherwise the stepped path below takes over.
            if (n > 0 && spanInside(U, V, w.dU, 0, n, cu0, cu1, cv0, cv1)) {
                blendSpan<Plain>(dst + w.xs, n, RunOfTexels{src + (U >> 16)}, kr, kg, kb, ka);
                return;
            }
        }
#endif
    }
#if defined(__SSE2__)
    // With SSE2 this deals with all unmasked rows that are left, so the loop below serves masked
    // rows, or all kinds when SSE2 is absent.
    if (!Masked) {
        const int n = w.xe - w.xs;
        if (spanInside(U, V, w.dU, w.dV, n, cu0, cu1, cv0, cv1))
            blendSpan<Plain>(dst + w.xs, n, SteppedTexels<false>{tex, iw, U, V, w.dU, w.dV, cu0, cu1, cv0, cv1}, kr, kg, kb, ka);
        else
            blendSpan<Plain>(dst + w.xs, n, SteppedTexels<true>{tex, iw, U, V, w.dU, w.dV, cu0, cu1, cv0, cv1}, kr, kg, kb, ka);
        return;
    }
#endif
    // U and V advance in the loop header so that pixels skipped by the mask still move the texel
    // position along.
    for (int x = w.xs; x < w.xe; ++x, U += w.dU, V += w.dV) {
        if (Masked && !mask[x]) continue;
        const int c = std::clamp(static_cast<int>(U >> 16), cu0, cu1);
        const int r = std::clamp(static_cast<int>(V >> 16), cv0, cv1);
        uint32_t s = tex[static_cast<size_t>(r) * iw + c];
        if (!Plain) s = modulate(s, kr, kg, kb, ka);
        const uint32_t a = s >> 24;
        if (a == 255) dst[x] = s;
        else if (a) dst[x] = over(s, dst[x]);
    }
}

// The result may be empty, with left at or beyond right; walk() and discRows() then produce no
// rows.
Box frameBox(int w, int h, Box clip) {
    return Box{std::max(0, clip.x0), std::max(0, clip.y0), std::min(w, clip.x1), std::min(h, clip.y1)};
}

// Widens the mask's box to take in pixels x0 up to x1 of row y. A box (4, 4, 6, 5) given 3, 5, 8
// becomes (3, 4, 8, 6). It never shrinks the box.
void grow(Mask& m, int x0, int y, int x1) {
    m.x0 = std::min(m.x0, x0), m.x1 = std::max(m.x1, x1);
    m.y0 = std::min(m.y0, y), m.y1 = std::max(m.y1, y + 1);
}

}  // namespace

void fillPixels(uint32_t* dst, size_t n, uint32_t colour) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), c);
#endif
    // Finishes what the groups of four leave, 2 pixels out of 10 for example, and does all the
    // work without SSE2.
    for (; i < n; ++i) dst[i] = colour;
}

void drawImage(Frame& f, const Image& img, const detail::Affine& toPixel, double u0, double v0, double u1,
               double v1, Paint p, const Mask* mask, Box clip) {
    if (p.a == 0 || img.width <= 0 || img.height <= 0) return;
    // Cutting the rectangle leaves toPixel alone, so the part that remains is drawn where it would
    // have been anyway.
    u0 = std::max(u0, 0.0), v0 = std::max(v0, 0.0);
    u1 = std::min(u1, static_cast<double>(img.width)), v1 = std::min(v1, static_cast<double>(img.height));
    clip = frameBox(f.width, f.height, clip);
    // Outside the mask's box no bit is set, so those pixels need not be visited. The mask has to
    // be of the frame's size, as its rows and columns are indexed with frame coordinates.
    if (mask) clip = Box{std::max(clip.x0, mask->x0), std::max(clip.y0, mask->y0), std::min(clip.x1, mask->x1),
                         std::min(clip.y1, mask->y1)};
    // First and last texel column of the rectangle: 3.2 to 9.5 gives 3 and 9, and an end of
    // exactly 10 also gives 9. The max keeps cu0 <= cu1, which std::clamp requires.
    const int cu0 = static_cast<int>(std::floor(u0)), cu1 = std::max(cu0, static_cast<int>(std::ceil(u1)) - 1);
    const int cv0 = static_cast<int>(std::floor(v0)), cv1 = std::max(cv0, static_cast<int>(std::ceil(v1)) - 1);
    // Texels are premultiplied, so the colour factors must carry the opacity as well: a tint of
    // 128 at opacity 128 gives a factor of 64.
    const unsigned kr = mul255(p.r, p.a), kg = mul255(p.g, p.a), kb = mul255(p.b, p.a), ka = p.a;
    const bool plain = p.plain();
    walk(toPixel, u0, v0, u1, v1, clip, [&](const Walk& w) {
        uint32_t* dst = f.pixels.data() + static_cast<size_t>(w.y) * f.width;
        const uint8_t* mrow = mask ? mask->bits.data() + static_cast<size_t>(w.y) * mask->width : nullptr;
        // Tint and mask are settled once per row by picking a template instance, which keeps both
        // tests out of the pixel loop.
        if (plain) {
            if (mask) imageRow<true, true>(dst, mrow, img, w, cu0, cu1, cv0, cv1, kr, kg, kb, ka);
            else imageRow<true, false>(dst, mrow, img, w, cu0, cu1, cv0, cv1, kr, kg, kb, ka);
        } else {
            if (mask) imageRow<false, true>(dst, mrow, img, w, cu0, cu1, cv0, cv1, kr, kg, kb, ka);
            else imageRow<false, false>(dst, mrow, img, w, cu0, cu1, cv0, cv1, kr, kg, kb, ka);
        }
    });
}

void stencilImage(Mask& m, const Image* img, int iw, int ih, const detail::Affine& toPixel, double u0, double v0,
                  double u1, double v1, int threshold, Box clip) {
    if (iw <= 0 || ih <= 0) return;
    // Without a picture of the expected size there is no alpha to test, so the whole rectangle
    // counts.
    if (!img || img->width != iw || img->height != ih) img = nullptr, threshold = -1;
    u0 = std::max(u0, 0.0), v0 = std::max(v0, 0.0);
    u1 = std::min(u1, static_cast<double>(iw)), v1 = std::min(v1, static_cast<double>(ih));
    clip = frameBox(m.width, m.height, clip);
    const int cu0 = static_cast<int>(std::floor(u0)), cu1 = std::max(cu0, static_cast<int>(std::ceil(u1)) - 1);
    const int cv0 = static_cast<int>(std::floor(v0)), cv1 = std::max(cv0, static_cast<int>(std::ceil(v1)) - 1);
    walk(toPixel, u0, v0, u1, v1, clip, [&](const Walk& w) {
        uint8_t* row = m.bits.data() + static_cast<size_t>(w.y) * m.width;
        if (threshold < 0) {
            std::fill(row + w.xs, row + w.xe, uint8_t{1});
            grow(m, w.xs, w.y, w.xe);
            return;
        }
        int64_t U = w.U, V = w.V;
        // Starts as an inverted range, so a row where no texel passes the threshold leaves the
        // mask's box as it was.
        int lo = w.xe, hi = w.xs;
        for (int x = w.xs; x < w.xe; ++x, U += w.dU, V += w.dV) {
            const int c = std::clamp(static_cast<int>(U >> 16), cu0, cu1);
            const int r = std::clamp(static_cast<int>(V >> 16), cv0, cv1);
            // Strictly above: threshold 0 lets through all but fully transparent texels, and 255
            // lets through none. Bits are set but not cleared, so several stencils add up.
            if (static_cast<int>(img->pixels[static_cast<size_t>(r) * iw + c] >> 24) > threshold) {
                row[x] = 1;
                lo = std::min(lo, x), hi = std::max(hi, x + 1);
            }
        }
        if (lo < hi) grow(m, lo, w.y, hi);
    });
}

namespace {
// Calls row(y, xs, xe) for the pixel centres inside the disc.
template <class Row>
void discRows(double cx, double cy, double r, Box clip, Row&& row) {
    if (!(r > 0) || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return;
    const int y0 = std::max(clip.y0, static_cast<int>(std::max(-1e9, std::floor(cy - r))));
    const int y1 = std::min(clip.y1, static_cast<int>(std::min(1e9, std::ceil(cy + r))));
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - cy;
        const double h2 = r * r - dy * dy;
        // The box can include rows whose centre line misses the disc. A radius of 0.3 around (5,
        // 5) visits rows 4 and 5, both 0.5 away, and draws nothing.
        if (h2 < 0) continue;
        const double hw = std::sqrt(h2);
        // A pixel belongs when its centre x + 0.5 lies within hw of cx. For centre (5, 5) and
        // radius 2, row 5 has hw = 1.94 and covers pixels 3 to 6, while row 3 has hw = 1.32 and
        // covers 4 and 5.
        const int xs = std::max(clip.x0, static_cast<int>(std::max(-1e9, std::ceil(cx - hw - 0.5))));
        const int xe = std::min(clip.x1, static_cast<int>(std::min(1e9, std::floor(cx + hw - 0.5))) + 1);
        if (xs < xe) row(y, xs, xe);
    }
}
}  // namespace

void fillDisc(Frame& f, double cx, double cy, double r, uint32_t colour, const Mask* mask, Box clip) {
    if ((colour >> 24) == 0) return;
    clip = frameBox(f.width, f.height, clip);
    // As in drawImage(), the mask's box cuts the clip and the mask must match the frame's size.
    if (mask) clip = Box{std::max(clip.x0, mask->x0), std::max(clip.y0, mask->y0), std::min(clip.x1, mask->x1),
                         std::min(clip.y1, mask->y1)};
    const bool opaque = (colour >> 24) == 255;
    discRows(cx, cy, r, clip, [&](int y, int xs, int xe) {
        uint32_t* dst = f.pixels.data() + static_cast<size_t>(y) * f.width;
        const uint8_t* mrow = mask ? mask->bits.data() + static_cast<size_t>(y) * mask->width : nullptr;
        for (int x = xs; x < xe; ++x) {
            if (mrow && !mrow[x]) continue;
            // An opaque colour replaces the pixel with the same result over() would give, minus
            // the arithmetic.
            dst[x] = opaque ? colour : over(colour, dst[x]);
        }
    });
}

// Needs no threshold, as a disc has no texels: each span is set whole and reported to grow() as it
// stands.
void stencilDisc(Mask& m, double cx, double cy, double r, Box clip) {
    clip = frameBox(m.width, m.height, clip);
    discRows(cx, cy, r, clip, [&](int y, int xs, int xe) {
        uint8_t* row = m.bits.data() + static_cast<size_t>(y) * m.width;
        std::fill(row + xs, row + xe, uint8_t{1});
        grow(m, xs, y, xe);
    });
}

}  // namespace eng::render
