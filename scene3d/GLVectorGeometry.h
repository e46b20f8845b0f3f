#pragma once
// Small value types for scene maths. Everything is computed in double precision;
// the scene stores its properties as single-precision floats and converts once.
#include <array>

namespace scene3d {

struct TVector3 {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

inline TVector3 operator+(const TVector3& a, const TVector3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline TVector3 operator-(const TVector3& a, const TVector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline TVector3 operator*(const TVector3& a, double k) { return {a.X * k, a.Y * k, a.Z * k}; }
inline TVector3 operator*(double k, const TVector3& a) { return a * k; }
double Dot(const TVector3& a, const TVector3& b);
TVector3 Cross(const TVector3& a, const TVector3& b);
double Length(const TVector3& a);
// The unit vector along a; a itself when it is (nearly) the zero vector.
TVector3 Normalized(const TVector3& a);

// 4 x 4 matrix in column-major order (the layout OpenGL loads), acting on column
// vectors: p' = M p.
struct TMatrix4 {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    double& operator()(int row, int col) { return m[col * 4 + row]; }
    double operator()(int row, int col) const { return m[col * 4 + row]; }

    static TMatrix4 Identity() { return {}; }
    static TMatrix4 Translation(const TVector3& t);
    static TMatrix4 Scaling(const TVector3& s);
    // Right-handed rotations by an angle in degrees.
    static TMatrix4 RotationX(double degrees);
    static TMatrix4 RotationY(double degrees);
    static TMatrix4 RotationZ(double degrees);
    // View matrix of an eye at `eye` looking at `center` with `up` upward.
    static TMatrix4 LookAt(const TVector3& eye, const TVector3& center, const TVector3& up);
    static TMatrix4 Frustum(double left, double right, double bottom, double top, double zNear, double zFar);

    TVector3 TransformPoint(const TVector3& p) const;
    TVector3 TransformVector(const TVector3& v) const;
    // Inverse of an affine matrix (rotation, scale, translation); a singular
    // linear part gives the identity.
    TMatrix4 AffineInverse() const;
};

TMatrix4 operator*(const TMatrix4& a, const TMatrix4& b);

constexpr double kPi = 3.14159265358979323846;
inline double DegToRad(double d) { return d * (kPi / 180.0); }
inline double RadToDeg(double r) { return r * (180.0 / kPi); }

}  // namespace scene3d
