#include "platform/win32/Services.h"

namespace mk::win {

// Placeholder until the start-up shortcut's Windows side lands.
namespace {
class StubShortcuts : public IShortcutService {
public:
    std::optional<std::string> specialFolder(int) override { return std::nullopt; }
    bool createLink(const std::string&, const std::string&, const std::string&,
                    const std::optional<std::string>&) override {
        return false;
    }
    std::optional<LinkInfo> readLink(const std::string&) override { return std::nullopt; }
    std::vector<std::string> ordinaryFiles(const std::string&) override { return {}; }
    bool deleteFile(const std::string&) override { return false; }
    std::string toLower(const std::string& s) override { return s; }
};
}  // namespace

std::unique_ptr<IShortcutService> makeShortcutService() {
    return std::make_unique<StubShortcuts>();
}

}  // namespace mk::win
