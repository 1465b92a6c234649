// Every test of the library runs with one application object of the application frame, offscreen, and with
// empty preferences of its own: each retouch item saves its custom colour when it goes and the next item
// of that name offers it, so without this one test's colours would reach the next.
#include <Testing/ApplicationTestEnvironment.h>
#include <Testing/MemoryPreferences.h>

#include <AppFrame/Application/Application.h>

#include <QCoreApplication>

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

const ::testing::Environment* const g_retouchEnvironment = ::testing::AddGlobalTestEnvironment(
    new Zelbor::Testing::ApplicationTestEnvironment("TirvaneRetouchTests"));

const bool g_preferencesPerTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PreferencesPerTest());
    return true;
}();

}  // namespace
