// Affine transforms and boxes in canvas units (y grows downwards).
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

// A plain position in canvas units. It starts at the origin, the one point that scaling and
// rotation leave where it is.
struct Point {
    double x = 0, y = 0;
};

// Edges count as inside for contains. A default box is the single point 0,0, so uniting with one
// pulls the origin into the result.
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    double centerX() const { return (xMin + xMax) / 2; }
    double centerY() const { return (yMin + yMax) / 2; }
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    Bounds united(const Bounds& o) const {
        return {std::min(xMin, o.xMin), std::min(yMin, o.yMin), std::max(xMax, o.xMax), std::max(yMax, o.yMax)};
    }
};

// | a c e |
// | b d f |
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, clockwise on screen since y grows downwards.
    static Affine rotate(double degrees) {
        double r = degrees * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // The right-hand transform acts first: translate(10, 0) * scale(2, 2) takes x = 1 to 12, while
    // the other order gives 22.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    std::optional<Affine> inverse() const {
        double det = a * d - b * c;
        // A transform that flattens an axis, such as a scale of 0, can't be undone, so callers
        // must expect nothing here.
        if (std::abs(det) < 1e-12) return std::nullopt;
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset is undone last, so it is the inverted matrix applied to -e and -f.
        return Affine{ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
    }
    // The axis-aligned box of a transformed local box.
    Bounds map(const Bounds& box) const {
        Point p[4] = {apply({box.xMin, box.yMin}), apply({box.xMax, box.yMin}),
                      apply({box.xMin, box.yMax}), apply({box.xMax, box.yMax})};
        // Starts from a real corner, since a default box would stretch the result to the origin.
        Bounds out{p[0].x, p[0].y, p[0].x, p[0].y};
        for (auto& q : p) out = out.united({q.x, q.y, q.x, q.y});
        return out;
    }
};

struct Color {
    double r = 1, g = 1, b = 1, a = 1;
};

}  // namespace platform
