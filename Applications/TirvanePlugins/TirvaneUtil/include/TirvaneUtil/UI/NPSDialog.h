#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QDialog>

#include <memory>

class QButtonGroup;
class QLabel;
class QToolButton;
class QGridLayout;

namespace Zelbor {
namespace Tirvane {

class CustomSelectionTextEdit;
class INPSSender;

// Asks how willing the user is to recommend the program, on the scale 0 (left) to 10 (right), with an
// optional comment. Send is enabled once a score is chosen and hands score and comment to the sender;
// "X" closes the dialog without sending.
class TIRVANEUTIL_EXPORT NPSDialog : public QDialog
{
    Q_OBJECT

public:
    NPSDialog(std::shared_ptr<INPSSender> sender, QWidget* parent = nullptr);
    ~NPSDialog() override;

public slots:
    void OnSend();

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetupForm();
    void SetupUI();
    void RetranslateUi();

    std::shared_ptr<INPSSender> m_sender;
    QButtonGroup* m_scoreGroup = nullptr;
    QGridLayout* m_valueLayout = nullptr;
    QToolButton* m_closeButton = nullptr;
    QToolButton* m_sendButton = nullptr;
    QLabel* m_mainTitleLabel = nullptr;
    QLabel* m_noRecLabel = nullptr;
    QLabel* m_recLabel = nullptr;
    QLabel* m_commentTitleLabel = nullptr;
    CustomSelectionTextEdit* m_textEditComment = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
