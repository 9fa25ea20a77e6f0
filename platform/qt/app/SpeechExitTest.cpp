// The end of the program with the Qt event loop as its message pass and a speech library that
// queues work into that loop while it releases its engine.

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/app/testing/FakePlatform.h"
#include "core/settings/ScratchFolder.h"
#include "platform/linux/notify/SharedObjectSpeech.h"
#include "platform/qt/app/MainWindow.h"
#include "platform/qt/testing/QtTestApp.h"

namespace mk::qt {
namespace {

TEST(SpeechAtExit, WhatTheLibraryQueuedWhileReleasingRunsBeforeItIsUnloaded) {
    testing::app();
    mk::testing::ScratchFolder scratch;
    setenv("MK_SPEECH_EXIT_RECORD", scratch.file("record").c_str(), 1);
    mk::testing::FakePlatform fakes;
    MainWindow window{testing::directCall()};
    auto voice = lnx::makeVoice(MK_QUEUING_VOICE);
    MainForm form{fakes.platform({.host = &window, .voice = voice.get()})};
    window.bind(form);
    ASSERT_EQ(voice->speak("あ"), SpeechResult::Spoken);

    form.FormDestroy();
    EXPECT_EQ(scratch.read("record"), "dispatched\n");
    unsetenv("MK_SPEECH_EXIT_RECORD");
}

}  // namespace
}  // namespace mk::qt
