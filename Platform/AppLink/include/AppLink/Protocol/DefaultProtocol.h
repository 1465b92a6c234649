#pragma once

#include <AppLink/AppLinkExport.h>
#include <AppLink/Protocol/DefaultProtocolEvents.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Zelbor {
namespace App {

// The base message set of the link and its wire form.
//
// A message is one frame: a 32-bit big-endian payload length, then the payload written by QDataStream:
// a 32-bit magic, a 16-bit format version, the name and the argument as UTF-8 byte arrays. A frame
// longer than MAX_MESSAGE_SIZE, with trailing bytes, a wrong magic or version, or invalid UTF-8 is
// refused.
class APPLINK_EXPORT DefaultProtocol
{
public:
    static const int MAX_MESSAGE_SIZE;  // the largest payload accepted, in bytes
    static const QString ADD_FILES;
    static const QString CHANGE_LOCALE;
    static const QString NEW_APPLICATION;
    static const QString APPLICATION_QUIT;

    DefaultProtocol();
    DefaultProtocol(const DefaultProtocol&) = delete;
    DefaultProtocol& operator=(const DefaultProtocol&) = delete;
    virtual ~DefaultProtocol();

    // The complete frame of a message; empty when name and argument do not fit in one frame.
    static QByteArray Command(const QString& name, const QString& argument);
    // True when bytes are one well-formed frame of a message called name; then argument is filled.
    static bool ParsingMessage(const QString& name, const QByteArray& bytes, QString& argument);
    // The name of a well-formed frame, or false.
    static bool MessageName(const QByteArray& bytes, QString& name);

    virtual void RegisterEventHandler(DefaultProtocolEvents* handler);
    virtual void UnregisterEventHandler(DefaultProtocolEvents* handler);

    // Recognises the base messages and notifies the registered handlers; other messages are ignored.
    // The string is not used by the base.
    virtual void ParseMessageAndExecCallBack(const QString& unused, const QByteArray& bytes);

    QByteArray AddFiles(const QStringList& files, bool flag) const;
    QByteArray ChangeLocale(const QString& localeName) const;

private:
    Core::EventHandlerList<DefaultProtocolEvents> m_handlers;
};

}  // namespace App
}  // namespace Zelbor
