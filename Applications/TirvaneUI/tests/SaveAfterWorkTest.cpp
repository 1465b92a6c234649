// Saves asked for while a tool's work runs on the document wait for its end with the window answering.

#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/SaveAfterWork.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <future>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

bool BusySign()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
}

// Without work a save goes on at once (the caller runs it). A save asked for during the work is kept:
// the busy cursor shows and the window's status bar says that the save waits; the save asked for last
// runs once after the work's end, and the message goes with it.
TEST(SaveAfterWorkTest, ASaveAskedDuringTheWorkWaitsWithTheStatusBarSayingSo)
{
    QMainWindow main;
    auto* editing = new QWidget(&main);
    main.setCentralWidget(editing);
    main.show();
    std::vector<int> saves;
    SaveAfterWork queue(editing, [&saves](int type) { saves.push_back(type); });
    EXPECT_FALSE(queue.Keep(0)) << "no work runs: the caller saves at once";
    EXPECT_EQ(main.findChild<QStatusBar*>(), nullptr) << "the window keeps its layout";

    DocumentWork work;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    work.Run([released] { released.wait(); });
    ASSERT_TRUE(queue.IsWorkBusy());
    EXPECT_TRUE(queue.Keep(0));
    EXPECT_TRUE(queue.Keep(1));
    EXPECT_TRUE(queue.IsWaiting());
    EXPECT_TRUE(BusySign());
    QStatusBar* bar = main.findChild<QStatusBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    auto* text = bar->findChild<QLabel*>(SaveAfterWork::WAITING_LABEL);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->text(), SaveAfterWork::WaitingText());
    // A menu entry's tip shown meanwhile leaves it.
    QStatusTipEvent tip(QString{});
    QCoreApplication::sendEvent(&main, &tip);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(saves.empty());

    release.set_value();
    ASSERT_TRUE(Testing::WaitFor([&] { return !saves.empty(); }));
    EXPECT_EQ(saves, std::vector<int>{1}) << "one save, the last asked for";
    EXPECT_FALSE(queue.IsWaiting());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(BusySign());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
