/*
 * Wraps a feedback form in a frameless dialog with its own close button. The constructor builds
 * the widgets once and joins both the close button and the form's sent signal to close. Exec is
 * the entry point: it shows the parts, fits the size, centres the dialog over its parent and
 * blocks until it is closed.
 */
#include <TirvaneUI/UI/Dialogs/FeedbackDialog.h>

#include <TirvaneUtil/UI/FeedbackWidget.h>
#include <TirvaneUtil/Utils/FeedbackSenderWrapper.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace Zelbor {
namespace Tirvane {

FeedbackDialog::FeedbackDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FeedbackDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QString());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_7"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    // Only the painted content shows through the translucent dialog.
    content->setAutoFillBackground(true);
    outer->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_frameClose = new QFrame(content);
    m_frameClose->setObjectName(QStringLiteral("frameClose"));
    auto* strip = new QHBoxLayout(m_frameClose);
    strip->setObjectName(QStringLiteral("horizontalLayout_4"));
    strip->setSpacing(0);
    strip->setContentsMargins(24, 8, 8, 0);
    // With no title bar from the system, the close button sits in this strip; the stretch pushes
    // it to the far end.
    strip->addStretch();
    m_closeButton = new QToolButton(m_frameClose);
    m_closeButton->setObjectName(QStringLiteral("toolButtonClose"));
    strip->addWidget(m_closeButton);
    column->addWidget(m_frameClose);

    m_form = new FeedbackWidget(content);
    m_form->setObjectName(QStringLiteral("frameFeedback"));
    m_form->setFrameShape(QFrame::NoFrame);
    m_form->SetSender(std::make_shared<FeedbackSenderWrapper>());
    column->addWidget(m_form);

    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::close);
    connect(m_form, &FeedbackWidget::sent, this, &QDialog::close);
    Retranslate();
}

FeedbackDialog::~FeedbackDialog() = default;

void FeedbackDialog::Exec(FeedbackDialogMode mode)
{
    SetupUI(mode);
    // The size has to be settled before CentreOverParent, which works from width() and height().
    adjustSize();
    updateGeometry();
    CentreOverParent();
    exec();
}

void FeedbackDialog::SetupUI(FeedbackDialogMode)
{
    // The one mode shows the close strip and the form.
    m_frameClose->show();
    m_form->show();
    adjustSize();
}

// Without a parent there is nothing to centre over, and the position is left alone.
void FeedbackDialog::CentreOverParent()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // For a parent of 1000 by 800 and a dialog of 400 by 300 the corner is (300, 250) inside the
    // parent; move needs it in screen coordinates, as the dialog is a window of its own.
    const QPoint corner(parent->width() / 2 - width() / 2, parent->height() / 2 - height() / 2);
    move(parent->mapToGlobal(corner));
}

void FeedbackDialog::Retranslate()
{
    m_closeButton->setToolTip(tr("Close"));
}

void FeedbackDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
}

}  // namespace Tirvane
}  // namespace Zelbor
