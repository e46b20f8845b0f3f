#pragma once
// Result files in list syntax: an item is a run of lines (a header, or a list
// "Name = {" ... "};"), a result list writes its items into one file.
#include <string>
#include <vector>

namespace kesto {

class TResultItem {
public:
    void Add(const std::string& line) { Lines.push_back(line); }
    // Drops a comma that ends the last line and appends "};".
    void CloseMathematicaList();

    std::vector<std::string> Lines;
};

class TResultList {
public:
    // Not owned: the items must outlive the list's use of them.
    void Add(TResultItem* item);
    // The items' lines in order, one empty line between items, LF line ends and
    // a final newline. Written to a temporary file that then replaces the
    // target, so a failure leaves no half-written file; raises
    // platform::EFileError naming the file.
    void WriteToFile(const std::string& fileName) const;
    // The text WriteToFile writes.
    std::string Text() const;

    std::vector<TResultItem*> Items;
};

}  // namespace kesto
