// The editor end to end: the window's layout at its sizes, the names it shows and the guided demo.
#include "EndToEndSupport.h"

#include <TirvaneUtil/UI/InfoTip/InfoTipStatisticButton.h>
#include <TirvaneUtil/UI/InfoTip/InfoTipWidgetAbstract.h>

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The tool column is as wide as the panel it shows: after the wider background removal panel, the adjust
// panel gets its own width back, and the picture exactly its room: a view that grew with its picture would
// push the zoom bar under the film strip.
TEST_F(EndToEnd, TheToolColumnReturnsToTheAdjustPanelsWidthAfterTheBackgroundRemovalPanel)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    int adjustWidth = 0;
    QSize viewSize;

    const auto adjustPanel = [&]() -> QWidget* {
        auto* panel = window->findChild<QWidget*>(QStringLiteral("AdjustToolsWidget"));
        return panel && panel->isVisible() ? panel : nullptr;
    };
    const auto column = [&] { return window->findChild<QWidget*>(QStringLiteral("instrumentsDockWidget")); };
    // Layouts settle from the inside out, one posted request for each level.
    const auto settle = [] {
        for (int level = 0; level < 10; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };

    AddOpenTool(scenario, window, "adjust", "adjust tool");
    scenario.Add(
        "the adjust panel shows", [&] { return adjustPanel() != nullptr; },
        [&] {
            settle();
            adjustWidth = column()->width();
            viewSize = ViewOf(*window)->size();
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    scenario.Add(
        "the guide opens", [&] { return GuideReady(*window); },
        [&] {
            UnderstandGuide(*window);
            settle();
            EXPECT_GT(column()->width(), adjustWidth) << "the removal panel is the wider one";
            Click(ToolButton(*window, "adjust"), "adjust tool again");
        });
    scenario.Add(
        "the adjust panel shows again", [&] { return adjustPanel() != nullptr; },
        [&] {
            settle();
            EXPECT_EQ(column()->width(), adjustWidth);
            EXPECT_EQ(ViewOf(*window)->size(), viewSize) << "the picture gets its room back, no more";
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 4u);
}

// Where the widget lies, in the coordinates of the other.
QRect RectIn(const QWidget& widget, const QWidget& other)
{
    return QRect(widget.mapTo(other.window(), QPoint()) - other.mapTo(other.window(), QPoint()),
                 widget.size());
}

// The visible widgets inside the panel that reach past the right edge of what shows them: the panel's
// own width, or the viewport of the scroll area they sit in.
std::vector<std::string> CutAtTheRight(QWidget& panel)
{
    std::vector<std::string> cut;
    for (QWidget* widget : panel.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow() || widget->width() == 0)
            continue;
        QWidget* shower = &panel;
        for (QWidget* up = widget->parentWidget(); up && up != &panel; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
                area && area->viewport() == up) {
                shower = up;
                break;
            }
        }
        // The tiles of a list are laid out by the list itself.
        if (qobject_cast<QAbstractItemView*>(shower->parentWidget()))
            continue;
        const QRect rect = RectIn(*widget, *shower);
        if (rect.right() > shower->width() - 1)
            cut.push_back(widget->metaObject()->className() + std::string(" ") +
                          widget->objectName().toStdString() + " reaches " +
                          std::to_string(rect.right() + 1) + " of " + std::to_string(shower->width()));
    }
    return cut;
}

// The editor at its default size and at 1920 × 1080, each tool in turn: the photo takes most of the height,
// the zoom bar keeps its own and the image size, no panel widget is cut at the right, and the effect groups
// open inside the window.
TEST_F(EndToEnd, PanelsAndTheViewFitTheWindowAtTheDefaultAndAtAFullHdSize)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto settle = [] {
        for (int level = 0; level < 10; ++level) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    const auto check = [&](const QSize& size, const char* tool) {
        settle();
        const std::string where =
            std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + tool;
        ASSERT_EQ(window->size(), size) << where;
        QWidget* editing = window->Form().workspaceWindow;
        QWidget* view = window->Form().workspaceWindow->GetGraphicsView();
        EXPECT_GE(view->height(), editing->height() * 2 / 3) << where;
        auto* zoom = window->findChild<QWidget*>(QStringLiteral("navigationFrame"));
        auto* bottom = window->findChild<QWidget*>(QStringLiteral("bottomPanel"));
        EXPECT_GE(zoom->height(), zoom->minimumSizeHint().height()) << where;
        EXPECT_LE(bottom->height(), 2 * zoom->minimumSizeHint().height()) << where;
        const auto* sizeBox = bottom->findChild<QAbstractButton*>(QStringLiteral("infoButton"));
        ASSERT_NE(sizeBox, nullptr);
        EXPECT_EQ(sizeBox->text(), QStringLiteral("3000\u00D72000")) << where;
        auto* column = window->findChild<QWidget*>(QStringLiteral("instrumentsDockWidget"));
        for (const std::string& widget : CutAtTheRight(*column))
            ADD_FAILURE() << where << ": cut at the right: " << widget;
        // Each tool is at hand: whole in the tool bar, or in the drop-down of its "More" button.
        const auto whole = [&](QWidget* widget) {
            return widget && widget->isVisible() &&
                   window->rect().contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
        };
        int inMore = 0;
        for (QToolButton* button : window->findChildren<QToolButton*>(QRegularExpression("TabButton$"))) {
            if (button->window() != window) {
                ++inMore;
            } else {
                EXPECT_TRUE(whole(button)) << where << ": " << button->objectName().toStdString();
            }
        }
        if (inMore > 0) {
            EXPECT_TRUE(whole(window->findChild<QWidget*>(QStringLiteral("moreInstrumentsButton")))) << where;
        }
        for (const char* name : {"compareSideBySideBtn", "compareOverlayBtn"})
            EXPECT_TRUE(whole(window->findChild<QWidget*>(QString::fromLatin1(name))))
                << where << ": " << name;
    };

    for (const QSize size : {QSize(1280, 685), QSize(1920, 1080)}) {
        scenario.Add(
            "the photo is open", [&] { return ToolButton(*window, "adjust") != nullptr; },
            [&window, size] { window->resize(size); });
        for (const char* tool : {"adjust", "retouch", "crop", "backgroundErase", "effects", "resize"}) {
            scenario.Add(
                tool, [] { return true; }, [&window, tool] { Click(ToolButton(*window, tool), tool); });
            scenario.Add(
                "its panel shows", [] { return true; }, [&check, size, tool] { check(size, tool); });
        }
        scenario.Add(
            "the effect groups open", [] { return true; },
            [&window, &settle, size] {
                auto* groups = window->findChild<QAbstractButton*>(QStringLiteral("effectGroupsButton"));
                ASSERT_NE(groups, nullptr);
                groups->click();
                settle();
                auto* popup = groups->findChild<QWidget*>(QStringLiteral("popup"));
                ASSERT_NE(popup, nullptr);
                EXPECT_TRUE(popup->isVisible());
                EXPECT_TRUE(window->geometry().contains(popup->geometry()))
                    << size.height() << ": " << popup->geometry().y() << "+" << popup->height();
                groups->click();
            });
    }
    scenario.Add(
        "done", [] { return true; }, [] { QCoreApplication::exit(0); });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 29u);
}

// Whether a name the user reads is still the identifier it is translated from: empty, a first word in
// lower case, words run together ("saveAs", "HandMode", "glareRemove") or joined by "_".
bool LooksLikeAnIdentifier(const QString& text)
{
    static const QRegularExpression identifier(QStringLiteral("^[a-z]|[a-z][A-Z]|_"));
    return text.trimmed().isEmpty() || identifier.match(text).hasMatch();
}

// The tool bar, the retouch items, the hotkey editor and the preferences as the running program's
// translators show them: every name in words, every tool, item and step back with its icon.
TEST_F(EndToEnd, NamesToolsRetouchItemsAndHotkeysInWordsWithTheirIcons)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto retouchList = [&]() -> QWidget* {
        QWidget* list = window->findChild<QWidget*>(QStringLiteral("retouchList"));
        return list && list->isVisible() ? list : nullptr;
    };
    const auto backButton = [&]() -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("RetouchToolsWidget"));
        auto* back = panel ? panel->findChild<QAbstractButton*>(QStringLiteral("backButton")) : nullptr;
        return back && back->isVisible() ? back : nullptr;
    };

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "retouch") != nullptr; },
        [&] {
            std::vector<std::string> names;
            for (QToolButton* button : window->findChildren<QToolButton*>(QRegularExpression("TabButton$"))) {
                const std::string tool = button->objectName().toStdString();
                names.push_back(button->text().toStdString());
                EXPECT_FALSE(LooksLikeAnIdentifier(button->text())) << tool << ": " << names.back();
                EXPECT_FALSE(LooksLikeAnIdentifier(button->toolTip()))
                    << tool << ": " << button->toolTip().toStdString();
                EXPECT_FALSE(button->icon().isNull()) << tool;
                EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << tool;
            }
            EXPECT_GE(names.size(), 6u);
            EXPECT_EQ(ToolButton(*window, "backgroundErase")->text(), QStringLiteral("Background Removal"));
            // The film strip's steps through the folder.
            for (const char* step : {"prevButton", "nextButton"}) {
                auto* button = window->findChild<QToolButton*>(QString::fromLatin1(step));
                ASSERT_NE(button, nullptr) << step;
                EXPECT_FALSE(LooksLikeAnIdentifier(button->toolTip())) << step;
            }
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    scenario.Add(
        "the background removal panel is built",
        [&] {
            return window->findChild<QAbstractButton*>(QStringLiteral("autoSegmentationButton")) != nullptr;
        },
        [&] {
            auto* automatic = window->findChild<QAbstractButton*>(QStringLiteral("autoSegmentationButton"));
            // The automatic selection keeps the name the tool has always shown.
            EXPECT_EQ(automatic->text(), QStringLiteral("AutoSegmentation"));
            Click(ToolButton(*window, "retouch"), "retouch tool");
        });
    scenario.Add(
        "the retouch items are listed", [&] { return retouchList() != nullptr; },
        [&] {
            QWidget* list = retouchList();
            // The group captions, then the items under them.
            int items = 0;
            for (QPushButton* button : list->findChildren<QPushButton*>()) {
                const std::string name = button->objectName().toStdString();
                EXPECT_FALSE(LooksLikeAnIdentifier(button->text()))
                    << name << ": " << button->text().toStdString();
                if (button->inherits("Zelbor::Tirvane::TirvanePresets::CustomToolBoxButton"))
                    continue;
                ++items;
                EXPECT_FALSE(button->icon().isNull()) << name;
            }
            EXPECT_EQ(items, 17);
            // An item whose library is not downloaded offers the download beside its name as a picture.
            for (QToolButton* download :
                 list->findChildren<QToolButton*>(QStringLiteral("downloadNowButton"))) {
                if (download->isVisible()) {
                    EXPECT_FALSE(download->icon().isNull());
                }
            }
            Click(list->findChild<QPushButton*>(QStringLiteral("skin")), "skin smoothing");
        });
    scenario.Add(
        "the item's page is open", [&] { return backButton() != nullptr; },
        [&] {
            EXPECT_FALSE(backButton()->icon().isNull());
            auto* title = backButton()->parentWidget()->findChild<QLabel*>(QStringLiteral("titleLabel"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), QStringLiteral("Skin Smoothing"));
            // The strength of the item is named in a word spelt as it is spoken.
            QWidget* intensity = nullptr;
            for (QWidget* slider : window->findChildren<QWidget*>(QStringLiteral("intensitySlider")))
                intensity = slider->isVisible() ? slider : intensity;
            ASSERT_NE(intensity, nullptr);
            EXPECT_EQ(intensity->accessibleName().trimmed(), QStringLiteral("Intensity:"));
            scenario.ExpectDialog("Zelbor::Tirvane::ShortcutDialog", [](QDialog& dialog) {
                const QList<QLabel*> hotkeys = dialog.findChildren<QLabel*>(QStringLiteral("hotkeyLabel"));
                EXPECT_GE(hotkeys.size(), 15);
                std::vector<std::string> names;
                for (QLabel* label : hotkeys + dialog.findChildren<QLabel*>(QStringLiteral("header"))) {
                    names.push_back(label->text().toStdString());
                    EXPECT_FALSE(LooksLikeAnIdentifier(label->text())) << names.back();
                }
                for (const char* name : {"Save As", "Previous Image"})
                    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
            });
            Trigger(window->Form().actionShortcuts, "Shortcuts");
            // The preferences' pages are named by what they hold.
            scenario.ExpectDialog("Zelbor::Tirvane::PreferencesDialog", [](QDialog& dialog) {
                auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
                ASSERT_NE(pages, nullptr);
                for (int page = 0; page < pages->count(); ++page)
                    EXPECT_FALSE(pages->tabText(page).startsWith(QStringLiteral("Tab "))) << page;
                EXPECT_EQ(pages->tabText(0), QStringLiteral("General"));
            });
            Trigger(window->Form().actionPreferences, "Preferences");
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 4u);
}

// The guided demo over the user's open photo: eight steps, each shown as the user moves on with Next, the
// congratulations at the end; then the user's photo is back, unedited and with nothing to undo, and its
// file is untouched.
TEST_F(EndToEnd, WalksThroughTheDemoAndGivesTheUsersPhotoBackUnedited)
{
    QFile original(m_photo);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    scenario.Add(
        "the photo is open",
        [&] {
            return DocumentOf(*window) &&
                   ShowsTheUprightPhoto(ViewShot(*EditingOf(*window)->GetGraphicsView()));
        },
        [&] { Trigger(window->Form().actionTutorial, "Tutorial"); });
    AddTheTourToItsEnd(scenario, window);
    scenario.Add(
        "the user's photo is back",
        [&] {
            const std::shared_ptr<IWorkspaceController> open = DocumentOf(*window);
            return !TourPanel(*window) && open &&
                   QFileInfo(open->GetOriginalFileName()) == QFileInfo(m_photo);
        },
        [&] {
            EXPECT_TRUE(ShowsTheUprightPhoto(ViewShot(*EditingOf(*window)->GetGraphicsView())));
            auto* undo = EditingOf(*window)->findChild<QAbstractButton*>(QStringLiteral("undoButton"));
            ASSERT_NE(undo, nullptr);
            EXPECT_FALSE(undo->isEnabled()) << "nothing to undo";
            EXPECT_FALSE(EditEnabled(*window, QStringLiteral("Undo changes"))) << "nor in the Edit menu";
            EXPECT_FALSE(EditEnabled(*window, QStringLiteral("Redo changes")));
            EXPECT_FALSE(DocumentOf(*window)->HasChanged());
            EXPECT_FALSE(EditingOf(*window)->HasUnsavedChanges());
            Trigger(window->Form().actionExit, "Exit");
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
    EXPECT_TRUE(scenario.boxes.empty());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before) << "the photo's file is untouched";
}

// A tool's tips go with their tool: each tool is opened, its tips shown (the ones that come by themselves
// and those of its info buttons), and then every other tool is chosen in turn; with each, no tip, help
// pop-up or guide of another tool stays shown.
TEST_F(EndToEnd, ATipGoesWithItsToolThroughEveryOtherTool)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const char* const tools[] = {"adjust", "retouch", "objectErase", "crop",         "backgroundErase",
                                 "text",   "border",  "denoise",     "autoRestorer", "copyPaste",
                                 "rotate", "effects", "resize",      "collage"};
    // What stays shown of a panel that is not: a tip whose owner is hidden, the background-removal guide
    // without its tool.
    const auto strays = [&](const char* current) {
        std::vector<std::string> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* tip = qobject_cast<InfoTipWidgetAbstract*>(top);
            if (tip && tip->isVisible() && (!tip->parentWidget() || !tip->parentWidget()->isVisible()))
                found.push_back(std::string("tip ") + tip->objectName().toStdString() + " of " +
                                (tip->parentWidget() ? tip->parentWidget()->objectName().toStdString() : ""));
        }
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->isVisible() && std::string(current) != "backgroundErase" &&
                QByteArray(widget->metaObject()->className()).endsWith("::GuideWidget"))
                found.push_back("the background-removal guide");
        }
        return found;
    };
    const auto chosen = [&](const char* tool) {
        QAbstractButton* button = ToolButton(*window, tool);
        return button && button->isChecked();
    };
    int tipsShown = 0;
    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "collage") != nullptr; }, [] {});
    for (const char* tool : tools) {
        const std::string name(tool);
        scenario.Add(
            "ready for the tool " + name, [] { return true; },
            [&, tool] { Click(ToolButton(*window, tool), tool); });
        // The tips that come by themselves come a moment after their panel; the info buttons show the rest.
        const auto since = std::make_shared<QElapsedTimer>();
        scenario.Add(
            "the tool " + name + " is chosen", [&, tool] { return chosen(tool); },
            [since] { since->start(); });
        scenario.Add(
            "the tips of " + name + " had their moment", [since] { return since->elapsed() > 500; },
            [&] {
                for (auto* info : window->findChildren<InfoTipStatisticButton*>()) {
                    if (info->isVisible() && info->isEnabled() && info->window() == window)
                        info->click();
                }
                for (QWidget* top : QApplication::topLevelWidgets())
                    tipsShown += qobject_cast<InfoTipWidgetAbstract*>(top) && top->isVisible() ? 1 : 0;
            });
        for (const char* other : tools) {
            if (other == tool)
                continue;
            const std::string to = " after " + name + ", with " + other;
            scenario.Add(
                "switching" + to, [] { return true; },
                [&, other] { Click(ToolButton(*window, other), other); });
            scenario.Add(
                "nothing of another tool shows" + to,
                [&, other] { return chosen(other) && strays(other).empty(); }, [] {},
                [&, other] {
                    std::string text;
                    for (const std::string& stray : strays(other))
                        text += stray + "; ";
                    return text;
                });
        }
        // Back to the tool's own panel: the next tool's tips start from there.
        scenario.Add(
            "back from " + name, [] { return true; }, [&, tool] { Click(ToolButton(*window, tool), tool); });
        scenario.Add(
            "the tool " + name + " is chosen again", [&, tool] { return chosen(tool); }, [] {});
    }
    scenario.Add(
        "done", [] { return true; }, [&] { CloseDiscarding(scenario, *window); });

    const size_t count = sizeof(tools) / sizeof(tools[0]);
    EXPECT_EQ(RunOnThePhoto(scenario, window), 2 + count * (5 + 2 * (count - 1)));
    EXPECT_GT(tipsShown, 0);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
