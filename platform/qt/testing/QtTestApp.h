#pragma once
// One QApplication for a test program, made on first use (listing the tests needs none). The
// tests run on the offscreen platform that ctest sets.

#include <QApplication>

#include <functional>

#include "platform/qt/common/ControlViews.h"

namespace mk::qt::testing {

inline QApplication& app() {
    static int argc = 1;
    static char name[] = "mirokane_qt_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// Runs each call into the core at once; an escaping error fails the test.
inline CoreCall directCall() {
    return [](const std::function<void()>& f) { f(); };
}

// Lets the queued user actions reach the core.
inline void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

}  // namespace mk::qt::testing
