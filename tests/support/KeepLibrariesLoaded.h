#pragma once

// Keeps every shared library loaded so far mapped until the process ends. Mesa
// unloads its OpenGL driver when the display closes; LeakSanitizer would then
// report what the driver's own globals still held as leaks from an unknown
// module, which no suppression can name. Test mains that keep the exit-time leak
// check call it after the tests.
void KeepLibrariesLoaded();
