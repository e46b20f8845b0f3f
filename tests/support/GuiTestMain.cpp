#include "tests/support/QuietExit.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A busy X server (many test programs starting at once under one xvfb-run)
// now and then hangs up on a new connection straight after accepting it; Qt
// then gives up with "could not connect to display". That says nothing about
// the tests, so the program starts afresh, a few times, after a short pause.
// Every other failure to start stays fatal.
constexpr int kDisplayAttempts = 5;
constexpr const char* kAttemptVariable = "SUITE_DISPLAY_ATTEMPT";

std::vector<char*> g_arguments;  // as given, before Qt and GoogleTest take theirs
bool g_displayRefused = false;
QtMessageHandler g_nextHandler = nullptr;

void StartAgainWhenTheDisplayRefused(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("could not connect to display")))
        g_displayRefused = true;
    if (type == QtFatalMsg && g_displayRefused) {
        const char* previous = std::getenv(kAttemptVariable);
        const int attempt = previous ? std::atoi(previous) : 1;
        if (attempt < kDisplayAttempts) {
            std::fprintf(stderr, "No connection to the X server; starting again (attempt %d of %d).\n", attempt + 1,
                         kDisplayAttempts);
            std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
            ::setenv(kAttemptVariable, std::to_string(attempt + 1).c_str(), 1);
            ::execv("/proc/self/exe", g_arguments.data());
            std::perror("execv");
        }
    }
    if (g_nextHandler)
        g_nextHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    g_arguments.assign(argv, argv + argc);
    g_arguments.push_back(nullptr);
    g_nextHandler = qInstallMessageHandler(StartAgainWhenTheDisplayRefused);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_nextHandler);
    const int result = RUN_ALL_TESTS();
    EndTestProcessQuietly(result);
    return result;
}
