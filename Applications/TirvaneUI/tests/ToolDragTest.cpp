/*
 * Tests dragging tool buttons within the bar and to its More drop-down by sending hand-made Qt
 * events, without a real drag loop. The fixture builds a bar of fixed width; Move and Drop deliver
 * events to it, and Row and Menu read back where the buttons ended up. The mime data object
 * carries state between the steps: the bar writes the destination into it during a move and a drop
 * relies on that. A test therefore has to pass the same object to Move and then to Drop.
 */
#include <TirvaneUI/UI/MoreButtonsWidget.h>
#include <TirvaneUI/UI/ToolSelectorButton.h>
#include <TirvaneUI/UI/ToolsSelectorWidget.h>

#include <TirvaneUtil/UI/ToolButtonWithMenu.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// A shown tool bar with A, B, C and D in the row (A checked) and E in the More drop-down, as wide as
// they need.
class ToolDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process-wide state and the saved order both influence how a bar arranges its
        // buttons, so they are cleared before the bar is created.
        ToolsSelectorWidget::ResetProcessState();
        ClearSavedOrder();
        m_bar = std::make_unique<ToolsSelectorWidget>();
        int id = 0;
        for (const char* name : {"A", "B", "C", "D", "E"})
            m_bar->RegisterPluginButton(QString::fromLatin1(name), DovizIded::IToolsId::Value(id++),
                                        AlignCenter);
        m_bar->PlacePluginButons();
        QWidget* e = Button("E");
        m_center = m_bar->findChild<QFrame*>(QStringLiteral("centerContainer"));
        // Placement puts the five buttons into the row. E has to leave the row's layout before the
        // More widget takes it, or it would be counted in both places.
        m_center->layout()->removeWidget(e);
        m_bar->MoreButtons()->AddButton(QPointer<QAbstractButton>(qobject_cast<QAbstractButton*>(e)));
        // Room for four of the buttons and "More" (C and E may change places), not for five.
        const auto hint = [](QWidget* widget) { return widget->sizeHint().width(); };
        int width = hint(m_bar->MoreButtons()->MoreButton()) + hint(Button("A")) + hint(Button("B")) +
                    hint(Button("D")) + std::max(hint(Button("C")), hint(e)) + 1;
        // The side containers and the drop line share the bar's width with the row, so their hints
        // are added to keep the calculated room free for the buttons.
        for (const char* side : {"leftContainer", "rightContainer", "dropLine"})
            width += hint(m_bar->findChild<QWidget*>(QString::fromLatin1(side)));
        m_bar->setFixedWidth(width);
        m_bar->show();
    }
    void TearDown() override
    {
        // The bar goes first, so that anything it still stores while being destroyed is cleared by
        // the two calls below and does not reach the next test.
        m_bar.reset();
        ToolsSelectorWidget::ResetProcessState();
        ClearSavedOrder();
    }

    static void ClearSavedOrder()
    {
        qobject_cast<App::Application*>(QCoreApplication::instance())
            ->GetSettingsManager()
            ->SetString("Zelbor::Tirvane::ToolsSelectorWidget_SERIALIZE_BTNS_ORDERValue", std::string());
    }

    QWidget* Button(const char* name)
    {
        // The search covers the bar's descendants, so a button is found in the row and in the
        // drop-down alike; an unknown name gives null.
        return m_bar->findChild<ToolSelectorButton*>(QString::fromLatin1(name) + QStringLiteral("TabButton"));
    }
    // The centre of a widget of the row, in the tool bar's coordinates.
    QPoint CentreOf(QWidget* widget) { return widget->mapTo(m_bar.get(), widget->rect().center()); }
    // A point of the More widget at the fraction of its width, in the tool bar's coordinates.
    QPoint InMore(double fraction)
    {
        MoreButtonsWidget* more = m_bar->MoreButtons();
        return more->mapTo(m_bar.get(),
                           QPoint(static_cast<int>(more->width() * fraction), more->height() / 2));
    }

    // A drag entering the tool bar and moving to the point, as the window system delivers it.
    bool Move(ToolSelectorButton::MimeData& data, const QPoint& point)
    {
        // Qt hands drag moves to the widget that accepted the enter event, so the enter has to
        // come first. The return value tells about the move alone.
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_bar.get(), &enter);
        QDragMoveEvent event(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_bar.get(), &event);
        return event.isAccepted();
    }
    void Drop(ToolSelectorButton::MimeData& data, const QPoint& point)
    {
        // Sends neither an enter nor a move, so it needs an earlier Move with the same data to
        // have chosen the destination.
        QDropEvent event(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_bar.get(), &event);
    }

    std::vector<std::string> Row()
    {
        std::vector<std::string> names;
        for (int index = 0; index < m_center->layout()->count(); ++index) {
            // The layout also holds the More widget, which the cast filters out. The first letter
            // is enough because ATabButton and its siblings differ there.
            if (auto* button = qobject_cast<ToolSelectorButton*>(m_center->layout()->itemAt(index)->widget()))
                names.push_back(button->objectName().left(1).toStdString());
        }
        return names;
    }
    std::vector<std::string> Menu()
    {
        std::vector<std::string> names;
        for (const auto& button : m_bar->MoreButtons()->ButtonsInMenu())
            names.push_back(button->objectName().left(1).toStdString());
        return names;
    }
    ToolSelectorButton::MimeData DataOf(const char* name)
    {
        return ToolSelectorButton::MimeData(
            QPointer<QAbstractButton>(qobject_cast<QAbstractButton*>(Button(name))));
    }

    std::unique_ptr<ToolsSelectorWidget> m_bar;
    QFrame* m_center = nullptr;
};

TEST_F(ToolDragTest, OnlyToolButtonsMayBeDraggedIn)
{
    // The text names a real button, yet the drag is refused: what counts is the type of the mime
    // data and not what it says.
    QMimeData text;
    text.setText(QStringLiteral("B"));
    QDragEnterEvent other(QPoint(5, 5), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_bar.get(), &other);
    EXPECT_FALSE(other.isAccepted());

    ToolSelectorButton::MimeData tool = DataOf("B");
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &tool, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_bar.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
}

TEST_F(ToolDragTest, AButtonCannotLandWhereItAlreadyStands)
{
    ToolSelectorButton::MimeData data = DataOf("B");
    // A button lands in front of the one it is dropped on. In the row A, B, C, D, dropping B on
    // itself or on C would leave the order unchanged, so both are refused. On D it would land
    // between C and D, which is a real move.
    EXPECT_FALSE(Move(data, CentreOf(Button("B"))));
    EXPECT_FALSE(Move(data, CentreOf(Button("C"))));
    EXPECT_TRUE(Move(data, CentreOf(Button("D"))));
    EXPECT_EQ(data.GetDestinationWidget().data(), Button("D"));

    // The drop follows the last accepted position.
    EXPECT_TRUE(Move(data, CentreOf(Button("A"))));
    // From A, B, C, D the button B goes in front of A, and the destination D from the earlier move
    // no longer matters.
    Drop(data, CentreOf(Button("A")));
    EXPECT_EQ(Row(), (std::vector<std::string>{"B", "A", "C", "D"}));
}

TEST_F(ToolDragTest, TheLeftQuarterOfMoreEndsTheRowTheRestExchangesWithTheDropDown)
{
    ToolSelectorButton::MimeData toEnd = DataOf("B");
    // A tenth of the width lies within the left quarter, so B leaves its place and goes behind D,
    // and the drop-down is not involved.
    ASSERT_TRUE(Move(toEnd, InMore(0.1)));
    EXPECT_FALSE(toEnd.GetInsideMoreContainer());
    Drop(toEnd, InMore(0.1));
    EXPECT_EQ(Row(), (std::vector<std::string>{"A", "C", "D", "B"}));

    ToolSelectorButton::MimeData intoMore = DataOf("C");
    // Three quarters of the width lies beyond the left quarter, so this is an exchange. C leaves
    // A, C, D, B, and E comes out of the drop-down to the end of the row, giving A, D, B, E with C
    // in the menu. The graphics effect marks the More widget while the drag is over it and must be
    // gone after the drop.
    ASSERT_TRUE(Move(intoMore, InMore(0.75)));
    EXPECT_TRUE(intoMore.GetInsideMoreContainer());
    EXPECT_NE(m_bar->MoreButtons()->graphicsEffect(), nullptr);
    Drop(intoMore, InMore(0.75));
    EXPECT_EQ(Row(), (std::vector<std::string>{"A", "D", "B", "E"}));
    EXPECT_EQ(Menu(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(m_bar->MoreButtons()->graphicsEffect(), nullptr);

    // The checked button is never sent into the drop-down: the More widget is only a place in the row.
    ToolSelectorButton::MimeData checked = DataOf("A");
    // The move is accepted at the same point as before; the difference is in the flag, which stays
    // false for a checked button.
    ASSERT_TRUE(Move(checked, InMore(0.75)));
    EXPECT_FALSE(checked.GetInsideMoreContainer());
}

TEST_F(ToolDragTest, AShortMoveLeavesAClick)
{
    auto* button = qobject_cast<QAbstractButton*>(Button("C"));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    const QPoint start(5, 5);
    // One pixel short of the distance at which Qt regards a movement as a drag, so the button must
    // still treat the press as an ordinary click.
    const QPoint near = start + QPoint(QApplication::startDragDistance() - 1, 0);
    QMouseEvent press(QEvent::MouseButtonPress, start, button->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // A move event reports no button as its cause, while the held left button appears in the
    // button state; a drag could start only with that state set.
    QMouseEvent move(QEvent::MouseMove, near, button->mapToGlobal(near), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, near, button->mapToGlobal(near), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    // Press and release both lie inside the button and no drag came between them, so exactly one
    // click is reported.
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
