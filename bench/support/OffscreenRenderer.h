#pragma once
// An offscreen OpenGL renderer for a benchmark of drawn frames; without an
// OpenGL context the benchmark is skipped with the reason, never crashed.
#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

#include "scene3d/GLOffscreenRenderer.h"

inline std::unique_ptr<scene3d::TGLOffscreenRenderer> OffscreenRendererOrSkip(benchmark::State& state)
{
    try {
        return std::make_unique<scene3d::TGLOffscreenRenderer>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}
