#pragma once

// Ends a GUI test process at once in a sanitizer build, without the leak check
// LeakSanitizer runs at exit: with OpenGL (Mesa) and fonts loaded, its tracer
// reads a stale dynamic TLS entry of the main thread and crashes, failing tests
// that passed. AddressSanitizer and UndefinedBehaviorSanitizer still stop the
// process at their first finding while the tests run; suites without windows
// keep the leak check. In other builds it returns and the process ends normally.
void EndTestProcessQuietly(int result);
