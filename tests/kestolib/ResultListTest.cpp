// Result files: closing a list, the file's text, and writing without ever
// leaving half a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kestolib/ResultList.h"
#include "platform/Exceptions.h"
#include "tests/kestolib/KestoTestSupport.h"

using namespace kesto;

namespace {

using kestotest::ReadFile;

TEST(ResultItem, CloseMathematicaList)
{
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> closed;
    };
    const Case cases[] = {
        {{"X = {", "{0,1.000000},", "{1,2.000000},"}, {"X = {", "{0,1.000000},", "{1,2.000000}", "};"}},
        {{"X = {"}, {"X = {", "};"}},
        {{"X = {", "{1, 2}"}, {"X = {", "{1, 2}", "};"}},
        {{}, {"};"}},
    };
    for (const Case& k : cases) {
        TResultItem item;
        item.Lines = k.lines;
        item.CloseMathematicaList();
        EXPECT_EQ(item.Lines, k.closed);
    }
}

TEST(ResultList, ItemsInOrderOneEmptyLineBetweenFinalNewline)
{
    TResultItem header, list, empty;
    header.Add("(*");
    header.Add("Generation: 1");
    header.Add("*)");
    list.Add("U = {");
    list.Add("{0.000, 1,2},");
    list.CloseMathematicaList();
    TResultList results;
    results.Add(&header);
    results.Add(&list);
    results.Add(&empty);
    kestotest::TempFile dir("");
    const std::string name = (dir.Dir / "Robot_Gen_0.txt").string();
    results.WriteToFile(name);
    EXPECT_EQ(ReadFile(name), "(*\nGeneration: 1\n*)\n\nU = {\n{0.000, 1,2}\n};\n\n");
    // The list owns nothing: its items live on unchanged.
    EXPECT_EQ(list.Lines.size(), 3u);
    // Written again, the file is replaced, not appended to.
    header.Lines.pop_back();
    results.WriteToFile(name);
    EXPECT_EQ(ReadFile(name), "(*\nGeneration: 1\n\nU = {\n{0.000, 1,2}\n};\n\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir), {}), 2);  // robot.txt and the result
}

TEST(ResultList, UnwritableFileIsAnErrorAndLeavesNothing)
{
    TResultItem item;
    item.Add("X = {");
    TResultList results;
    results.Add(&item);
    kestotest::TempFile dir("old");
    try {
        results.WriteToFile((dir.Dir / "missing" / "out.txt").string());
        FAIL();
    } catch (const platform::EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("out.txt"), std::string::npos);
    }
    // A folder in the target's place: the old content stays, no partial file.
    std::filesystem::create_directory(dir.Dir / "taken");
    std::ofstream(dir.Dir / "taken" / "x") << "x";
    EXPECT_THROW(results.WriteToFile((dir.Dir / "taken").string()), platform::EFileError);
    EXPECT_EQ(ReadFile(dir.Path), "old");
    for (const auto& entry : std::filesystem::directory_iterator(dir.Dir))
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
}

// A file that cannot be written is named with the system's reason, as a
// robot file's and a video's are: a folder that is a file, a target that is a
// folder, a full disk.
TEST(ResultList, UnwritableFileNamesTheSystemsReason)
{
    TResultItem item;
    item.Add("X = {");
    TResultList results;
    results.Add(&item);
    kestotest::TempFile dir("old");
    std::filesystem::create_directory(dir.Dir / "taken");
    std::filesystem::create_symlink("/dev/full", dir.Dir / "full.txt.partial");
    const struct {
        std::string file;
        const char* reason;
    } table[] = {
        {dir.Path + "/out.txt", " (Not a directory)"},
        {(dir.Dir / "taken").string(), " (Is a directory)"},
        {(dir.Dir / "full.txt").string(), " (No space left on device)"},
    };
    for (const auto& row : table) {
        try {
            results.WriteToFile(row.file);
            ADD_FAILURE() << row.file << " is written";
        } catch (const platform::EFileError& e) {
            EXPECT_EQ(std::string(e.what()), "Could not write file: " + row.file + row.reason);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.Dir / "full.txt.partial")));
}

// Lists written as they grow give the file TResultList writes from the same
// lines, byte for byte, and leave nothing else behind.
TEST(ResultListWriter, WritesWhatTheResultListWrites)
{
    std::vector<std::string> longList;
    for (int i = 0; i < 20000; ++i)
        longList.push_back("{" + std::to_string(i) + ", 0.5, " + std::to_string(i * 7) + "},");
    const std::vector<std::vector<std::string>> lists[] = {
        {{"{0.000, 1,2},", "{0.010, 3,4},"}, {"{0.000, 5},"}, {}},
        {{"{1, 2}"}, {"no comma", "last,"}, {"a,b,"}},
        {longList, longList, {"x"}},
    };
    for (const auto& content : lists) {
        kestotest::TempFile dir("");
        const std::string name = (dir.Dir / "Robot_Gen_0.txt").string();
        TResultItem header;
        header.Add("(*");
        header.Add("Fitness: 0.5");
        header.Add("*)");
        std::vector<TResultItem> items(content.size());
        {
            TResultListWriter writer(name, {"A = {", "B = {", "C = {"});
            for (std::size_t list = 0; list < content.size(); ++list) {
                items[list].Add(std::string(1, char('A' + list)) + " = {");
                for (const std::string& line : content[list]) {
                    writer.Add(list, line);
                    items[list].Add(line);
                }
                items[list].CloseMathematicaList();
            }
            writer.Finish(header);
        }
        TResultList expected;
        expected.Add(&header);
        for (TResultItem& item : items)
            expected.Add(&item);
        EXPECT_TRUE(ReadFile(name) == expected.Text()) << content[0].size();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir), {}), 2);  // robot.txt and the result
    }
}

// A writer that does not finish leaves the folder as it was.
TEST(ResultListWriter, UnfinishedLeavesNothing)
{
    kestotest::TempFile dir("old");
    {
        TResultListWriter writer(dir.Path, {"A = {"});
        writer.Add(0, "{1},");
    }
    EXPECT_EQ(ReadFile(dir.Path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir), {}), 1);
}

// A full disk is reported with the file and the reason, and the parts go.
TEST(ResultListWriter, FullDiskNamesTheFileAndTheReason)
{
    kestotest::TempFile dir("old");
    const std::string name = (dir.Dir / "out.txt").string();
    std::filesystem::create_symlink("/dev/full", name + ".part1");
    try {
        TResultListWriter writer(name, {"A = {", "B = {"});
        for (int i = 0; i < 100000; ++i)
            writer.Add(0, "{" + std::to_string(i) + "},");
        writer.Finish({});
        FAIL() << "a full disk was not noticed";
    } catch (const platform::EFileError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    }
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir), {}), 1);
    EXPECT_THROW(TResultListWriter((dir.Dir / "missing" / "out.txt").string(), {"A = {"}), platform::EFileError);
}

}  // namespace
