/*
 * Raises EComponentError for a non-empty name that is not an identifier, and for a duplicate name
 * reported by the caller.
 */
#include "scene3d/GLNames.h"

#include "scene3d/GLErrors.h"

namespace scene3d {

void CheckComponentName(const std::string& name)
{
    if (!name.empty() && !IsValidIdent(name))
        throw EComponentError("''" + name + "'' is not a valid component name");
}

void RaiseDuplicateName(const std::string& name)
{
    throw EComponentError("A component named " + name + " already exists");
}

}  // namespace scene3d
