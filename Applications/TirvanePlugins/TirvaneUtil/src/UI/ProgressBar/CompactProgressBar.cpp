/*
 * Shows the progress of a run as a thin frameless dialog near the bottom edge of its parent, with
 * a percentage and a cancel button. OnStarted places and shows it, SetValue moves the bar, and
 * OnFinished closes it. Cancelling only asks the controller to stop: the dialog stays up until
 * OnFinished, and m_cancelled keeps later values from enabling the button again.
 */
#include <TirvaneUtil/UI/ProgressBar/CompactProgressBar.h>

#include "UI/ProgressBar/ToolNameStyle.h"

#include <TirvaneUtil/UI/ProgressBar/ProgressController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {

CompactProgressBar::CompactProgressBar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_controller(new ProgressController(this))
{
    SetupUi();
    m_progressBar->setTextVisible(false);
    setAttribute(Qt::WA_TranslucentBackground);

    // text() still gives the formatted value, such as 42%, although the bar's own text is hidden.
    // SetupUi sets the bar to 0 before this connection exists, which is why it writes the label's
    // first 0% itself.
    connect(m_progressBar, &QProgressBar::valueChanged, this,
            [this] { m_progressLabel->setText(m_progressBar->text()); });
    connect(m_cancel, &QToolButton::clicked, this, &CompactProgressBar::OnCancelProgress);

    // The leading 1 and 2 are the codes that Qt's SLOT and SIGNAL macros put before a signature.
    // These are plain strings, so renaming the slot or signal means changing them too.
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::ACTIVATE_TOOL_WIDGET, this,
                                             "1OnChangeTool(int)", false);
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::GET_TOOL_ID, this,
                                            "2getToolId(int&)", false);
    // Whoever answers the signal writes the id through the reference; with no answer OnChangeTool
    // gets -1. The emitter has to be registered first.
    int id = -1;
    emit getToolId(id);
    OnChangeTool(id);
}

CompactProgressBar::~CompactProgressBar()
{
    // The controller is also handed out by GetProgressController, so it is told to forget the bar
    // before the bar is gone.
    m_controller->ResetProgressBar(nullptr);
}

void CompactProgressBar::SetupUi()
{
    setObjectName(QStringLiteral("CompactProgressBar"));
    resize(205, 22);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    auto* vertical = new QVBoxLayout(content);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    const QMargins verticalMargins = vertical->contentsMargins();
    vertical->setContentsMargins(verticalMargins.left(), 0, verticalMargins.right(), 0);
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(12);
    const QMargins rowMargins = row->contentsMargins();
    row->setContentsMargins(0, rowMargins.top(), 0, rowMargins.bottom());
    m_progressBar = new QProgressBar(content);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setValue(0);
    row->addWidget(m_progressBar);
    m_progressLabel = new QLabel(content);
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    m_progressLabel->setText(QStringLiteral("0%"));
    m_progressLabel->setIndent(0);
    row->addWidget(m_progressLabel);
    vertical->addLayout(row);
    outer->addWidget(content);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("separator"));
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    outer->addWidget(separator);

    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setText(QCoreApplication::translate("CompactProgressBar", "Cancel"));
    outer->addWidget(m_cancel);
}

void CompactProgressBar::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_cancel->setText(QCoreApplication::translate("CompactProgressBar", "Cancel"));
}

void CompactProgressBar::Place()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // The size the bar will show with: the style and the layout may still grow it.
    ensurePolished();
    if (layout())
        layout()->activate();
    // The middle of the parent's own bottom edge, on the screen.
    const QPoint anchor = parent->mapToGlobal(QPoint(parent->width() / 2, parent->height()));
    // With the anchor at (500, 700), a bar of 205 by 22 and no offsets, this gives (398, 654): the
    // bar's last row is then 675, which is 25 above the anchor.
    move(anchor.x() + m_offsetX - width() / 2, anchor.y() - 25 - (height() - 1) + m_offsetY);
}

void CompactProgressBar::OnStarted()
{
    m_cancelled = false;
    // Cancel stays disabled until the first SetValue of the run.
    m_cancel->setEnabled(false);
    Place();
    setModal(true);
    show();
}

void CompactProgressBar::OnFinished(Core::NotifyEvent)
{
    // Paints at once instead of waiting for the event loop, so the last value is seen before the
    // dialog goes.
    repaint();
    accept();
}

void CompactProgressBar::SetValue(int percent)
{
    m_progressBar->setValue(percent);
    if (!m_cancelled)
        m_cancel->setEnabled(true);
}

SP<Core::IProgressController> CompactProgressBar::GetProgressController() const
{
    return SP<Core::IProgressController>(m_controller.get());
}

void CompactProgressBar::Close()
{
    // Only shrinks the dialog to a single pixel; hiding it is left to OnFinished.
    setFixedSize(1, 1);
}

void CompactProgressBar::OnCancelProgress()
{
    m_cancelled = true;
    m_cancel->setEnabled(false);
    m_controller->SetStop(true);
}

void CompactProgressBar::reject()
{
    // Escape arrives here. The base class is not called, as it would hide the dialog while the run
    // is still stopping.
    OnCancelProgress();
}

void CompactProgressBar::OnChangeTool(int id)
{
    ApplyToolNameStyle(this, id);
}

}  // namespace Tirvane
}  // namespace Zelbor
