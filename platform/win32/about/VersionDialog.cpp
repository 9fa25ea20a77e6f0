#include "platform/win32/Services.h"

namespace mk::win {

// Placeholder until the version dialog lands.
namespace {
class StubVersionDialog : public VersionDialogWindow {
public:
    HWND hwnd() const override { return nullptr; }
    void showModal() override {}
};
}  // namespace

std::unique_ptr<VersionDialogWindow> makeVersionDialog(const VersionDialogDeps&) {
    return std::make_unique<StubVersionDialog>();
}

}  // namespace mk::win
