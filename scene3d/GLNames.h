#pragma once
// Scene-object names: identifiers (or empty), compared without regard to case,
// by the platform's rule for component names.
#include <string>

#include "platform/Identifiers.h"

namespace scene3d {

using platform::IsValidIdent;
using platform::SameText;

// Raises EComponentError "''<name>'' is not a valid component name" unless the
// name is empty or a valid identifier.
void CheckComponentName(const std::string& name);

// Raises EComponentError "A component named <name> already exists".
[[noreturn]] void RaiseDuplicateName(const std::string& name);

}  // namespace scene3d
