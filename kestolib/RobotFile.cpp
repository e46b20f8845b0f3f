#include "kestolib/Robot.h"

#include "platform/Exceptions.h"

namespace kesto {

void TRobot::LoadFromFile(const std::string& fileName)
{
    throw platform::EFileError("Could not read robot file: " + fileName);
}

}  // namespace kesto
