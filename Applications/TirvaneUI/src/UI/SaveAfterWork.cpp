#include <TirvaneUI/UI/SaveAfterWork.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include <glog/logging.h>

#include <utility>

namespace Zelbor {
namespace Tirvane {

const QString SaveAfterWork::WAITING_LABEL = QStringLiteral("saveWaitsLabel");

SaveAfterWork::SaveAfterWork(QWidget* window, std::function<void(int type)> save)
    : QObject(window), m_window(window), m_save(std::move(save))
{
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::DOCUMENT_WORK_BUSY, this,
                                             "1OnDocumentWorkBusy(bool)", false);
}

QString SaveAfterWork::WaitingText()
{
    return QCoreApplication::translate("Zelbor::Tirvane::SaveAfterWork",
                                       "The file will be saved when the current work ends");
}

bool SaveAfterWork::Keep(int type)
{
    if (!m_busy)
        return false;
    LOG(INFO) << "A save asked for while a tool's work runs goes on when the work ends";
    m_kept = type;
    ShowWaiting(true);
    return true;
}

void SaveAfterWork::Drop()
{
    if (m_kept < 0)
        return;
    LOG(INFO) << "A save kept for the work's end is dropped: another document is shown";
    m_kept = -1;
    ShowWaiting(false);
}

void SaveAfterWork::OnDocumentWorkBusy(bool busy)
{
    m_busy = busy;
    if (busy || m_kept < 0)
        return;
    const int type = std::exchange(m_kept, -1);
    ShowWaiting(false);
    // The save asked for during the work goes on once its end has been heard everywhere.
    QTimer::singleShot(0, this, [this, type] { m_save(type); });
}

void SaveAfterWork::ShowWaiting(bool waiting)
{
    auto* main = m_window ? qobject_cast<QMainWindow*>(m_window->window()) : nullptr;
    if (!main)
        return;
    // The bar is made for the text and goes with it: the window keeps its layout otherwise. The text is a
    // widget of the bar's own, which the tips of menu entries shown meanwhile do not wipe out.
    QStatusBar* bar = waiting ? main->statusBar() : main->findChild<QStatusBar*>();
    if (!bar)
        return;
    auto* label = bar->findChild<QLabel*>(WAITING_LABEL);
    if (waiting && !label) {
        label = new QLabel(bar);
        label->setObjectName(WAITING_LABEL);
        bar->addPermanentWidget(label, 1);
    }
    if (label) {
        label->setText(WaitingText());
        label->setVisible(waiting);
    }
    bar->setVisible(waiting);
}

}  // namespace Tirvane
}  // namespace Zelbor
