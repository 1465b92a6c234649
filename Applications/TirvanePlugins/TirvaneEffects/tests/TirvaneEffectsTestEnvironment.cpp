// Every test of the library runs offscreen with one application object of the application frame, whose
// preferences, data and cache folders lie in a fresh temporary folder, with an edition of its own (the
// documents the tests open need one), and a processing runtime that runs the effects of the filters: the
// runtime's own, the image effects and the stock effects.
#include <Testing/ApplicationTestEnvironment.h>

#include <AppFrame/Customization/CustomizationManager.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class EffectsTestEnvironment : public Zelbor::Testing::ApplicationTestEnvironment
{
public:
    EffectsTestEnvironment() : ApplicationTestEnvironment("TirvaneEffectsTests") {}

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

        Zelbor::Core::CoreManager& manager = Zelbor::Core::CoreManager::Instance();
        if (manager.IsInitialized())
            return;
        Zelbor::Core::CoreManager::Config config;
        config[Zelbor::Core::CoreManager::CONFIG_PLUGINS][Zelbor::Core::CoreManager::CONFIG_PLUGIN_NAMES] = {
            "RuntimeFx", "RuntimeFxOps", "ImageFx", "StockFx"};
        manager.Initialize(nullptr, config, nullptr);
        manager.WaitUntilInitialized();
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
    ::testing::AddGlobalTestEnvironment(new EffectsTestEnvironment());

}  // namespace
