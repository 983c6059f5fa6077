#pragma once
// The application object the window tests need, made once for the whole test program: any test file
// of the program that includes this header (app/AppTestSupport.h does) brings it in.
#include "platform/ui/MenuShortcuts.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace apptest {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "quillora_tests";
        static char *argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        ui::MenuShortcuts::Install();
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

// An inline variable: one environment however many test files include this header.
[[maybe_unused]] inline ::testing::Environment *const gQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace apptest
