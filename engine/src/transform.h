#pragma once
// 2D affine transforms in double precision (engine-internal).
#include <cmath>

#include "eng/geometry.h"

namespace eng {
class Node;
}

namespace eng::detail {

struct Affine {
    // x' = a x + c y + tx ; y' = b x + d y + ty
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const {
        return {static_cast<float>(a * p.x + c * p.y + tx), static_cast<float>(b * p.x + d * p.y + ty)};
    }
    void applyD(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // this * o (o applied first)
    Affine operator*(const Affine& o) const {
        Affine r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        return r;
    }
    bool invertible() const { return a * d - b * c != 0; }
    Affine inverse() const {
        double det = a * d - b * c;
        Affine r;
        if (det == 0) return r;
        r.a = d / det;
        r.b = -b / det;
        r.c = -c / det;
        r.d = a / det;
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

// Sine and cosine of a clockwise angle in degrees, exact on multiples of 90.
inline void sinCosDegrees(double deg, double& s, double& c) {
    if (deg == 0) { s = 0; c = 1; return; }   // most nodes: no remainder to take
    double m = std::fmod(deg, 360.0);
    if (m < 0) m += 360.0;
    if (m == 0) { s = 0; c = 1; return; }
    if (m == 90) { s = 1; c = 0; return; }
    if (m == 180) { s = 0; c = -1; return; }
    if (m == 270) { s = -1; c = 0; return; }
    double r = m * M_PI / 180.0;
    s = std::sin(r);
    c = std::cos(r);
}

// Node space -> parent space: rotation and scale about the anchor, then the position
// (node.cpp). The scene graph's boxes and the renderer both use it.
Affine localTransform(const Node* n);
// Node space -> world (canvas) space: the local transforms of the node and all its parents.
Affine worldTransform(const Node* n);

}  // namespace eng::detail
