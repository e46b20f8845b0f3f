#pragma once
// The world a robot is evaluated in: the objects of an arena file in file order,
// optional fog settings, and the saved initial state of every object. Only upright
// cylinders (TCylinderZ and descendants) are obstacles; everything else is scenery.
#include "engine/Matrices.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace taviro {

class TBasicFloor;
class TFloor;
class TWall;
class TOpening;
class TStandardTable;
class TStandardBookShelf;
class TOfficeChair;
class TStandardSofa;
class TCylinderZ;
class TSoftDrinkCan;
class TSoftDrinkCanZ;

template <class... Classes>
struct TClassList {
    template <class T>
    static constexpr bool Contains = (std::is_same_v<T, Classes> || ...);
};

// The arena's classes: the one list that the file reader and the 3D view walk.
// A visitor has one Visit per class of the list, so a consumer that leaves a class
// out cannot be instantiated.
using TArenaClasses = TClassList<TBasicFloor, TFloor, TWall, TOpening, TStandardTable, TStandardBookShelf, TOfficeChair,
                                 TStandardSofa, TCylinderZ, TSoftDrinkCan, TSoftDrinkCanZ>;

template <class T>
class TVisitOne {
public:
    virtual void Visit(T& object) = 0;

protected:
    ~TVisitOne() = default;
};

template <class List, template <class> class Qualify>
class TVisitorOver;
template <class... Classes, template <class> class Qualify>
class TVisitorOver<TClassList<Classes...>, Qualify> : public TVisitOne<Qualify<Classes>>... {
public:
    using TVisitOne<Qualify<Classes>>::Visit...;

protected:
    ~TVisitorOver() = default;
};

template <class T>
using TAsIs = T;
template <class T>
using TAsConst = const T;

// Visits the concrete class of an arena object: to change it, or to read it.
using TArenaObjectVisitor = TVisitorOver<TArenaClasses, TAsIs>;
using TConstArenaObjectVisitor = TVisitorOver<TArenaClasses, TAsConst>;

class TArenaObject {
public:
    TArenaObject();
    virtual ~TArenaObject() = default;
    virtual std::unique_ptr<TArenaObject> Clone() const = 0;
    // Calls visitor.Visit with the object as its concrete class.
    virtual void Accept(TArenaObjectVisitor& visitor) = 0;
    virtual void Accept(TConstArenaObjectVisitor& visitor) const = 0;

    // Component i of Position: 1 = x, 2 = y, 3 = z.
    double GetPosition(int i) const { return Position.GetVal(i); }
    void SetPosition(int i, double value) { Position.SetVal(i, value); }

    // Position[k] := Velocity[k] * dt + Position[k] for k = 1..3.
    void Move(double dt);

    std::string Name;
    TVector Position{3};         // m
    TVector Velocity{3};         // m/s
    double Angle = 0.0;          // turn about the vertical axis, degrees (3D view only)
    double Height = 0.0;         // m
    double Mass = -1.0;          // kg; -1: not given
    std::string Texture;         // image file name; empty: drawn in RGBColor
    TIntegerVector RGBColor{3};  // 0..255 each (not checked)

    // Where the object was read (0: made in code): its header line, and the
    // line that named each texture file, by key ("Texture", "SlopeTexture", ...).
    int Line = 0;
    std::map<std::string, int, std::less<>> TextureLines;
};

// Each concrete class clones itself and is visited as itself; it must be one of
// TArenaClasses and name itself in ClassName, the class word of arena files.
template <class Derived, class Base = TArenaObject>
class TArenaObjectOf : public Base {
public:
    std::unique_ptr<TArenaObject> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    void Accept(TArenaObjectVisitor& visitor) override
    {
        static_assert(TArenaClasses::Contains<Derived>, "an arena class missing from TArenaClasses");
        visitor.Visit(static_cast<Derived&>(*this));
    }
    void Accept(TConstArenaObjectVisitor& visitor) const override
    {
        static_assert(TArenaClasses::Contains<Derived>, "an arena class missing from TArenaClasses");
        visitor.Visit(static_cast<const Derived&>(*this));
    }
};

class TBasicFloor : public TArenaObjectOf<TBasicFloor> {
public:
    static constexpr std::string_view ClassName = "TBasicFloor";

    double Length = 0.0;  // along y
    double Width = 0.0;   // along x
    double TileLength = 1.0;
    double TileWidth = 1.0;
};

class TFloor : public TArenaObjectOf<TFloor> {
public:
    static constexpr std::string_view ClassName = "TFloor";

    double Length = 0.0;
    double Width = 0.0;
    bool HasCover = false;
    double TextureTileLength = 1.0;
    double TextureTileWidth = 1.0;
};

class TWall : public TArenaObjectOf<TWall> {
public:
    static constexpr std::string_view ClassName = "TWall";

    double Length = 0.0;
    double Thickness = 0.0;
    bool Transparent = false;
    bool HasWallPaper = false;
    // No default: a file that papers a wall with a texture gives both.
    double TextureTileLength = 0.0;
    double TextureTileHeight = 0.0;
};

class TOpening : public TArenaObjectOf<TOpening> {
public:
    static constexpr std::string_view ClassName = "TOpening";

    double OpeningBottom = 0.0;
    double OpeningHeight = 0.0;
    double Length = 0.0;
    double Thickness = 0.0;
    bool Transparent = false;
};

class TStandardTable : public TArenaObjectOf<TStandardTable> {
public:
    static constexpr std::string_view ClassName = "TStandardTable";

    double Length = 0.0;
    double Width = 0.0;
    double Thickness = 0.0;
    double LegWidth = 0.0;
};

class TStandardBookShelf : public TArenaObjectOf<TStandardBookShelf> {
public:
    static constexpr std::string_view ClassName = "TStandardBookShelf";

    double Length = 0.0;
    double Width = 0.0;
    int NumberOfShelves = 0;
    bool HasSurfaces = false;
    double MaterialThickness = 0.0;
};

class TOfficeChair : public TArenaObjectOf<TOfficeChair> {
public:
    static constexpr std::string_view ClassName = "TOfficeChair";

    double SeatHeight = 0.0;
    double SeatSize = 0.0;
    double ArmRestHeight = 0.0;
    double MaterialThickness = 0.0;
};

class TStandardSofa : public TArenaObjectOf<TStandardSofa> {
public:
    static constexpr std::string_view ClassName = "TStandardSofa";

    double Length = 0.0;
    double Width = 0.0;
    double BottomPlateThickness = 0.0;
    double CushionThickness = 0.0;
    int NumberOfSeats = 0;
    double ArmRestHeight = 0.0;
    double ArmRestWidth = 0.0;
    double LegHeight = 0.0;
    double MaterialThickness = 0.0;
};

// An obstacle: sensed, collided with and given random velocities.
class TCylinderZ : public TArenaObjectOf<TCylinderZ> {
public:
    static constexpr std::string_view ClassName = "TCylinderZ";

    double Radius = 0.0;
};

// Scenery only (not an obstacle).
class TSoftDrinkCan : public TArenaObjectOf<TSoftDrinkCan> {
public:
    static constexpr std::string_view ClassName = "TSoftDrinkCan";

    double Radius = 0.0;
    double TopRadius = 0.0;
    double BottomRadius = 0.0;
    double UpperSlopedSectionHeight = 0.0;
    double LowerSlopedSectionHeight = 0.0;
    std::string SlopeTexture;
    std::string TopBottomTexture;
};

// An obstacle of the Radius it inherits from TCylinderZ.
class TSoftDrinkCanZ : public TArenaObjectOf<TSoftDrinkCanZ, TCylinderZ> {
public:
    static constexpr std::string_view ClassName = "TSoftDrinkCanZ";

    double TopRadius = 0.0;
    double BottomRadius = 0.0;
    double UpperSlopedSectionHeight = 0.0;
    double LowerSlopedSectionHeight = 0.0;
    std::string SlopeTexture;
    std::string TopBottomTexture;
};

// A new object of the arena class of that name ("TBasicFloor", ...); null for a
// name that is no arena class.
std::unique_ptr<TArenaObject> CreateArenaObject(const std::string& className);

class TAmbience {
public:
    std::string Name;
    bool Fog = false;
    std::uint32_t FogColor = 0;  // red in the lowest byte, then green, then blue
    double FogStart = 0.0;
    double FogEnd = 0.0;
};

struct TInitialState {
    double X = 0, Y = 0, Z = 0;
    double VX = 0, VY = 0, VZ = 0;
    double Angle = 0;
};

struct TFloorBounds {
    double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

class TArena {
public:
    // An arena without objects (tests and builders).
    TArena();
    // Reads an arena file. A malformed or unreadable file raises
    // platform::EFileError naming the file, the line and the fault; no arena results.
    // So does a file a 3D view could not show (simulation/ArenaScene.h): names
    // that are no scene names or that repeat, negative sizes and objects
    // without extent (a size that must be above 0 left out too), texture tiles
    // a view cannot lay, more parts than a view may make. A switch is True or
    // False in any letter case; any other word is refused.
    // log, when given, receives one line per word read ("1 object", ...).
    explicit TArena(const std::string& fileName, std::vector<std::string>* log = nullptr);
    TArena(const TArena&) = delete;
    TArena& operator=(const TArena&) = delete;

    int GetNumberOfObjects() const { return static_cast<int>(Objects_.size()); }
    TArenaObject& GetObject(int i) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= GetNumberOfObjects());
        return *Objects_[static_cast<std::size_t>(i - 1)];
    }
    // Appends an object (takes ownership); keeps the obstacle list current.
    void AddObject(std::unique_ptr<TArenaObject> object);

    // The obstacles (TCylinderZ and descendants) in object order, for sensing and
    // collision tests without a class test per object and step.
    const std::vector<TCylinderZ*>& Obstacles() const { return Obstacles_; }

    const TAmbience* Ambience() const { return Ambience_.get(); }
    void SetAmbience(std::unique_ptr<TAmbience> ambience) { Ambience_ = std::move(ambience); }

    void SaveInitialState();
    void RestoreInitialState();
    const std::vector<TInitialState>& InitialStates() const { return InitialStates_; }

    // The rectangle of the first TBasicFloor; false (bounds untouched) when there is none.
    bool GetFloorBounds(TFloorBounds& bounds) const;
    bool HasFloor() const { return Floor_ != nullptr; }

    // Moves every object by dt seconds and wraps it at the floor bounds, taken once
    // before anything moves. Without a floor nothing wraps.
    void MoveObjects(double dt);

    // Gives every obstacle a random velocity from a MINSTD generator seeded with
    // seed (|seed| mod 2147483647, 0 taken as 1).
    void RandomizeObstacleVelocities(std::int32_t seed, double minSpeed, double maxSpeed);

    bool Wrap = false;
    // The file the arena was read from; empty for one made in code.
    std::string FileName;

private:
    std::unique_ptr<TAmbience> Ambience_;
    std::vector<std::unique_ptr<TArenaObject>> Objects_;
    std::vector<TInitialState> InitialStates_;
    std::vector<TCylinderZ*> Obstacles_;
    const TBasicFloor* Floor_ = nullptr;  // the first TBasicFloor, if any
};

}  // namespace taviro
