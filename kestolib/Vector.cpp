/*
 * Gives the vector its text form: elements 1 to Length in invariant number text, joined by sep; an
 * empty vector gives an empty string.
 */
#include "kestolib/Vector.h"

#include "platform/NumberText.h"

namespace kesto {

std::string TVector::AsString(char sep) const
{
    std::string text;
    for (int i = 1; i <= Length(); ++i) {
        if (i > 1)
            text += sep;
        text += platform::FloatToStrInvariant(GetVal(i));
    }
    return text;
}

}  // namespace kesto
