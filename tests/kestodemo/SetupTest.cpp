// setup.txt: read from and written to the program's folder, paths relative to
// it, faults reported without keeping the window from opening or closing; and
// the Browse buttons.
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "kestodemo/SetupFile.h"
#include "platform/TextLineReader.h"
#include "tests/kestodemo/KestoDemoTestSupport.h"

using namespace kestodemo;
using namespace kestotest;

class SetupFile : public KestoDemoTest {};

namespace {

// The writing end of a named pipe, waited for in a thread: a window that
// opens the pipe to read it gets its end of text at once instead of waiting
// for ever, and Opened() tells that it did.
class TPipeWriter {
public:
    explicit TPipeWriter(std::string path) : Path_(std::move(path))
    {
        Thread_ = std::thread([this] {
            const int end = ::open(Path_.c_str(), O_WRONLY);  // until a reader comes
            Opened_ = true;
            if (end >= 0)
                ::close(end);
        });
    }
    ~TPipeWriter() { Opened(); }

    // Whether a reader came before now; lets the thread end either way.
    bool Opened()
    {
        if (!Thread_.joinable())
            return OpenedBefore_;
        OpenedBefore_ = Opened_;
        const int reader = ::open(Path_.c_str(), O_RDONLY | O_NONBLOCK);
        Thread_.join();
        if (reader >= 0)
            ::close(reader);
        return OpenedBefore_;
    }

private:
    std::string Path_;
    std::atomic<bool> Opened_ = false;
    bool OpenedBefore_ = false;
    std::thread Thread_;
};

}  // namespace

TEST_F(SetupFile, RoundTripThroughTheProgramFolder)
{
    {
        TOstraEvolutionForm form;
        form.InitializeForm();
        EXPECT_EQ(Text(form.ArenaFileNameBox), "");  // no setup.txt yet
        form.ArenaFileNameBox->setText(QString::fromStdString(program + "/arenas/Pen.txt"));
        form.RobotFileNameBox->setText("robots/Explorer.txt");  // relative: kept
        form.show();
        form.CloseButton->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReadText(program + "/setup.txt"), "arenas/Pen.txt\nrobots/Explorer.txt\n");
    EXPECT_FALSE(fs::exists(work + "/setup.txt"));
    EXPECT_EQ(QDir::currentPath().toStdString(), work);  // the program leaves it alone

    TOstraEvolutionForm again;
    again.InitializeForm();
    EXPECT_EQ(Text(again.ArenaFileNameBox), "arenas/Pen.txt");
    EXPECT_EQ(Text(again.RobotFileNameBox), "robots/Explorer.txt");
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
}

TEST_F(SetupFile, ReadLines)
{
    const struct {
        const char* text;
        const char* arena;
        const char* robot;
    } table[] = {
        {"a.txt\r\nb.txt\r\n", "a.txt", "b.txt"},
        {"a.txt\rb.txt", "a.txt", "b.txt"},
        {"a.txt\n", "a.txt", ""},
        {"", "", ""},
        {"/abs/a.txt\n../b.txt\nextra\n", "/abs/a.txt", "../b.txt"},
        {"\xEF\xBB\xBF"
         "a.txt\r\nb.txt\r\n",
         "a.txt", "b.txt"},  // an editor's byte order mark
    };
    for (const auto& row : table) {
        WriteText(program + "/setup.txt", row.text);
        TOstraEvolutionForm form;
        form.ArenaFileNameBox->setText("old");
        form.InitializeForm();
        EXPECT_EQ(Text(form.ArenaFileNameBox), row.arena) << row.text;
        EXPECT_EQ(Text(form.RobotFileNameBox), row.robot) << row.text;
    }
}

TEST_F(SetupFile, PathsOutsideTheFolderAreWrittenRelative)
{
    EXPECT_EQ(RelativeToFolder("/a/b", "/a/b/c/d.txt"), "c/d.txt");
    EXPECT_EQ(RelativeToFolder("/a/b", "/a/x/d.txt"), "../x/d.txt");
    EXPECT_EQ(RelativeToFolder("/a/b", "d.txt"), "d.txt");
    EXPECT_EQ(RelativeToFolder("/a/b", ""), "");
    EXPECT_EQ(ResolveInFolder("/a/b", "c/../d.txt"), "/a/b/d.txt");
    EXPECT_EQ(ResolveInFolder("/a/b", "/x/d.txt"), "/x/d.txt");
}

// Whatever file a box names, it names the same one after a close and a new
// opening: a relative name comes back as typed, an absolute one relative to
// the program's folder.
TEST_F(SetupFile, EveryNameSurvivesARoundTrip)
{
    const std::string top = fs::path(program).parent_path().string();
    const struct {
        std::string typed;
        std::string loaded;  // empty: any text that names the same file
        std::string file;    // the file it names
    } table[] = {
        {":arena.txt", ":arena.txt", program + "/:arena.txt"},  // no resource path
        {":/arena.txt", ":/arena.txt", program + "/:/arena.txt"},
        {" my arena .txt", " my arena .txt", program + "/ my arena .txt"},
        {"../arenas/Pen.txt", "../arenas/Pen.txt", top + "/arenas/Pen.txt"},
        {"a/../b.txt", "a/../b.txt", program + "/b.txt"},
        {"Ärena über.txt", "Ärena über.txt", program + "/Ärena über.txt"},
        {program + "/sub/:a b.txt", "sub/:a b.txt", program + "/sub/:a b.txt"},
        {top + "/Ärenas/Pen.txt", "../Ärenas/Pen.txt", top + "/Ärenas/Pen.txt"},
        {"/elsewhere/arena.txt", "", "/elsewhere/arena.txt"},
        {"/", "", "/"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        {
            TOstraEvolutionForm form;
            form.ArenaFileNameBox->setText(QString::fromStdString(row.typed));
            form.RobotFileNameBox->setText(QString::fromStdString(row.typed));
            form.CloseButton->click();
        }
        TOstraEvolutionForm again;
        again.InitializeForm();
        for (const QLineEdit* box : {again.ArenaFileNameBox, again.RobotFileNameBox}) {
            const std::string loaded = Text(box);
            if (!row.loaded.empty()) {
                EXPECT_EQ(loaded, row.loaded);
            }
            EXPECT_EQ(ResolveInFolder(program, loaded), row.file) << loaded;
            const fs::path named = fs::path(loaded).is_absolute() ? fs::path(loaded) : fs::path(program) / loaded;
            EXPECT_EQ(named.lexically_normal(), fs::path(row.file).lexically_normal()) << loaded;
        }
    }
    EXPECT_TRUE(boxes.empty()) << ErrorTexts();
}

// The one byte order mark a setup file may start with is no part of the arena's
// name; any other is, and a first name that begins with one is written so that
// it reads back whole.
TEST_F(SetupFile, OnlyAByteOrderMarkAtTheStartIsSkipped)
{
    const std::string mark = "\xEF\xBB\xBF";
    const TSetupPaths read = ParseSetupText(mark + "a.txt\n" + mark + "b.txt\n");
    EXPECT_EQ(read.ArenaFileName, "a.txt");
    EXPECT_EQ(read.RobotFileName, mark + "b.txt");
    WriteSetupFile(program, {mark + "a.txt", mark + "b.txt"});
    const std::optional<TSetupLines> lines = ReadSetupFile(program);
    ASSERT_TRUE(lines.has_value());
    const TSetupPaths again = SetupPaths(*lines, SetupFileName);
    EXPECT_EQ(again.ArenaFileName, mark + "a.txt");
    EXPECT_EQ(again.RobotFileName, mark + "b.txt");
    // A kept first line that begins with a mark is written back behind another.
    WriteSetupFile(program, again, *lines);
    const std::optional<TSetupLines> kept = ReadSetupFile(program);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(SetupPaths(*kept, SetupFileName).ArenaFileName, mark + "a.txt");
}

// A line longer than any path is no setup file: reported, and the window opens.
TEST_F(SetupFile, OverlongLineGivesAMessageNamingTheLine)
{
    WriteText(program + "/setup.txt", "KestoArena.txt\n" + std::string(70000, 'x') + "\n");
    TOstraEvolutionForm form;
    form.InitializeForm();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(program + "/setup.txt\", line 2: the line is longer than"), std::string::npos)
        << boxes[0].text;
    EXPECT_EQ(Text(form.ArenaFileNameBox), "");
    EXPECT_EQ(Text(form.RobotFileNameBox), "");
}

// A control character is no part of a path: a NUL would cut it, a Ctrl-Z
// once ended the file. The file is refused naming its line, escaped.
TEST_F(SetupFile, ControlCharacterInAPathIsRefusedNamingTheLine)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string named;
    } table[] = {
        {"Kesto\0Arena.txt\nExplorationRobot.txt\n"s,
         "line 1: the path \"Kesto\\x00Arena.txt\" holds a control character"},
        {"KestoArena.txt\nExploration\x1A"
         "Robot.txt\n"s,
         "line 2: the path \"Exploration\\x1ARobot.txt\" holds a control character"},
        {"KestoArena.txt\n\tExplorationRobot.txt\n"s, "line 2: the path \"\\x09ExplorationRobot.txt\" holds"},
    };
    for (const auto& row : table) {
        boxes.clear();
        WriteText(program + "/setup.txt", row.text);
        TOstraEvolutionForm form;
        form.InitializeForm();
        ASSERT_EQ(boxes.size(), 1u) << row.named;
        EXPECT_NE(boxes[0].text.find(program + "/setup.txt\", " + row.named), std::string::npos) << boxes[0].text;
        EXPECT_EQ(Text(form.ArenaFileNameBox), "");
        EXPECT_EQ(Text(form.RobotFileNameBox), "");
    }
}

// Closing the window writes back, byte for byte, every line that the window
// could not read or that the person did not change, and only the changed
// lines anew.
TEST_F(SetupFile, LinesNotChangedAreWrittenBackAsTheyWere)
{
    using namespace std::string_literals;
    const std::string longLine(70000, 'x');
    const struct {
        std::string text;      // setup.txt before
        const char* robotBox;  // typed into the robot box before closing, or nullptr
        std::string written;   // setup.txt after
        std::size_t messages;  // boxes shown at opening
    } table[] = {
        {"Ar\xE9na.txt\nExplorationRobot.txt\n"s, nullptr, "Ar\xE9na.txt\nExplorationRobot.txt\n"s, 0},
        {longLine + "\nExplorationRobot.txt\n", nullptr, longLine + "\nExplorationRobot.txt\n", 1},
        {longLine + "\nExplorationRobot.txt\n", "Other.txt", longLine + "\nOther.txt\n", 1},
        {"Kesto\0Arena.txt\nExplorationRobot.txt\n"s, nullptr, "Kesto\0Arena.txt\nExplorationRobot.txt\n"s, 1},
        {"Ar\xE9na.txt\nExplorationRobot.txt\n"s, "Other.txt", "Ar\xE9na.txt\nOther.txt\n"s, 0},
        // A path that is read and left as it was comes back as it was written.
        {program + "/KestoArena.txt\r\nExplorationRobot.txt\r\n", nullptr,
         program + "/KestoArena.txt\nExplorationRobot.txt\n", 0},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.text.substr(0, 40));
        boxes.clear();
        WriteText(program + "/setup.txt", row.text);
        {
            TOstraEvolutionForm form;
            form.InitializeForm();
            EXPECT_EQ(boxes.size(), row.messages) << ErrorTexts();
            if (row.robotBox)
                form.RobotFileNameBox->setText(row.robotBox);
            form.show();
            form.close();
            EXPECT_FALSE(form.isVisible());
        }
        EXPECT_EQ(boxes.size(), row.messages) << ErrorTexts();
        const std::string written = ReadText(program + "/setup.txt");
        EXPECT_TRUE(written == row.written) << platform::QuotedText(written.substr(0, 200));
    }
}

TEST_F(SetupFile, UnreadableFileGivesAMessageAndTheWindowOpens)
{
    fs::create_directory(program + "/setup.txt");  // a folder where the file should be
    TOstraEvolutionForm form;
    form.InitializeForm();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("setup.txt"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(Text(form.ArenaFileNameBox), "");
}

// A setup.txt that is a named pipe is no file: refused as the arena and robot
// readers refuse one, without waiting for a writer, and the window opens with
// its defaults. The close neither writes into the pipe nor replaces it.
TEST_F(SetupFile, PipeIsRefusedWithoutWaitingAndLeftInItsPlace)
{
    const std::string path = program + "/setup.txt";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    TOstraEvolutionForm form;
    {
        TPipeWriter writer(path);
        form.InitializeForm();
        EXPECT_FALSE(writer.Opened()) << "the window opened the pipe";
    }
    ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
    EXPECT_EQ(boxes[0].text, "Could not read " + path + ": it is not a regular file.");
    EXPECT_EQ(Text(form.ArenaFileNameBox), "");
    EXPECT_EQ(Text(form.RobotFileNameBox), "");

    // A reader waits at the pipe, so a write into it would not block.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    form.ArenaFileNameBox->setText("KestoArena.txt");
    form.show();
    form.close();
    EXPECT_FALSE(form.isVisible());
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the window wrote into the pipe";
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(path));
    ASSERT_EQ(boxes.size(), 2u) << ErrorTexts();
    EXPECT_EQ(boxes[1].text, "Could not write " + path + ": it is not a regular file.");
}

// A line longer than any line kept (1 MiB) is reported when the window opens.
// Reading stops there, so neither it nor a line after it is known: the close
// leaves the file as it was, byte for byte, unless it needs no line it does
// not know, and says so when it cannot write what was typed.
TEST_F(SetupFile, LineTooLongToKeepLeavesTheFileAsItWas)
{
    const std::string huge(MaxSetupKeptLineLength + 1, 'x');
    const std::string first = huge + "\nExplorationRobot.txt\n";
    const std::string second = "KestoArena.txt\r\n" + huge + "\r\n";
    const std::string leftAsItWas = "Could not write " + program
        + "/setup.txt: it is left as it was, since its line 1 is longer than 1048576 characters and was not kept.";
    const struct {
        std::string text;      // setup.txt before
        const char* arenaBox;  // typed before closing, or nullptr
        const char* robotBox;
        int tooLong;          // the line the opening names
        std::string written;  // setup.txt after
        std::string refusal;  // the close's message, if any
    } table[] = {
        {first, nullptr, nullptr, 1, first, ""},
        {second, nullptr, nullptr, 2, second, ""},
        {first, nullptr, "Other.txt", 1, first, leftAsItWas},
        {first, "Pen.txt", nullptr, 1, first, leftAsItWas},  // line 2 was never read
        {first, "Pen.txt", "Other.txt", 1, "Pen.txt\nOther.txt\n", ""},
        {second, nullptr, "Other.txt", 2, "KestoArena.txt\nOther.txt\n", ""},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.arenaBox ? row.arenaBox : "-") + " " + (row.robotBox ? row.robotBox : "-") + " "
                     + std::to_string(row.tooLong));
        boxes.clear();
        WriteText(program + "/setup.txt", row.text);
        {
            TOstraEvolutionForm form;
            form.InitializeForm();
            ASSERT_EQ(boxes.size(), 1u) << ErrorTexts();
            EXPECT_NE(boxes[0].text.find("/setup.txt\", line " + std::to_string(row.tooLong)
                                         + ": the line is longer than 65536 characters"),
                      std::string::npos)
                << boxes[0].text.substr(0, 300);
            if (row.arenaBox)
                form.ArenaFileNameBox->setText(row.arenaBox);
            if (row.robotBox)
                form.RobotFileNameBox->setText(row.robotBox);
            form.show();
            form.close();
            EXPECT_FALSE(form.isVisible());
        }
        ASSERT_EQ(boxes.size(), row.refusal.empty() ? 1u : 2u) << ErrorTexts().substr(0, 300);
        if (!row.refusal.empty()) {
            EXPECT_EQ(boxes[1].text, row.refusal);
        }
        const std::string written = ReadText(program + "/setup.txt");
        EXPECT_TRUE(written == row.written)
            << platform::QuotedText(written.substr(0, 100)) << " of " << written.size() << " bytes";
    }
}

// A setup file that cannot be written is named with the system's reason.
TEST_F(SetupFile, UnwritableFileNamesTheSystemsReason)
{
    const std::string notAFolder = program + "/ExplorationRobot.txt";
    try {
        WriteSetupFile(notAFolder, {"KestoArena.txt", "ExplorationRobot.txt"});
        ADD_FAILURE() << "written";
    } catch (const platform::EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Could not write " + notAFolder + "/setup.txt (Not a directory)");
    }
}

TEST_F(SetupFile, UnwritableFileGivesAMessageAndTheWindowCloses)
{
    fs::create_directory(program + "/setup.txt");
    TOstraEvolutionForm form;
    form.show();
    form.close();  // the close box
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(program + "/setup.txt"), std::string::npos) << boxes[0].text;
}

// A name longer than a setup file's line, or with a control character, could
// not be read back: the setup file is left as it was, and the window closes
// all the same.
TEST_F(SetupFile, NameThatWouldNotReadBackIsNotWritten)
{
    const struct {
        QString name;
        std::string message;
    } table[] = {
        {QString(30000, QChar(0x20AC)),  // 90000 bytes
         "/setup.txt: the robot file name is longer than 65536 characters"},
        {"Explo\tration.txt", "/setup.txt: the robot file name \"Explo\\x09ration.txt\" holds a control character"},
    };
    for (const auto& row : table) {
        boxes.clear();
        WriteText(program + "/setup.txt", "KestoArena.txt\nExplorationRobot.txt\n");
        TOstraEvolutionForm form;
        form.InitializeForm();
        form.RobotFileNameBox->setText(row.name);
        form.show();
        form.close();
        EXPECT_FALSE(form.isVisible());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(program + row.message), std::string::npos) << boxes[0].text;
        EXPECT_EQ(ReadText(program + "/setup.txt"), "KestoArena.txt\nExplorationRobot.txt\n");
    }
}

TEST_F(SetupFile, BrowseStartsAtTheBoxFileOrTheProgramFolder)
{
    fs::create_directories(work + "/arenas");
    WriteText(work + "/arenas/Other.txt", "");
    std::vector<std::string> initialDirs;
    platform::SetOpenFileDialogHook([&](const platform::OpenFileRequest& r) -> std::optional<std::string> {
        initialDirs.push_back(r.initialDir);
        if (initialDirs.size() == 3)
            return std::nullopt;  // cancelled
        return work + "/arenas/Other.txt";
    });
    TOstraEvolutionForm form;
    form.ArenaFileNameBox->setText("missing.txt");
    form.BrowseArenaButton->click();
    EXPECT_EQ(Text(form.ArenaFileNameBox), work + "/arenas/Other.txt");
    form.BrowseArenaButton->click();
    form.RobotFileNameBox->setText(QString::fromStdString(SampleRobot()));
    form.BrowseRobotButton->click();
    EXPECT_EQ(Text(form.RobotFileNameBox), SampleRobot());  // cancelled: unchanged
    ASSERT_EQ(initialDirs.size(), 3u);
    EXPECT_EQ(initialDirs[0], program);
    EXPECT_EQ(initialDirs[1], work + "/arenas");
    EXPECT_EQ(initialDirs[2], program);  // a relative path is taken from the program folder
    EXPECT_EQ(QDir::currentPath().toStdString(), work);
}
