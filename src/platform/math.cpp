/*
 * Parses hex colours and builds, multiplies, applies and inverts affine matrices. Points are
 * column vectors, so in a product the right-hand matrix acts first; trs() keeps to that order with
 * scale, then rotation, then translation. inverse() undoes such a matrix, which brings a world
 * point back into local space.
 */
#include "platform/math.h"

#include <cstdlib>
#include <cstring>

namespace zentle {

Color Color::hex(const char* text) {
    if (*text == '#') ++text;
    const size_t n = std::strlen(text);
    const unsigned long v = std::strtoul(text, nullptr, 16);
    // The length, counted after the optional '#', decides the layout: eight digits carry alpha in
    // the lowest byte, anything else is read as RRGGBB and made opaque. "#ff8800" gives 1, 0.533,
    // 0, 1.
    if (n == 8)
        return {((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, 1.0f};
}

Mat4 Mat4::translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x; r.m[5] = s.y; r.m[10] = s.z;
    return r;
}

static Mat4 rotAxis(int axis, float deg) {
    Mat4 r;
    const float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    if (axis == 2) { r.at(0, 0) = c; r.at(0, 1) = -s; r.at(1, 0) = s; r.at(1, 1) = c; }
    if (axis == 0) { r.at(1, 1) = c; r.at(1, 2) = -s; r.at(2, 1) = s; r.at(2, 2) = c; }
    if (axis == 1) { r.at(0, 0) = c; r.at(0, 2) = s; r.at(2, 0) = -s; r.at(2, 2) = c; }
    return r;
}

Mat4 Mat4::rotateEuler(Vec3 deg) {
    // For a turn about z alone the other two factors are identity matrices, so they are skipped.
    if (deg.x == 0 && deg.y == 0) return rotAxis(2, deg.z);
    return rotAxis(1, deg.y) * rotAxis(0, deg.x) * rotAxis(2, deg.z);
}

Mat4 Mat4::trs(Vec3 t, Vec3 e, Vec3 s) {
    Mat4 r = rotateEuler(e);
    // Scaling column c by s[c] equals multiplying by a scale matrix on the right, without a full
    // product.
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.at(row, c) *= s[c];
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += at(row, k) * o.at(k, c);
            r.at(row, c) = v;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::inverse() const {
    // Affine inverse: invert the 3x3 part, then the translation.
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    const float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    const float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    if (std::fabs(det) < 1e-12f) {
        // Degenerate (an axis scaled to zero): fall back to the 2D part so hit tests stay sane.
        const float det2 = a * e - b * d;
        // No area is left even in x and y; the result sends every point to the origin.
        if (std::fabs(det2) < 1e-12f) return Mat4::scale({0, 0, 0});
        r.at(0, 0) = e / det2; r.at(0, 1) = -b / det2;
        r.at(1, 0) = -d / det2; r.at(1, 1) = a / det2;
        r.at(2, 2) = 1;
    } else {
        const float inv = 1.0f / det;
        r.at(0, 0) = A * inv; r.at(0, 1) = -(b * i - c * h) * inv; r.at(0, 2) = (b * f - c * e) * inv;
        r.at(1, 0) = B * inv; r.at(1, 1) = (a * i - c * g) * inv; r.at(1, 2) = -(a * f - c * d) * inv;
        r.at(2, 0) = C * inv; r.at(2, 1) = -(a * h - b * g) * inv; r.at(2, 2) = (a * e - b * d) * inv;
    }
    // Solving q = M*p + t for p gives inv(M)*q - inv(M)*t, so the new offset is the old one passed
    // through the inverted 3x3 part and negated.
    const Vec3 t = translation();
    const Vec3 it = r.transformVector(t);
    r.m[12] = -it.x; r.m[13] = -it.y; r.m[14] = -it.z;
    return r;
}

}  // namespace zentle
