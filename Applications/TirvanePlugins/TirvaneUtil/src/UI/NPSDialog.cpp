/*
 * Asks for a score from 0 to 10 and a free comment, and hands both to the INPSSender. The
 * constructor first builds the form, then fills in the score buttons, then connects the buttons.
 * Send stays disabled until a score is chosen, so OnSend can read the checked id of the group as
 * the score. Closing the dialog with the close button sends nothing.
 */
#include <TirvaneUtil/UI/NPSDialog.h>

#include "UI/FormLayouts.h"

#include <TirvaneUtil/UI/Controls/CustomSelectionTextEdit.h>
#include <TirvaneUtil/Utils/INPSSender.h>

#include <QtBridge/Strings/StringHelpers.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

namespace NPSDetail {

const int MAX_SCORE = 10;

// Looks texts up in the "NPSDialog" context, the same one for each text passed through here, so
// moving a string to another context would lose its translation.
QString Tr(const char* text)
{
    return QCoreApplication::translate("NPSDialog", text);
}

}  // namespace NPSDetail

// The window is frameless and so has no title bar; the form brings its own close button.
NPSDialog::NPSDialog(std::shared_ptr<INPSSender> sender, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_sender(std::move(sender))
{
    // SetupForm has to come first: SetupUI uses the send button and the value layout it creates,
    // and the connections below need both buttons.
    SetupForm();
    SetupUI();
    connect(m_sendButton, &QToolButton::clicked, this, &NPSDialog::OnSend);
    connect(m_closeButton, &QToolButton::clicked, this, &NPSDialog::close);
    Util::RemoveMacFocusBorder(m_textEditComment);
    // The placeholder is filled after the translation, so the translated sentence may put it
    // anywhere. The product name is escaped because the label may take its text as rich text,
    // where a character such as & or < would be read as markup.
    m_mainTitleLabel->setText(
        NPSDetail::Tr("Please rate how willing you are to recommend %1 to your friends?")
            .replace(QStringLiteral("%1"), Util::EscapeForRichText(FormLayouts::ProductName())));
}

NPSDialog::~NPSDialog() = default;

void NPSDialog::SetupForm()
{
    using namespace NPSDetail;
    setObjectName(QStringLiteral("NPSDialog"));
    resize(560, 588);
    setWindowTitle(QString());

    QVBoxLayout* contentLayout =
        FormLayouts::AddContent(this, "verticalLayout_2", "verticalLayout", QMargins(0, 0, 0, 45));
    QWidget* content = contentLayout->parentWidget();

    auto* topFrame = new QFrame(content);
    topFrame->setObjectName(QStringLiteral("topFrame"));
    auto* closeLayout = new QHBoxLayout(topFrame);
    closeLayout->setObjectName(QStringLiteral("closeLayout"));
    closeLayout->setSpacing(0);
    closeLayout->setContentsMargins(0, 8, 8, 23);
    // The expanding spacer in front pushes the close button to the right edge.
    closeLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_closeButton = new QToolButton(topFrame);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setText(QStringLiteral("X"));
    closeLayout->addWidget(m_closeButton);
    contentLayout->addWidget(topFrame);

    auto* titleLayout = new QVBoxLayout();
    titleLayout->setObjectName(QStringLiteral("mainTitleLayout"));
    titleLayout->setSpacing(0);
    titleLayout->setContentsMargins(67, 0, 67, 55);
    m_mainTitleLabel = FormLayouts::NamedLabel(content, "mainTitleLabel");
    m_mainTitleLabel->setWordWrap(true);
    m_mainTitleLabel->setIndent(0);
    m_mainTitleLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    titleLayout->addWidget(m_mainTitleLabel);
    contentLayout->addLayout(titleLayout);

    auto* grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    // Margins read back from a layout keep the defaults of the style; here only the bottom one is
    // replaced. The layouts below use the same way to change single margins.
    grid->setContentsMargins(grid->contentsMargins().left(), grid->contentsMargins().top(),
                             grid->contentsMargins().right(), 33);
    // Two equal spacers, each two rows high, stand in columns 0 and 2 and keep column 1, with the
    // captions above the scores, in the middle.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0, 2, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2, 2, 1);
    auto* recommendLayout = new QHBoxLayout();
    recommendLayout->setObjectName(QStringLiteral("recommendLayout"));
    recommendLayout->setSpacing(0);
    recommendLayout->setContentsMargins(0, recommendLayout->contentsMargins().top(), 0, 18);
    m_noRecLabel = FormLayouts::NamedLabel(content, "noRecLabel");
    recommendLayout->addWidget(m_noRecLabel);
    recommendLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_recLabel = FormLayouts::NamedLabel(content, "recLabel");
    recommendLayout->addWidget(m_recLabel);
    grid->addLayout(recommendLayout, 0, 1);
    // Stays empty here; SetupUI adds one column for each score.
    m_valueLayout = new QGridLayout();
    m_valueLayout->setObjectName(QStringLiteral("valueLayout"));
    m_valueLayout->setHorizontalSpacing(28);
    m_valueLayout->setVerticalSpacing(20);
    grid->addLayout(m_valueLayout, 1, 1);
    contentLayout->addLayout(grid);

    auto* commentTitleLayout = new QHBoxLayout();
    commentTitleLayout->setObjectName(QStringLiteral("horizontalLayout"));
    commentTitleLayout->setSpacing(0);
    commentTitleLayout->setContentsMargins(125, commentTitleLayout->contentsMargins().top(), 125, 7);
    m_commentTitleLabel = FormLayouts::NamedLabel(content, "commentTitleLabel");
    m_commentTitleLabel->setAlignment(Qt::AlignCenter);
    m_commentTitleLabel->setWordWrap(true);
    m_commentTitleLabel->setIndent(0);
    commentTitleLayout->addWidget(m_commentTitleLabel);
    contentLayout->addLayout(commentTitleLayout);

    auto* commentLayout = new QVBoxLayout();
    commentLayout->setObjectName(QStringLiteral("commentLayout"));
    commentLayout->setSpacing(0);
    commentLayout->setContentsMargins(60, 0, 60, commentLayout->contentsMargins().bottom());
    m_textEditComment = new CustomSelectionTextEdit(content);
    m_textEditComment->setObjectName(QStringLiteral("textEditComment"));
    // The comment field takes the focus by a click only, not by the Tab key or when the dialog
    // opens.
    m_textEditComment->setFocusPolicy(Qt::ClickFocus);
    commentLayout->addWidget(m_textEditComment);
    contentLayout->addLayout(commentLayout);

    auto* sendLayout = new QHBoxLayout();
    sendLayout->setObjectName(QStringLiteral("snedButtonLayout"));
    sendLayout->setSpacing(0);
    sendLayout->setContentsMargins(sendLayout->contentsMargins().left(), 45,
                                   sendLayout->contentsMargins().right(),
                                   sendLayout->contentsMargins().bottom());
    sendLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_sendButton = new QToolButton(content);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    sendLayout->addWidget(m_sendButton);
    sendLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    contentLayout->addLayout(sendLayout);

    RetranslateUi();
}

// Sets texts only and creates nothing, so it can run again on each language change; the widgets it
// writes to must exist, which is why SetupForm calls it last.
void NPSDialog::RetranslateUi()
{
    using NPSDetail::Tr;
    m_noRecLabel->setText(Tr("No Recommend"));
    m_recLabel->setText(Tr("Recommend"));
    m_commentTitleLabel->setText(
        Tr("Please write a comment on your assessment. What do you like about the program? "
           "Or what is missing?"));
    m_sendButton->setText(Tr("Send"));
    m_sendButton->setProperty("styleTag", Tr("greenButtonOnDialog"));
}

void NPSDialog::SetupUI()
{
    // With no score chosen checkedId() would be -1; the disabled button keeps that value from
    // being sent. The first toggle enables it, and since the group is exclusive a chosen score can
    // be changed but not taken back.
    m_sendButton->setEnabled(false);
    m_scoreGroup = new QButtonGroup(this);
    connect(m_scoreGroup, &QButtonGroup::idToggled, m_sendButton, [this] { m_sendButton->setEnabled(true); });
    // The bound is included, which makes eleven columns. The score serves as button id and column
    // alike: score 7 gets id 7, with its radio button in row 0 and the label "7" below it in row
    // 1.
    for (int score = 0; score <= NPSDetail::MAX_SCORE; ++score) {
        auto* button = new QRadioButton(this);
        button->setObjectName(QStringLiteral("valueButton"));
        m_scoreGroup->addButton(button, score);
        m_valueLayout->addWidget(button, 0, score, Qt::AlignHCenter);
        auto* label = new QLabel(QString::number(score), this);
        label->setObjectName(QStringLiteral("valueLabel"));
        label->setAlignment(Qt::AlignCenter);
        m_valueLayout->addWidget(label, 1, score);
    }
}

// Without a sender the answer is dropped, but the dialog still closes as accepted. The score and
// the text are read before accept() ends the dialog.
void NPSDialog::OnSend()
{
    if (m_sender)
        m_sender->Send(m_scoreGroup->checkedId(), m_textEditComment->toPlainText());
    accept();
}

void NPSDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

}  // namespace Tirvane
}  // namespace Zelbor
