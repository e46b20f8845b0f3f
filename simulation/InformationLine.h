#pragma once
// One line of an arena file, split into words. Blanks, tabs and colons separate words,
// a '#' where a word would begin starts a comment; the first word tells a block
// header ("object"/"Object") and a closing line ("end"/"End") from a property line.
#include "platform/Exceptions.h"

#include <string>
#include <vector>

namespace taviro {

// A line that cannot be what it claims to be (a header without its class word);
// the reader adds the file and the line number.
class ELineError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

class TInformationLine {
public:
    void SetLine(std::string text) { Line = std::move(text); }
    // Replaces Words by the words of Line, then classifies them.
    void Parse();
    // Sets the flags from the words; a header needs three words (ELineError).
    void Classify();
    void Clear();

    int WordCount() const { return static_cast<int>(Words.size()); }
    // Word i, 1-based.
    const std::string& Word(int i) const
    {
        PLATFORM_ASSERT(i >= 1 && i <= WordCount());
        return Words[static_cast<std::size_t>(i - 1)];
    }

    std::string Line;
    std::vector<std::string> Words;
    bool IsAmbienceHeader = false;
    bool IsObjectHeader = false;
    bool IsEnd = false;
};

}  // namespace taviro
