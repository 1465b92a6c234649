// Every test of the library runs with one application object of the application frame, offscreen, with the
// fonts the program carries registered (the tests lay text out in them only).
#include <TirvaneUtil/Utils/EmbeddedFonts.h>

#include <Testing/ApplicationTestEnvironment.h>

namespace {

class TextEnvironment : public Zelbor::Testing::ApplicationTestEnvironment
{
public:
    TextEnvironment() : ApplicationTestEnvironment("TirvaneTextTests") {}
    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
        Zelbor::Tirvane::LoadPathForFonts();
    }
};

const ::testing::Environment* const g_textEnvironment =
    ::testing::AddGlobalTestEnvironment(new TextEnvironment());

}  // namespace
