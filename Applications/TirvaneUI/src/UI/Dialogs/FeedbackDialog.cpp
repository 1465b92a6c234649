#include <TirvaneUI/UI/Dialogs/FeedbackDialog.h>

#include <TirvaneUtil/UI/FeedbackWidget.h>
#include <TirvaneUtil/Utils/FeedbackSenderWrapper.h>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMainWindow>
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

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("feedbackFrame"));
    // Only the painted content shows through the translucent dialog.
    m_frame->setAutoFillBackground(true);
    outer->addWidget(m_frame);

    auto* layout = new QVBoxLayout(m_frame);
    layout->setSpacing(0);
    auto* strip = new QHBoxLayout();
    strip->addStretch();
    m_closeButton = new QToolButton(m_frame);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    strip->addWidget(m_closeButton);
    layout->addLayout(strip);

    m_form = new FeedbackWidget(m_frame);
    m_form->setObjectName(QStringLiteral("feedbackWidget"));
    m_form->SetSender(std::make_shared<FeedbackSenderWrapper>());
    layout->addWidget(m_form);

    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_form, &FeedbackWidget::sent, this, &QDialog::accept);
    Retranslate();
}

FeedbackDialog::~FeedbackDialog() = default;

void FeedbackDialog::Exec(FeedbackDialogMode mode)
{
    SetupUI(mode);
    adjustSize();
    CentreOverParent();
    exec();
}

void FeedbackDialog::SetupUI(FeedbackDialogMode)
{
    // The one mode shows the close strip and the form.
    m_closeButton->show();
    m_form->show();
}

void FeedbackDialog::CentreOverParent()
{
    QWidget* anchor = parentWidget();
    if (!anchor)
        return;
    if (auto* main = qobject_cast<QMainWindow*>(anchor->window()); main && main->centralWidget())
        anchor = main->centralWidget();
    const QPoint centre = anchor->mapToGlobal(anchor->rect().center());
    move(centre - rect().center());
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
