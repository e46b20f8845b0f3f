#pragma once
// Errors of the scene layer. Each message is meant for a person and is shown
// unchanged by the default error box.
#include "platform/Exceptions.h"

namespace scene3d {

// A scene-object name that is not an identifier or is already taken.
class EComponentError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// A texture file that cannot be opened.
class ETexture : public platform::EFileError {
public:
    using platform::EFileError::EFileError;
};

// A picture file of an unknown kind or with malformed contents.
class EInvalidGraphic : public platform::EFileError {
public:
    using platform::EFileError::EFileError;
};

}  // namespace scene3d
