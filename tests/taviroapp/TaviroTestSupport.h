#pragma once
// Helpers of the taviroapp window tests: the sample arena, captured message
// boxes, and actions run from inside a window's own event loop (a modal
// dialog or a run in progress).
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Messages.h"
#include "tests/support/SuiteFolders.h"

namespace taviroapptest {

inline std::string SampleArena() { return SourceDir() + "/data/arenas/DefaultArena.txt"; }

// Boxes shown while it lives, kept instead of shown.
class BoxRecorder {
public:
    BoxRecorder()
    {
        platform::SetMessageBoxHook([this](const platform::ShownBox& box) { boxes.push_back(box); });
    }
    ~BoxRecorder() { platform::SetMessageBoxHook({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::string Texts() const
    {
        std::string all;
        for (const auto& b : boxes)
            all += b.text + "\n";
        return all;
    }
    std::vector<platform::ShownBox> boxes;
};

// Runs the action on the modal dialog that the next handler opens, once it is
// showing; the action must close it.
template <class Dialog>
void OnModal(std::function<void(Dialog&)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(*d);
        }
    });
    timer->start();
}

// Calls tick every time the event loop runs (a run's message points) until it
// returns true. A tick that never comes true fails the test after a minute and
// closes the open dialogs, which ends any run in them.
class Ticker : public QObject {
public:
    explicit Ticker(std::function<bool()> tick) : Tick_(std::move(tick))
    {
        Deadline_.start();
        connect(&Timer_, &QTimer::timeout, this, [this] {
            if (Done_)
                return;
            if (Deadline_.elapsed() > 60000) {
                Done_ = true;
                Timer_.stop();
                ADD_FAILURE() << "gave up waiting at a message point";
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && w->inherits("QDialog"))
                        w->close();
                return;
            }
            if (Tick_()) {
                Done_ = true;
                Timer_.stop();
            }
        });
        Timer_.start(0);
    }
    bool Done() const { return Done_; }

private:
    std::function<bool()> Tick_;
    QTimer Timer_;
    QElapsedTimer Deadline_;
    bool Done_ = false;
};

// A folder of its own for files a test writes and breaks.
struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        path = std::filesystem::temp_directory_path()
            / ("taviroapp_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code e;
        std::filesystem::remove_all(path, e);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
    static int& counter()
    {
        static int c = 0;
        return c;
    }
};

// The sample arena copied into the folder under that name, with the pictures
// it names: the arena dialog refuses an arena whose textures are missing.
inline std::string CopySampleArena(const TempFolder& folder, const std::string& name)
{
    const std::filesystem::path sample(SampleArena());
    std::filesystem::copy_file(sample, folder.path / name);
    for (const auto& entry : std::filesystem::directory_iterator(sample.parent_path()))
        if (entry.path().extension() != ".txt" && !std::filesystem::exists(folder.path / entry.path().filename()))
            std::filesystem::copy_file(entry.path(), folder.path / entry.path().filename());
    return folder.File(name);
}

inline void WriteFile(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

}  // namespace taviroapptest
