/*
 * Gives each film strip test a closed world: it swaps the application's settings and customization
 * for its own, and puts the previous ones back afterwards. Documents made here are published
 * through the bus object, which answers the strip's question for the open document and turns its
 * requests into lines of text in one log. Usage events are collected in the same manner. That log
 * is shared by all channels, so it also proves the order of requests, and a test must take it
 * before the step it wants to check.
 */
#pragma once

// The film strip's tests: a folder of generated photos, a stand-in document per open file, preferences in
// memory, user folders (and with them the trash) of their own, the edition's store type, and the bus ends
// that the strip talks to.
#include "TestDocument.h"

#include <TirvaneUI/Engine/Application/FileWatcher/FileWatcherDeleter.h>
#include <TirvaneUI/Engine/Application/FileWatcher/IFileWatcher.h>
#include <TirvaneUI/UI/FilmStrip/IBandVisibleController.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/SettingsName.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <EditCore/Settings/SettingsKeys.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/MemoryPreferences.h>
#include <Testing/ScopedUserFolders.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// The other ends of the strip's bus channels: records, in one log, what the strip asks for, answers with
// the open document and the band controller's holder, and sends the workspace's keys and the companion's
// list.
class StripBus : public QObject
{
    Q_OBJECT
public:
    // Channels are joined by text signatures. The leading 1 marks a slot and 2 a signal, as Qt's
    // SLOT and SIGNAL macros do. A renamed method or changed parameter type must be changed here
    // too, since the compiler does not check these strings.
    StripBus()
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        namespace WS = Workspace::IObjectsConnectorID;
        ObjectsConnector::registerReceiver(Int::OPEN_FILE, this, "1OnOpen(const QString&)");
        ObjectsConnector::registerReceiver(WS::OPEN_FILE_AFTER_ERROR, this,
                                           "1OnFallback(const std::vector<std::string>&, int, int)");
        ObjectsConnector::registerReceiver(WS::FOLDER_EMPTY, this, "1OnFolderEmpty()");
        ObjectsConnector::registerReceiver(WS::FILE_LIST_CHANGED, this,
                                           "1OnList(const std::vector<std::string>&, int)");
        ObjectsConnector::registerReceiver(WS::FILE_INDEX_CHANGED, this, "1OnIndex(int)");
        ObjectsConnector::registerReceiver(Int::GET_WORKSPACE_CONTROLLER, this,
                                           "1OnGetDocument(std::weak_ptr<IWorkspaceController>&)");
        ObjectsConnector::registerEmitter(WS::PREVIOUS_FILE_ARROW, this, "2prevArrow()");
        ObjectsConnector::registerEmitter(WS::NEXT_FILE_ARROW, this, "2nextArrow()");
        ObjectsConnector::registerEmitter(WS::PREVIOUS_FILE_PAGE, this, "2prevPage()");
        ObjectsConnector::registerEmitter(WS::NEXT_FILE_PAGE, this, "2nextPage()");
        ObjectsConnector::registerEmitter(WS::DELETE_FILE, this, "2deleteKey()");
        ObjectsConnector::registerEmitter(WS::GET_BAND_VISIBLE_CONTROLLER, this,
                                          "2getBand(IBandVisibleController*&)");
        ObjectsConnector::registerEmitter(IPC::IObjectsConnectorID::SEND_FILE_LIST, this,
                                          "2sendFileList(const QStringList&)");
    }

    std::vector<std::string> log;
    // Weak, so the bus does not keep a document open; empty means that no document is open.
    std::weak_ptr<IWorkspaceController> document;

    // Hands over the entries and leaves the log empty, so two calls in a row give the entries and
    // then an empty list.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

signals:
    void prevArrow();
    void nextArrow();
    void prevPage();
    void nextPage();
    void deleteKey();
    // The receiver answers by writing to the reference, so the result can be read right after the
    // emit.
    void getBand(IBandVisibleController*& controller);
    void sendFileList(const QStringList& files);

public slots:
    // Keeps the bare file name, because the temporary folder has another path in each run.
    void OnOpen(const QString& path) { log.push_back("open " + QFileInfo(path).fileName().toStdString()); }
    void OnFallback(const std::vector<std::string>& files, int position, int step)
    {
        // For three files, position 2 and step 1 the entry reads "fallback 3 @2 step 1".
        log.push_back("fallback " + std::to_string(files.size()) + " @" + std::to_string(position) +
                      " step " + std::to_string(step));
    }
    void OnFolderEmpty() { log.push_back("folder empty"); }
    void OnList(const std::vector<std::string>& files, int index)
    {
        std::string names;
        // Joins the names with commas in the order received, so the entry checks the sorting as
        // well: "list a.png,b.png @0".
        for (const std::string& file : files)
            names +=
                (names.empty() ? "" : ",") + QFileInfo(QString::fromStdString(file)).fileName().toStdString();
        log.push_back("list " + names + " @" + std::to_string(index));
    }
    void OnIndex(int index) { log.push_back("index " + std::to_string(index)); }
    void OnGetDocument(std::weak_ptr<IWorkspaceController>& answer) { answer = document; }
};

// Keeps the usage events of the stand-in documents.
class StripStatistics : public DovizIded::IStatisticsEventHandler
{
public:
    void TrackEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        const auto source = parameters.find(KEY_SOURCE);
        // An event becomes its name, a space and its source; a dash stands for a missing source.
        events.push_back(name + " " + (source != parameters.end() ? source->second : std::string("-")));
    }
    void TrackOnceEventString(const std::string& name, const DovizIded::ParamListString& parameters) override
    {
        // Logged each time, without the once-only filter, so a repeated event shows up in the
        // tests.
        TrackEventString(name, parameters);
    }
    void ResetCache() override {}

    std::vector<std::string> events;
};

// Base of the strip's tests. What it replaces belongs to the whole process, so tests built on it
// cannot run side by side in one process.
class FilmStripFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // A watcher left by an earlier test would still know that test's folder.
        ProcessFileWatcher().reset();
        App::Application& application = GetApplication();
        // The previous managers are remembered before the new ones go in; TearDown() needs them.
        m_previousSettings = application.GetSettingsManager();
        m_previousCustomization = application.GetCustomizationManager();
        application.SetSettingsManager(preferences);
        UseStoreType(0);
        // A marker that tests look for: still there means the session was left alone, empty means
        // it was cleared.
        preferences->SetString(SessionKey(), "last session");
    }
    void TearDown() override
    {
        // Answers that no box used up are still polling; they are deleted first so that they
        // cannot click a box of a later test.
        qDeleteAll(m_answers.findChildren<QTimer*>());
        ProcessFileWatcher().reset();
        App::Application& application = GetApplication();
        application.SetSettingsManager(m_previousSettings);
        application.SetCustomizationManager(m_previousCustomization, false);
    }

    // Installs an edition described by a small settings file. The type is part of the file name,
    // so a test that changes from 0 to 1 writes a second file and leaves the first as it was.
    void UseStoreType(int storeType)
    {
        const QString edition = m_root.filePath(QStringLiteral("edition%1.ini").arg(storeType));
        QFile file(edition);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
            "GetApplicationBaseTitle=Glimmora\nGetApplicationName=Glimmora\nGetStoreType=" +
            QByteArray::number(storeType) + "\n");
        // Closing writes out the buffered text, which must be on disk before the customization
        // manager is given the path.
        file.close();
        GetApplication().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(edition.toStdString())), false);
    }

    static std::string SessionKey()
    {
        return RudidUtil::Settings::Name(DovizIded::Settings::SESSION, DovizIded::Settings::ID,
                                         std::string());
    }

    // Photos named in the strip's folder; their paths in order.
    std::vector<QString> MakePhotos(const std::vector<QString>& names)
    {
        // Does no harm when the folder exists, so a later call adds photos to those already there.
        QDir().mkpath(Folder());
        std::vector<QString> paths;
        for (const QString& name : names) {
            QImage image(24, 16, QImage::Format_RGB32);
            // The red part grows by 40 with each photo of one call: 0, 40, 80. The remainder keeps
            // it in the range of a colour, so the eighth gets 280 % 255 = 25.
            image.fill(QColor(40 * static_cast<int>(paths.size()) % 255, 120, 200));
            const QString path = QDir(Folder()).filePath(name);
            // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in
            // a function that returns one.
            EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
            paths.push_back(path);
        }
        return paths;
    }
    QString Folder() const { return m_root.filePath(QStringLiteral("photos")); }

    // A stand-in document of the file, the one the bus answers with.
    std::shared_ptr<TestDocument> Document(const QString& path)
    {
        auto document = std::make_shared<TestDocument>(nullptr);
        document->fileName = path;
        // Both names start out equal; a test that imitates Save As changes fileName alone.
        document->originalFileName = path;
        document->statistics = &statistics;
        bus.document = document;
        // Owns the document until the test ends; without this the weak pointer in the bus would
        // expire once the caller dropped its copy.
        m_documents.push_back(document);
        return document;
    }

    bool InTrash(const QString& name) const
    {
        // The desktop trash keeps deleted files in Trash/files below the user's data folder, which
        // is the test's own here.
        return QFileInfo::exists(m_folders.Path("XDG_DATA_HOME") + "/Trash/files/" + name);
    }

    // Answers the next message box; its text is kept. The answer is withdrawn at the end of the test.
    void AnswerNextBox(QMessageBox::StandardButton answer)
    {
        // A timer is needed because the code that opens the box does not return until it is
        // closed; the timer still fires in the box's own event loop.
        auto* poll = new QTimer(&m_answers);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the click, so that one call answers one box. Deletion is put off
            // because the timer's own signal is still being handled.
            poll->stop();
            poll->deleteLater();
            boxTitle = box->windowTitle();
            boxText = box->text();
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->done(answer);
        });
        poll->start();
    }

    // Declared first, so it is set up before the other members and taken down after them.
    Testing::ScopedUserFolders m_folders;
    QTemporaryDir m_root;
    std::shared_ptr<Testing::MemoryPreferences> preferences = std::make_shared<Testing::MemoryPreferences>();
    StripStatistics statistics;
    StripBus bus;
    QString boxTitle;
    QString boxText;

private:
    // Parent of the polling timers, through which TearDown() finds those left over.
    QObject m_answers;
    std::shared_ptr<App::ISettingsManager> m_previousSettings;
    std::shared_ptr<App::ICustomizationManager> m_previousCustomization;
    std::vector<std::shared_ptr<TestDocument>> m_documents;
};

}  // namespace Tirvane
}  // namespace Zelbor
