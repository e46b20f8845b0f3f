#include "simulation/Arena.h"

#include "platform/Exceptions.h"

namespace taviro {

TArena::TArena(const std::string& fileName, std::vector<std::string>* log)
{
    (void)log;
    throw platform::EFileError("Arena file \"" + fileName + "\": reading not available yet");
}

}  // namespace taviro
