#pragma once
// Change-aware properties shared by scene objects: a point or vector with three
// single-precision coordinates, and an RGBA colour. A setter that leaves the
// value as it was notifies nobody, so an unchanged scene is never repainted.
#include "scene3d/GLVectorGeometry.h"

namespace scene3d {

enum class TGLChange { Transformation, Structure, Appearance };

// Whoever owns a property and must hear of its changes.
class TGLChangeSink {
public:
    virtual void NotifyChange(TGLChange kind) = 0;

protected:
    ~TGLChangeSink() = default;
};

class TGLCoordinates {
public:
    explicit TGLCoordinates(TGLChangeSink* owner = nullptr, TGLChange kind = TGLChange::Transformation,
                            double x = 0, double y = 0, double z = 0)
        : m_owner(owner), m_kind(kind), m_x(float(x)), m_y(float(y)), m_z(float(z))
    {
    }
    // Copies the value only; the owner stays the one this object was made for.
    TGLCoordinates(const TGLCoordinates&) = delete;
    TGLCoordinates& operator=(const TGLCoordinates& other)
    {
        SetPoint(other.m_x, other.m_y, other.m_z);
        return *this;
    }

    float X() const { return m_x; }
    float Y() const { return m_y; }
    float Z() const { return m_z; }
    void SetX(double x) { SetPoint(x, m_y, m_z); }
    void SetY(double y) { SetPoint(m_x, y, m_z); }
    void SetZ(double z) { SetPoint(m_x, m_y, z); }
    // Each value is converted to single precision once, here.
    void SetPoint(double x, double y, double z)
    {
        const float fx = float(x), fy = float(y), fz = float(z);
        if (fx == m_x && fy == m_y && fz == m_z)
            return;
        m_x = fx;
        m_y = fy;
        m_z = fz;
        if (m_owner)
            m_owner->NotifyChange(m_kind);
    }
    void SetPoint(const TVector3& v) { SetPoint(v.X, v.Y, v.Z); }
    // Adds v, computed in double precision from the stored values.
    void Translate(const TVector3& v) { SetPoint(double(m_x) + v.X, double(m_y) + v.Y, double(m_z) + v.Z); }
    TVector3 AsVector() const { return {m_x, m_y, m_z}; }

    void Rebind(TGLChangeSink* owner) { m_owner = owner; }

private:
    TGLChangeSink* m_owner;
    TGLChange m_kind;
    float m_x, m_y, m_z;
};

struct TColorVector {
    float R = 0, G = 0, B = 0, A = 1;
    bool operator==(const TColorVector&) const = default;
};

class TGLColor {
public:
    explicit TGLColor(TGLChangeSink* owner = nullptr, TColorVector value = {}) : m_owner(owner), m_value(value) {}
    TGLColor(const TGLColor&) = delete;
    TGLColor& operator=(const TGLColor& other)
    {
        SetColor(other.m_value);
        return *this;
    }

    const TColorVector& Color() const { return m_value; }
    void SetColor(double r, double g, double b, double a = 1.0)
    {
        SetColor(TColorVector{float(r), float(g), float(b), float(a)});
    }
    void SetColor(const TColorVector& c)
    {
        if (c == m_value)
            return;
        m_value = c;
        if (m_owner)
            m_owner->NotifyChange(TGLChange::Appearance);
    }
    float Red() const { return m_value.R; }
    float Green() const { return m_value.G; }
    float Blue() const { return m_value.B; }
    float Alpha() const { return m_value.A; }

    void Rebind(TGLChangeSink* owner) { m_owner = owner; }

private:
    TGLChangeSink* m_owner;
    TColorVector m_value;
};

// A colour given as a Windows colour value (0x00BBGGRR), alpha 1.
TColorVector ColorFromWinColor(unsigned int winColor);

}  // namespace scene3d
