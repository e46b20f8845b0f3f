#pragma once
// Result files in list syntax: an item is a run of lines (a header, or a list
// "Name = {" ... "};"), a result list writes its items into one file.
#include <fstream>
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

// A result file of a header and lists that is written while the lists grow,
// so that its memory stays small however long they get: each list goes to a
// part file beside the file, and Finish writes the file as TResultList writes
// the header and the closed lists. Whatever is not finished is removed.
class TResultListWriter {
public:
    // One list per opening line ("U = {"). Raises platform::EFileError naming
    // the file when a part cannot be made.
    TResultListWriter(std::string fileName, const std::vector<std::string>& openings);
    ~TResultListWriter();
    TResultListWriter(const TResultListWriter&) = delete;
    TResultListWriter& operator=(const TResultListWriter&) = delete;

    // A line of list `list` (from 0), as TResultItem::Add takes it. Raises
    // platform::EFileError naming the file and the reason when it cannot be
    // written.
    void Add(std::size_t list, const std::string& line);
    // Closes the lists as CloseMathematicaList does and writes the file: the
    // header's lines, then the lists, one empty line between items; whole or
    // not at all. Raises as Add does.
    void Finish(const TResultItem& header);

private:
    struct TPart {
        std::string Path;
        std::ofstream Out;
        std::string Last;  // held back: closing the list may drop its comma
    };
    [[noreturn]] void Fail() const;

    std::string FileName_;
    std::vector<TPart> Parts_;
};

}  // namespace kesto
