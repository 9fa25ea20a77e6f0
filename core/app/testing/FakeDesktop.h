/*
 * Fakes that touch no real desktop: calls that would act on it are counted or recorded in public
 * fields, and most queries answer from fields a test can set beforehand.
 */
#pragma once
// Fakes of the services only the main window uses.

#include <string>
#include <vector>

#include "core/about/VersionDialog.h"
#include "core/app/DesktopServices.h"

namespace mk::testing {

class FakeTaskbar : public ITaskbar {
public:
    void hideButton() override { ++hideButtonCalls; }
    int hideButtonCalls = 0;
};

class FakeFolders : public IFolders {
public:
    std::string executablePath() override { return exe; }
    std::vector<std::string> commandLineArguments() override { return args; }
    std::string documentsFolder() override { return documents; }
    // Only notes the path, in call order and with repeats kept; no folder is made.
    void createFolders(const std::string& path) override { created.push_back(path); }
    char pathDelimiter() override { return '\\'; }

    std::string exe = "C:\\Apps\\Mirokane\\Mirokane.exe";
    std::vector<std::string> args;
    std::string documents = "C:\\Users\\user\\Documents";
    std::vector<std::string> created;
};

class FakeVersionDialog : public IVersionDialog {
public:
    void showModal() override { ++shown; }
    int shown = 0;
};

}  // namespace mk::testing
