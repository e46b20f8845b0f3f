#pragma once
// Shared by the window tests: boxes caught instead of shown, and a decimal
// point fixed to '.' so the expected texts do not depend on the machine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "platform/Messages.h"
#include "platform/NumberText.h"

namespace plendortest {

class BoxCatcher {
public:
    BoxCatcher()
    {
        platform::SetDecimalSeparator('.');
        platform::SetMessageBoxHook([this](const platform::ShownBox& box) { Boxes.push_back(box); });
    }
    ~BoxCatcher() { platform::SetMessageBoxHook({}); }
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;

    std::string Last() const { return Boxes.empty() ? std::string() : Boxes.back().text; }
    std::vector<platform::ShownBox> Boxes;
};

inline std::string Text(const QLabel* l) { return l->text().toStdString(); }
inline std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace plendortest
