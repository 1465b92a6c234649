// Every test of the library runs with one application object of the application frame, offscreen, and a
// processing runtime with the runtime's own effects (turns, mirrors, resizing) and the image effects
// (the alpha extractor).
#include <Testing/ApplicationTestEnvironment.h>

#include <Testing/ProcessingRuntime.h>

namespace Zelbor {
namespace Testing {
namespace {

class CopyPasteTestEnvironment : public ApplicationTestEnvironment
{
public:
    CopyPasteTestEnvironment() : ApplicationTestEnvironment("TirvaneCopyPasteTests") {}

    void SetUp() override
    {
        ApplicationTestEnvironment::SetUp();
        StartProcessingRuntimeWithImageEffects();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CopyPasteTestEnvironment());

}  // namespace
}  // namespace Testing
}  // namespace Zelbor
