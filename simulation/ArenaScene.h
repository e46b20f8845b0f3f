#pragma once
// What the 3D views make of an arena, stated once for the views and for the
// arena file reader, so that the reader refuses what a view cannot show and a
// view shows every arena the reader accepts. A view hangs one part per object,
// named after the object, beside parts it names itself (the robot and its
// sensors); scene names are identifiers, told apart without regard to letter
// case (platform/Identifiers.h). Each object makes a fixed number of parts;
// floors and walls lay their textures in tiles.
#include "simulation/Arena.h"

#include <string>
#include <string_view>
#include <vector>

namespace taviro {

// The template robot's name, which its body's part in taviroapp's view carries.
inline constexpr std::string_view RobotSceneName = "Robot";
// The group of kestodemo's robot in its view.
inline constexpr std::string_view KestoRobotSceneName = "KestoRobot";
// The parts of taviroapp's robot per IR sensor, numbered from 1.
inline constexpr std::string_view SensorSphereSceneName = "IRSensorSphere";
inline constexpr std::string_view SensorDirectionSceneName = "IRSensorDir";
inline constexpr std::string_view SensorOpeningSceneName = "IRSensorOpening";

// The part of that kind of sensor `index`: "IRSensorSphere3".
std::string SensorPartSceneName(std::string_view kind, int index);

// Why an arena object cannot carry this name in a view, for a message that
// goes on "the name ... "; empty when it can. A name must also differ from
// every other object's name without regard to letter case.
std::string ObjectNameFault(std::string_view name);

// Shelves of a book shelf and seats of a sofa: more would only stall a view.
inline constexpr int MaxRepeatedParts = 1000;

// The scene parts a view makes for the object: its root and every part below.
long long ScenePartCount(const TArenaObject& object);

// A texture a view lays in tiles along one side of an object: as many whole
// tiles of size Tile as fit into Extent, truncated toward zero.
struct TTextureTiling {
    const char* Key;  // the tile size's key in arena files
    double Extent;    // m
    double Tile;      // m
};

// The tilings a view lays for the object, in the order it lays them: a basic
// floor's two sides always, textured or not; a covered floor's cover and a
// papered wall's paper only when the object names a texture. Other objects
// stretch their textures; tile sizes no tiling takes are never looked at.
std::vector<TTextureTiling> TextureTilings(const TArenaObject& object);

// Why a view cannot lay the tiling, for a message that goes on "the texture tile
// size <key> of <name> "; empty when it can. A tile size of 0 has no count, and
// a count must fit a view's int.
std::string TilingFault(const TTextureTiling& tiling);

// The number of tiles of a tiling without fault.
int TileCount(const TTextureTiling& tiling);

// The scene parts one arena may make, far above any real room (the sample
// arena makes about 100). A part takes about 0.4 KB in the scene and 0.7 KB
// more in OpenGL's buffers while it is drawn, and its object up to 0.7 KB, so
// the most an arena can make stays near 300 MB: a 4 GB address space keeps
// ample room for the program and its OpenGL driver.
inline constexpr long long MaxArenaSceneParts = 200000;

}  // namespace taviro
