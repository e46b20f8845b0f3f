#include "simulation/InformationLine.h"

namespace taviro {

void TInformationLine::Parse()
{
    Words.clear();
    const std::size_t n = Line.size();
    if (n <= 1) {
        // Empty and one-character lines read as blank, whatever the character.
        Words.emplace_back(" ");
    } else if (Line[0] == '#') {
        Words.push_back(Line);
    } else {
        // Editors indent with tabs: a tab separates words as a blank does.
        const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
        std::size_t i = 0;
        while (i < n) {
            const char c = Line[i];
            if (isBlank(c)) {
                ++i;
            } else if (c == '#') {
                break;  // the rest is a comment
            } else if (c == ':') {
                Words.emplace_back();  // a colon where a word would begin: empty word
                ++i;
            } else {
                const std::size_t start = i;
                while (i < n && !isBlank(Line[i]) && Line[i] != ':')
                    ++i;
                Words.push_back(Line.substr(start, i - start));
                if (i < n && Line[i] == ':')
                    ++i;  // the colon ending a word separates like a blank
            }
        }
    }
    Classify();
}

void TInformationLine::Classify()
{
    if (Words.empty())
        return;
    const std::string& first = Words.front();
    if (first == "object" || first == "Object") {
        if (Words.size() < 3)
            throw ELineError("a header line needs the words \"object\", a name and a class");
        IsAmbienceHeader = Words[2] == "TAmbience";
        IsObjectHeader = !IsAmbienceHeader;
    } else if (first == "end" || first == "End") {
        IsEnd = true;
    }
}

void TInformationLine::Clear()
{
    IsAmbienceHeader = false;
    IsObjectHeader = false;
    IsEnd = false;
    Words.clear();
    Line.clear();
}

}  // namespace taviro
