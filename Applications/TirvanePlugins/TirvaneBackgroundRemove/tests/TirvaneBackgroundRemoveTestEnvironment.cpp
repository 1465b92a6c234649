// Every test of the library runs offscreen with one application object of the application frame, whose
// preferences, data and cache folders lie in a fresh temporary folder, with an edition of its own (the
// resource folders of the image library need one). Every fetch goes to a proxy on a closed local port, so
// nothing leaves the machine. The processing runtime runs its own effects and the image effects, as in
// the program: the background removal is among them, and the automatic segmentation finds its neural
// implementation there.
#include <Testing/ApplicationTestEnvironment.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <QNetworkProxy>
#include <QTcpServer>

namespace {

class BackgroundRemoveTestEnvironment : public Zelbor::Testing::ApplicationTestEnvironment
{
public:
    BackgroundRemoveTestEnvironment() : ApplicationTestEnvironment("TirvaneBackgroundRemoveTests") {}

    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
        UseEdition();
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));

        Zelbor::Core::CoreManager& manager = Zelbor::Core::CoreManager::Instance();
        if (manager.IsInitialized())
            return;
        Zelbor::Core::CoreManager::Config config;
        config[Zelbor::Core::CoreManager::CONFIG_PLUGINS][Zelbor::Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
            "RuntimeFx", "RuntimeFxOps", "ImageFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new BackgroundRemoveTestEnvironment());

}  // namespace
