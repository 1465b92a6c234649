/*
 * Checks the plug-in's registration from both ends. The first test hands the entry point a
 * registry that only writes down what it is given; the second asks the running runtime for each
 * effect by class and looks at which implementation answers.
 */
#include "NetFxTestSupport.h"

#include <NetFx/Registrator.h>

#include <PictureParams/ImplRudidNames.h>

#include <MediaCore/Effects/IEffectRegistry.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace NN {
namespace Testing {
namespace {

// Stands in for the runtime's registry: one-input registrations are kept as text, and a
// registration of another kind fails the test without stopping it.
class RecordingRegistry : public IEffectRegistry
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void RegisterMuxerCreator(const SP<IMuxerCreator>&) override { ADD_FAILURE() << "no muxers here"; }
    void RegisterOneInputEffect(const std::string& classId, const std::string& implName,
                                OneInputCreator creator, int flags) override
    {
        // The creator only has to be callable; it is not run here, so no effect is made.
        EXPECT_TRUE(creator);
        registered.push_back(classId + " " + implName + " " + std::to_string(flags));
    }
    void RegisterTwoInputEffect(const std::string& classId, const std::string&, TwoInputCreator, int) override
    {
        ADD_FAILURE() << classId;
    }
    void RegisterVarInputEffect(const std::string& classId, const std::string&, VarInputCreator, int) override
    {
        ADD_FAILURE() << classId;
    }

    std::vector<std::string> registered;

private:
    RefCountImpl m_refCount;
};

TEST(NetFxRegistrationTest, RegistersTheThreeEffectsInOrder)
{
    RecordingRegistry registry;
    Registrator(&registry);
    // Comparing the whole vector fixes the order, the names and the zero flags, and also fails on
    // a missing, extra or repeated registration.
    EXPECT_EQ(registry.registered, (std::vector<std::string>{"EFFECT_DEEP_NEURAL_FRAGMENTOR NN 0",
                                                             "EFFECT_DEEP_NEURAL_PREDICTOR NN 0",
                                                             "EFFECT_DEEP_NEURAL_PROCESSOR NN 0"}));
}

// The runtime loads the plug-in by name and answers the default implementation with it.
TEST(NetFxRegistrationTest, TheRuntimeMakesTheEffectsByDefault)
{
    for (const char* classId :
         {"EFFECT_DEEP_NEURAL_FRAGMENTOR", "EFFECT_DEEP_NEURAL_PREDICTOR", "EFFECT_DEEP_NEURAL_PROCESSOR"}) {
        SCOPED_TRACE(classId);
        const SP<IOneInputEffectVideo> effect = Create(classId);
        ASSERT_TRUE(effect);
        // The request named only the default implementation, so the name in the statistics is what
        // proves that the NN one was chosen.
        EXPECT_EQ(effect->GetStatistic()[Core::PerformanceTimer::IMPL_NAME].GetString(),
                  std::string(classId) + "_NN");
    }
}

}  // namespace
}  // namespace Testing
}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
