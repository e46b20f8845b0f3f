#pragma once
// Behaviours of the exploration robot. One behaviour at a time is active; while
// active it commands the wheels. Each keeps a Value that it books when it is
// exited: "MoveForward" the distance driven while it was active.
#include <memory>
#include <string>
#include <vector>

namespace kesto {

class TBody;

class TBehavior {
public:
    virtual ~TBehavior() = default;
    virtual std::unique_ptr<TBehavior> Clone() const = 0;

    // Sets the body's forward speed and turn rate for the coming step.
    virtual void Act(TBody& body) const = 0;
    // Called after the step moved the body by distance metres during dt seconds.
    virtual void Observe(double distance, double dt);

    // Starts an activation; its running measure starts at 0.
    void Enter();
    // Books the running activation into Value and ends it; nothing when inactive.
    void Exit();
    // Value 0, inactive.
    void Reset();

    bool Active() const { return Active_; }
    // What the running activation has measured so far (not yet in Value).
    double Running() const { return Running_; }

    std::string Name;
    double Value = 0.0;

protected:
    TBehavior() = default;
    TBehavior(const TBehavior&) = default;
    double Running_ = 0.0;

private:
    bool Active_ = false;
};

// Drives straight ahead at the body's speed; measures the distance driven.
class TMoveForwardBehavior final : public TBehavior {
public:
    TMoveForwardBehavior() { Name = "MoveForward"; }
    std::unique_ptr<TBehavior> Clone() const override { return std::make_unique<TMoveForwardBehavior>(*this); }
    void Act(TBody& body) const override;
    void Observe(double distance, double dt) override;
};

// Turns on the spot away from the side with the stronger IR reading (to the
// left on a tie); measures the time it was active.
class TAvoidObstacleBehavior final : public TBehavior {
public:
    TAvoidObstacleBehavior() { Name = "AvoidObstacle"; }
    std::unique_ptr<TBehavior> Clone() const override { return std::make_unique<TAvoidObstacleBehavior>(*this); }
    void Act(TBody& body) const override;
};

// Stands still while the battery charges; measures the time it was active.
class TChargeBehavior final : public TBehavior {
public:
    TChargeBehavior() { Name = "Charge"; }
    std::unique_ptr<TBehavior> Clone() const override { return std::make_unique<TChargeBehavior>(*this); }
    void Act(TBody& body) const override;
};

// 1-based owning list; Add stores a copy.
class TBehaviorList {
public:
    TBehaviorList() = default;
    TBehaviorList(const TBehaviorList& source);
    TBehaviorList& operator=(const TBehaviorList&) = delete;

    void Add(const TBehavior& behavior);
    int GetNumberOfBehaviors() const { return static_cast<int>(Items_.size()); }
    TBehavior& GetBehavior(int i);
    const TBehavior& GetBehavior(int i) const;

private:
    std::vector<std::unique_ptr<TBehavior>> Items_;
};

}  // namespace kesto
