#include "scene3d/GLNames.h"

#include "scene3d/GLErrors.h"

namespace scene3d {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

bool IsValidIdent(const std::string& name)
{
    if (name.empty() || !IsAlpha(name[0]))
        return false;
    for (char c : name)
        if (!IsAlpha(c) && !IsDigit(c))
            return false;
    return true;
}

bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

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
