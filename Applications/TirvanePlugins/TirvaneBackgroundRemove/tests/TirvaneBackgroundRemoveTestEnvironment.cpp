// Every test of the library runs offscreen with one application object of the application frame, whose
// preferences, data and cache folders lie in a fresh temporary folder, with an edition of its own (the
// resource folders of the image library need one). Every fetch goes to a proxy on a closed local port, so
// nothing leaves the machine.
#include <Testing/ApplicationTestEnvironment.h>

#include <AppFrame/Customization/CustomizationManager.h>

#include <QFile>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

class BackgroundRemoveTestEnvironment : public Zelbor::Testing::ApplicationTestEnvironment
{
public:
    BackgroundRemoveTestEnvironment() : ApplicationTestEnvironment("TirvaneBackgroundRemoveTests") {}

    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
        m_folder = std::make_unique<QTemporaryDir>();
        const QString path = m_folder->filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "GetOrganizationName=Zelbor\nGetProductId=glimmora\nGetProductVersion=3.1.4\n"
            "GetApplicationBaseTitle=Glimmora Studio\nGetApplicationName=GlimmoraApp\nGetStoreType=0\n");
        file.close();
        Application().SetCustomizationManager(
            std::make_shared<Zelbor::App::CustomizationManager>(Zelbor::ioPath(path.toStdString())), false);
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
    }

    void TearDown() override
    {
        Application().SetCustomizationManager(nullptr, false);
        m_folder.reset();
        ApplicationTestEnvironment::TearDown();
    }

private:
    static Zelbor::App::Application& Application()
    {
        return *qobject_cast<Zelbor::App::Application*>(QCoreApplication::instance());
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new BackgroundRemoveTestEnvironment());

}  // namespace
