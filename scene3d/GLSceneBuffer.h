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
    explicit TGLFogEnvironment(TGLChangeSink* owner) : FogColor(owner, {0, 0, 0, 1}), Owner_(owner) {}

    TGLColor FogColor;
    TFogMode FogMode() const { return Mode_; }
    void SetFogMode(TFogMode mode) { Set(Mode_, mode); }
    TFogDistance FogDistance() const { return Distance_; }
    void SetFogDistance(TFogDistance d) { Set(Distance_, d); }
    // Scene units from the eye where linear fog starts and where it is complete.
    float FogStart() const { return Start_; }
    void SetFogStart(double v) { Set(Start_, float(v)); }
    float FogEnd() const { return End_; }
    void SetFogEnd(double v) { Set(End_, float(v)); }
    float Density() const { return Density_; }
    void SetDensity(double v) { Set(Density_, float(v)); }

private:
    template <class T>
    void Set(T& field, T value)
    {
        if (field == value)
            return;
        field = value;
        Owner_->NotifyChange(TGLChange::Appearance);
    }
    TGLChangeSink* Owner_;
    TFogMode Mode_ = fmLinear;
    TFogDistance Distance_ = fdDefault;
    float Start_ = 10.0f;
    float End_ = 1000.0f;
    float Density_ = 1.0f;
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
    bool FogEnable() const { return Fog_; }
    void SetFogEnable(bool value)
    {
        if (value == Fog_)
            return;
        Fog_ = value;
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
    bool Fog_ = false;
};

}  // namespace scene3d
