// Every test of the library runs with one application object of the application frame, offscreen, and with
// empty preferences of its own: each retouch item saves its custom colour when it goes and the next item
// of that name offers it, so without this one test's colours would reach the next. The processing runtime
// runs the items' effects as the program does: the runtime's own and the image effects (the eye enlarging
// and the other face deformations among them); face detection is the tests' stand-in. A test during which
// Qt warns of an object made or re-parented off its parent's thread (the editing core's threads reaching
// widgets) fails.
#include <Testing/ApplicationTestEnvironment.h>
#include <Testing/MemoryPreferences.h>

#include <AppFrame/Application/Application.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

namespace {

class PreferencesPerTest : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        if (Zelbor::App::Application* application = Application()) {
            m_saved = application->GetSettingsManager();
            application->SetSettingsManager(std::make_shared<Zelbor::Testing::MemoryPreferences>());
        }
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (Zelbor::App::Application* application = Application())
            application->SetSettingsManager(m_saved);
        m_saved.reset();
    }

private:
    static Zelbor::App::Application* Application()
    {
        return qobject_cast<Zelbor::App::Application*>(QCoreApplication::instance());
    }

    std::shared_ptr<Zelbor::App::ISettingsManager> m_saved;
};

class RetouchTestEnvironment : public Zelbor::Testing::ApplicationTestEnvironment
{
public:
    RetouchTestEnvironment() : ApplicationTestEnvironment("TirvaneRetouchTests") {}

    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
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

const ::testing::Environment* const g_retouchEnvironment =
    ::testing::AddGlobalTestEnvironment(new RetouchTestEnvironment());

QtMessageHandler g_previousMessageHandler = nullptr;

void FailOnOffThreadObjects(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("Cannot set parent")) ||
        message.contains(QStringLiteral("different thread")))
        ADD_FAILURE() << "Qt object used off its thread: " << message.toStdString();
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, message);
}

const bool g_offThreadObjectsFail = [] {
    g_previousMessageHandler = qInstallMessageHandler(&FailOnOffThreadObjects);
    return true;
}();

const bool g_preferencesPerTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PreferencesPerTest());
    return true;
}();

}  // namespace
