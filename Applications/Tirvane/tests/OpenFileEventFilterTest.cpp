#include "OpenFileReceiver.h"
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Application/Application.h>
#include <Tirvane/Engine/OpenFileEventFilter.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QFileOpenEvent>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace {

class OpenFileFilter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = std::make_unique<Testing::TestApplication>();
        filter = new OpenFileEventFilter(m_app->application.get());
        m_app->application->installEventFilter(filter);
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::OPEN_FILE, &receiver,
                                                 SLOT(AddFileToOpen(const QString&)), false);
        ASSERT_TRUE(m_folder.isValid());
    }

    void TearDown() override
    {
        Util::ObjectsConnector::unregisterReceiver(TirvaneInt::IObjectsConnectorID::OPEN_FILE, &receiver,
                                                   SLOT(AddFileToOpen(const QString&)));
        m_app.reset();
    }

    // A small picture the editor can open.
    QString Picture(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString TextFile()
    {
        const QString path = m_folder.filePath(QStringLiteral("notes.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        return path;
    }

    // Delivers the file-open event to the application object; true when something consumed it.
    bool Deliver(const QString& path)
    {
        QFileOpenEvent event(path);
        return QCoreApplication::sendEvent(m_app->application.get(), &event);
    }

    Testing::OpenFileReceiver receiver;
    OpenFileEventFilter* filter = nullptr;

private:
    std::unique_ptr<Testing::TestApplication> m_app;
    QTemporaryDir m_folder;
};

TEST_F(OpenFileFilter, RefusedKindsAreConsumedSilentlyAndOtherEventsPass)
{
    QFileOpenEvent refused(TextFile());
    EXPECT_TRUE(filter->eventFilter(qApp, &refused));
    filter->PopFile();  // from now on accepted files would be announced
    EXPECT_TRUE(Deliver(TextFile()));
    EXPECT_TRUE(receiver.paths.isEmpty());
    EXPECT_TRUE(filter->PopFile().isEmpty());

    QEvent other(QEvent::User);
    EXPECT_FALSE(filter->eventFilter(qApp, &other));
}

TEST_F(OpenFileFilter, FilesBeforeTheServicesAreKeptAndOpenedOnceAfterwardsAnnounced)
{
    const QString first = Picture(QStringLiteral("first.png"));
    const QString second = Picture(QStringLiteral("second.png"));
    const QString later = Picture(QStringLiteral("later.png"));

    // Before the services exist: stored, the later path replacing the earlier one, nothing announced.
    EXPECT_TRUE(Deliver(first));
    EXPECT_TRUE(Deliver(second));
    EXPECT_TRUE(receiver.paths.isEmpty());

    // The mediator takes the stored path once (and has it opened).
    EXPECT_EQ(filter->PopFile(), second);

    // Afterwards each accepted file is announced once and nothing is stored.
    EXPECT_TRUE(Deliver(later));
    EXPECT_EQ(receiver.paths, QStringList{later});
    EXPECT_TRUE(filter->PopFile().isEmpty());
}

TEST_F(OpenFileFilter, PopFileGivesTheStoredPathOnce)
{
    const QString picture = Picture(QStringLiteral("picture.png"));
    EXPECT_TRUE(Deliver(picture));
    EXPECT_EQ(filter->PopFile(), picture);
    EXPECT_EQ(filter->PopFile(), QString());
    EXPECT_TRUE(receiver.paths.isEmpty());
    EXPECT_EQ(qobject_cast<IFileUser*>(filter), static_cast<IFileUser*>(filter));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
