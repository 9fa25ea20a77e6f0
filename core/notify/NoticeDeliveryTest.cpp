#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/app/MainForm.h"
#include "core/testing/FakePlatform.h"

namespace mk {
namespace {

using testing::FakePlatform;

const std::string kNoVoiceData = "声のデータが存在しないためしゃべることができません。";
const std::string kSpeakingFailed = "しゃべるのに失敗しました。";

// A created window with the given styles checked; it records the balloons shown.
struct Delivery {
    FakePlatform fp;
    std::unique_ptr<MainForm> form = fp.createForm();
    std::vector<std::string> balloons;  // title + "|" + text

    Delivery(bool voice, bool box, bool balloon) {
        form->MenuVoice->setChecked(voice);
        form->MenuMsgBox->setChecked(box);
        form->MenuBalloonHint->setChecked(balloon);
        form->TrayIcon1.setObserver([this](TrayIcon& icon, TrayIcon::Event e) {
            if (e == TrayIcon::Event::Balloon) {
                balloons.push_back(icon.balloonTitle + "|" + icon.balloonHint);
                fp.dialogs.events.push_back("balloon");
            }
        });
    }
};

TEST(ShowNotice, SpeaksTheFixedTextsInTheAnsiCodePage) {
    const struct {
        NoticeKind kind;
        int count;
        const char* speech;
    } cases[] = {
        {NoticeKind::Daily, 1, "ぴーしーきどうから、いちにちたちました。"},
        {NoticeKind::Daily, 2, "ぴーしーきどうから、<NUMK VAL=2 COUNTER=にち>たちました。"},
        {NoticeKind::Hourly, 3,
         "ぴーしーさ'ぎょうかいしから、<NUMK VAL=3 COUNTER=じかん>たちました。"},
        {NoticeKind::Hourly, 1,
         "ぴーしーさ'ぎょうかいしから、<NUMK VAL=1 COUNTER=じかん>たちました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speech);
        Delivery d(true, false, false);
        d.form->ShowNotice("text", c.kind, c.count);
        ASSERT_EQ(d.fp.speech.played.size(), 1u);
        EXPECT_EQ(d.fp.speech.played[0], std::string("ansi:") + c.speech);
        EXPECT_EQ(d.fp.speech.lastArgs, (std::vector<std::uint32_t>{7, 100, 0, 0, 0}));
        EXPECT_TRUE(d.fp.dialogs.events.empty());
    }
}

TEST(ShowNotice, RunsVoiceThenBoxThenBalloon) {
    Delivery d(true, true, true);
    std::vector<std::string> seenInBox;
    d.fp.dialogs.whileModal = [&] {
        seenInBox = d.fp.speech.played;
        EXPECT_TRUE(d.balloons.empty());
    };
    d.form->ShowNotice("PC作業開始から3時間経ちました。", NoticeKind::Hourly, 3);
    EXPECT_EQ(seenInBox.size(), 1u);
    ASSERT_EQ(d.fp.dialogs.boxes.size(), 1u);
    const testing::ShownBox& box = d.fp.dialogs.boxes[0];
    EXPECT_EQ(box.owner, DialogOwner::MainWindow);
    EXPECT_EQ(box.text, "PC作業開始から3時間経ちました。");
    EXPECT_EQ(box.caption, "Mirokane?");
    EXPECT_EQ(box.flags, 0x40040u);
    EXPECT_EQ(d.balloons, std::vector<std::string>{"Mirokane?|PC作業開始から3時間経ちました。"});
    EXPECT_EQ(d.fp.speech.calls.front(), "load:C:\\Apps\\Mirokane\\f1\\AquesTalkDa.dll");
}

TEST(ShowNotice, TheDailyBoxBringsTheWindowBackCentred) {
    for (NoticeKind kind : {NoticeKind::Daily, NoticeKind::Hourly}) {
        Delivery d(false, true, true);
        d.form->Window.setWindowState(WindowState::Minimized);
        d.form->Window.setPosition(5, 6);
        d.fp.host.screen = {1025, 768};
        d.fp.host.outer = {470, 341};
        d.form->ShowNotice("PC起動から1日経ちました。", kind, 1);
        if (kind == NoticeKind::Daily) {
            EXPECT_EQ(d.form->Window.windowState(), WindowState::Normal);
            EXPECT_EQ(d.form->Window.left(), 277);
            EXPECT_EQ(d.form->Window.top(), 213);
            EXPECT_EQ(d.fp.host.showCalls, 1);
            EXPECT_EQ(d.fp.host.setForegroundCalls, 1);
            EXPECT_EQ(d.balloons, std::vector<std::string>{"Velkanis?|PC起動から1日経ちました。"});
        } else {
            EXPECT_EQ(d.form->Window.windowState(), WindowState::Minimized);
            EXPECT_EQ(d.form->Window.left(), 5);
            EXPECT_EQ(d.fp.host.showCalls, 0);
            EXPECT_EQ(d.fp.host.setForegroundCalls, 0);
        }
    }
}

TEST(ShowNotice, VoiceFailuresAndWhichStylesFollow) {
    const std::set<std::string> all = {"AquesTalkDa_Create", "AquesTalkDa_Play",
                                       "AquesTalkDa_Release"};
    const std::vector<std::string> boxAndBalloon = {"box:notice", "balloon"};
    struct Case {
        const char* name;
        bool loadable;
        std::set<std::string> exported;
        std::uint32_t instance;
        std::int32_t playResult;
        std::vector<std::string> events;
        bool played;
    };
    const Case cases[] = {
        {"library missing",
         false,
         all,
         7,
         0,
         {"message:" + kNoVoiceData, "box:notice", "balloon"},
         false},
        {"only Create exported",
         true,
         {"AquesTalkDa_Create"},
         7,
         0,
         {"message:" + kNoVoiceData, "box:notice", "balloon"},
         false},
        {"Release missing",
         true,
         {"AquesTalkDa_Create", "AquesTalkDa_Play"},
         7,
         0,
         {"message:" + kNoVoiceData, "box:notice", "balloon"},
         false},
        {"no instance", true, all, 0, 0, {"message:" + kSpeakingFailed}, false},
        {"speaking refused",
         true,
         all,
         7,
         1,
         {"message:" + kSpeakingFailed, "box:notice", "balloon"},
         true},
        {"spoken", true, all, 7, 0, boxAndBalloon, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Delivery d(true, true, true);
        d.fp.speech.loadable = c.loadable;
        d.fp.speech.exported = c.exported;
        d.fp.speech.createResult = c.instance;
        d.fp.speech.playResult = c.playResult;
        d.form->ShowNotice("notice", NoticeKind::Hourly, 2);
        EXPECT_EQ(d.fp.dialogs.events, c.events);
        EXPECT_EQ(!d.fp.speech.played.empty(), c.played);
    }
}

TEST(ShowNotice, RetriesTheLibraryAndTheInstanceOnLaterNotices) {
    Delivery missing(true, false, false);
    missing.fp.speech.loadable = false;
    missing.form->ShowNotice("a", NoticeKind::Hourly, 1);
    missing.form->ShowNotice("b", NoticeKind::Hourly, 2);
    EXPECT_EQ(missing.fp.dialogs.messages, (std::vector<std::string>{kNoVoiceData, kNoVoiceData}));
    EXPECT_EQ(missing.form->AquesTalk_DLLHandle, 0u);

    // A library without its entry points stays loaded and is searched again.
    Delivery partial(true, false, false);
    partial.fp.speech.exported = {"AquesTalkDa_Create"};
    partial.form->ShowNotice("a", NoticeKind::Hourly, 1);
    partial.form->ShowNotice("b", NoticeKind::Hourly, 2);
    EXPECT_EQ(partial.fp.speech.calls,
              (std::vector<std::string>{"load:C:\\Apps\\Mirokane\\f1\\AquesTalkDa.dll",
                                        "lookup:AquesTalkDa_Create", "lookup:AquesTalkDa_Play",
                                        "lookup:AquesTalkDa_Create", "lookup:AquesTalkDa_Play"}));

    // The instance is created once it can be, and then kept.
    Delivery noInstance(true, false, false);
    noInstance.fp.speech.createResult = 0;
    noInstance.form->ShowNotice("a", NoticeKind::Hourly, 1);
    noInstance.fp.speech.createResult = 9;
    noInstance.form->ShowNotice("b", NoticeKind::Hourly, 2);
    noInstance.form->ShowNotice("c", NoticeKind::Hourly, 3);
    EXPECT_EQ(
        std::count(noInstance.fp.speech.calls.begin(), noInstance.fp.speech.calls.end(), "create"),
        2);
    EXPECT_EQ(std::count(noInstance.fp.speech.calls.begin(), noInstance.fp.speech.calls.end(),
                         "load:C:\\Apps\\Mirokane\\f1\\AquesTalkDa.dll"),
              1);
    EXPECT_EQ(noInstance.fp.speech.played.size(), 2u);
    EXPECT_EQ(noInstance.form->AquesTalkDaHandle, 9u);
}

TEST(ShowNotice, NoStyleShowsAndSpeaksNothing) {
    Delivery d(false, false, false);
    d.form->ShowNotice("notice", NoticeKind::Daily, 1);
    EXPECT_TRUE(d.fp.dialogs.events.empty());
    EXPECT_TRUE(d.fp.speech.calls.empty());
    EXPECT_EQ(d.fp.host.showCalls, 0);
}

TEST(SpeechEngine, ReleasedBeforeTheLibraryIsUnloadedAtDestruction) {
    Delivery spoken(true, false, false);
    spoken.form->ShowNotice("a", NoticeKind::Hourly, 1);
    spoken.fp.speech.calls.clear();
    spoken.fp.host.onProcessMessages = [&] { spoken.fp.speech.calls.push_back("pass"); };
    spoken.form->FormDestroy();
    EXPECT_EQ(spoken.fp.speech.calls, (std::vector<std::string>{"release:7", "pass", "unload"}));

    Delivery silent(false, true, false);
    silent.form->ShowNotice("a", NoticeKind::Hourly, 1);
    silent.form->FormDestroy();
    EXPECT_TRUE(silent.fp.speech.calls.empty());
}

}  // namespace
}  // namespace mk
