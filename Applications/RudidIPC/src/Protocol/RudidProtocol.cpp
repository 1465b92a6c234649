/*
 * Adds the photo messages to the base protocol in both directions. A table pairs each message name
 * with the handler method it triggers: incoming bytes are tried against it in order, the first
 * match goes to the photo handlers, and anything unmatched goes on to DefaultProtocol. Outgoing
 * messages are built by Command from the same name constants, so sending and receiving agree on
 * the names.
 */
#include <RudidIPC/Protocol/RudidProtocol.h>

#include <glog/logging.h>

namespace Zelbor {
namespace RudidIPC {

namespace {

const QString OPEN_FILE = QStringLiteral("OPEN_FILE");
const QString FILE_OPENED = QStringLiteral("FILE_OPENED");
const QString FILE_SAVED = QStringLiteral("FILE_SAVED");
const QString REMOVE_GPS_INFO = QStringLiteral("REMOVE_GPS_INFO");

using PhotoNotification = void (RudidProtocolEventsHandler::*)(const QString&);

// The photo messages in the order they are recognised.
struct PhotoMessage
{
    // Refers to one of the constants above instead of copying it, so the constant must live as
    // long as the table.
    const QString& name;
    PhotoNotification notify;
};

const PhotoMessage PHOTO_MESSAGES[] = {
    {OPEN_FILE, &RudidProtocolEventsHandler::OnOpenFile},
    {FILE_OPENED, &RudidProtocolEventsHandler::OnFileOpened},
    {FILE_SAVED, &RudidProtocolEventsHandler::OnFileSaved},
    {REMOVE_GPS_INFO, &RudidProtocolEventsHandler::OnRemoveGPSInfo},
};

}  // namespace

RudidProtocol::RudidProtocol() = default;

RudidProtocol::~RudidProtocol() = default;

void RudidProtocol::RegisterEventHandler(App::DefaultProtocolEvents* handler)
{
    DefaultProtocol::RegisterEventHandler(handler);
    // A handler of the base type alone fails the cast and hears just the base notifications.
    if (auto* photoHandler = dynamic_cast<RudidProtocolEventsHandler*>(handler))
        m_handlers.RegisterEventHandler(photoHandler);
}

void RudidProtocol::UnregisterEventHandler(App::DefaultProtocolEvents* handler)
{
    DefaultProtocol::UnregisterEventHandler(handler);
    if (auto* photoHandler = dynamic_cast<RudidProtocolEventsHandler*>(handler))
        m_handlers.UnregisterEventHandler(photoHandler);
}

void RudidProtocol::ParseMessageAndExecCallBack(const QString& /*unused*/, const QByteArray& bytes)
{
    // MessageName is run for the log alone, so it is skipped unless that level is on.
    if (VLOG_IS_ON(30)) {
        QString name;
        if (MessageName(bytes, name))
            VLOG(30) << "IPC message " << name.toStdString();
    }
    for (const PhotoMessage& message : PHOTO_MESSAGES) {
        QString path;
        if (!ParsingMessage(message.name, bytes, path))
            continue;
        m_handlers.PerformForEachEventHandler(
            [&](RudidProtocolEventsHandler* handler) { (handler->*message.notify)(path); });
        // Reached even with no photo handler registered, so the message still does not fall
        // through to the base.
        return;
    }
    DefaultProtocol::ParseMessageAndExecCallBack(QString(), bytes);
}

QByteArray RudidProtocol::OpenFile(const QString& path) const
{
    return Command(OPEN_FILE, path);
}

QByteArray RudidProtocol::FileOpened(const QString& path) const
{
    return Command(FILE_OPENED, path);
}

QByteArray RudidProtocol::FileSaved(const QString& path) const
{
    return Command(FILE_SAVED, path);
}

QByteArray RudidProtocol::RemoveGPSInfo(const QString& path) const
{
    return Command(REMOVE_GPS_INFO, path);
}

}  // namespace RudidIPC
}  // namespace Zelbor
