#include <TirvaneUtil/Utils/ActionsAfterWork.h>

#include <TirvaneUtil/Utils/DocumentWork.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Threading/FunctorExecutionForwarder.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QLabel>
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
    return KeepAction(Kept{text, std::move(action), work, key}, text, stopAsked);
}

bool ActionsAfterWork::Keep(const Texts& texts, std::function<void()> action, int key, bool* stopAsked)
{
    return KeepAction(Kept{texts.stops, std::move(action), Work::Stop, key}, texts.waits, stopAsked);
}

bool ActionsAfterWork::KeepAction(Kept kept, const QString& waitsText, bool* stopAsked)
{
    if (stopAsked)
        *stopAsked = false;
    // Without work an action goes on at once, unless actions asked before it still wait for their turn;
    // one that a kept action does itself (the save its question asks for) goes on at once too.
    if (!kept.action || (!m_busy && (m_kept.empty() || m_carryingOut)))
        return false;
    const int key = kept.key;
    const auto again = key < 0 ? m_kept.end()
                               : std::find_if(m_kept.begin(), m_kept.end(),
                                              [key](const Kept& waiting) { return waiting.key == key; });
    // The work stops only when nothing asked before waits for its result.
    const bool resultWanted = std::any_of(m_kept.begin(), m_kept.end(),
                                          [](const Kept& waiting) { return waiting.work == Work::Wait; });
    bool stops = false;
    if (kept.work == Work::Stop && m_busy && !resultWanted) {
        stops = DocumentWork::StopAll();
        m_stopAsked = m_stopAsked || stops;
    }
    if (stopAsked)
        *stopAsked = stops;
    // What the line says is what happens: an action that would stop the work but waits for it says so.
    if (kept.work == Work::Stop && !stops)
        kept.text = waitsText;
    LOG(INFO) << "Kept for the end of the current work: " << kept.text.toStdString() << " (key " << key
              << ")";
    if (again != m_kept.end()) {
        // Asked again: the latest request, in the place of the first.
        again->text = kept.text;
        again->action = std::move(kept.action);
    } else {
        // The tour takes the document aside: what is asked after it was asked for that document, and goes
        // first.
        const auto tour = std::find_if(m_kept.begin(), m_kept.end(),
                                       [](const Kept& waiting) { return waiting.key == TOUR_KEY; });
        m_kept.insert(key == TOUR_KEY ? m_kept.end() : tour, std::move(kept));
    }
    ShowWaiting();
    return true;
}

bool ActionsAfterWork::Withdraw(int key)
{
    const auto kept =
        std::find_if(m_kept.begin(), m_kept.end(), [key](const Kept& waiting) { return waiting.key == key; });
    if (key < 0 || kept == m_kept.end())
        return false;
    LOG(INFO) << "Taken back before the end of the current work: " << kept->text.toStdString();
    m_kept.erase(kept);
    ShowWaiting();
    return true;
}

bool ActionsAfterWork::Refuse(const QString& text)
{
    if (!m_busy)
        return false;
    LOG(INFO) << "Refused during the current work: " << text.toStdString();
    if (!m_refused.contains(text))
        m_refused.push_back(text);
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
    if (m_busy)
        return;
    m_stopAsked = false;
    if (!m_refused.isEmpty()) {
        m_refused.clear();
        ShowWaiting();
    }
    if (m_kept.empty())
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
    for (const QString& refused : m_refused) {
        if (!texts.contains(refused))
            texts.push_back(refused);
    }
    return texts.join(QStringLiteral("; "));
}

void ActionsAfterWork::SetSignArea(QWidget* area)
{
    if (m_sign && m_sign->parentWidget())
        m_sign->parentWidget()->removeEventFilter(this);
    delete m_sign.data();
    m_signArea = area;
    ShowWaiting();
}

bool ActionsAfterWork::eventFilter(QObject* watched, QEvent* event)
{
    if (m_sign && watched == m_sign->parentWidget() && m_sign->isVisible() && event->type() == QEvent::Resize)
        PlaceSign();
    return QObject::eventFilter(watched, event);
}

void ActionsAfterWork::ShowWaiting()
{
    const QString text = ShownText();
    QWidget* area = m_signArea ? m_signArea.data() : m_window.data();
    if (!area)
        return;
    if (text.isEmpty()) {
        if (m_sign)
            m_sign->hide();
        return;
    }
    // The line lies over the bottom of the area, outside every layout, and the mouse goes through it to
    // what it covers: nothing in the window moves or is hidden from a click while it shows.
    if (!m_sign) {
        m_sign = new QLabel(area);
        m_sign->setObjectName(WAITING_LABEL);
        m_sign->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_sign->setWordWrap(true);
        m_sign->setAlignment(Qt::AlignCenter);
        m_sign->setStyleSheet(
            QStringLiteral("QLabel#%1 { background-color: rgba(32, 32, 32, 200); color: white; "
                           "padding: 4px 8px; }")
                .arg(WAITING_LABEL));
        area->installEventFilter(this);
    }
    m_sign->setText(text);
    PlaceSign();
    m_sign->show();
    m_sign->raise();
}

void ActionsAfterWork::PlaceSign()
{
    QWidget* area = m_sign ? m_sign->parentWidget() : nullptr;
    if (!area)
        return;
    const int width = area->width();
    const int height = std::min(area->height(), m_sign->heightForWidth(width));
    m_sign->setGeometry(0, area->height() - height, width, height);
}

}  // namespace Tirvane
}  // namespace Zelbor
