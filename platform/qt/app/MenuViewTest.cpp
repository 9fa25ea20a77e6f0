// What the accessibility bus cannot show of the tray menu: which items form the exclusive
// interval choice, which carry marks, and that the marks follow the model.
#include "platform/qt/common/MenuView.h"

#include <gtest/gtest.h>

#include <QActionGroup>

#include "core/app/testing/FakePlatform.h"
#include "platform/qt/testing/QtTestApp.h"

namespace mk::qt {
namespace {

using testing::app;
using testing::directCall;
using testing::settle;

// The order of the members matters: they are built from top to bottom and destroyed in reverse, so
// the form is there before the view that is built on its PopupMenu1 and is still alive when that
// view goes.
struct MenuFixture : ::testing::Test {
    QApplication& application = app();  // before any widget
    mk::testing::FakePlatform platform;
    std::unique_ptr<MainForm> form = platform.createForm();
    MenuView view{form->PopupMenu1, directCall()};

    QAction* of(const MenuItem* item) { return view.action(item); }
    // Finds a submenu by its caption, accelerator mark included, among the top-level entries only.
    // It returns null when no entry with that text has a submenu, which the order test checks
    // before it counts the entries.
    QMenu* submenuOf(const MenuItem* item) {
        for (QAction* a : view.menu()->actions()) {
            if (a->menu() != nullptr && a->text() == QString::fromStdString(item->caption())) {
                return a->menu();
            }
        }
        return nullptr;
    }
};

TEST_F(MenuFixture, TopLevelItemsKeepTheModelsOrderSeparatorsAndAccelerators) {
    QStringList texts;
    for (QAction* a : view.menu()->actions()) {
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    }
    EXPECT_EQ(texts,
              (QStringList{"PC作業開始から一定時間ごとに通知する(&H)", "通知の間隔(&I)",
                           "PC起動から1日経過ごとに通知する(&M)", "通知方法(&S)",
                           "電源操作で確認ダイアログを出さない(&D)",
                           "スリープ/休止状態から復帰後に情報画面を表示しない", "-", "情報表示(&S)",
                           "-", "ヘルプ(&R)", "バージョン情報(&V)", "-", "終了(&E)"}));
    ASSERT_NE(submenuOf(form->menu.MenuMsgHourInterval), nullptr);
    ASSERT_NE(submenuOf(form->menu.MenuMsgShowStyle), nullptr);
    EXPECT_EQ(submenuOf(form->menu.MenuMsgShowStyle)->actions().size(), 3);
}

TEST_F(MenuFixture, IntervalItemsAreOneExclusiveGroupOfFive) {
    // The interval items are indexed by their number of hours, 1 to 5, so item 1 stands for the
    // group here and slot 0 is not touched.
    QActionGroup* group = of(form->menu.MenuMsgHour[1])->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions().size(), 5);
    for (int n = 1; n <= 5; ++n) {
        QAction* a = of(form->menu.MenuMsgHour[static_cast<std::size_t>(n)]);
        EXPECT_EQ(a->actionGroup(), group);
        EXPECT_TRUE(a->isCheckable());
        // A new form starts with an interval of 1, so only the first item is marked.
        EXPECT_EQ(a->isChecked(), n == 1) << n;
    }
}

TEST_F(MenuFixture, CheckItemsShowTheModelsMarksAndPlainItemsNone) {
    struct Row {
        const MenuItem* item;
        bool checkable;
        bool checked;
    };
    const Row rows[] = {
        {form->menu.MenuMsgBox, true, true},         // a checked option
        {form->menu.MenuBalloonHint, false, false},  // an unchecked option: no empty box
        {form->menu.MenuShowHourMsg, false, false},
        {form->menu.MenuHelp, false, false},  // a plain command
        {form->menu.MenuEnd, false, false},
    };
    for (const Row& r : rows) {
        QAction* a = of(r.item);
        ASSERT_NE(a, nullptr) << r.item->name();
        EXPECT_EQ(a->isCheckable(), r.checkable) << r.item->name();
        EXPECT_EQ(a->isChecked(), r.checked) << r.item->name();
        // Options outside a group can be switched independently; in the exclusive group, marking
        // one would clear another.
        EXPECT_EQ(a->actionGroup(), nullptr) << r.item->name();
    }
}

TEST_F(MenuFixture, ChoosingAnItemReachesTheFormAndTheMarksFollowIt) {
    // The interval goes from 1 to 3. All five items are checked afterwards, because item 1 has to
    // lose its mark when item 3 gains one.
    of(form->menu.MenuMsgHour[3])->trigger();
    settle();
    EXPECT_EQ(form->reminderOptions().interval, 3);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(of(form->menu.MenuMsgHour[static_cast<std::size_t>(n)])->isChecked(), n == 3)
            << n;
    }

    // This option starts out not even checkable, as the test above shows, so the view has to make
    // it checkable as well as mark it once hourly is on.
    of(form->menu.MenuShowHourMsg)->trigger();
    settle();
    EXPECT_TRUE(form->reminderOptions().hourly);
    EXPECT_TRUE(of(form->menu.MenuShowHourMsg)->isChecked());

    // Chosen again, an option is cleared: the mark goes with it.
    of(form->menu.MenuMsgBox)->trigger();
    settle();
    EXPECT_FALSE(form->reminderOptions().styles.msgBox);
    EXPECT_FALSE(of(form->menu.MenuMsgBox)->isChecked());
}

TEST_F(MenuFixture, MarksChangedBehindTheMenusBackShowWhenItOpens) {
    // The form's handler is called directly, not through the QAction, so the first check finds the
    // mark still stale. The signal is emitted by hand in place of opening the submenu, and the
    // view must reread the model on it.
    form->MenuVoiceClick();
    EXPECT_FALSE(of(form->menu.MenuVoice)->isChecked());
    emit submenuOf(form->menu.MenuMsgShowStyle)->aboutToShow();
    EXPECT_TRUE(of(form->menu.MenuVoice)->isChecked());
}

}  // namespace
}  // namespace mk::qt
