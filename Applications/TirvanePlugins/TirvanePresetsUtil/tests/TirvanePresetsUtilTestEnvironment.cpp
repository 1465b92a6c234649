// Every test of the library runs offscreen with one application object of the application frame, whose
// preferences, data and cache folders lie in a fresh temporary folder, with an edition of its own (the
// documents the tests open need one).
#include <Testing/ApplicationTestEnvironment.h>

namespace {

class PresetsTestEnvironment : public Zelbor::Testing::ApplicationTestEnvironment
{
public:
    PresetsTestEnvironment() : ApplicationTestEnvironment("TirvanePresetsUtilTests") {}

    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
        UseEdition();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PresetsTestEnvironment);

}  // namespace
