/*
 * Turns exceptions into user alerts, log entries and statistics events. Throw lets one error in at
 * a time and posts ThrowInternal, which rethrows the exception to sort it by type and collects a
 * reason for the log, a text for the user and an error code. The statistics handlers are told
 * first, then the alert is shown. The button pressed decides what follows: an action after a
 * failed open, the download link, or the callback registered for the error code.
 */
#include <TirvaneUtil/UI/CoreEventHandlerUI.h>

#include <TirvaneUtil/UI/ExceptionBackgroundFileOpen.h>
#include <TirvaneUtil/UI/ExceptionUserDescription.h>
#include <TirvaneUtil/UI/StyleAlertBox.h>
#include <TirvaneUtil/Workspace/OpenFailureReporter.h>

#include <ImageReader/ImageReaderException.h>

#include <EditCore/Exceptions/DownloadExceptionTirvane.h>
#include <EditCore/Exceptions/IOExceptionTirvane.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Exceptions/SaveFileExceptionTirvane.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Links/ILinksManager.h>

#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Strings/StringHelpers.h>

#include <BaseRuntime/Exceptions/MemoryException.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/get_error_info.hpp>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

#include <new>
#include <stdexcept>
#include <string>

namespace Zelbor {
namespace Tirvane {

// Passed to the links manager's OpenUrl when the user accepts the update offer.
const int CoreEventHandlerUI::DOWNLOAD_URL_KEY = 29;

namespace CoreErrorDetail {

QString Translated(const std::string& text)
{
    // The source text is itself the lookup key, and a text without a translation comes back
    // unchanged.
    return QCoreApplication::translate("Exception", text.c_str());
}

// The user text of a description lookup: a fixed text translated, or the exception's own description
// as plain text.
QString DescriptionText(const Exception& exception, bool& unknownError)
{
    const std::string& text = GetExceptionUserDescription(exception, unknownError);
    // The exception's own text may hold characters such as < that rich text would read as markup,
    // so it is escaped and not translated.
    if (IsExceptionOwnDescription(exception, text))
        return Util::EscapeForRichText(QString::fromStdString(text));
    return Translated(text);
}

// The description text with "%1" replaced by an outside value, shown as written.
QString WithValue(const Exception& exception, bool& unknownError, const QString& value)
{
    QString text = DescriptionText(exception, unknownError);
    // A text without %1 stays as it is. The value is escaped, so a file named a<b>.png appears
    // literally and does not turn bold.
    text.replace(QStringLiteral("%1"), Util::EscapeForRichText(value));
    return text;
}

// The alert of a named file that could not be opened for a reason the file shows, "%1" standing for
// its name; null without such a cause.
const char* OpenFailureCauseText(const Exception& exception)
{
    const auto* cause = boost::get_error_info<TagOpenFailureCause>(exception);
    if (!cause)
        return nullptr;
    switch (*cause) {
        case OpenFailureCause::Missing:
            // QT_TRANSLATE_NOOP only marks the literal for extraction. The lookup happens later in
            // Translated, so both must use the context "Exception".
            return QT_TRANSLATE_NOOP("Exception",
                                     "<b>Could not open the file '%1'.</b><br>The file does not exist.");
        case OpenFailureCause::Folder:
            return QT_TRANSLATE_NOOP("Exception",
                                     "<b>Could not open '%1'.</b><br>It is a folder, not an image file.");
        case OpenFailureCause::Unreadable:
            return QT_TRANSLATE_NOOP(
                "Exception",
                "<b>Could not open the file '%1'.</b><br>You do not have permission to read it.");
        case OpenFailureCause::Empty:
            return QT_TRANSLATE_NOOP("Exception",
                                     "<b>Could not open the file '%1'.</b><br>The file is empty.");
    }
    return nullptr;
}

std::string DescriptionOrUnknown(const Exception& exception)
{
    // The pointer is null when no description was attached; the unknown-error text then keeps the
    // logged reason from being missing.
    const std::string* description = boost::get_error_info<TagDescription>(exception);
    return description ? *description : GetUnknownErrorUserDescription();
}

// Clears the flag however the handling ends.
struct ClearOnExit
{
    std::atomic<bool>& flag;
    ~ClearOnExit() { flag.store(false); }
};

}  // namespace CoreErrorDetail

CoreEventHandlerUI::CoreEventHandlerUI(QWidget* mainWidget,
                                       AfterErrorOpenController* afterErrorOpenController)
    : m_mainWidget(mainWidget), m_afterErrorOpenController(afterErrorOpenController)
{
    // Default runner, used until SetAlertRunner replaces it. The styling and the default button
    // are part of it, so a replacement has to do both itself if it wants them.
    m_runner = [](Util::AlertBox& box) {
        StyleAlertBox(box, {}, QMessageBox::NoButton);
        box.setDefaultButton(QMessageBox::Ok);
        return box.Exec();
    };
}

CoreEventHandlerUI::~CoreEventHandlerUI() = default;

void CoreEventHandlerUI::SetHasMinorUpdate(bool hasMinorUpdate)
{
    m_hasMinorUpdate = hasMinorUpdate;
}

void CoreEventHandlerUI::SetErrorHandleCallback(DovizIded::DovizIdedError code,
                                                std::function<void()> callback)
{
    // A later callback for the same code replaces the earlier one.
    m_callbacks[code] = std::move(callback);
}

void CoreEventHandlerUI::HandleCoreError(DovizIded::DovizIdedError code)
{
    const auto found = m_callbacks.find(code);
    // A code with no callback, or with an empty one, is ignored; calling an empty std::function
    // would throw.
    if (found != m_callbacks.end() && found->second)
        found->second();
}

void CoreEventHandlerUI::SetAlertRunner(AlertRunner runner)
{
    // An empty runner is allowed: ThrowInternal then calls Exec on the box directly.
    m_runner = std::move(runner);
}

void CoreEventHandlerUI::Throw(const ThrowEvent& event)
{
    // The exchange sets the flag and returns its old value in one step, so only one of two
    // simultaneous callers gets through. The flag stays set until ThrowInternal ends, alert
    // included, and errors arriving in between are dropped, not queued.
    if (m_errorActive.exchange(true))
        return;
    // The event is captured by value, because the caller's reference need not outlive this call.
    Post([this, event] { ThrowInternal(event); });
}

void CoreEventHandlerUI::Wait(bool busy)
{
    Post([this, busy] {
        // Checked when the task runs, not when it is posted, because the widget may be gone by
        // then.
        if (m_mainWidget)
            m_mainWidget->setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
    });
}

void CoreEventHandlerUI::Saved(const SavedEvent&) {}

void CoreEventHandlerUI::ThrowInternal(const ThrowEvent& event)
{
    using namespace CoreErrorDetail;
    using Stats = DovizIded::IStatisticsEventHandler;
    // Stands before the first return, so that every way out, exceptions included, lets the next
    // error in.
    ClearOnExit clear{m_errorActive};
    if (!event.exception)
        return;

    std::string reason;
    QString userText;
    // Starts as true, so an error handled without a description lookup, such as a std::exception,
    // counts as unknown and can lead to the update offer.
    bool unknownError = true;
    Util::AlertBox::Level level = Util::AlertBox::Error;
    int errorCode = 0;
    bool alreadyOpened = false;
    std::function<void()> afterAction;

    const auto fileName = event.params.find(Stats::KEY_FILE_NAME);
    const bool hasFileName = fileName != event.params.end();
    const QString filePath = hasFileName ? QString::fromStdString(fileName->second) : QString();

    // A file error: the user text names the file (or the whole address) when the event carries it.
    auto fileError = [&](const Exception& e, bool wholeAddress) {
        // The reason is filled in any case, while the user text and unknownError change only when
        // a file name is known.
        reason = DescriptionOrUnknown(e);
        if (hasFileName)
            userText = WithValue(e, unknownError, wholeAddress ? filePath : QFileInfo(filePath).fileName());
    };
    try {
        // Rethrowing recovers the concrete type. The first matching handler wins, so a handler for
        // a derived type has to stand above those for its bases.
        boost::rethrow_exception(event.exception);
    } catch (const RudidUtil::ImageReaderException& e) {
        fileError(e, false);
    } catch (const DovizIded::DownloadExceptionTirvane& e) {
        fileError(e, true);
    } catch (const ExceptionBackgroundFileOpen& e) {
        fileError(e, false);
    } catch (const DovizIded::OpenExceptionTirvane& e) {
        fileError(e, false);
        // A known cause replaces the general text, but only when there is a name to put in place
        // of %1.
        if (const char* causeText = OpenFailureCauseText(e); causeText && hasFileName) {
            userText = Translated(causeText);
            userText.replace(QStringLiteral("%1"), Util::EscapeForRichText(QFileInfo(filePath).fileName()));
        }
        if (m_afterErrorOpenController) {
            if (m_afterErrorOpenController->NeedOpenFileAfterError()) {
                // The action may run after the alert, whose event loop can outlast the controller,
                // so it holds a guarded pointer and checks it again.
                QPointer<AfterErrorOpenController> controller = m_afterErrorOpenController;
                afterAction = [controller] {
                    if (controller)
                        controller->OpenFile();
                };
            }
            alreadyOpened = m_afterErrorOpenController->AlredyOpenedAfterError();
        }
    } catch (const DovizIded::SaveFileExceptionTirvane& e) {
        reason = DescriptionOrUnknown(e);
        const std::string* folder = boost::get_error_info<TagFilename>(e);
        userText = WithValue(e, unknownError,
                             folder ? QString::fromStdString(*folder)
                                    : QCoreApplication::translate("Exception", "Unknown folder"));
    } catch (const DovizIded::IOExceptionTirvane& e) {
        reason = GetExceptionUserDescription(e, unknownError);
        const auto* code = boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(e);
        errorCode = code ? *code : 0;
    } catch (const DovizIded::DovizIdedException& e) {
        const auto* levelId = boost::get_error_info<DovizIded::TagLevelID>(e);
        // Only 0 to 2 are converted; a missing level, or one such as 3, leaves Error in place.
        if (levelId && *levelId >= 0 && *levelId <= 2)
            level = static_cast<Util::AlertBox::Level>(static_cast<int>(*levelId));
        reason = GetExceptionUserDescription(e, unknownError);
        userText = DescriptionText(e, unknownError);
        const auto* code = boost::get_error_info<DovizIded::TagDovizIdedErrorCode>(e);
        errorCode = code ? *code : 0;
    } catch (const Core::MemoryException& e) {
        reason = GetExceptionUserDescription(e, unknownError);
        // The user sees the fixed memory text, while the exception's own description goes to the
        // log and the statistics.
        userText = Translated(GetNotEnoughMemoryUserDescription());
    } catch (const Exception& e) {
        reason = GetExceptionUserDescription(e, unknownError);
        userText = DescriptionText(e, unknownError);
    } catch (const std::bad_alloc& e) {
        reason = e.what();
        userText = Translated(GetNotEnoughMemoryUserDescription());
    } catch (const std::exception& e) {
        reason = e.what();
        userText = Util::EscapeForRichText(QString::fromStdString(reason));
    } catch (...) {
        // Not one of the system's errors: shown as an unknown one.
        reason = GetUnknownErrorUserDescription();
        userText = Translated(reason);
    }

    if (!event.eventName.empty()) {
        // A copy, since the file path is taken out of it before the handlers see the parameters.
        DovizIded::ParamListString parameters(event.params.begin(), event.params.end());
        const auto path = parameters.find(Stats::KEY_FILE_NAME);
        if (path != parameters.end()) {
            const QFileInfo file(QString::fromStdString(path->second));
            // The path is replaced by the file's size and suffix: a file named a.tar.gz is
            // reported with gz, and a file that does not exist with size 0. The QFileInfo holds
            // its own copy of the path, so the entry can be erased first.
            parameters.erase(path);
            parameters.emplace(
                Stats::KEY_SIZE,
                Util::FormatFileSize(static_cast<std::uint64_t>(file.exists() ? file.size() : 0), 1, 0, 1000)
                    .toStdString());
            parameters.emplace(Stats::KEY_FILE_EXTENSION, file.suffix().toStdString());
        }
        parameters.emplace(Stats::KEY_ACTION_NAME, event.eventName);
        parameters.emplace(Stats::KEY_ERROR_REASON, reason);
        PerformForEachEventHandler([&parameters](DovizIded::IStatisticsEventHandler* handler) {
            handler->TrackEventString(Stats::NAME_PROGRAM_ERROR, parameters);
        });
    }

    // No alert in this case: a prepared action runs at once, and the log entry further down is
    // skipped too.
    if (alreadyOpened) {
        if (afterAction)
            afterAction();
        return;
    }

    const bool offerUpdate = unknownError && m_hasMinorUpdate;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (offerUpdate) {
        // Replaces the text prepared so far, or supplies one where there was none, which is why
        // the check for an empty text comes later.
        userText = Translated(GetUnknownErrorMinorUpdateUserDescription());
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    } else if (errorCode == DovizIded::TempFolderErrorWithDialog) {
        // With Cancel available, the callback for this code runs only if the user agrees with Ok.
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    }
    // Without a text the handling ends here, before the alert, the log entry and the follow-up
    // actions.
    if (userText.isEmpty())
        return;

    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    {
        // The enclosing block destroys the box before any follow-up action runs.
        Util::AlertBox box(level, QString(), userText, buttons, m_mainWidget.data(),
                           Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        box.setIconPixmap(QPixmap(level == Util::AlertBox::Error
                                      ? QStringLiteral(":/TirvaneUtil/error_icon.png")
                                      : QStringLiteral(":/TirvaneUtil/screamer_icon.png")));
        pressed = m_runner ? m_runner(box) : box.Exec();
    }
    LOG(WARNING) << reason << "\n" << boost::diagnostic_information(event.exception, true);

    if (pressed == QMessageBox::Ok) {
        if (afterAction)
            afterAction();
        // The update offer comes first: when it was shown, Ok opens the link and the callback for
        // the error code is not called.
        if (offerUpdate) {
            auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
            if (application && application->GetLinksManager())
                application->GetLinksManager()->OpenUrl(DOWNLOAD_URL_KEY);
        } else if (errorCode != 0) {
            HandleCoreError(static_cast<DovizIded::DovizIdedError>(errorCode));
        }
    } else if (m_afterErrorOpenController) {
        // Any answer other than Ok skips the prepared action and resets the controller instead.
        m_afterErrorOpenController->Reset();
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
