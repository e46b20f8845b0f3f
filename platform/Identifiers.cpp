/*
 * Checks identifiers and folds case by hand over ASCII, independent of the locale.
 */
#include "platform/Identifiers.h"

namespace platform {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only A to Z change; other bytes, non-ASCII ones included, stay as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

bool IsValidIdent(std::string_view name)
{
    if (name.empty() || !IsLetter(name[0]))
        return false;
    for (char c : name)
        if (!IsLetter(c) && !IsDigit(c))
            return false;
    return true;
}

bool SameText(std::string_view a, std::string_view b)
{
    // Strings of different length never match, so the loop can index both.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = Lower(c);
    return lower;
}

}  // namespace platform
