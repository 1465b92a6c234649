/*
 * Checks how the tool box opens, closes, removes and disables its pages, both when pages toggle
 * independently and when only one may be open. The fixture fills a shown box with labels, clicks
 * the page buttons and reads the visibility of the page widgets. Signal spies count the changes,
 * so where a spy is created decides which signals a test sees.
 */
#include <TirvanePresetsUtil/EffectPresets/CustomToolBox.h>
#include <TirvanePresetsUtil/EffectPresets/CustomToolBoxButton.h>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {
namespace {

// Keeps the warnings logged while it lives.
class WarningSink : public google::LogSink
{
public:
    // Registration lasts as long as the object, so a block around a call limits which warnings are
    // collected.
    WarningSink() { google::AddLogSink(this); }
    ~WarningSink() override { google::RemoveLogSink(this); }

    using google::LogSink::send;
    void send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
              const char* message, size_t length) override
    {
        // The text is built from pointer and length, since glog passes its length separately.
        if (severity == google::GLOG_WARNING)
            warnings.emplace_back(message, length);
    }

    std::vector<std::string> warnings;
};

class CustomToolBoxTest : public ::testing::Test
{
protected:
    void Fill(int pages)
    {
        for (int i = 0; i < pages; ++i) {
            // The pointers are kept so that tests can look pages up or destroy them directly.
            pageWidgets.push_back(new QLabel(QString("page %1").arg(i)));
            box.addItem(pageWidgets.back(), QString("Page %1").arg(i));
        }
        // Without this, isVisible would be false for an open page as well, because a widget is
        // visible only when its parents are.
        box.show();
    }

    void Click(int index)
    {
        // The buttons are searched anew on each click and matched by their index, so pages added
        // or removed in between are respected.
        QList<CustomToolBoxButton*> buttons = box.findChildren<CustomToolBoxButton*>();
        for (CustomToolBoxButton* button : buttons) {
            if (button->Index() == index)
                QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    bool Open(int index) { return box.widget(index)->isVisible(); }

    CustomToolBox box;
    std::vector<QWidget*> pageWidgets;
};

TEST_F(CustomToolBoxTest, TheFirstPageOpens)
{
    // Both spies come before Fill, in order to catch the signals of the first page being added.
    QSignalSpy current(&box, &CustomToolBox::currentChanged);
    QSignalSpy expanded(&box, &CustomToolBox::expandedChanged);
    EXPECT_EQ(box.getSpacing(), 0);
    // A null widget is refused with -1 and leaves no trace: the spies below still count one signal
    // each.
    EXPECT_EQ(box.insertItem(0, nullptr, QIcon(), "none"), -1);
    Fill(3);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 0);
    ASSERT_EQ(expanded.count(), 1);
    EXPECT_EQ(expanded.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(expanded.at(0).at(1).toBool());
    EXPECT_TRUE(Open(0));
    EXPECT_FALSE(Open(1));
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.indexOf(pageWidgets[2]), 2);
    EXPECT_EQ(box.itemText(1), "Page 1");
    // An index past the last page gives an empty text.
    EXPECT_EQ(box.itemText(7), QString());
}

// By default a click toggles its own page only.
TEST_F(CustomToolBoxTest, ClicksTogglePages)
{
    Fill(3);
    // Created after Fill, so the opening of page 0 is not counted. The two entries expected below
    // are page 1 opening and page 0 closing.
    QSignalSpy expanded(&box, &CustomToolBox::expandedChanged);
    Click(1);
    EXPECT_TRUE(Open(0));
    EXPECT_TRUE(Open(1));
    Click(0);
    EXPECT_FALSE(Open(0));
    EXPECT_TRUE(Open(1));
    ASSERT_EQ(expanded.count(), 2);
    EXPECT_EQ(expanded.at(1).at(0).toInt(), 0);
    EXPECT_FALSE(expanded.at(1).at(1).toBool());
    Click(0);
    EXPECT_TRUE(Open(0));
}

// Exclusive: a click opens a closed page and closes the previous one; on the open page nothing happens;
// a page closed and opened again by index stays open.
TEST_F(CustomToolBoxTest, ExclusiveKeepsOnePageOpen)
{
    Fill(3);
    // Turns on the exclusive mode while page 0 is open, so the next click has a page to close.
    box.SetCompat(true);
    Click(2);
    EXPECT_FALSE(Open(0));
    EXPECT_TRUE(Open(2));
    EXPECT_EQ(box.currentIndex(), 2);
    QSignalSpy current(&box, &CustomToolBox::currentChanged);
    QSignalSpy expanded(&box, &CustomToolBox::expandedChanged);
    Click(2);
    EXPECT_TRUE(Open(2));
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(expanded.count(), 0);

    box.setCurrentIndex(2, false);
    EXPECT_FALSE(Open(2));
    box.setCurrentIndex(2, true);
    EXPECT_TRUE(Open(2));
    // One entry for closing and one for opening again.
    ASSERT_EQ(expanded.count(), 2);
    EXPECT_EQ(expanded.at(1).at(0).toInt(), 2);
    EXPECT_TRUE(expanded.at(1).at(1).toBool());
}

TEST_F(CustomToolBoxTest, ForeignWidgetsChangeNothing)
{
    Fill(2);
    QSignalSpy current(&box, &CustomToolBox::currentChanged);
    QLabel stranger;
    {
        // The sink lives for this one call, and comparing the whole list also proves that there
        // was exactly one warning.
        WarningSink sink;
        box.setCurrentWidget(&stranger);
        EXPECT_EQ(sink.warnings, std::vector<std::string>{
                                     "CustomToolBox::setCurrentWidget: widget not contained in tool box"});
    }
    EXPECT_EQ(current.count(), 0);
    EXPECT_EQ(box.currentIndex(), 0);
    box.setCurrentWidget(pageWidgets[1]);
    EXPECT_EQ(box.currentIndex(), 1);
}

// Destroying the current page's widget opens page 0; destroying the last page's widget reports no page.
TEST_F(CustomToolBoxTest, DestroyedWidgetsTakeTheirPages)
{
    Fill(3);
    // Page 0 is closed first, so that finding it open later shows that the destruction opened it.
    Click(0);
    box.setCurrentIndex(2, true);
    delete pageWidgets[2];
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_TRUE(Open(0));

    // Leaves page 0 as the last page, whose destruction is watched next.
    box.removeItem(1);
    EXPECT_EQ(box.count(), 1);
    QSignalSpy current(&box, &CustomToolBox::currentChanged);
    delete pageWidgets[0];
    EXPECT_EQ(box.count(), 0);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), -1);
    EXPECT_EQ(box.currentWidget(), nullptr);
}

// Disabling the current page opens the nearest enabled page, looking below first.
TEST_F(CustomToolBoxTest, DisablingTheCurrentPageMovesOn)
{
    Fill(5);
    box.SetCompat(true);
    box.setCurrentIndex(2, true);
    box.setItemEnabled(3, false);
    // Page 3 below is tried first but is disabled, so page 1 above is taken; page 4 is enabled but
    // one step further away.
    box.setItemEnabled(2, false);
    EXPECT_EQ(box.currentIndex(), 1) << "3 is disabled, 1 is the nearest above";
    EXPECT_FALSE(box.isItemEnabled(2));
    box.setItemEnabled(4, false);
    box.setItemEnabled(0, true);
    // Pages 2, 3 and 4 are disabled by now, which leaves only page 0.
    box.setItemEnabled(1, false);
    EXPECT_EQ(box.currentIndex(), 0);

    auto* title = new QLabel("title");
    box.addWidgetTitleButton(title, 0);
    // A widget placed in a page's title is disabled together with the page, here the last one
    // still enabled.
    box.setItemEnabled(0, false);
    EXPECT_FALSE(title->isEnabled());
}

}  // namespace
}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
