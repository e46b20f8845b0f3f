/*
 * Puts Qt widgets behind the message layer: InstallMessageBoxes stores a title and registers
 * ShowBox as the presenter, and OpenFileDialog asks a test hook before the real dialog. Both hooks
 * live in function-local statics.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include <new>
#include <stdexcept>

namespace platform {

namespace {

std::function<std::optional<std::string>(const OpenFileRequest&)>& FileHook()
{
    static std::function<std::optional<std::string>(const OpenFileRequest&)> hook;
    return hook;
}

QString& BoxTitle()
{
    static QString title;
    return title;
}

QString Title()
{
    // An installed title wins, then the display name, then the plain application name.
    if (!BoxTitle().isEmpty())
        return BoxTitle();
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QApplication::applicationName() : name;
}

void ShowBox(const ShownBox& shown)
{
    // Without a widget application the box is dropped, not sent to standard error.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;  // no widgets to show a box with
    QMessageBox box(shown.kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, Title(),
                    QString::fromStdString(shown.text), QMessageBox::Ok, QApplication::activeWindow());
    // Modal: returns once the person presses OK.
    box.exec();
}

}  // namespace

void InstallMessageBoxes(const std::string& title)
{
    BoxTitle() = QString::fromStdString(title);
    SetMessagePresenter(ShowBox);
}

std::string ExceptionText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

void ShowCurrentException(std::exception_ptr error) { ShowErrorBox(ExceptionText(error)); }

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void SetOpenFileDialogHook(std::function<std::optional<std::string>(const OpenFileRequest&)> hook)
{
    FileHook() = std::move(hook);
}

std::optional<std::string> OpenFileDialog(QWidget* parent, const OpenFileRequest& request)
{
    // A set hook answers alone; the real dialog is not shown.
    if (FileHook())
        return FileHook()(request);
    const QString path = QFileDialog::getOpenFileName(parent, QString::fromStdString(request.title),
                                                      QString::fromStdString(request.initialDir),
                                                      QString::fromStdString(request.filter));
    // An empty path is how the dialog reports a cancel.
    if (path.isEmpty())
        return std::nullopt;
    return path.toStdString();
}

}  // namespace platform
