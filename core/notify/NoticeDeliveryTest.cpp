/*
 * Checks notice delivery against fakes that write into one shared event list, so that a test
 * compares both what was done and in what order. A Delivery ties the fakes together and passes
 * them to ShowNotice. The tables cover the choice of styles, the spoken text and the four speech
 * results, while the box's owner, caption and style are read from the dialogs fake's own record.
 */
#include "core/notify/NoticeDelivery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/FakeForms.h"
#include "core/testing/FakeSpeech.h"

namespace mk {
namespace {

using testing::FakeDialogs;
using testing::FakeVoice;
using Events = std::vector<std::string>;

// Spelled out here instead of using the header's constants, so that a changed message shows up as
// a failed test.
const std::string kNoVoiceData = "声のデータが存在しないためしゃべることができません。";
const std::string kSpeakingFailed = "しゃべるのに失敗しました。";

// Everything a delivery does, in one list in the order done: the dialogs' own entries
// ("box:", "message:"), "voice:" for what was spoken, and the window's "centre" and "balloon:".
struct Delivery {
    // Notes the text before the base fake answers, so an attempt that ends in a failure result
    // still leaves its "voice:" entry.
    class Voice : public FakeVoice {
    public:
        explicit Voice(Events& events) : events_(events) {}
        SpeechResult speak(const std::string& kana) override {
            events_.push_back("voice:" + kana);
            return FakeVoice::speak(kana);
        }

    private:
        Events& events_;
    };
    class Window : public INoticeWindow {
    public:
        explicit Window(Events& events) : events_(events) {}
        void bringBackCentred() override { events_.push_back("centre"); }
        void showBalloon(const std::string& title, const std::string& text) override {
            events_.push_back("balloon:" + title + "|" + text);
        }

    private:
        Events& events_;
    };

    // Must stay declared before voice and window: members are built in declaration order, and both
    // of those take a reference to this object's event list.
    FakeDialogs dialogs;
    Voice voice{dialogs.events};
    Window window{dialogs.events};

    void show(const DueNotice& notice, DeliveryStyles styles) {
        ShowNotice(notice, styles, voice, dialogs, window);
    }
};

const DueNotice kDaily{NoticeKind::Daily, 1, "PC起動から1日経ちました。"};
const DueNotice kHourly{NoticeKind::Hourly, 3, "PC作業開始から3時間経ちました。"};
constexpr DeliveryStyles kAll{.msgBox = true, .balloonHint = true, .voice = true};

TEST(ShowNotice, SpeaksThenShowsTheBoxThenTheBalloon) {
    // The box is on by default in DeliveryStyles, so a case without it has to switch it off
    // explicitly, while balloon and voice can simply be left out.
    const struct {
        const char* name;
        DueNotice notice;
        DeliveryStyles styles;
        Events events;
    } cases[] = {
        {"daily, every style",
         kDaily,
         kAll,
         {"voice:ぴーしーきどうから、いちにちたちました。", "box:PC起動から1日経ちました。",
          "centre", "balloon:Velkanis?|PC起動から1日経ちました。"}},
        {"hourly, every style",
         kHourly,
         kAll,
         {"voice:ぴーしーさ'ぎょうかいしから、<NUMK VAL=3 COUNTER=じかん>たちました。",
          "box:PC作業開始から3時間経ちました。",
          "balloon:Mirokane?|PC作業開始から3時間経ちました。"}},
        // Only the box brings the window back.
        {"daily, balloon only",
         kDaily,
         {.msgBox = false, .balloonHint = true},
         {"balloon:Velkanis?|PC起動から1日経ちました。"}},
        {"daily, box only", kDaily, {.msgBox = true}, {"box:PC起動から1日経ちました。", "centre"}},
        {"nothing chosen", kDaily, {.msgBox = false}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Delivery for each case starts with an empty event list.
        Delivery d;
        d.show(c.notice, c.styles);
        EXPECT_EQ(d.dialogs.events, c.events);
    }
}

// The event list holds only the box's text, so the remaining arguments are checked through the
// recorded box.
TEST(ShowNotice, TheBoxIsTheMainWindowsTopmostInformationBox) {
    Delivery d;
    d.show(kHourly, {.msgBox = true});
    ASSERT_EQ(d.dialogs.boxes.size(), 1u);
    const testing::ShownBox& box = d.dialogs.boxes[0];
    EXPECT_EQ(box.owner, DialogOwner::MainWindow);
    EXPECT_EQ(box.text, "PC作業開始から3時間経ちました。");
    EXPECT_EQ(box.caption, "Mirokane?");
    EXPECT_EQ(box.style.buttons, BoxButtons::Ok);
    EXPECT_EQ(box.style.icon, BoxIcon::Information);
    EXPECT_EQ(box.style.layer, BoxLayer::Topmost);
}

// One day has a wording of its own without a number tag, whereas one hour goes through the tag
// like any other count of hours.
TEST(ShowNotice, SpeaksTheKanaTextOfEachCount) {
    const struct {
        NoticeKind kind;
        int count;
        const char* kana;
    } cases[] = {
        {NoticeKind::Daily, 1, "ぴーしーきどうから、いちにちたちました。"},
        {NoticeKind::Daily, 2, "ぴーしーきどうから、<NUMK VAL=2 COUNTER=にち>たちました。"},
        {NoticeKind::Hourly, 1,
         "ぴーしーさ'ぎょうかいしから、<NUMK VAL=1 COUNTER=じかん>たちました。"},
        {NoticeKind::Hourly, 12,
         "ぴーしーさ'ぎょうかいしから、<NUMK VAL=12 COUNTER=じかん>たちました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kana);
        Delivery d;
        // The notice's own text is a dummy: the spoken words are built from kind and count alone.
        // With the box off, the voice entry should be the only event.
        d.show({c.kind, c.count, "text"}, {.msgBox = false, .voice = true});
        EXPECT_EQ(d.voice.spoken, std::vector<std::string>{c.kana});
        EXPECT_EQ(d.dialogs.events.size(), 1u);  // the voice alone
    }
}

// The voice entry comes first in all four cases because the attempt is noted whatever its result.
// Missing voice data and a refused text each add a message and carry on; a missing engine ends the
// list after its message.
TEST(ShowNotice, AVoiceFailureIsToldAndOnlyAMissingEngineDropsTheRest) {
    const std::string voice = "voice:ぴーしーきどうから、いちにちたちました。";
    const struct {
        const char* name;
        SpeechResult result;
        Events events;
    } cases[] = {
        {"spoken",
         SpeechResult::Spoken,
         {voice, "box:PC起動から1日経ちました。", "centre",
          "balloon:Velkanis?|PC起動から1日経ちました。"}},
        {"no voice data",
         SpeechResult::NoVoiceData,
         {voice, "message:" + kNoVoiceData, "box:PC起動から1日経ちました。", "centre",
          "balloon:Velkanis?|PC起動から1日経ちました。"}},
        {"no engine", SpeechResult::NoEngine, {voice, "message:" + kSpeakingFailed}},
        {"speaking refused",
         SpeechResult::Failed,
         {voice, "message:" + kSpeakingFailed, "box:PC起動から1日経ちました。", "centre",
          "balloon:Velkanis?|PC起動から1日経ちました。"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Delivery d;
        // Has to be set before show, which asks the voice during the call.
        d.voice.result = c.result;
        d.show(kDaily, kAll);
        EXPECT_EQ(d.dialogs.events, c.events);
    }
}

}  // namespace
}  // namespace mk
