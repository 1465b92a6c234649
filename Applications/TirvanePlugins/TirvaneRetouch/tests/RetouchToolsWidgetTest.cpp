// The retouch tools panel: which page shows for which item, the way back to the list, a tool change
// without a document, and the list's margins beside its scroll bar.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/UI/RetouchList.h>
#include <TirvaneRetouch/UI/RetouchSettingsWidget.h>
#include <TirvaneRetouch/UI/RetouchToolsWidget.h>

#include <TirvanePluginsInt/RequestResponse.h>

#include <Testing/ToolPanelDocument.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

class RetouchToolsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tool = std::make_shared<Testing::PaintToolProbe>();
        m_panel = std::make_unique<RetouchToolsWidget>(m_tool);
    }
    QPushButton* ItemButton(const char* name) const
    {
        return m_panel->GetList()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    Zelbor::Testing::ToolPanelDocument m_document{160, 120};
    std::shared_ptr<Testing::PaintToolProbe> m_tool;
    std::unique_ptr<RetouchToolsWidget> m_panel;
};

TEST_F(RetouchToolsWidgetTest, AnAvailableItemOpensItsPageAndBackReturnsToTheList)
{
    m_panel->SetWorkspaceController(m_document.document);
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0);

    ItemButton("eyeWidening")->click();
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0) << "without the face library the item is unavailable";

    ItemButton("teeth")->click();
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1);
    ASSERT_TRUE(m_panel->GetSettings()->GetRetouchSetting());
    EXPECT_EQ(m_panel->GetSettings()->GetRetouchSetting()->GetName(), "teeth");

    m_panel->GetList()->setCurrentIndex(2, false);  // the Lips group collapsed
    std::vector<std::pair<int, bool>> expanded;
    QObject::connect(m_panel->GetList(), &RetouchList::expandedChanged,
                     [&expanded](int index, bool open) { expanded.emplace_back(index, open); });
    m_panel->GetSettings()->findChild<QAbstractButton*>(QStringLiteral("backButton"))->click();
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0);
    EXPECT_EQ(expanded, (std::vector<std::pair<int, bool>>{{2, true}})) << "the item's group shows again";
}

TEST_F(RetouchToolsWidgetTest, AToolChangeWithoutADocumentIsNeverRefused)
{
    ItemButton("teeth")->click();
    RequestResponse response;
    m_panel->OnRequestToolChange(response);
    EXPECT_TRUE(response.accepted);
}

TEST_F(RetouchToolsWidgetTest, TheListMovesAsideForItsScrollBar)
{
    QScrollBar* bar = m_panel->GetScrollArea()->verticalScrollBar();
    QWidget* content = m_panel->GetScrollArea()->widget();
    QEvent show(QEvent::Show);
    EXPECT_TRUE(m_panel->eventFilter(bar, &show));
    EXPECT_EQ(content->contentsMargins(), QMargins(6, 0, 0, 0));
    QEvent hide(QEvent::Hide);
    EXPECT_TRUE(m_panel->eventFilter(bar, &hide));
    EXPECT_EQ(content->contentsMargins(), QMargins(12, 0, 0, 0));
    QEvent other(QEvent::Resize);
    EXPECT_FALSE(m_panel->eventFilter(bar, &other));
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
