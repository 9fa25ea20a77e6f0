#include "platform/win32/Services.h"

namespace mk::win {

// Placeholder until the power operations' Windows side lands.
namespace {
class StubPower : public IPowerService {
public:
    bool enableShutdownPrivilege() override { return false; }
    bool exitWindows(unsigned, unsigned) override { return false; }
    bool setSystemPowerState(bool, bool) override { return false; }
};
}  // namespace

std::unique_ptr<IPowerService> makePowerService() { return std::make_unique<StubPower>(); }

}  // namespace mk::win
