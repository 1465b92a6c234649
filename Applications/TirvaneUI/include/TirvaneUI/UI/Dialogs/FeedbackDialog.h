#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/Dialogs/FeedbackDialogMode.h>

#include <QDialog>

class QEvent;
class QFrame;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class FeedbackWidget;

// The frameless dialog in which the user writes feedback from the editing window: the feedback form
// under a close strip. It closes once the form reports the feedback delivered, or on its close button;
// a failed delivery leaves it open with the user's texts.
class TIRVANEUI_EXPORT FeedbackDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FeedbackDialog(QWidget* parent = nullptr);
    ~FeedbackDialog() override;

    // Sets the dialog up for the mode, centres it over its parent and runs it modally.
    void Exec(FeedbackDialogMode mode);

    FeedbackWidget* Form() const { return m_form; }
    // Places the dialog's centre over the parent's (in whole pixels, halves rounded toward zero).
    void CentreOverParent();

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetupUI(FeedbackDialogMode mode);
    void Retranslate();

    QFrame* m_frameClose = nullptr;
    QToolButton* m_closeButton = nullptr;
    FeedbackWidget* m_form = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
