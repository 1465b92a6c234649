#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QFrame>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;

namespace Zelbor {
namespace Tirvane {

class CheckBoxEmu;
class CustomSelectionTextEdit;
class IFeedbackSender;

// The form in which a user writes a comment about the program and leaves an e-mail address. Sending
// needs the consent to the privacy terms, a valid address and a non-empty comment; a field to correct
// gets a tool tip. Send stays off while a delivery runs; a failed delivery keeps both texts and says so
// on the form. The support address is offered as a mail link, copied to the clipboard when no mail
// program opens it.
class TIRVANEUTIL_EXPORT FeedbackWidget : public QFrame
{
    Q_OBJECT

public:
    // Opens a link for the user; false when nothing could open it.
    using LinkOpener = std::function<bool(const QUrl&)>;

    explicit FeedbackWidget(QWidget* parent = nullptr);
    ~FeedbackWidget() override;

    void SetSender(std::shared_ptr<IFeedbackSender> sender);
    // How the support link is opened; by default through the desktop services.
    void SetLinkOpener(LinkOpener opener);

public slots:
    void OnSend();

signals:
    // The feedback was delivered.
    void sent();

private:
    void SetupUi();
    bool CheckValid() const;
    void ShowMessage(const char* text, QWidget* widget) const;
    void OnSupportLinkActivated(const QString& link);
    void OnDelivered(bool delivered);

    QLineEdit* m_lineEditEmail = nullptr;
    CustomSelectionTextEdit* m_textEditComment = nullptr;
    CheckBoxEmu* m_privacyCheckBox = nullptr;
    QLabel* m_labelFeedback = nullptr;
    QLabel* m_privacyLinkLabel = nullptr;
    QLabel* m_supportLabel = nullptr;
    QToolButton* m_toolButtonSend = nullptr;
    QLabel* m_errorLabel = nullptr;
    bool m_sending = false;
    std::shared_ptr<IFeedbackSender> m_sender;
    LinkOpener m_opener;
};

}  // namespace Tirvane
}  // namespace Zelbor
