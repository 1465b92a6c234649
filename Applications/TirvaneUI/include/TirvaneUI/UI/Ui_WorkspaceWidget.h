/*
 * Gathers the pointers to the widgets of the editing window in one plain struct, so that code can
 * reach a widget without searching for it. WorkspaceWidget keeps one instance in a unique_ptr and
 * lends it out through Form() as a const reference. Such a caller can't point a member at another
 * widget, yet it can still change the widget behind it, as the constness covers the pointers
 * alone.
 */
#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QSize>

// Declaring the classes is enough here because the struct holds pointers to them; code that calls
// into a member must include that class's own header.
class QDockWidget;
class QFrame;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace Zelbor {
namespace Tirvane {

class AdButton;
class AppStoreFeedbackWidget;
class ClickableTextImageLabel;
class CompareButton;
class DropFrame;
class FileWatcherWidget;
class ToolsSelectorWidget;
class ToolsWidget;
class UndoWidget;
class WorkspaceScaleWidget;
class WorkspaceView;

// The widgets of the editing window's central widget, looked up by their object names.
struct TIRVANEUI_EXPORT Ui_WorkspaceWidget
{
    // The members start as null, so a read before they are filled gives null and not a stray
    // address. They are raw pointers and the struct has no destructor, so destroying it deletes
    // none of the widgets.
    QDockWidget* topPanelDockWidget = nullptr;
    QWidget* topPanel = nullptr;
    QToolButton* openFileButton = nullptr;
    QWidget* topSubPanel = nullptr;
    QFrame* leftFrame = nullptr;
    QFrame* resetAllFrame = nullptr;
    UndoWidget* undoWidget = nullptr;
    QToolButton* resetAllChangesButton = nullptr;
    ToolsSelectorWidget* toolsSelectorWidget = nullptr;
    QFrame* rightFrame = nullptr;
    CompareButton* compareSideBySideBtn = nullptr;
    CompareButton* compareOverlayBtn = nullptr;
    AdButton* adButton = nullptr;
    QFrame* stackedWidgetFrame = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* emptyPage = nullptr;
    DropFrame* dropFrame = nullptr;
    QFrame* topDropFrame = nullptr;
    QFrame* buttonFrame = nullptr;
    QLabel* dragLabel = nullptr;
    QToolButton* chooseFileButton = nullptr;
    ClickableTextImageLabel* previewLabel = nullptr;
    QWidget* workPage = nullptr;
    QFrame* sideBySideCompareFrame = nullptr;
    QLabel* labelBefore = nullptr;
    QLabel* labelAfter = nullptr;
    WorkspaceView* graphicsView = nullptr;
    QDockWidget* instrumentsDockWidget = nullptr;
    QWidget* instrumentsDockWidgetContents = nullptr;
    ToolsWidget* toolsWidget = nullptr;
    QFrame* bottomRightFrame = nullptr;
    QFrame* bottomSubRightFrame = nullptr;
    QToolButton* exportButton = nullptr;
    QToolButton* shareButton = nullptr;
    QFrame* demoFrame = nullptr;
    QLabel* demoLabel = nullptr;
    QToolButton* demoButton = nullptr;
    QFrame* socialFrame = nullptr;
    AppStoreFeedbackWidget* appStoreFrame = nullptr;
    QFrame* lineSocial = nullptr;
    QWidget* bottomPanel = nullptr;
    QWidget* bottomSubPanel = nullptr;
    WorkspaceScaleWidget* navigationFrame = nullptr;
    FileWatcherWidget* fileWatcherWidget = nullptr;
    QToolButton* infoButton = nullptr;
    QFrame* exportLine = nullptr;
    QFrame* saveFrame = nullptr;
    QWidget* bandContainerWidget = nullptr;
    QHBoxLayout* bandLayout = nullptr;

    // The tool column's own minimum, before any panel's.
    static const QSize TOOL_DOCK_MINIMUM;

    // Takes the widget from outside, so the struct itself is no widget and can be created before
    // its members have anything to point to.
    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

}  // namespace Tirvane
}  // namespace Zelbor
