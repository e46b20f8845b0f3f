#pragma once
// Breaking a run off within a generation. The breeding of a huge generation
// lets the window answer after every child and, once the window asks the run
// to end, abandons the step (the population stays as it was before it); the
// run loop catches the break and ends the run as a Stop does.
#include "optimizer/EA.h"
#include "platform/RunLoop.h"

namespace plendor {

// Thrown where a run is broken off; only the run windows' loops catch it.
struct TRunBreak {};

// Lets ea's generational breeding process messages through control (throttled)
// and break off with TRunBreak once `ends()` holds. Draws no random numbers.
template <class Ends>
void LetBreedingAnswer(TEA& ea, platform::RunControl& control, Ends ends)
{
    ea.SetBreedingPoll([&control, ends] {
        control.Pump();
        if (ends())
            throw TRunBreak{};
    });
}

}  // namespace plendor
