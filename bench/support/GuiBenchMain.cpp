// main() for benchmarks of windows and OpenGL views: one QApplication for the
// whole program. Run in an X server (xvfb-run -a); LIBGL_ALWAYS_SOFTWARE=1 is
// set, unless given, so Mesa's software renderer draws and figures compare
// from one machine to the next.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
