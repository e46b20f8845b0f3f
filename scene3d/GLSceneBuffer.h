#pragma once
// What a viewer draws besides the scene: background colour and fog. Plain data;
// the viewer hears of changes and repaints.
#include <functional>

#include "scene3d/GLCoordinates.h"

namespace scene3d {

enum TFogMode { fmLinear, fmExp, fmExp2 };
// fdDefault and fdEyePlane measure depth along the view axis, fdEyeRadial from the eye.
enum TFogDistance { fdDefault, fdEyeRadial, fdEyePlane };

class TGLFogEnvironment {
public:
    explicit TGLFogEnvironment(TGLChangeSink* owner) : FogColor(owner, {0, 0, 0, 1}), m_owner(owner) {}

    TGLColor FogColor;
    TFogMode FogMode() const { return m_mode; }
    void SetFogMode(TFogMode mode) { Set(m_mode, mode); }
    TFogDistance FogDistance() const { return m_distance; }
    void SetFogDistance(TFogDistance d) { Set(m_distance, d); }
    // Scene units from the eye where linear fog starts and where it is complete.
    float FogStart() const { return m_start; }
    void SetFogStart(double v) { Set(m_start, float(v)); }
    float FogEnd() const { return m_end; }
    void SetFogEnd(double v) { Set(m_end, float(v)); }
    float Density() const { return m_density; }
    void SetDensity(double v) { Set(m_density, float(v)); }

private:
    template <class T>
    void Set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        m_owner->NotifyChange(TGLChange::Appearance);
    }
    TGLChangeSink* m_owner;
    TFogMode m_mode = fmLinear;
    TFogDistance m_distance = fdDefault;
    float m_start = 10.0f;
    float m_end = 1000.0f;
    float m_density = 1.0f;
};

class TGLSceneBuffer : public TGLChangeSink {
public:
    TGLSceneBuffer() : BackgroundColor(this, {0, 0, 0, 1}), FogEnvironment(this) {}
    // Owners hold it by a base pointer; a derived buffer must be destroyed whole.
    virtual ~TGLSceneBuffer() = default;
    TGLSceneBuffer(const TGLSceneBuffer&) = delete;
    TGLSceneBuffer& operator=(const TGLSceneBuffer&) = delete;

    TGLColor BackgroundColor;
    TGLFogEnvironment FogEnvironment;
    bool FogEnable() const { return m_fog; }
    void SetFogEnable(bool value)
    {
        if (value == m_fog)
            return;
        m_fog = value;
        NotifyChange(TGLChange::Appearance);
    }

    // Called after every change (the viewer repaints).
    std::function<void()> OnChange;
    void NotifyChange(TGLChange) override
    {
        if (OnChange)
            OnChange();
    }

private:
    bool m_fog = false;
};

}  // namespace scene3d
