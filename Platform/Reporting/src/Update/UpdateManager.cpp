/*
 * Asks a web address for the newest version, compares it with the running one and reports to
 * observers and, in user mode, through a message box. CheckForUpdates settles an empty or unusable
 * address itself; otherwise it starts a request and returns, and the reply's finished handler does
 * the rest from the event loop. Failures past the empty-address test meet in one closure, so
 * observers hear an error and then the end of the check. With an empty address they hear nothing
 * at all.
 */
#include <Reporting/Update/UpdateManager.h>

#include <QtBridge/Dialogs/AlertBox.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWidget>

#include <memory>

namespace Zelbor {
namespace App {

const char* const UpdateManager::COULD_NOT_CHECK = QT_TRANSLATE_NOOP(
    "UpdateManager", "Could not check for updates. Check your internet connection and try again.");
const int UpdateManager::TIMEOUT_MS = 30000;

namespace {

// Tells the user, over the window that asked, that the check could not be made. The box does not
// block: the check may end inside another window's event loop.
void ShowCouldNotCheck(QObject* parent)
{
    auto* box =
        new Util::AlertBox(Util::AlertBox::Error, QString(),
                           QCoreApplication::translate("UpdateManager", UpdateManager::COULD_NOT_CHECK),
                           QMessageBox::Ok, qobject_cast<QWidget*>(parent));
    // open() returns at once and nobody keeps the pointer, so the box has to delete itself when
    // closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("updateCheckFailedBox"));
    box->open();
}

// The version the answer names; 0.0.0.0 when it names none.
Core::Version AnsweredVersion(const QByteArray& body)
{
    // Only the first line counts: for "3.2.0\nrelease notes" end is 5 and the line is "3.2.0".
    // Without a line break the whole body is taken, and trimming also drops a trailing carriage
    // return.
    const int end = body.indexOf('\n');
    const QByteArray line = (end < 0 ? body : body.left(end)).trimmed();
    if (line.isEmpty() || line.size() > 64)
        return Core::Version();
    return Core::Util::VersionFromString(line.toStdString(), ".");
}

}  // namespace

UpdateManager::Initializer::Initializer(QObject* parent) : parent(parent) {}

void UpdateManager::CheckForUpdates(const Initializer& initializer)
{
    const SilentMode mode = initializer.silentMode;
    if (initializer.address.isEmpty()) {
        VLOG(30) << "Update check (silent mode " << mode << "): no update service configured";
        if (mode == SILENT_MODE_USER)
            ShowCouldNotCheck(initializer.parent.data());
        return;
    }

    // Copied because the handlers run after this call has returned, when the caller's initializer
    // may be gone. The observers are plain pointers, so they must outlive the check or the parent.
    const QUrl address = initializer.address;
    const std::vector<IUpdateManagerObserver*> observers = initializer.observers;
    const Core::Version current = initializer.currentVersion;
    const QPointer<QObject> parent = initializer.parent;
    // Closes a check: on failure the error events and the user's box come first, then
    // UpdateFinishedEvent in either case, so that event is the last an observer hears.
    const auto finish = [observers, mode, parent](bool failed) {
        if (failed) {
            for (IUpdateManagerObserver* observer : observers)
                observer->UpdateErrorEvent();
            if (mode == SILENT_MODE_USER)
                ShowCouldNotCheck(parent.data());
        }
        for (IUpdateManagerObserver* observer : observers)
            observer->UpdateFinishedEvent();
    };

    const bool web = address.isValid() && (address.scheme() == QLatin1String("https") ||
                                           address.scheme() == QLatin1String("http"));
    if (!web) {
        LOG(WARNING) << "The update address is not a web address: " << address.toString().toStdString();
        // Told from the event loop, as a check that ran would be.
        QObject* context = parent ? parent.data() : QCoreApplication::instance();
        // Queued on the context object, so the call is dropped if the parent is destroyed before
        // the event loop gets to it.
        QMetaObject::invokeMethod(
            context, [finish] { finish(true); }, Qt::QueuedConnection);
        return;
    }

    // The manager goes with the parent (the reply with the manager), so no answer reaches an observer
    // after the window that asked is gone.
    auto* manager = new QNetworkAccessManager(parent ? parent.data() : QCoreApplication::instance());
    QNetworkRequest request(address);
    // A transfer that stalls this long is aborted and ends in the finished handler with an error,
    // so the check cannot hang.
    request.setTransferTimeout(TIMEOUT_MS);
    // Redirects are followed, except from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager->get(request);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, manager, observers, current, mode, finish] {
            // Deferred, because this handler runs inside a signal of the reply, which the manager
            // owns. Done first, so that the early returns below release both too.
            manager->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                LOG(WARNING) << "Update check (silent mode " << mode
                             << ") failed: " << reply->errorString().toStdString();
                finish(true);
                return;
            }
            const Core::Version available = AnsweredVersion(reply->read(4096));
            if (available == Core::Version()) {
                LOG(WARNING) << "Update check (silent mode " << mode << "): the answer names no version";
                finish(true);
                return;
            }
            VLOG(30) << "Update check (silent mode " << mode << "): " << available.ToString(".")
                     << " available, " << current.ToString(".") << " running";
            for (IUpdateManagerObserver* observer : observers) {
                // An equal or older answer counts as no update: with 3.1.5 running, 3.0.9 leads to
                // NoUpdateEvent.
                if (available > current)
                    observer->UpdateShowEvent(current, available);
                else
                    observer->NoUpdateEvent(current);
            }
            finish(false);
        });
}

}  // namespace App
}  // namespace Zelbor
