#include <TirvaneUtil/Utils/ActionsAfterWork.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <algorithm>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

// The queue of the editing window.
QPointer<ActionsAfterWork>& CurrentQueue()
{
    static QPointer<ActionsAfterWork> queue;
    return queue;
}

// How long kept actions wait, once the work has ended, for a dialog open meanwhile to close or an open
// under way to end.
constexpr int MODAL_RETRY_MS = 50;

bool BusyCursorShown()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BusyCursor;
}

}  // namespace

const QString ActionsAfterWork::WAITING_LABEL = QStringLiteral("saveWaitsLabel");

ActionsAfterWork::ActionsAfterWork(QWidget* window) : QObject(window), m_window(window)
{
    m_busy = DocumentWork::IsAnyBusy();
    Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::DOCUMENT_WORK_BUSY, this,
                                             "1OnDocumentWorkBusy(bool)", false);
    CurrentQueue() = this;
}

ActionsAfterWork::~ActionsAfterWork()
{
    if (CurrentQueue() == this)
        CurrentQueue() = nullptr;
}

ActionsAfterWork* ActionsAfterWork::Current()
{
    return CurrentQueue().data();
}

QString ActionsAfterWork::SaveWaitingText()
{
    return tr("The file will be saved when the current work ends");
}

bool ActionsAfterWork::IsWorkBusy() const
{
    return m_busy;
}

bool ActionsAfterWork::Keep(const QString& text, std::function<void()> action, Work work, int key,
                            bool* stopAsked)
{
    if (stopAsked)
        *stopAsked = false;
    // Without work an action goes on at once, unless actions asked before it still wait for their turn;
    // one that a kept action does itself (the save its question asks for) goes on at once too.
    if (!action || (!m_busy && (m_kept.empty() || m_carryingOut)))
        return false;
    const auto again = key < 0 ? m_kept.end()
                               : std::find_if(m_kept.begin(), m_kept.end(),
                                              [key](const Kept& kept) { return kept.key == key; });
    LOG(INFO) << "Kept for the end of the current work: " << text.toStdString() << " (key " << key << ")";
    if (again != m_kept.end()) {
        // Asked again: the latest request, in the place of the first.
        again->text = text;
        again->action = std::move(action);
    } else {
        m_kept.push_back(Kept{text, std::move(action), work, key});
    }
    // The work stops only when nothing asked before waits for its result.
    const bool resultWanted =
        std::any_of(m_kept.begin(), m_kept.end(), [](const Kept& kept) { return kept.work == Work::Wait; });
    if (work == Work::Stop && m_busy && !resultWanted) {
        const bool asked = DocumentWork::StopAll();
        if (stopAsked)
            *stopAsked = asked;
    }
    ShowWaiting();
    return true;
}

void ActionsAfterWork::Drop()
{
    // Shown by a kept action itself (another photo): what was asked after it is for that document. A large
    // photo is shown once it has been read, after its action has returned.
    if (m_kept.empty() || m_carryingOut)
        return;
    if (m_openUnderWay) {
        m_openUnderWay = false;
        return;
    }
    LOG(INFO) << "The actions kept for the work's end are dropped: another document is shown";
    m_kept.clear();
    ShowWaiting();
}

void ActionsAfterWork::OnDocumentWorkBusy(bool busy)
{
    // Another document's work may still run when one ends.
    m_busy = busy || DocumentWork::IsAnyBusy();
    if (m_busy || m_kept.empty())
        return;
    // The kept actions go on once the end of the work has been heard everywhere.
    QTimer::singleShot(0, this, [this] { CarryOut(); });
}

void ActionsAfterWork::CarryOut()
{
    if (m_carryingOut || m_busy || m_kept.empty())
        return;
    // A dialog opened meanwhile (the preferences, a file chooser) is answered first: what follows may
    // open one of its own. An action that goes on after it returned under the busy cursor (a large photo
    // being read for its open) ends first too: what follows is for the document it shows.
    if (QApplication::activeModalWidget() || BusyCursorShown()) {
        QTimer::singleShot(MODAL_RETRY_MS, this, [this] { CarryOut(); });
        return;
    }
    // The news of the document's last step that is already on its way is heard first: a question the
    // actions ask (the changes to save) knows of the work's step.
    Util::FunctorExecutionForwarder::RunQueuedCalls();
    m_carryingOut = true;
    // One at a time, in the order asked; an action that starts work again leaves the rest for its end.
    while (!m_kept.empty() && !m_busy && !BusyCursorShown()) {
        Kept kept = std::move(m_kept.front());
        m_kept.pop_front();
        ShowWaiting();
        if (kept.key == OPEN_KEY)
            m_openUnderWay = true;
        try {
            kept.action();
        } catch (...) {
            LOG(ERROR) << "An action kept for the work's end failed: "
                       << boost::current_exception_diagnostic_information();
        }
    }
    m_carryingOut = false;
    if (m_kept.empty())
        m_openUnderWay = false;
    ShowWaiting();
    if (!m_kept.empty() && !m_busy)
        QTimer::singleShot(MODAL_RETRY_MS, this, [this] { CarryOut(); });
}

QString ActionsAfterWork::ShownText() const
{
    QStringList texts;
    for (const Kept& kept : m_kept) {
        if (!texts.contains(kept.text))
            texts.push_back(kept.text);
    }
    return texts.join(QStringLiteral("; "));
}

void ActionsAfterWork::ShowWaiting()
{
    const bool waiting = !m_kept.empty();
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
        label->setText(ShownText());
        label->setVisible(waiting);
    }
    bar->setVisible(waiting);
}

}  // namespace Tirvane
}  // namespace Zelbor
