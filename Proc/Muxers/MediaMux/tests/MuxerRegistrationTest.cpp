/*
 * Checks that the module registers one FFmpeg muxer creator for each container in GetFormatList.
 * The first test passes Registrator a registry that only records, and compares the creators with
 * the list one by one. The second uses the real EffectRegistry, finds each creator by container
 * and implementation name, and lets it create a muxer.
 */
#include <MediaMux/MediaMux.h>
#include <MediaMux/MuxerCreator.h>
#include <MediaMux/Registrator.h>

#include "MuxTestSupport.h"

#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Formats/FormatList.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/DataIO/DataOutputString.h>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Proc {
namespace {

using Conf::IFormatFile;

// Keeps the muxer creators handed to it; effects are not expected.
class RecordingRegistry : public virtual IEffectRegistry
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    void RegisterMuxerCreator(const SP<IMuxerCreator>& creator) override { creators.push_back(creator); }
    // Records a test failure and returns, so registration carries on and the creator checks still
    // run.
    void RegisterOneInputEffect(const std::string&, const std::string&, OneInputCreator, int) override
    {
        ADD_FAILURE() << "effect registered";
    }
    void RegisterTwoInputEffect(const std::string&, const std::string&, TwoInputCreator, int) override
    {
        ADD_FAILURE() << "effect registered";
    }
    void RegisterVarInputEffect(const std::string&, const std::string&, VarInputCreator, int) override
    {
        ADD_FAILURE() << "effect registered";
    }

    // In order of registration, which the test compares with the format list by index.
    std::vector<SP<IMuxerCreator>> creators;

private:
    RefCountImpl m_refCount;
};

TEST(MuxerRegistrationTest, OneCreatorPerListedContainerInListOrder)
{
    const SP<RecordingRegistry> registry(new RecordingRegistry);
    Registrator(registry.get());

    const std::vector<std::string> list = Conf::GetFormatList();
    ASSERT_EQ(registry->creators.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SP<IMuxerCreator>& creator = registry->creators[i];
        EXPECT_EQ(creator->GetName(), list[i]);
        EXPECT_EQ(creator->GetImplName(), IFormatFile::MUXER_FFMPEG_IMPL);
        EXPECT_FALSE(creator->IsPreferred());
        EXPECT_TRUE(creator->IsExist());
        // The registry holds the only reference.
        EXPECT_EQ(creator->GetRefCount(), 1);
    }

    const SP<RecordingRegistry> none(new RecordingRegistry);
    // An empty list is valid input and registers nothing.
    MuxerCreator::RegisterAll(*none, {});
    EXPECT_TRUE(none->creators.empty());
}

TEST(MuxerRegistrationTest, RuntimeFindsEveryContainerAndGetsWorkingMuxers)
{
    const SP<EffectRegistry> registry(new EffectRegistry);
    // The registrar is a temporary that may go away after this statement, so the lookups below
    // rely on the registry keeping the creators.
    Registrator(registry->CreateRegistrar("MediaMux").get());
    for (const std::string& container : Conf::GetFormatList()) {
        SCOPED_TRACE(container);
        const SP<IMuxerCreator> creator = registry->FindMuxerCreator(container, ImplNames::DEFAULT);
        ASSERT_TRUE(creator);
        // The default name must lead to the very same creator object as the FFmpeg name, not just
        // to an equal one.
        EXPECT_EQ(registry->FindMuxerCreator(container, ImplNames::FFMPEG), creator);
        const SP<IMuxer> muxer = creator->Create(IFormatFile::Create(container),
                                                 SP<Core::IDataOutput>(new Core::DataOutputString));
        ASSERT_TRUE(muxer);
        // The caller holds the only reference, so the muxer goes away with this pointer.
        EXPECT_EQ(muxer->GetRefCount(), 1);
        EXPECT_FALSE(muxer->GetOutputFormatName().empty());
    }
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
