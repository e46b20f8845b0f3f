/*
 * Implements the vector helpers and the 4 x 4 matrix builders, transforms, affine inverse and
 * product declared alongside. Each builder starts from the identity that a default TMatrix4 holds
 * and writes only the cells it needs through operator()(row, col), which maps into column-major
 * storage. Products compose these matrices, and the right-hand factor acts on a point first.
 */
#include "scene3d/GLVectorGeometry.h"

#include <cmath>

namespace scene3d {

double Dot(const TVector3& a, const TVector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

TVector3 Cross(const TVector3& a, const TVector3& b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

double Length(const TVector3& a) { return std::sqrt(Dot(a, a)); }

TVector3 Normalized(const TVector3& a)
{
    const double len = Length(a);
    // A zero or vanishing length returns the input unchanged instead of dividing into infinities
    // or NaN.
    if (len <= 1e-300)
        return a;
    return {a.X / len, a.Y / len, a.Z / len};
}

TMatrix4 TMatrix4::Translation(const TVector3& t)
{
    TMatrix4 r;
    r(0, 3) = t.X;
    r(1, 3) = t.Y;
    r(2, 3) = t.Z;
    return r;
}

TMatrix4 TMatrix4::Scaling(const TVector3& s)
{
    TMatrix4 r;
    r(0, 0) = s.X;
    r(1, 1) = s.Y;
    r(2, 2) = s.Z;
    return r;
}

TMatrix4 TMatrix4::RotationX(double degrees)
{
    // For 90 degrees c = 0 and s = 1, so (0, 1, 0) maps to (0, 0, 1): Y turns toward Z.
    const double c = std::cos(DegToRad(degrees)), s = std::sin(DegToRad(degrees));
    TMatrix4 r;
    r(1, 1) = c;
    r(1, 2) = -s;
    r(2, 1) = s;
    r(2, 2) = c;
    return r;
}

TMatrix4 TMatrix4::RotationY(double degrees)
{
    const double c = std::cos(DegToRad(degrees)), s = std::sin(DegToRad(degrees));
    TMatrix4 r;
    r(0, 0) = c;
    // The minus sign sits at (2, 0) here, so 90 degrees maps (1, 0, 0) to (0, 0, -1), the
    // right-handed turn about Y.
    r(0, 2) = s;
    r(2, 0) = -s;
    r(2, 2) = c;
    return r;
}

TMatrix4 TMatrix4::RotationZ(double degrees)
{
    const double c = std::cos(DegToRad(degrees)), s = std::sin(DegToRad(degrees));
    TMatrix4 r;
    r(0, 0) = c;
    r(0, 1) = -s;
    r(1, 0) = s;
    r(1, 1) = c;
    return r;
}

TMatrix4 TMatrix4::LookAt(const TVector3& eye, const TVector3& center, const TVector3& up)
{
    const TVector3 f = Normalized(center - eye);
    TVector3 s = Cross(f, up);
    if (Length(s) < 1e-12) {
        // Looking along the up axis: any perpendicular will do as "right".
        s = Cross(f, std::fabs(f.X) < 0.9 ? TVector3{1, 0, 0} : TVector3{0, 0, 1});
    }
    s = Normalized(s);
    // Rebuilding up from right and forward makes the three axes orthonormal even when the given up
    // was not perpendicular to the view.
    const TVector3 u = Cross(s, f);
    TMatrix4 r;
    r(0, 0) = s.X;
    r(0, 1) = s.Y;
    r(0, 2) = s.Z;
    r(1, 0) = u.X;
    r(1, 1) = u.Y;
    r(1, 2) = u.Z;
    r(2, 0) = -f.X;
    r(2, 1) = -f.Y;
    r(2, 2) = -f.Z;
    // Each translation entry is minus an axis dotted with the eye, so the eye maps to the origin;
    // the third row is -f, so the view looks down -Z.
    r(0, 3) = -Dot(s, eye);
    r(1, 3) = -Dot(u, eye);
    r(2, 3) = Dot(f, eye);
    return r;
}

TMatrix4 TMatrix4::Frustum(double l, double r, double b, double t, double n, double f)
{
    TMatrix4 m;
    m(0, 0) = 2 * n / (r - l);
    m(1, 1) = 2 * n / (t - b);
    m(0, 2) = (r + l) / (r - l);
    m(1, 2) = (t + b) / (t - b);
    // These two entries send the near plane z = -n to depth -1 and z = -f to +1 after the divide
    // by w.
    m(2, 2) = -(f + n) / (f - n);
    m(2, 3) = -2 * f * n / (f - n);
    // The bottom row (0, 0, -1, 0) sets w = -z, which gives the perspective divide.
    m(3, 2) = -1;
    m(3, 3) = 0;
    return m;
}

TVector3 TMatrix4::TransformPoint(const TVector3& p) const
{
    const TMatrix4& a = *this;
    return {a(0, 0) * p.X + a(0, 1) * p.Y + a(0, 2) * p.Z + a(0, 3),
            a(1, 0) * p.X + a(1, 1) * p.Y + a(1, 2) * p.Z + a(1, 3),
            a(2, 0) * p.X + a(2, 1) * p.Y + a(2, 2) * p.Z + a(2, 3)};
}

// Ignores the translation column, so directions are only rotated and scaled.
TVector3 TMatrix4::TransformVector(const TVector3& v) const
{
    const TMatrix4& a = *this;
    return {a(0, 0) * v.X + a(0, 1) * v.Y + a(0, 2) * v.Z, a(1, 0) * v.X + a(1, 1) * v.Y + a(1, 2) * v.Z,
            a(2, 0) * v.X + a(2, 1) * v.Y + a(2, 2) * v.Z};
}

TMatrix4 TMatrix4::AffineInverse() const
{
    const TMatrix4& a = *this;
    // Cofactors of the first row of the 3 x 3 linear part; they give det and, divided by det, the
    // inverse's first column.
    const double c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
    const double c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
    const double c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    const double det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    if (std::fabs(det) < 1e-300)
        return {};
    TMatrix4 r;
    r(0, 0) = c00 / det;
    r(0, 1) = (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) / det;
    r(0, 2) = (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det;
    r(1, 0) = c01 / det;
    r(1, 1) = (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) / det;
    r(1, 2) = (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) / det;
    r(2, 0) = c02 / det;
    r(2, 1) = (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) / det;
    r(2, 2) = (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det;
    // The inverse translation is the inverted linear part applied to the translation, negated: a
    // pure shift by (2, 0, 0) gives (-2, 0, 0).
    const TVector3 t{a(0, 3), a(1, 3), a(2, 3)};
    const TVector3 it = r.TransformVector(t);
    r(0, 3) = -it.X;
    r(1, 3) = -it.Y;
    r(2, 3) = -it.Z;
    return r;
}

TMatrix4 operator*(const TMatrix4& a, const TMatrix4& b)
{
    TMatrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a(row, k) * b(k, col);
            r(row, col) = s;
        }
    return r;
}

}  // namespace scene3d
