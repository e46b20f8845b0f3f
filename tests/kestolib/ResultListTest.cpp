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

}  // namespace
