/*
 * Reports a file that could not be opened by emitting throwEvent, which carries an exception
 * object, a statistics name and the file path. ReportUnopened adds an error code and a cause found
 * by examining the file; ReportWithText sends the given text alone. The constructor registers the
 * signal with the connector and the destructor takes it back.
 */
#include <TirvaneUtil/Workspace/OpenFailureReporter.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Exceptions/OpenExceptionTirvane.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <boost/throw_exception.hpp>

#include <QFileInfo>

namespace Zelbor {
namespace Tirvane {

namespace {

// The leading 2 is the mark that Qt's SIGNAL macro puts before a signature. Registering and
// unregistering share this one string so that they name the same signal.
const char* const OPEN_FAILURE_SIGNAL = "2throwEvent (const DovizIded::ICoreEventHandler::ThrowEvent&)";

}  // namespace

int FindOpenFailureCause(const QString& path)
{
    const QFileInfo file(path);
    // The order of the checks decides the answer. A missing file is also unreadable and has size
    // 0, so existence comes first.
    if (!file.exists())
        return static_cast<int>(OpenFailureCause::Missing);
    if (file.isDir())
        return static_cast<int>(OpenFailureCause::Folder);
    if (!file.isReadable())
        return static_cast<int>(OpenFailureCause::Unreadable);
    if (file.size() == 0)
        return static_cast<int>(OpenFailureCause::Empty);
    // Zero means that no cause was found, and MakeEvent then leaves the cause tag out. No
    // OpenFailureCause may therefore have the value 0.
    return 0;
}

OpenFailureReporter::OpenFailureReporter(QObject* parent) : QObject(parent)
{
    Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::THROW, this, OPEN_FAILURE_SIGNAL,
                                            false);
}

OpenFailureReporter::~OpenFailureReporter()
{
    Util::ObjectsConnector::unregisterEmitter(TirvaneInt::IObjectsConnectorID::THROW, this,
                                              OPEN_FAILURE_SIGNAL);
}

void OpenFailureReporter::ReportUnopened(const QString& path, const std::string& cause)
{
    emit throwEvent(MakeEvent(cause, path.toStdString(), true));
}

void OpenFailureReporter::ReportWithText(const QString& path, const std::string& text)
{
    emit throwEvent(MakeEvent(text, path.toStdString(), false));
}

DovizIded::ICoreEventHandler::ThrowEvent OpenFailureReporter::MakeEvent(const std::string& description,
                                                                        const std::string& path,
                                                                        bool withCode)
{
    using Statistics = DovizIded::IStatisticsEventHandler;
    // The exception is thrown and caught on the spot so that BOOST_THROW_EXCEPTION can record
    // where it was raised; the caller gets it as a value inside the event.
    try {
        DovizIded::OpenExceptionTirvane error;
        error << TagDescription(description);
        if (withCode) {
            error << DovizIded::TagDovizIdedErrorCode(DovizIded::OpenFileError);
            // The file is examined now, not when opening failed, so a file deleted in between is
            // reported as Missing.
            if (const int cause = FindOpenFailureCause(QString::fromStdString(path)))
                error << TagOpenFailureCause(static_cast<OpenFailureCause>(cause));
        }
        BOOST_THROW_EXCEPTION(AddStack(error));
    } catch (const DovizIded::OpenExceptionTirvane& error) {
        return DovizIded::ICoreEventHandler::ThrowEvent(boost::copy_exception(error),
                                                        Statistics::NAME_FILE_OPEN_ERROR,
                                                        {{Statistics::KEY_FILE_NAME, path}});
    }
}

}  // namespace Tirvane
}  // namespace Zelbor
