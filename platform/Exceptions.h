#pragma once
// Errors raised by the platform services. Every message is meant for a person:
// the handler guard shows it unchanged in the default error box.
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A text that is not a number of the required kind.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A broken contract: an index out of range, a size below its minimum.
class EAssertionFailed : public Exception {
public:
    using Exception::Exception;
};

// A file that is missing, unreadable or malformed.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

class EOutOfMemory : public Exception {
public:
    using Exception::Exception;
};

[[noreturn]] void RaiseAssertion(const char* expr, const char* file, int line);

// " (<the system's words for error>)", to follow a file's name in a message;
// empty for 0, when the system gave no reason.
std::string SystemReason(int error);

}  // namespace platform

// Always on, also in release builds: a contract violation raises EAssertionFailed
// ("Assertion failure ...") instead of reading or writing out of bounds.
#define PLATFORM_ASSERT(cond)                                                                                          \
    do {                                                                                                               \
        if (!(cond)) [[unlikely]]                                                                                      \
            ::platform::RaiseAssertion(#cond, __FILE__, __LINE__);                                                     \
    } while (false)
