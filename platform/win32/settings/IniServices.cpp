#include "platform/win32/Services.h"

namespace mk::win {

// Placeholder until the settings file's Windows side lands.
namespace {
class StubIni : public IIniStore {
public:
    bool fileExists() override { return false; }
    std::optional<std::string> readString(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    bool writeString(const std::string&, const std::string&, const std::string&) override {
        return true;
    }
    bool deleteKey(const std::string&, const std::string&) override { return true; }
    bool sectionHasKey(const std::string&, const std::string&) override { return false; }
    std::string path() override { return {}; }
};
class StubFactory : public IIniStoreFactory {
public:
    IIniStore& open(const std::string&) override { return store_; }

private:
    StubIni store_;
};
}  // namespace

std::unique_ptr<IIniStoreFactory> makeIniStoreFactory() { return std::make_unique<StubFactory>(); }

}  // namespace mk::win
