#pragma once
// Names of components (scene objects and the like): identifiers, compared
// without regard to letter case. Only ASCII letters count as letters.
#include <string>
#include <string_view>

namespace platform {

// A letter or underscore, then letters, digits and underscores.
bool IsValidIdent(std::string_view name);

// Equal without regard to letter case.
bool SameText(std::string_view a, std::string_view b);

// The text with its capital letters made small: SameText(a, b) exactly when
// LowerCase(a) == LowerCase(b), so it keys a table of names.
std::string LowerCase(std::string_view text);

}  // namespace platform
