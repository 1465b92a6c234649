/*
 * Checks that messages built by RudidProtocol come back through ParseMessageAndExecCallBack as the
 * right notification with the right text. Handlers append a line to their calls list for the
 * notifications they record, so comparing the whole list shows what arrived, in which order, and
 * that nothing extra came. The tests build the bytes, pass them straight to the same protocol
 * object without any transport, and compare. Handlers are registered before the first message and
 * unregistered before the test ends.
 */
#include <RudidIPC/Protocol/RudidProtocol.h>
#include <RudidIPC/Protocol/RudidProtocolEventsHandler.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

namespace Zelbor {
namespace RudidIPC {
namespace {

// Records every notification as "<name> <argument>".
class RecordingPhotoHandler : public RudidProtocolEventsHandler
{
public:
    void OnAddFiles(const QStringList& files, bool flag) override
    {
        // The flag is written as a number, so true gives "addFiles /a b.jpg 1"; the bar keeps
        // several files apart even when their names hold blanks.
        calls.append(QStringLiteral("addFiles %1 %2").arg(files.join(QLatin1Char('|'))).arg(flag));
    }
    void OnChangedLocale(const QString& locale) override { calls.append(QStringLiteral("locale ") + locale); }
    void OnNewApplication(const QString& id) override { calls.append(QStringLiteral("new ") + id); }
    void OnApplicationQuit(const QString& id) override { calls.append(QStringLiteral("quit ") + id); }
    // The prefixes of the four photo notifications must equal the names in PHOTO_BUILDERS, because
    // the round trip test builds its expected line from that name.
    void OnOpenFile(const QString& path) override { calls.append(QStringLiteral("OPEN_FILE ") + path); }
    void OnFileOpened(const QString& path) override { calls.append(QStringLiteral("FILE_OPENED ") + path); }
    void OnFileSaved(const QString& path) override { calls.append(QStringLiteral("FILE_SAVED ") + path); }
    void OnRemoveGPSInfo(const QString& path) override
    {
        calls.append(QStringLiteral("REMOVE_GPS_INFO ") + path);
    }

    QStringList calls;
};

// A handler of the base message set only.
class BaseOnlyHandler : public App::DefaultProtocolEvents
{
public:
    void OnAddFiles(const QStringList& files, bool) override { calls.append(QStringLiteral("addFiles")); }
    void OnChangedLocale(const QString&) override { calls.append(QStringLiteral("locale")); }
    void OnNewApplication(const QString&) override { calls.append(QStringLiteral("new")); }
    void OnApplicationQuit(const QString&) override { calls.append(QStringLiteral("quit")); }

    QStringList calls;
};

// Overrides only the open request, as the editor's own handler does.
class OpenOnlyHandler : public RudidProtocolEventsHandler
{
public:
    void OnAddFiles(const QStringList&, bool) override {}
    void OnChangedLocale(const QString&) override { calls.append(QStringLiteral("locale")); }
    void OnNewApplication(const QString&) override {}
    void OnApplicationQuit(const QString&) override {}
    void OnOpenFile(const QString& path) override { calls.append(QStringLiteral("open ") + path); }

    QStringList calls;
};

using Builder = QByteArray (RudidProtocol::*)(const QString&) const;

struct PhotoBuilder
{
    const char* name;
    // A pointer to a const member, so it needs an object to be called on: (protocol.*build)(path).
    Builder build;
};

// Drives both the round trip and the last test. A new entry also needs an override in
// RecordingPhotoHandler that records the same name, or the round trip fails.
const std::vector<PhotoBuilder> PHOTO_BUILDERS = {
    {"OPEN_FILE", &RudidProtocol::OpenFile},
    {"FILE_OPENED", &RudidProtocol::FileOpened},
    {"FILE_SAVED", &RudidProtocol::FileSaved},
    {"REMOVE_GPS_INFO", &RudidProtocol::RemoveGPSInfo},
};

// Paths that a careless encoding would damage: leading, doubled and trailing blanks, letters
// outside Latin-1 with a character that takes two UTF-16 units, and no text at all.
const std::vector<QString> PHOTO_PATHS = {
    QStringLiteral("/home/user/My Photos/ two  blanks .jpg "),
    QString::fromUtf8("/home/jörg/Фото/写真 🌅.png"),
    QString(),
};

TEST(RudidProtocolTest, PhotoMessagesRoundTripToTheirOwnNotificationOnly)
{
    RudidProtocol protocol;
    RecordingPhotoHandler handler;
    protocol.RegisterEventHandler(&handler);
    for (const PhotoBuilder& builder : PHOTO_BUILDERS) {
        for (const QString& path : PHOTO_PATHS) {
            const QByteArray bytes = (protocol.*builder.build)(path);
            // Starts non-empty so that the null path proves something: parsed must really be
            // overwritten to compare equal to it.
            QString parsed = QStringLiteral("untouched");
            EXPECT_TRUE(
                App::DefaultProtocol::ParsingMessage(QString::fromLatin1(builder.name), bytes, parsed));
            EXPECT_EQ(parsed, path);

            // One handler serves all the combinations, so the list is emptied to hold the result
            // of a single message.
            handler.calls.clear();
            protocol.ParseMessageAndExecCallBack(QStringLiteral("ignored"), bytes);
            // The null path leaves the name and its blank, as in "OPEN_FILE ".
            EXPECT_EQ(handler.calls, QStringList{QString::fromLatin1(builder.name) + QLatin1Char(' ') + path})
                << builder.name << " " << path.toStdString();
        }
    }
    // The handler is declared after the protocol and so destroyed first; it leaves while it still
    // exists.
    protocol.UnregisterEventHandler(&handler);
}

TEST(RudidProtocolTest, OtherMessagesReachOnlyTheBase)
{
    RudidProtocol protocol;
    RecordingPhotoHandler handler;
    protocol.RegisterEventHandler(&handler);
    protocol.ParseMessageAndExecCallBack(QString(), protocol.AddFiles({QStringLiteral("/a b.jpg")}, true));
    protocol.ParseMessageAndExecCallBack(QString(), protocol.ChangeLocale(QStringLiteral("de_DE")));
    protocol.ParseMessageAndExecCallBack(
        QString(),
        App::DefaultProtocol::Command(App::DefaultProtocol::NEW_APPLICATION, QStringLiteral("albivo")));
    protocol.ParseMessageAndExecCallBack(
        QString(),
        App::DefaultProtocol::Command(App::DefaultProtocol::APPLICATION_QUIT, QStringLiteral("albivo")));
    // Names are matched exactly; unknown and malformed messages change nothing.
    protocol.ParseMessageAndExecCallBack(QString(),
                                         App::DefaultProtocol::Command(QStringLiteral("open_file"), "/x"));
    protocol.ParseMessageAndExecCallBack(QString(), QByteArray("OPEN_FILE /x"));
    // Six messages went in and four lines are expected, so the last two added nothing.
    EXPECT_EQ(handler.calls,
              (QStringList{QStringLiteral("addFiles /a b.jpg 1"), QStringLiteral("locale de_DE"),
                           QStringLiteral("new albivo"), QStringLiteral("quit albivo")}));
    protocol.UnregisterEventHandler(&handler);
}

TEST(RudidProtocolTest, HandlersAreHeldOnceAndLeaveWithOneUnregistration)
{
    RudidProtocol protocol;
    RecordingPhotoHandler twice;
    RecordingPhotoHandler stays;
    protocol.RegisterEventHandler(nullptr);
    protocol.RegisterEventHandler(&twice);
    protocol.RegisterEventHandler(&stays);
    // Registered a second time with another handler in between, so the repeat is not merely next
    // to its first entry.
    protocol.RegisterEventHandler(&twice);

    protocol.ParseMessageAndExecCallBack(QString(), protocol.FileSaved(QStringLiteral("/s.jpg")));
    protocol.ParseMessageAndExecCallBack(QString(), protocol.ChangeLocale(QStringLiteral("fr")));
    // Holding the handler twice would give four lines here instead of two. One photo message and
    // one base message are sent, so both kinds are checked.
    EXPECT_EQ(twice.calls, (QStringList{QStringLiteral("FILE_SAVED /s.jpg"), QStringLiteral("locale fr")}));

    // One call has to undo both registrations; the null one after it must leave the other handler
    // in place.
    protocol.UnregisterEventHandler(&twice);
    protocol.UnregisterEventHandler(nullptr);
    twice.calls.clear();
    stays.calls.clear();
    protocol.ParseMessageAndExecCallBack(QString(), protocol.OpenFile(QStringLiteral("/o.jpg")));
    protocol.ParseMessageAndExecCallBack(QString(), protocol.ChangeLocale(QStringLiteral("it")));
    EXPECT_TRUE(twice.calls.isEmpty());
    EXPECT_EQ(stays.calls, (QStringList{QStringLiteral("OPEN_FILE /o.jpg"), QStringLiteral("locale it")}));
    protocol.UnregisterEventHandler(&stays);
}

TEST(RudidProtocolTest, BaseOnlyAndOpenOnlyHandlersHearWhatTheyDeclare)
{
    RudidProtocol protocol;
    BaseOnlyHandler baseOnly;
    OpenOnlyHandler openOnly;
    protocol.RegisterEventHandler(&baseOnly);
    protocol.RegisterEventHandler(&openOnly);
    // The three messages other than the open request end in the inherited implementations for
    // openOnly, which record nothing in its list.
    for (const PhotoBuilder& builder : PHOTO_BUILDERS)
        protocol.ParseMessageAndExecCallBack(QString(), (protocol.*builder.build)(QStringLiteral("/p.jpg")));
    protocol.ParseMessageAndExecCallBack(QString(), protocol.ChangeLocale(QStringLiteral("ja")));

    // The locale line shows that baseOnly was registered and reachable, so the absence of photo
    // lines is not just silence.
    EXPECT_EQ(baseOnly.calls, QStringList{QStringLiteral("locale")});
    EXPECT_EQ(openOnly.calls, (QStringList{QStringLiteral("open /p.jpg"), QStringLiteral("locale")}));
    protocol.UnregisterEventHandler(&baseOnly);
    protocol.UnregisterEventHandler(&openOnly);
}

}  // namespace
}  // namespace RudidIPC
}  // namespace Zelbor
