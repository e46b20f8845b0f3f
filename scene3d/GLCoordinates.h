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
    explicit TGLCoordinates(TGLChangeSink* owner = nullptr, TGLChange kind = TGLChange::Transformation, double x = 0,
                            double y = 0, double z = 0)
        : Owner_(owner), Kind_(kind), X_(float(x)), Y_(float(y)), Z_(float(z))
    {
    }
    // Copies the value only; the owner stays the one this object was made for.
    TGLCoordinates(const TGLCoordinates&) = delete;
    TGLCoordinates& operator=(const TGLCoordinates& other)
    {
        SetPoint(other.X_, other.Y_, other.Z_);
        return *this;
    }

    float X() const { return X_; }
    float Y() const { return Y_; }
    float Z() const { return Z_; }
    void SetX(double x) { SetPoint(x, Y_, Z_); }
    void SetY(double y) { SetPoint(X_, y, Z_); }
    void SetZ(double z) { SetPoint(X_, Y_, z); }
    // Each value is converted to single precision once, here.
    void SetPoint(double x, double y, double z)
    {
        const float fx = float(x), fy = float(y), fz = float(z);
        if (fx == X_ && fy == Y_ && fz == Z_)
            return;
        X_ = fx;
        Y_ = fy;
        Z_ = fz;
        if (Owner_)
            Owner_->NotifyChange(Kind_);
    }
    void SetPoint(const TVector3& v) { SetPoint(v.X, v.Y, v.Z); }
    // Adds v, computed in double precision from the stored values.
    void Translate(const TVector3& v) { SetPoint(double(X_) + v.X, double(Y_) + v.Y, double(Z_) + v.Z); }
    TVector3 AsVector() const { return {X_, Y_, Z_}; }

    void Rebind(TGLChangeSink* owner) { Owner_ = owner; }

private:
    TGLChangeSink* Owner_;
    TGLChange Kind_;
    float X_, Y_, Z_;
};

struct TColorVector {
    float R = 0, G = 0, B = 0, A = 1;
    bool operator==(const TColorVector&) const = default;
};

class TGLColor {
public:
    explicit TGLColor(TGLChangeSink* owner = nullptr, TColorVector value = {}) : Owner_(owner), Value_(value) {}
    TGLColor(const TGLColor&) = delete;
    TGLColor& operator=(const TGLColor& other)
    {
        SetColor(other.Value_);
        return *this;
    }

    const TColorVector& Color() const { return Value_; }
    void SetColor(double r, double g, double b, double a = 1.0)
    {
        SetColor(TColorVector{float(r), float(g), float(b), float(a)});
    }
    void SetColor(const TColorVector& c)
    {
        if (c == Value_)
            return;
        Value_ = c;
        if (Owner_)
            Owner_->NotifyChange(TGLChange::Appearance);
    }
    float Red() const { return Value_.R; }
    float Green() const { return Value_.G; }
    float Blue() const { return Value_.B; }
    float Alpha() const { return Value_.A; }

    void Rebind(TGLChangeSink* owner) { Owner_ = owner; }

private:
    TGLChangeSink* Owner_;
    TColorVector Value_;
};

// A colour given as a Windows colour value (0x00BBGGRR), alpha 1.
TColorVector ColorFromWinColor(unsigned int winColor);

}  // namespace scene3d
