#pragma once
// The version dialog's window: a Qt view of the core's VersionForm, created hidden and shown
// modally by the menu's バージョン情報.

#include <QDialog>

#include <memory>

#include "core/about/VersionForm.h"
#include "core/about/VersionDialog.h"
#include "core/settings/IniStore.h"
#include "platform/qt/common/ControlViews.h"
#include "platform/qt/common/FormServices.h"

namespace mk::qt {

struct VersionDialogDeps {
    QWidget* owner;       // the main window
    IIniStore& settings;  // Config.ini, for the optional site-address override
    IHttpHead& http;
    ITextMetrics& metrics;
    int dpi = 96;
    CoreCall call;
};

class VersionDialog : public QDialog, public IVersionDialog, public IFormHost {
public:
    explicit VersionDialog(VersionDialogDeps deps);
    ~VersionDialog() override;

    VersionForm& form() { return *form_; }
    ControlViews& views() { return *views_; }

    // Runs the update check, shows the dialog and returns when it is closed; the main window's
    // timer goes on ticking meanwhile.
    void showModal() override;

    // IFormHost
    void processMessages() override;
    void show() override;
    void setForeground() override;
    void close() override;
    TextSize outerSize() override;
    TextSize screenSize() override;

private:
    CoreCall call_;
    Shell shell_;
    std::unique_ptr<VersionForm> form_;
    std::unique_ptr<ControlViews> views_;
};

}  // namespace mk::qt
