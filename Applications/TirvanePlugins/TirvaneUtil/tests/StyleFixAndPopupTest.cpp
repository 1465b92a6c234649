#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/Controls/ButtonWithPopup.h>
#include <TirvaneUtil/UI/Controls/SpinBoxes.h>
#include <TirvaneUtil/UI/ToolButtonWithMenu.h>
#include <TirvaneUtil/Utils/StyleFix.h>

#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>

#include <functional>
#include <utility>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::SendPlain;

QString Hovered(QWidget* widget)
{
    return Util::GetWidgetStyle(widget, PropertyConstants::HOVERED);
}

TEST(StyleFixTest, EnterMarksTheButtonAndLeaveClearsItsGroup)
{
    QWidget window;
    auto* button = new QToolButton(&window);
    auto* partner = new QToolButton(&window);
    StyleFix fix(nullptr);
    fix.TrackHover(button, QStringLiteral("zoom"));
    fix.TrackHover(partner, QStringLiteral("zoom"));
    Util::ApplyWidgetStyle(partner, QStringLiteral("true"), PropertyConstants::HOVERED);
    SendPlain(button, QEvent::Enter);
    EXPECT_EQ(Hovered(button), QStringLiteral("true"));
    SendPlain(button, QEvent::Leave);
    EXPECT_EQ(Hovered(button), QStringLiteral("false"));
    EXPECT_EQ(Hovered(partner), QStringLiteral("false"));
    // A click drops the hover look of the group at once.
    SendPlain(button, QEvent::Enter);
    Util::ApplyWidgetStyle(partner, QStringLiteral("true"), PropertyConstants::HOVERED);
    button->click();
    EXPECT_EQ(Hovered(button), QStringLiteral("false"));
    EXPECT_EQ(Hovered(partner), QStringLiteral("false"));
}

TEST(StyleFixTest, WritesNothingForADisabledButtonOrWhileAPopupIsOpen)
{
    QWidget window;
    auto* button = new QToolButton(&window);
    StyleFix fix(nullptr);
    fix.TrackHover(button, QString());
    button->setEnabled(false);
    SendPlain(button, QEvent::Enter);
    EXPECT_TRUE(Hovered(button).isEmpty());
    button->setEnabled(true);

    QMenu popup;
    popup.addAction(QStringLiteral("item"));
    popup.popup(QPoint(0, 0));
    ASSERT_TRUE(Testing::WaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    SendPlain(button, QEvent::Enter);
    EXPECT_TRUE(Hovered(button).isEmpty());
    popup.close();

    // Not a button: ignored altogether.
    QLabel label;
    fix.TrackHover(&label, QString());
    SendPlain(&label, QEvent::Enter);
    EXPECT_TRUE(Hovered(&label).isEmpty());
}

TEST(StyleFixTest, DimsADisabledWidgetAndOnlyBelowFullOpacity)
{
    QWidget window;
    auto* dimmed = new QToolButton(&window);
    auto* full = new QToolButton(&window);
    StyleFix fix(nullptr);
    fix.TrackOpacity(dimmed, 0.5);
    fix.TrackOpacity(full, 1.0);
    dimmed->setEnabled(false);
    full->setEnabled(false);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(dimmed->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_DOUBLE_EQ(effect->opacity(), 0.5);
    EXPECT_EQ(full->graphicsEffect(), nullptr);
    dimmed->setEnabled(true);
    EXPECT_EQ(dimmed->graphicsEffect(), nullptr);

    // Registered while already disabled: the effect comes with the next show.
    auto* late = new QToolButton();
    late->setEnabled(false);
    fix.TrackOpacity(late, 0.5);
    EXPECT_EQ(late->graphicsEffect(), nullptr);
    late->show();
    EXPECT_NE(late->graphicsEffect(), nullptr);
    delete late;
    SendPlain(dimmed, QEvent::Enter);  // the registry survived the deletion
}

TEST(AutoApplySpinBoxTest, ReturnAppliesOnceAndStillReachesTheSpinBox)
{
    AutoApplySpinBox<IntSpinBox> box;
    box.setRange(0, 100);
    QSignalSpy apply(&box, &IntSpinBox::apply);
    QSignalSpy edited(&box, &QAbstractSpinBox::editingFinished);
    Testing::SendKey(&box, Qt::Key_Return);
    EXPECT_EQ(apply.count(), 1);
    EXPECT_EQ(edited.count(), 1);
    Testing::SendKey(&box, Qt::Key_5, QStringLiteral("5"));
    Testing::SendKey(&box, Qt::Key_Escape);
    EXPECT_EQ(apply.count(), 1);

    AutoApplySpinBox<DoubleSpinBox> real;
    QSignalSpy applyReal(&real, &DoubleSpinBox::apply);
    Testing::SendKey(&real, Qt::Key_Enter);
    EXPECT_EQ(applyReal.count(), 1);
}

struct PopupPlace
{
    ButtonWithPopup<QToolButton>::Position position;
    QPoint offset;
    QPoint expected;
};

TEST(ButtonWithPopupTest, OpensBesideTheButtonWithItsRightEdgeAligned)
{
    const PopupPlace places[] = {
        {ButtonWithPopup<QToolButton>::Below, QPoint(0, -12), QPoint(20, 242)},
        {ButtonWithPopup<QToolButton>::Above, QPoint(0, 12), QPoint(20, 108)},
        {static_cast<ButtonWithPopup<QToolButton>::Position>(1), QPoint(0, 12), QPoint(20, 108)},
    };
    // The button's own corner stands for (100, 200); the window around it may lie elsewhere.
    for (const PopupPlace& place : places) {
        QWidget window;
        window.resize(400, 400);
        ButtonWithPopup<QToolButton> button(&window);
        button.setGeometry(100, 200, 40, 30);
        window.show();
        // The test platform would put a frame around the popup window; the panel's place is what counts.
        button.popup()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        button.popup()->setFixedSize(120, 80);
        button.SetPosition(place.position);
        button.SetPopupOffset(place.offset);
        button.ShowPopup(true);
        EXPECT_EQ(button.popup()->pos(), place.expected - QPoint(100, 200) + button.mapToGlobal(QPoint()))
            << place.position;
        ButtonWithPopup<QToolButton>* panelOwner = &button;
        panelOwner->ShowPopup(false);
        EXPECT_FALSE(button.popup()->isVisible());
    }
}

// Every pop-up that places itself opens beside its opener and inside the screen, also when its window
// reaches past the screen's right edge and the opener stands at that edge (the colour picker of a panel
// at the window's right side on a screen narrower than the window).
TEST(PopUpPlaceTest, EveryPopUpOpensInsideTheScreenBesideItsOpener)
{
    const struct
    {
        const char* name;
        // Makes the opener inside the window and returns what opens the pop-up and the pop-up.
        std::function<std::pair<QWidget*, std::function<QWidget*()>>(QWidget& window)> make;
    } popups[] = {
        {"colour picker",
         [](QWidget& window) -> std::pair<QWidget*, std::function<QWidget*()>> {
             auto* picker = new ColorPickerWidget(&window);
             picker->DialogButton()->popup()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
             return {picker, [picker] {
                         picker->DialogButton()->click();
                         return picker->DialogButton()->popup().data();
                     }};
         }},
        {"panel button",
         [](QWidget& window) -> std::pair<QWidget*, std::function<QWidget*()>> {
             auto* button = new ButtonWithPopup<QToolButton>(&window);
             button->resize(40, 30);
             button->popup()->setFixedSize(420, 260);
             button->popup()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
             return {button, [button] {
                         button->ShowPopup(true);
                         return button->popup().data();
                     }};
         }},
        {"drop-down",
         [](QWidget& window) -> std::pair<QWidget*, std::function<QWidget*()>> {
             auto* button = new ToolButtonWithMenu(&window);
             button->resize(60, 30);
             button->SetPosition(ToolButtonWithMenu::Below);
             // The tool bar's offset: a little to the right and 15 pixels up.
             button->offset = QPoint(-10, 15);
             for (int choice = 0; choice < 4; ++choice) {
                 auto* entry = new QToolButton;
                 entry->setFixedSize(400, 40);
                 button->AddButton(QPointer<QAbstractButton>(entry), false);
             }
             button->DropDown()->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
             return {button, [button] {
                         button->ShowDropDown();
                         return static_cast<QWidget*>(button->DropDown());
                     }};
         }},
    };
    for (const auto& popup : popups) {
        for (const bool atRight : {true, false}) {
            QWidget window;
            const auto made = popup.make(window);
            QWidget* opener = made.first;
            window.show();
            const QRect screen = window.screen()->availableGeometry();
            // Only the window's left 300 pixels are on the screen; the opener stands at the screen's right
            // edge or at the window's left edge.
            window.setGeometry(screen.right() + 1 - 300, screen.top(), 900, screen.height() - 40);
            opener->move(atRight ? 300 - opener->width() - 5 : 5, 10);
            QApplication::processEvents();
            QWidget* shown = made.second();
            // Content made on the click shows a moment later and sizes the pop-up anew.
            QApplication::processEvents();
            ASSERT_TRUE(shown && shown->isVisible()) << popup.name;
            EXPECT_GT(shown->width(), 100) << popup.name;
            const QRect placed = shown->frameGeometry();
            // The colour picker opens from its dialog button, the others from themselves.
            auto* picker = qobject_cast<ColorPickerWidget*>(opener);
            QWidget* clicked = picker ? picker->DialogButton() : opener;
            const QRect from(clicked->mapToGlobal(QPoint()), clicked->size());
            EXPECT_TRUE(screen.contains(placed))
                << popup.name << (atRight ? " at the right" : " at the left") << ": " << placed.x() << ","
                << placed.y() << " " << placed.width() << "x" << placed.height();
            EXPECT_FALSE(placed.intersects(from))
                << popup.name << ": " << placed.y() << " " << placed.height() << " from " << from.y();
            shown->hide();
        }
    }
}

TEST(ButtonWithPopupTest, AClickWhileOpenLeavesItClosedAndUnchecked)
{
    ButtonWithPopup<QToolButton> button;
    button.setCheckable(true);
    button.setGeometry(100, 200, 40, 30);
    button.show();
    button.popup()->setFixedSize(120, 80);
    button.click();
    ASSERT_TRUE(button.popup()->isVisible());
    EXPECT_TRUE(button.isChecked());
    // The press outside the popup reaches the popup first and closes it; then the click arrives.
    QCursor::setPos(button.mapToGlobal(QPoint(20, 15)));
    Testing::SendMouse(button.popup(), QEvent::MouseButtonPress, QPoint(-5, -5));
    button.popup()->hide();
    EXPECT_FALSE(button.isChecked());
    button.click();
    EXPECT_FALSE(button.popup()->isVisible());
    EXPECT_FALSE(button.isChecked());

    // Escape closes it as well.
    button.click();
    ASSERT_TRUE(button.popup()->isVisible());
    Testing::SendKey(button.popup(), Qt::Key_Escape);
    EXPECT_FALSE(button.isChecked());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
