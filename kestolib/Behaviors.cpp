/*
 * Keeps each behaviour's measure: Enter starts a running measure at 0, Observe adds to it each
 * step, and Exit books it into Value. The base Observe counts time; MoveForward counts distance
 * instead. Act only writes the commanded speeds and the charging flag into the body. TBehaviorList
 * owns its behaviours as clones.
 */
#include "kestolib/Behaviors.h"

#include "kestolib/Body.h"
#include "platform/Exceptions.h"

namespace kesto {

// The base measure is time: dt seconds per observed step.
void TBehavior::Observe(double /*distance*/, double dt) { Running_ = Running_ + dt; }

void TBehavior::Enter()
{
    Active_ = true;
    Running_ = 0.0;
}

void TBehavior::Exit()
{
    // An inactive behaviour books nothing, so exiting every behaviour books only the one that was
    // running.
    if (!Active_)
        return;
    Value = Value + Running_;
    Running_ = 0.0;
    Active_ = false;
}

void TBehavior::Reset()
{
    Value = 0.0;
    Running_ = 0.0;
    Active_ = false;
}

void TMoveForwardBehavior::Act(TBody& body) const
{
    body.ForwardSpeed = body.Speed;
    body.AngularSpeed = 0.0;
    body.Charging = false;
}

void TMoveForwardBehavior::Observe(double distance, double /*dt*/) { Running_ = Running_ + distance; }

void TAvoidObstacleBehavior::Act(TBody& body) const
{
    // Readings of the sensors on either side of the axis; the stronger side
    // pushes the robot away, a tie turns it left.
    double left = 0.0, right = 0.0;
    // A positive RelativeDirection is the left side; a sensor exactly on the axis counts for
    // neither side.
    for (const TIRSensor& s : body.IRSensors) {
        if (s.RelativeDirection > 0 && s.Reading > left)
            left = s.Reading;
        else if (s.RelativeDirection < 0 && s.Reading > right)
            right = s.Reading;
    }
    body.ForwardSpeed = 0.0;
    // Stronger on the left gives a negative rate, turning right, away from it; a tie, including no
    // reading at all, turns left.
    body.AngularSpeed = left > right ? -body.TurnRate : body.TurnRate;
    body.Charging = false;
}

void TChargeBehavior::Act(TBody& body) const
{
    body.ForwardSpeed = 0.0;
    body.AngularSpeed = 0.0;
    body.Charging = true;
}

TBehaviorList::TBehaviorList(const TBehaviorList& source)
{
    // Each behaviour is cloned, so pointers into the source list do not lead into the copy.
    Items_.reserve(source.Items_.size());
    for (const auto& b : source.Items_)
        Items_.push_back(b->Clone());
}

void TBehaviorList::Add(const TBehavior& behavior) { Items_.push_back(behavior.Clone()); }

TBehavior& TBehaviorList::GetBehavior(int i)
{
    // Indices are 1-based.
    PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfBehaviors());
    return *Items_[static_cast<std::size_t>(i - 1)];
}

const TBehavior& TBehaviorList::GetBehavior(int i) const
{
    PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfBehaviors());
    return *Items_[static_cast<std::size_t>(i - 1)];
}

}  // namespace kesto
