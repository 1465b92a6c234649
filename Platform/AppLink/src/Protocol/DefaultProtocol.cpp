/*
 * Packs a name and a text argument into one length-prefixed binary frame, and turns received
 * frames back into event calls. Command builds the frames; AddFiles and ChangeLocale go through
 * it. Reading goes through ReadFrame, which refuses anything but one complete frame;
 * ParsingMessage, MessageName and ParseMessageAndExecCallBack differ in what they do with the
 * result. Both sides must agree on field order, stream version and constants, so a change to one
 * needs the same change in the other.
 */
#include <AppLink/Protocol/DefaultProtocol.h>

#include <glog/logging.h>

#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextCodec>

namespace Zelbor {
namespace App {

namespace {

// Magic and version open the payload, right after the length. A reader refuses other values, so
// changing either one cuts off peers that still use the old value.
const quint32 FRAME_MAGIC = 0x474c4e4b;  // "GLNK"
const quint16 FRAME_VERSION = 1;
const int HEADER_SIZE = 4;
const QString FILES_KEY = QStringLiteral("files");
const QString FLAG_KEY = QStringLiteral("flag");

// Strict decoding: invalidChars catches bad bytes, remainingChars a sequence cut off at the end.
// text is written only on success.
bool DecodeUtf8(const QByteArray& bytes, QString& text)
{
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString decoded = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    text = decoded;
    return true;
}

// Splits a frame into name and argument; false for anything but exactly one well-formed frame.
bool ReadFrame(const QByteArray& bytes, QString& name, QString& argument)
{
    if (bytes.size() < HEADER_SIZE)
        return false;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_12);
    quint32 length = 0;
    in >> length;
    // The length must match the bytes present exactly: a 10-byte array has to say 6. The size test
    // above keeps the subtraction from going negative.
    if (length > static_cast<quint32>(DefaultProtocol::MAX_MESSAGE_SIZE) ||
        length != static_cast<quint32>(bytes.size() - HEADER_SIZE))
        return false;
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != FRAME_MAGIC || version != FRAME_VERSION)
        return false;
    QByteArray rawName;
    QByteArray rawArgument;
    in >> rawName >> rawArgument;
    // A short read shows in the status, bytes left over after the argument in atEnd, so padding
    // inside a frame is refused too.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    return DecodeUtf8(rawName, name) && DecodeUtf8(rawArgument, argument);
}

}  // namespace

const int DefaultProtocol::MAX_MESSAGE_SIZE = 4 * 1024 * 1024;
const QString DefaultProtocol::ADD_FILES = QStringLiteral("ADD_FILES");
const QString DefaultProtocol::CHANGE_LOCALE = QStringLiteral("CHANGE_LOCALE");
const QString DefaultProtocol::NEW_APPLICATION = QStringLiteral("NEW_APPLICATION");
const QString DefaultProtocol::APPLICATION_QUIT = QStringLiteral("APPLICATION_QUIT");

DefaultProtocol::DefaultProtocol() = default;

DefaultProtocol::~DefaultProtocol() = default;

// Gives the whole frame, or an empty array if the payload is over the limit. The length counts the
// payload only: for the name "X" and an empty argument that is 4 + 2 + (4 + 1) + 4 = 15 bytes, in
// a frame of 19.
QByteArray DefaultProtocol::Command(const QString& name, const QString& argument)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_12);
        out << FRAME_MAGIC << FRAME_VERSION << name.toUtf8() << argument.toUtf8();
    }
    if (payload.size() > MAX_MESSAGE_SIZE) {
        LOG(WARNING) << "Message " << name.toStdString() << " is too large to send: " << payload.size();
        return QByteArray();
    }
    QByteArray frame;
    QDataStream header(&frame, QIODevice::WriteOnly);
    header << static_cast<quint32>(payload.size());
    frame.append(payload);
    return frame;
}

bool DefaultProtocol::ParsingMessage(const QString& name, const QByteArray& bytes, QString& argument)
{
    QString foundName;
    QString foundArgument;
    // Reading into locals keeps argument unchanged when the frame is bad or carries another name.
    if (!ReadFrame(bytes, foundName, foundArgument) || foundName != name)
        return false;
    argument = foundArgument;
    return true;
}

bool DefaultProtocol::MessageName(const QByteArray& bytes, QString& name)
{
    QString argument;
    return ReadFrame(bytes, name, argument);
}

void DefaultProtocol::RegisterEventHandler(DefaultProtocolEvents* handler)
{
    m_handlers.RegisterEventHandler(handler);
}

void DefaultProtocol::UnregisterEventHandler(DefaultProtocolEvents* handler)
{
    m_handlers.UnregisterEventHandler(handler);
}

void DefaultProtocol::ParseMessageAndExecCallBack(const QString& /*unused*/, const QByteArray& bytes)
{
    QString name;
    QString argument;
    if (!ReadFrame(bytes, name, argument)) {
        LOG(WARNING) << "Refused a malformed message of " << bytes.size() << " bytes";
        return;
    }
    if (name == ADD_FILES) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(argument.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            LOG(WARNING) << "Refused a malformed add-files message";
            return;
        }
        const QJsonObject object = document.object();
        const QJsonValue flag = object.value(FLAG_KEY);
        const QJsonValue list = object.value(FILES_KEY);
        // A missing key gives an undefined value, which is neither bool nor array, so it is
        // refused here as well.
        if (!flag.isBool() || !list.isArray()) {
            LOG(WARNING) << "Refused a malformed add-files message";
            return;
        }
        QStringList files;
        // The whole list is checked before a handler is called, so one entry that is not a string
        // drops the message instead of passing on part of it.
        for (const QJsonValue& file : list.toArray()) {
            if (!file.isString()) {
                LOG(WARNING) << "Refused a malformed add-files message";
                return;
            }
            files.append(file.toString());
        }
        const bool flagValue = flag.toBool();
        m_handlers.PerformForEachEventHandler(
            [&](DefaultProtocolEvents* handler) { handler->OnAddFiles(files, flagValue); });
    } else if (name == CHANGE_LOCALE) {
        m_handlers.PerformForEachEventHandler(
            [&](DefaultProtocolEvents* handler) { handler->OnChangedLocale(argument); });
    } else if (name == NEW_APPLICATION) {
        m_handlers.PerformForEachEventHandler(
            [&](DefaultProtocolEvents* handler) { handler->OnNewApplication(argument); });
    } else if (name == APPLICATION_QUIT) {
        m_handlers.PerformForEachEventHandler(
            [&](DefaultProtocolEvents* handler) { handler->OnApplicationQuit(argument); });
    } else {
        VLOG(1) << "Ignored message " << name.toStdString();
    }
}

// JSON escapes line breaks and quotes in paths. The one file "/a" with flag true gives
// {"files":["/a"],"flag":true}.
QByteArray DefaultProtocol::AddFiles(const QStringList& files, bool flag) const
{
    QJsonObject object;
    object.insert(FILES_KEY, QJsonArray::fromStringList(files));
    object.insert(FLAG_KEY, flag);
    return Command(ADD_FILES, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

QByteArray DefaultProtocol::ChangeLocale(const QString& localeName) const
{
    return Command(CHANGE_LOCALE, localeName);
}

}  // namespace App
}  // namespace Zelbor
