#pragma once
// A tick count that moves a second at every reading while the object lives: no
// message pass is throttled away, however fast the machine gets through the work.
#include "platform/Clock.h"

#include <cstdint>

class TSecondEveryReading {
public:
    TSecondEveryReading()
    {
        platform::SetTickClock([this] { return Now_ += 1000; });
    }
    ~TSecondEveryReading() { platform::SetTickClock({}); }
    TSecondEveryReading(const TSecondEveryReading&) = delete;
    TSecondEveryReading& operator=(const TSecondEveryReading&) = delete;

private:
    std::uint64_t Now_ = 0;
};
