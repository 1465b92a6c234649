/*
 * Shows a form for an email address and a comment and passes both to a sender. The constructor
 * first builds the child widgets in SetupUi, then fills in texts, validation and connections.
 * Sending is allowed only while the privacy box is ticked and no other sending is under way;
 * m_sending guards the second condition. A click runs OnSend, which validates the input and starts
 * the sender, and the result comes back through OnDelivered. The support link takes a separate
 * path that ends in the clipboard if no handler opens it.
 */
#include <TirvaneUtil/UI/FeedbackWidget.h>

#include "UI/FormLayouts.h"

#include <TirvaneUtil/UI/Controls/CheckBoxEmu.h>
#include <TirvaneUtil/UI/Controls/CustomSelectionTextEdit.h>
#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/IFeedbackSender.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <QtBridge/Strings/StringHelpers.h>
#include <QtBridge/Widgets/Validators.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>

#include <string>

namespace Zelbor {
namespace Tirvane {

namespace FeedbackDetail {

// Only marked for translation here; the actual translation happens when the constructor passes it
// to Tr.
const char* const LEARN_MORE = QT_TRANSLATE_NOOP("FeedbackWidget", "Learn more...");
const int PRIVACY_POLICY_URL_KEY = 51;

// Gives an empty string when there is no application object or no customization manager. The
// result may start with "mailto:", so both users of this function strip that prefix.
QString SupportAddress()
{
    App::Application* application = FindApplication();
    if (application && application->GetCustomizationManager())
        return QString::fromStdString(application->GetCustomizationManager()->GetSupportEmailAddress());
    return QString();
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("FeedbackWidget", text);
}

// The layout has no parent yet. It gets an owner when the caller adds it to another layout, so a
// result that is never added would leak.
QVBoxLayout* VerticalLayout(const char* name, int spacing)
{
    auto* layout = new QVBoxLayout();
    layout->setObjectName(QString::fromLatin1(name));
    layout->setSpacing(spacing);
    return layout;
}

}  // namespace FeedbackDetail

FeedbackWidget::FeedbackWidget(QWidget* parent)
    : QFrame(parent), m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    using namespace FeedbackDetail;
    // Has to come first, because everything below uses the widgets that it creates.
    SetupUi();
    setAttribute(Qt::WA_TranslucentBackground);

    // The hint only influences on-screen keyboards. The validator restricts typing, but it still
    // lets an incomplete address stand in the field, which is why CheckValid asks it again before
    // sending.
    m_lineEditEmail->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_lineEditEmail->setValidator(Util::GetEmailValidator(m_lineEditEmail));
    m_lineEditEmail->setFocus(Qt::OtherFocusReason);

    connect(m_toolButtonSend, &QToolButton::clicked, this, &FeedbackWidget::OnSend);
    Util::RemoveMacFocusBorder(m_lineEditEmail);
    Util::RemoveMacFocusBorder(m_textEditComment);

    // The product name is escaped because the label may interpret its text as markup; a name with
    // "<" or "&" would otherwise be garbled.
    m_labelFeedback->setText(
        Tr("Thank you for using %1 Share with us your impressions and comments on working "
           "with the program.")
            .replace(QStringLiteral("%1"), Util::EscapeForRichText(FormLayouts::ProductName())));

    App::Application* application = FindApplication();
    const QString privacyUrl = application ? application->GetUrl(PRIVACY_POLICY_URL_KEY) : QString();
    // Both values go into a single arg call, which fills the placeholders in one pass. With two
    // chained calls, a "%2F" inside the URL would be taken for the second placeholder.
    m_privacyLinkLabel->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(privacyUrl.toHtmlEscaped(), Tr(LEARN_MORE)));

    m_privacyCheckBox->setText(
        Tr("By submitting your email address, you agree to receive information from us via e-mail and the "
           "processing of personal data in accordance with Zelbor's Privacy Policy."));

    QString address = SupportAddress();
    address.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    const QString support = Util::EscapeForRichText(address);
    // The inner arg puts the address into both of its %1 marks, the link target and the visible
    // text, before the finished link replaces the %1 of the translated sentence.
    m_supportLabel->setText(
        Tr("To report a problem with the program, contact technical support at %1")
            .replace(QStringLiteral("%1"), QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(support)));
    // This label does not open links by itself, unlike the privacy link, so a click arrives as a
    // signal and can go through m_opener.
    connect(m_supportLabel, &QLabel::linkActivated, this, &FeedbackWidget::OnSupportLinkActivated);

    m_toolButtonSend->setEnabled(false);
    // Ticking the box during a running delivery must not enable the button again. OnDelivered
    // reads the box afterwards, so a change made in the meantime still counts.
    connect(m_privacyCheckBox, &CheckBoxEmu::toggled, this,
            [this](bool checked) { m_toolButtonSend->setEnabled(checked && !m_sending); });
}

FeedbackWidget::~FeedbackWidget() = default;

// Builds the widget tree from top to bottom. The order of the add calls is the order on screen,
// and each widget gets a parent, so Qt deletes them with the form. Object names are set throughout
// so that widgets can be found by name, for example from style sheets.
void FeedbackWidget::SetupUi()
{
    using namespace FeedbackDetail;
    setObjectName(QStringLiteral("FeedbackWidget"));
    resize(793, 442);
    setWindowTitle(QString());

    QVBoxLayout* contentLayout =
        FormLayouts::AddContent(this, "verticalLayout_7", "verticalLayout_3", QMargins(0, 0, 0, 0));
    QWidget* content = contentLayout->parentWidget();

    auto* panel = new QFrame(content);
    panel->setObjectName(QStringLiteral("frameFeedback"));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setFrameShadow(QFrame::Raised);
    contentLayout->addWidget(panel);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setObjectName(QStringLiteral("verticalLayout"));
    panelLayout->setSpacing(0);
    panelLayout->setContentsMargins(24, 16, 24, 16);

    m_labelFeedback = FormLayouts::NamedLabel(panel, "labelFeedback");
    m_labelFeedback->setWordWrap(true);
    m_labelFeedback->setProperty("manageTag", Tr("mainText"));
    panelLayout->addWidget(m_labelFeedback);

    // A captioned field: its caption above it, 12 pixels below what comes before.
    auto addField = [panel, panelLayout](const char* layoutName, const char* captionName,
                                         const QString& caption, QWidget* field, const char* fieldName) {
        QVBoxLayout* layout = VerticalLayout(layoutName, 4);
        // Only the top margin is replaced; the other three are read back and set again, since the
        // setter takes all four at once.
        const QMargins margins = layout->contentsMargins();
        layout->setContentsMargins(margins.left(), 12, margins.right(), margins.bottom());
        QLabel* label = FormLayouts::NamedLabel(panel, captionName);
        label->setText(caption);
        layout->addWidget(label);
        field->setObjectName(QString::fromLatin1(fieldName));
        layout->addWidget(field);
        panelLayout->addLayout(layout);
    };
    m_lineEditEmail = new QLineEdit(panel);
    addField("verticalLayout_2", "labelEmail", Tr("Email"), m_lineEditEmail, "lineEditEmail");
    m_textEditComment = new CustomSelectionTextEdit(panel);
    addField("verticalLayout_4", "labelComment", Tr("Comment"), m_textEditComment, "textEditComment");

    auto* privacyFrame = new QFrame(panel);
    privacyFrame->setObjectName(QStringLiteral("privacyFrame"));
    auto* privacyLayout = new QVBoxLayout(privacyFrame);
    privacyLayout->setObjectName(QStringLiteral("privacyLayout"));
    privacyLayout->setSpacing(0);
    privacyLayout->setContentsMargins(0, 9, 0, 0);
    m_privacyCheckBox = new CheckBoxEmu(privacyFrame);
    m_privacyCheckBox->setObjectName(QStringLiteral("privacyCheckBox"));
    privacyLayout->addWidget(m_privacyCheckBox);
    auto* linkRow = new QHBoxLayout();
    linkRow->setObjectName(QStringLiteral("horizontalLayout"));
    linkRow->setSpacing(0);
    linkRow->setContentsMargins(0, 0, linkRow->contentsMargins().right(),
                                linkRow->contentsMargins().bottom());
    m_privacyLinkLabel = FormLayouts::NamedLabel(privacyFrame, "privacyLinkLabel");
    // A click here goes straight to the desktop's handler for the URL and does not pass through
    // m_opener.
    m_privacyLinkLabel->setOpenExternalLinks(true);
    m_privacyLinkLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    linkRow->addWidget(m_privacyLinkLabel);
    // The expanding spacer takes up the rest of the row and keeps the link at the left edge.
    linkRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    privacyLayout->addLayout(linkRow);
    panelLayout->addWidget(privacyFrame);

    auto* supportRow = new QHBoxLayout();
    supportRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    supportRow->setSpacing(0);
    supportRow->setContentsMargins(supportRow->contentsMargins().left(), 16,
                                   supportRow->contentsMargins().right(),
                                   supportRow->contentsMargins().bottom());
    m_supportLabel = FormLayouts::NamedLabel(panel, "supportLabel");
    m_supportLabel->setWordWrap(true);
    m_supportLabel->setTextFormat(Qt::RichText);
    supportRow->addWidget(m_supportLabel);
    panelLayout->addLayout(supportRow);

    m_errorLabel = FormLayouts::NamedLabel(panel, "errorLabel");
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setText(Tr("Your feedback could not be sent. Please try again later."));
    // A hidden widget takes no room in the layout, so the message appears only after OnDelivered
    // reports a failure.
    m_errorLabel->hide();
    panelLayout->addWidget(m_errorLabel);

    QVBoxLayout* sendLayout = VerticalLayout("verticalLayout_5", 0);
    sendLayout->setContentsMargins(sendLayout->contentsMargins().left(), 0,
                                   sendLayout->contentsMargins().right(), 0);
    // This spacer and the equal one below the button share the free height, which keeps the button
    // in the middle of what is left.
    sendLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_toolButtonSend = new QToolButton(panel);
    m_toolButtonSend->setObjectName(QStringLiteral("toolButtonSend"));
    m_toolButtonSend->setText(Tr("Send"));
    m_toolButtonSend->setProperty("styleTag", Tr("greenButtonOnDialog"));
    sendLayout->addWidget(m_toolButtonSend, 0, Qt::AlignHCenter);
    sendLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    panelLayout->addLayout(sendLayout);
}

// May be null or never called. OnSend then reports a failed delivery instead of sending.
void FeedbackWidget::SetSender(std::shared_ptr<IFeedbackSender> sender)
{
    m_sender = std::move(sender);
}

// Replaces the default opener set in the constructor. With an empty function a click on the
// support link goes directly to the clipboard fallback.
void FeedbackWidget::SetLinkOpener(LinkOpener opener)
{
    m_opener = std::move(opener);
}

void FeedbackWidget::OnSend()
{
    // The flag is tested first, so a repeated call during a delivery shows no validation tooltip
    // either.
    if (m_sending || !CheckValid())
        return;
    m_errorLabel->hide();
    if (!m_sender) {
        OnDelivered(false);
        return;
    }
    // Set before Send is called, because the sender might report back from within that call.
    // Setting it afterwards would then leave the form marked as sending for good.
    m_sending = true;
    m_toolButtonSend->setEnabled(false);
    // The form can be closed while the delivery is running. The guarded pointer becomes null in
    // that case and the late answer is dropped.
    QPointer<FeedbackWidget> self(this);
    m_sender->Send(m_lineEditEmail->text(), m_textEditComment->toPlainText(), [self](bool delivered) {
        if (self)
            self->OnDelivered(delivered);
    });
}

void FeedbackWidget::OnDelivered(bool delivered)
{
    m_sending = false;
    if (delivered) {
        emit sent();
        return;
    }
    // Nothing the user wrote is lost: the texts stay for another try.
    m_errorLabel->show();
    // The button was disabled for the delivery and comes back only if the box is still ticked.
    m_toolButtonSend->setEnabled(m_privacyCheckBox->isChecked());
}

// Checks the email before the comment and stops at the first problem, so the user sees one message
// at a time. A comment made only of spaces counts as filled, since the text is not trimmed.
bool FeedbackWidget::CheckValid() const
{
    const QString email = m_lineEditEmail->text();
    if (email.isEmpty()) {
        ShowMessage(QT_TRANSLATE_NOOP("FeedbackWidget", "Email must not be empty."), m_lineEditEmail);
        return false;
    }
    // The validator takes text and cursor position by non-const reference and may change them, so
    // it works on a copy and the field stays as typed.
    QString probe = email;
    int position = 0;
    const QValidator* validator = m_lineEditEmail->validator();
    // An intermediate result is refused as well: it means an address that could still become valid
    // with more typing.
    if (validator && validator->validate(probe, position) != QValidator::Acceptable) {
        ShowMessage(QT_TRANSLATE_NOOP("FeedbackWidget", "Mail is not correct"), m_lineEditEmail);
        return false;
    }
    if (m_textEditComment->toPlainText().isEmpty()) {
        ShowMessage(QT_TRANSLATE_NOOP("FeedbackWidget", "Comment must not be empty."), m_textEditComment);
        return false;
    }
    return true;
}

// Expects a literal marked for the FeedbackWidget context, not a translated text, because the
// translation is done here. The tooltip appears at the widget's top left corner.
void FeedbackWidget::ShowMessage(const char* text, QWidget* widget) const
{
    QToolTip::showText(widget->mapToGlobal(QPoint(0, 0)), FeedbackDetail::Tr(text), widget);
}

// The opener's return value decides: true ends the handling, while false or a missing opener leads
// to the address being copied.
void FeedbackWidget::OnSupportLinkActivated(const QString& link)
{
    if (m_opener && m_opener(QUrl(link)))
        return;
    // Fetched again rather than taken from the link, so the clipboard gets the plain address
    // without scheme or escaping.
    QString address = FeedbackDetail::SupportAddress();
    address.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    QApplication::clipboard()->setText(address);
    QPointer<QLabel> label = m_supportLabel;
    // The zero timer shows the tooltip after the current click has been handled. With this form as
    // context the call is dropped if the form goes away first.
    QTimer::singleShot(0, this, [label] {
        if (label)
            QToolTip::showText(label->mapToGlobal(QPoint(0, 0)),
                               FeedbackDetail::Tr("Email address has been copied to the clipboard"), label);
    });
}

}  // namespace Tirvane
}  // namespace Zelbor
