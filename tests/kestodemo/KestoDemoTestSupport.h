#pragma once
// Helpers of the kestodemo window tests: a fixture with a program folder that
// holds the sample files, a working folder for run folders and videos, a fixed
// clock and captured message boxes; and short ways to type, click and read.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kestodemo/OstraEvolution.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "tests/support/SuiteFolders.h"

namespace kestotest {

namespace fs = std::filesystem;

inline std::string SampleFolder() { return SourceDir() + "/data/kesto"; }

inline std::string ReadText(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return "<missing " + path + ">";
    return f.readAll().toStdString();
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

inline void WriteText(const std::string& path, const std::string& text)
{
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    f.write(text.data(), qint64(text.size()));
}

// 17 Dec 2026, 09:30:15 local time.
inline std::chrono::system_clock::time_point FixedNow()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 17;
    t.tm_hour = 9;
    t.tm_min = 30;
    t.tm_sec = 15;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

class KestoDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        program = root.filePath("program").toStdString();
        work = root.filePath("work").toStdString();
        fs::create_directories(program);
        fs::create_directories(work);
        if (fs::is_directory(SampleFolder()))
            for (const auto& entry : fs::directory_iterator(SampleFolder()))
                if (entry.is_regular_file())
                    fs::copy_file(entry.path(), fs::path(program) / entry.path().filename());
        oldDir = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(work));
        kestodemo::TOstraEvolutionForm::SetProgramFolder(program);
        platform::SetWallClock([] { return FixedNow(); });
        platform::SetMessageBoxHook([this](const platform::ShownBox& b) { boxes.push_back(b); });
        platform::SetDecimalSeparator('.');
    }

    void TearDown() override
    {
        platform::SetMessageBoxHook({});
        platform::SetOpenFileDialogHook({});
        platform::SetWallClock({});
        platform::SetTickClock({});
        platform::SetDecimalSeparator('.');
        kestodemo::TOstraEvolutionForm::SetProgramFolder("");
        QDir::setCurrent(oldDir);
    }

    // The window with the sample files named (relative to the program folder)
    // and a small, quick evolution: every utility 0 (range 0), so MoveForward
    // drives the whole 0.05 s and every fitness is 5 steps * 0.001 m.
    std::unique_ptr<kestodemo::TOstraEvolutionForm> SmallForm()
    {
        auto form = std::make_unique<kestodemo::TOstraEvolutionForm>();
        form->ArenaFileNameBox->setText(QString::fromStdString(SampleArena()));
        form->RobotFileNameBox->setText(QString::fromStdString(SampleRobot()));
        form->PopulationSizeBox->setText("3");
        form->MaximumSimulationTimeBox->setText("0.05");
        form->CoefficientRangeBox->setText("0.0");
        return form;
    }

    // Presses Run, and Pause while the last individual is evaluated: exactly
    // one generation, bred too, whatever the machine's speed.
    static void RunOneGeneration(kestodemo::TOstraEvolutionForm& form)
    {
        const int last = form.EA->Population.GetNumberOfIndividuals();
        WhenIndividual(form, last, [&form] { form.PauseButton->click(); });
        form.RunButton->click();
    }

    // Runs f once, when the run comes to individual n of a generation.
    template <class F>
    static void WhenIndividual(kestodemo::TOstraEvolutionForm& form, int n, F f)
    {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection =
            QObject::connect(form.IndividualBox, &QLineEdit::textChanged, [connection, n, f](const QString& t) {
                if (t == QString::number(n)) {
                    QObject::disconnect(*connection);
                    f();
                }
            });
    }

    static std::string SampleArena() { return "KestoArena.txt"; }
    static std::string SampleRobot() { return "ExplorationRobot.txt"; }

    std::string ErrorTexts() const
    {
        std::string all;
        for (const auto& b : boxes)
            all += b.text + "\n";
        return all;
    }

    QTemporaryDir root;
    std::string program, work;
    QString oldDir;
    std::vector<platform::ShownBox> boxes;
};

// Enabled state of Initialize, Run, Pause, Inspect, End, Close as a string of
// 1 and 0, for one comparison per state.
inline std::string Buttons(const kestodemo::TOstraEvolutionForm& f)
{
    std::string s;
    for (const QPushButton* b :
         {f.InitializeButton, f.RunButton, f.PauseButton, f.InspectButton, f.EndButton, f.CloseButton})
        s += b->isEnabled() ? '1' : '0';
    return s;
}

inline std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

}  // namespace kestotest
