#pragma once
// What the 3D views make of an arena, stated once for the views and for the
// arena file reader, so that the reader refuses what a view cannot show and a
// view shows every arena the reader accepts. A view hangs one part per object,
// named after the object, beside parts it names itself (the robot and its
// sensors); scene names are identifiers, told apart without regard to letter
// case (platform/Identifiers.h). Each object makes a fixed number of parts.
#include "simulation/Arena.h"

#include <string>
#include <string_view>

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

// The scene parts one arena may make, far above any real room (the sample
// arena makes about 100). A part takes about 0.4 KB in the scene and 0.7 KB
// more in OpenGL's buffers while it is drawn, and its object up to 0.7 KB, so
// the most an arena can make stays near 300 MB: a 4 GB address space keeps
// ample room for the program and its OpenGL driver.
inline constexpr long long MaxArenaSceneParts = 200000;

}  // namespace taviro
