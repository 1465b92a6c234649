#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

class QFrame;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Zelbor {
namespace Tirvane {

// The settings page of a preset-gallery panel's form ("pageSettings"): a top bar ("returnFrame") with Back
// ("btnBack") and the "Settings" caption ("lblSettings"), the layout the settings controls are added to
// at run time ("verticalLayoutSettings"), a line, and Ok ("btnOk") and Cancel ("btnCancel") below, the rest
// of the page left empty. The form sets its own margins and spacing on the parts after Setup.
struct TIRVANEUTIL_EXPORT GallerySettingsPage
{
    QWidget* pageSettings = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QFrame* returnFrame = nullptr;
    QHBoxLayout* horizontalLayoutTop = nullptr;
    QToolButton* btnBack = nullptr;
    QLabel* lblSettings = nullptr;
    QVBoxLayout* verticalLayoutSettings = nullptr;
    QFrame* line = nullptr;
    QHBoxLayout* horizontalLayoutOkCancel = nullptr;
    QToolButton* btnOk = nullptr;
    QToolButton* btnCancel = nullptr;

    // Builds the page as the next page of pages.
    void Setup(QStackedWidget& pages);
    // Texts and tool tips, translated in the form's context.
    void Retranslate(const char* context);
};

}  // namespace Tirvane
}  // namespace Zelbor
