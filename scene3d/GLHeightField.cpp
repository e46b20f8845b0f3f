#include "scene3d/GLHeightField.h"

#include <algorithm>
#include <cmath>

namespace scene3d {

namespace {
constexpr int kMaxSamplesPerAxis = 4096;
}

int TGLSamplingScale::Count() const
{
    if (!(Step > 0.0f) || !(Max >= Min))
        return 1;
    // A hair of slack so that Max itself is sampled despite rounding of Step.
    const double n = std::floor((double(Max) - double(Min)) / double(Step) * (1.0 + 1e-6)) + 1.0;
    return int(std::clamp(n, 1.0, double(kMaxSamplesPerAxis)));
}

void TGLHeightField::SetXSamplingScale(double min, double max, double step)
{
    const TGLSamplingScale s{float(min), float(max), float(step)};
    if (s == m_x)
        return;
    m_x = s;
    if (m_onGetHeight)
        Rebuild();
}

void TGLHeightField::SetYSamplingScale(double min, double max, double step)
{
    const TGLSamplingScale s{float(min), float(max), float(step)};
    if (s == m_y)
        return;
    m_y = s;
    if (m_onGetHeight)
        Rebuild();
}

void TGLHeightField::SetOnGetHeight(GetHeightEvent callback)
{
    GetHeightEvent previous = std::move(m_onGetHeight);
    m_onGetHeight = std::move(callback);
    try {
        Rebuild();
    } catch (...) {
        m_onGetHeight = std::move(previous);
        throw;
    }
}

void TGLHeightField::Rebuild()
{
    if (!m_onGetHeight) {
        if (m_samples.empty())
            return;
        m_samples.clear();
        m_samplesX = m_samplesY = 0;
        NotifyChange(TGLChange::Appearance);
        return;
    }
    const int nx = m_x.Count(), ny = m_y.Count();
    std::vector<Sample> samples(std::size_t(nx) * std::size_t(ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            Sample& s = samples[std::size_t(j) * nx + i];
            s.x = float(double(m_x.Min) + i * double(m_x.Step));
            s.y = float(double(m_y.Min) + j * double(m_y.Step));
            s.z = 0.0f;
            s.color = {1, 1, 1, 1};
            m_onGetHeight(s.x, s.y, s.z, s.color);
        }
    // Normals from the neighbouring samples (one-sided at the borders).
    auto at = [&](int i, int j) -> const Sample& {
        return samples[std::size_t(std::clamp(j, 0, ny - 1)) * nx + std::clamp(i, 0, nx - 1)];
    };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const Sample &l = at(i - 1, j), &r = at(i + 1, j), &d = at(i, j - 1), &u = at(i, j + 1);
            const TVector3 tx{double(r.x) - l.x, 0.0, double(r.z) - l.z};
            const TVector3 ty{0.0, double(u.y) - d.y, double(u.z) - d.z};
            TVector3 n = Normalized(Cross(tx, ty));
            if (Length(n) < 0.5)
                n = {0, 0, 1};
            Sample& s = samples[std::size_t(j) * nx + i];
            s.nx = float(n.X);
            s.ny = float(n.Y);
            s.nz = float(n.Z);
        }
    m_samples = std::move(samples);
    m_samplesX = nx;
    m_samplesY = ny;
    NotifyChange(TGLChange::Appearance);
}

void TGLHeightField::SetColorMode(THeightFieldColorMode mode)
{
    if (mode == m_colorMode)
        return;
    m_colorMode = mode;
    NotifyChange(TGLChange::Appearance);
}

void TGLHeightField::SetTwoSided(bool value)
{
    if (value == m_twoSided)
        return;
    m_twoSided = value;
    NotifyChange(TGLChange::Appearance);
}

void TGLHeightField::AssignProperties(const TGLBaseSceneObject& source)
{
    TGLSceneObject::AssignProperties(source);
    const auto& s = static_cast<const TGLHeightField&>(source);
    m_x = s.m_x;
    m_y = s.m_y;
    m_onGetHeight = s.m_onGetHeight;
    m_colorMode = s.m_colorMode;
    m_twoSided = s.m_twoSided;
    m_samplesX = s.m_samplesX;
    m_samplesY = s.m_samplesY;
    m_samples = s.m_samples;
}

}  // namespace scene3d
