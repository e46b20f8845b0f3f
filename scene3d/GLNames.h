#pragma once
// Scene-object names: identifiers (or empty), compared without regard to case.
#include <string>

namespace scene3d {

// A letter or underscore, then letters, digits and underscores (ASCII).
bool IsValidIdent(const std::string& name);

// Case-insensitive comparison of ASCII names.
bool SameText(const std::string& a, const std::string& b);

// Raises EComponentError "''<name>'' is not a valid component name" unless the
// name is empty or a valid identifier.
void CheckComponentName(const std::string& name);

// Raises EComponentError "A component named <name> already exists".
[[noreturn]] void RaiseDuplicateName(const std::string& name);

}  // namespace scene3d
