/*
 * Gathers the pointers to the consent prompt's layouts, frames, labels and buttons in a plain
 * struct, which EnableStatisticsDialog holds through a unique_ptr and lends out through Form();
 * the const there guards the pointers, not the widgets behind them.
 */
#pragma once

#include <Tirvane/TirvaneExport.h>

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

namespace Zelbor {
namespace Tirvane {

// The widgets of the consent dialog.
struct TIRVANE_EXPORT Ui_EnableStatisticsDialog
{
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frameClose = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QToolButton* toolButtonClose = nullptr;
    QHBoxLayout* layoutImage = nullptr;
    QLabel* labelImage = nullptr;
    QFrame* frameHead = nullptr;
    QHBoxLayout* layoutHead = nullptr;
    QLabel* labelHead = nullptr;
    QFrame* frameMessage = nullptr;
    QHBoxLayout* layoutMessage = nullptr;
    QLabel* labelMessage = nullptr;
    QHBoxLayout* layoutOk = nullptr;
    QToolButton* toolButtonOk = nullptr;

    // The members start null, so this has to run before any of them is dereferenced.
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

}  // namespace Tirvane
}  // namespace Zelbor
