/*
 * Owns the arena's objects and moves them. TArena keeps raw pointers to the Z cylinders as
 * obstacles and to the first floor added. It advances each position by velocity times dt and wraps
 * positions across the floor rectangle when Wrap is set. Objects are made by class name from
 * TArenaClasses, whose names are checked distinct at compile time. Saved states are restored by
 * index, so no object may be added between a save and a restore.
 */
#include "simulation/Arena.h"

#include "engine/RandomNumbers.h"

#include <cmath>
#include <cstdlib>

namespace taviro {

TArenaObject::TArenaObject() = default;

void TArenaObject::Move(double dt)
{
    // Indices 1 to 3 are X, Y and Z; velocity 2 over dt 0.5 moves a coordinate from 1 to 2.
    for (int k = 1; k <= 3; ++k)
        Position.SetVal(k, Velocity.GetVal(k) * dt + Position.GetVal(k));
}

namespace {

template <class... Classes>
constexpr bool NamesAreDistinct(TClassList<Classes...>)
{
    const std::string_view names[] = {Classes::ClassName...};
    for (std::size_t i = 0; i < sizeof...(Classes); ++i)
        for (std::size_t j = i + 1; j < sizeof...(Classes); ++j)
            if (names[i] == names[j])
                return false;
    return true;
}
// A class that inherits its base's name instead of stating its own is caught here.
static_assert(NamesAreDistinct(TArenaClasses{}), "two arena classes share a class name");

template <class... Classes>
std::unique_ptr<TArenaObject> CreateOfList(const std::string& className, TClassList<Classes...>)
{
    std::unique_ptr<TArenaObject> object;
    ((className == Classes::ClassName ? (object = std::make_unique<Classes>(), true) : false) || ...);
    return object;
}

}  // namespace

std::unique_ptr<TArenaObject> CreateArenaObject(const std::string& className)
{
    return CreateOfList(className, TArenaClasses{});
}

TArena::TArena() = default;

void TArena::AddObject(std::unique_ptr<TArenaObject> object)
{
    PLATFORM_ASSERT(object != nullptr);
    TArenaObject* raw = object.get();
    Objects_.push_back(std::move(object));
    // The raw pointers stay valid because each object lives behind a unique_ptr, which does not
    // move when Objects_ grows.
    if (auto* cylinder = dynamic_cast<TCylinderZ*>(raw))
        Obstacles_.push_back(cylinder);
    // Only the first floor counts; later floors are kept but ignored for bounds and wrapping.
    if (Floor_ == nullptr)
        Floor_ = dynamic_cast<const TBasicFloor*>(raw);
}

void TArena::SaveInitialState()
{
    InitialStates_.clear();
    InitialStates_.reserve(Objects_.size());
    for (const auto& object : Objects_) {
        TInitialState s;
        s.X = object->Position.GetVal(1);
        s.Y = object->Position.GetVal(2);
        s.Z = object->Position.GetVal(3);
        s.VX = object->Velocity.GetVal(1);
        s.VY = object->Velocity.GetVal(2);
        s.VZ = object->Velocity.GetVal(3);
        s.Angle = object->Angle;
        InitialStates_.push_back(s);
    }
}

void TArena::RestoreInitialState()
{
    // An object added after the last save has no entry to return to.
    PLATFORM_ASSERT(InitialStates_.size() == Objects_.size());
    for (std::size_t i = 0; i < Objects_.size(); ++i) {
        TArenaObject& object = *Objects_[i];
        const TInitialState& s = InitialStates_[i];
        object.Position.SetVal(1, s.X);
        object.Position.SetVal(2, s.Y);
        object.Position.SetVal(3, s.Z);
        object.Velocity.SetVal(1, s.VX);
        object.Velocity.SetVal(2, s.VY);
        object.Velocity.SetVal(3, s.VZ);
        object.Angle = s.Angle;
    }
}

bool TArena::GetFloorBounds(TFloorBounds& bounds) const
{
    if (Floor_ == nullptr)
        return false;
    const double x = Floor_->Position.GetVal(1);
    const double y = Floor_->Position.GetVal(2);
    // The floor is centred on its position: width 10 at x = 2 gives XMin -3 and XMax 7.
    bounds.XMin = x - Floor_->Width / 2;
    bounds.XMax = bounds.XMin + Floor_->Width;
    bounds.YMin = y - Floor_->Length / 2;
    bounds.YMax = bounds.YMin + Floor_->Length;
    return true;
}

void TArena::MoveObjects(double dt)
{
    // Bounds are taken once, before anything moves, so a moving floor does not
    // shift the rectangle part-way through a step.
    TFloorBounds b;
    const bool wrap = Wrap && GetFloorBounds(b);
    for (const auto& object : Objects_) {
        object->Move(dt);
        if (!wrap)
            continue;
        double* p = object->Position.Slots();
        // An object past an edge jumps to the opposite edge without keeping its overshoot: with
        // XMax 7, x = 7.5 becomes XMin.
        if (p[1] > b.XMax)
            p[1] = b.XMin;
        else if (p[1] < b.XMin)
            p[1] = b.XMax;
        if (p[2] > b.YMax)
            p[2] = b.YMin;
        else if (p[2] < b.YMin)
            p[2] = b.YMax;
    }
}

void TArena::RandomizeObstacleVelocities(std::int32_t seed, double minSpeed, double maxSpeed)
{
    // |seed| in 64 bits so that the most negative seed has an absolute value too.
    std::int64_t s = static_cast<std::int64_t>(seed);
    // The seed -5 gives 5, and 2147483647 reduces to 0 and then becomes 1, so the generator never
    // receives a zero seed.
    if (s < 0)
        s = -s;
    s %= 2147483647;
    if (s == 0)
        s = 1;
    TUniformRandomGenerator generator;
    generator.SetSeed(static_cast<std::uint32_t>(s));

    // pi to the 64-bit mantissa; the angle is formed in extended precision and
    // rounded to double once.
    constexpr long double pi = 3.141592653589793238462643383279502884L;
    for (TCylinderZ* obstacle : Obstacles_) {
        const double u1 = generator.NextUniform();
        // Two draws per obstacle, in list order, so the same seed and obstacles give the same
        // velocities; only X and Y are set, and Z velocity is kept.
        const double speed = minSpeed + u1 * (maxSpeed - minSpeed);
        const double u2 = generator.NextUniform();
        const double theta = static_cast<double>(static_cast<long double>(u2) * 2.0L * pi);
        obstacle->Velocity.SetVal(1, speed * std::cos(theta));
        obstacle->Velocity.SetVal(2, speed * std::sin(theta));
    }
}

}  // namespace taviro
