// The bytes of Config.ini as the program writes them: sections, keys, their order and the value
// texts must stay what earlier versions wrote and read, whatever the code behind them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/app/MainForm.h"
#include "core/app/testing/FakePlatform.h"
#include "core/settings/IniFile.h"
#include "core/settings/ScratchFolder.h"

namespace mk {
namespace {

using testing::FakePlatform;
using testing::ScratchFolder;

struct NoSync : IFileSync {
    bool syncFile(const std::string&) override { return true; }
    void syncFolder(const std::string&) override {}
};

// Every path opens the one real file store in a scratch folder.
class ScratchStores : public IIniStoreFactory {
public:
    IIniStore& open(const std::string&) override { return store; }
    ScratchFolder folder;
    NoSync sync;
    IniFileStore store{folder.file("Config.ini"), sync};
};

// Creates the window over `before` (no file when empty), lets it determine the start times,
// runs `use`, closes it and gives the file's bytes.
std::string bytesAfter(const std::string& before, const std::function<void(MainForm&)>& use) {
    FakePlatform fp;
    ScratchStores stores;
    if (!before.empty()) {
        stores.folder.write("Config.ini", before);
    }
    MainForm form(fp.platform({.iniFiles = &stores}));
    form.FormCreate();
    form.Timer1.tick();
    use(form);
    bool canClose = true;
    form.FormCloseQuery(canClose);
    return stores.folder.read("Config.ini");
}

TEST(ConfigBytes, StayWhatEarlierVersionsWrote) {
    const struct {
        const char* name;
        std::string before;
        std::function<void(MainForm&)> use;
        std::string after;
    } cases[] = {
        {"a first run that changes nothing keeps the clock only", "", [](MainForm&) {},
         "[SystemStartTime]\r\nValue=2021/04/22 8:05:03\r\n"
         "[TotalSleepingSeconds]\r\nValue=0\r\n"
         "[SleepEndTime]\r\nValue=2021/04/22 8:05:03\r\n"},
        {"every option clicked once, in the menu's order", "",
         [](MainForm& f) {
             f.menu.MenuShowHourMsg->click();
             f.menu.MenuMsgHour[3]->click();
             f.menu.MenuShowRunedMsg->click();
             f.menu.MenuMsgBox->click();
             f.menu.MenuBalloonHint->click();
             f.menu.MenuVoice->click();
             f.menu.MenuNoShowDialogOnPower->click();
             f.menu.MenuNoShowInfoWindowOnResume->click();
         },
         "[ShowHourMsg]\r\nValue=1\r\nInterval=3\r\n"
         "[ShowRunedMsg]\r\nValue=1\r\n"
         "[MsgShowStyle]\r\nMsgBox=0\r\nBalloonHint=1\r\nVoice=1\r\n"
         "[NoShowDialogOnPower]\r\nValue=1\r\n"
         "[NoShowInfoWindowOnResume]\r\nValue=1\r\n"
         "[SystemStartTime]\r\nValue=2021/04/22 8:05:03\r\n"
         "[TotalSleepingSeconds]\r\nValue=0\r\n"
         "[SleepEndTime]\r\nValue=2021/04/22 8:05:03\r\n"},
        {"a former version's file is converted and its keys keep their places",
         "[SystemStartTime]\r\nValue=2021/04/22 8:05:03\r\n"
         "[TotalSleepingSeconds]\r\nValue=60\r\n"
         "[ShowHourMsg]\r\nValue=yes\r\nInterval=9\r\n"
         "[MsgShowStyle]\r\nValue=1\r\n"
         "; kept as it stands\r\n"
         "[SleepEndTime]\r\nValue=2021/04/22 8:30:00\r\n",
         [](MainForm& f) {
             f.menu.MenuVoice->click();
             f.menu.MenuShowHourMsg->click();
         },
         "[SystemStartTime]\r\nValue=2021/04/22 8:05:03\r\n"
         "[TotalSleepingSeconds]\r\nValue=60\r\n"
         "[ShowHourMsg]\r\nValue=1\r\nInterval=9\r\n"
         "[MsgShowStyle]\r\nMsgBox=0\r\nBalloonHint=1\r\nVoice=1\r\n"
         "; kept as it stands\r\n"
         "[SleepEndTime]\r\nValue=2021/04/22 8:30:00\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytesAfter(c.before, c.use), c.after);
    }
}

}  // namespace
}  // namespace mk
