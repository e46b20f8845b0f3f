/*
 * Samples a height callback over a regular X-Y grid into a cached array of positions, colours and
 * normals. Changing a sampling scale or the callback rebuilds the cache at once; with no callback
 * the cache is emptied. Each rebuild fills a fresh array and swaps it in only at the end, so a
 * callback that throws leaves the previous samples in place.
 */
#include "scene3d/GLHeightField.h"

#include <algorithm>
#include <cmath>

namespace scene3d {

namespace {
constexpr int kMaxSamplesPerAxis = 4096;
}

int TGLSamplingScale::Count() const
{
    // A non-positive or NaN step, or Max below Min, gives a single sample.
    if (!(Step > 0.0f) || !(Max >= Min))
        return 1;
    // A hair of slack so that Max itself is sampled despite rounding of Step.
    const double n = std::floor((double(Max) - double(Min)) / double(Step) * (1.0 + 1e-6)) + 1.0;
    return int(std::clamp(n, 1.0, double(kMaxSamplesPerAxis)));
}

void TGLHeightField::SetXSamplingScale(double min, double max, double step)
{
    const TGLSamplingScale s{float(min), float(max), float(step)};
    if (s == X_)
        return;
    X_ = s;
    // Without a callback there is nothing to sample; the scale waits for the next SetOnGetHeight.
    if (OnGetHeight_)
        Rebuild();
}

void TGLHeightField::SetYSamplingScale(double min, double max, double step)
{
    const TGLSamplingScale s{float(min), float(max), float(step)};
    if (s == Y_)
        return;
    Y_ = s;
    if (OnGetHeight_)
        Rebuild();
}

void TGLHeightField::SetOnGetHeight(GetHeightEvent callback)
{
    GetHeightEvent previous = std::move(OnGetHeight_);
    OnGetHeight_ = std::move(callback);
    // If the new callback throws, the previous one is restored before rethrowing; Samples_ stays
    // as it was, since Rebuild assigns it only at the end.
    try {
        Rebuild();
    } catch (...) {
        OnGetHeight_ = std::move(previous);
        throw;
    }
}

void TGLHeightField::Rebuild()
{
    if (!OnGetHeight_) {
        if (Samples_.empty())
            return;
        Samples_.clear();
        SamplesX_ = SamplesY_ = 0;
        NotifyChange(TGLChange::Appearance);
        return;
    }
    const int nx = X_.Count(), ny = Y_.Count();
    std::vector<Sample> samples(std::size_t(nx) * std::size_t(ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            Sample& s = samples[std::size_t(j) * nx + i];
            // Each position is Min plus i steps in double, not a running sum, so rounding does not
            // build up along the row.
            s.x = float(double(X_.Min) + i * double(X_.Step));
            s.y = float(double(Y_.Min) + j * double(Y_.Step));
            s.z = 0.0f;
            // Height 0 and white are the defaults a callback that sets neither leaves in place.
            s.color = {1, 1, 1, 1};
            OnGetHeight_(s.x, s.y, s.z, s.color);
        }
    // Normals from the neighbouring samples (one-sided at the borders).
    auto at = [&](int i, int j) -> const Sample& {
        return samples[std::size_t(std::clamp(j, 0, ny - 1)) * nx + std::clamp(i, 0, nx - 1)];
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const Sample &l = at(i - 1, j), &r = at(i + 1, j), &d = at(i, j - 1), &u = at(i, j + 1);
            // Differences between neighbours along X and Y; on a flat field tx = (2·step, 0, 0)
            // and ty = (0, 2·step, 0), so their cross product points along +Z.
            const TVector3 tx{double(r.x) - l.x, 0.0, double(r.z) - l.z};
            const TVector3 ty{0.0, double(u.y) - d.y, double(u.z) - d.z};
            TVector3 n = Normalized(Cross(tx, ty));
            // On a one-sample axis the neighbours coincide and the cross product is zero; whatever
            // Normalized returns then, a short result is replaced by +Z.
            if (Length(n) < 0.5)
                n = {0, 0, 1};
            Sample& s = samples[std::size_t(j) * nx + i];
            s.nx = float(n.X);
            s.ny = float(n.Y);
            s.nz = float(n.Z);
        }
    Samples_ = std::move(samples);
    SamplesX_ = nx;
    SamplesY_ = ny;
    NotifyChange(TGLChange::Appearance);
}

void TGLHeightField::SetColorMode(THeightFieldColorMode mode)
{
    if (mode == ColorMode_)
        return;
    ColorMode_ = mode;
    NotifyChange(TGLChange::Appearance);
}

void TGLHeightField::SetTwoSided(bool value)
{
    if (value == TwoSided_)
        return;
    TwoSided_ = value;
    NotifyChange(TGLChange::Appearance);
}

void TGLHeightField::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLHeightField&>(source);
    X_ = s.X_;
    Y_ = s.Y_;
    // The callback is shared too, while the cached samples are copied rather than rebuilt.
    OnGetHeight_ = s.OnGetHeight_;
    ColorMode_ = s.ColorMode_;
    TwoSided_ = s.TwoSided_;
    SamplesX_ = s.SamplesX_;
    SamplesY_ = s.SamplesY_;
    Samples_ = s.Samples_;
}

}  // namespace scene3d
