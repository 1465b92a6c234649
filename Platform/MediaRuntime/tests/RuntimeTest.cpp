/*
 * Tests the media runtime from the effect registry up to reading picture files. The registry tests
 * build a private Runtime whose creators log what they make, so choices can be checked without
 * touching global state. The manager, codec and stream tests share the process-wide CoreManager
 * and PluginLoader, and their fixtures build on one another: each SetUp calls the one below it
 * first. Many tests are tables of cases run in a loop, with SCOPED_TRACE naming the case that
 * failed.
 */
#include "ProbeEffects.h"

#include <MediaRuntime/Codecs/ICodecFactory.h>
#include <MediaRuntime/Effects/ApplySettings.h>
#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>
#include <MediaRuntime/Streams/IStreamReader.h>
#include <MediaRuntime/Streams/StreamAccess.h>

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/Media/IMuxerCreator.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/CoreException.h>
#include <BaseRuntime/Exceptions/ProcException.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <gtest/gtest.h>
#include <boost/exception/get_error_info.hpp>
#include <opencv2/core/utility.hpp>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>

using namespace Zelbor;
using namespace Zelbor::Proc;
using Zelbor::Core::CoreManager;
using Zelbor::Core::PluginLoader;

namespace {

const std::string EFFECT = "EFFECT_TEST";
const std::string PLUGIN_IMAGE = "ImageFx";
const std::string PLUGIN_NET = "NetFx";
const std::string PLUGIN_STOCK = "StockFx";
// Taken from the registry itself, because registrations under this name are the ones a default
// request passes over while a plug-in offers the same kind.
const std::string PLUGIN_RUNTIME = EffectRegistry::RUNTIME_PLUGIN;
const std::string DIRECT;  // registered on the registry itself
const std::string RUNTIME_IMPL = "RUNTIME_IMPL";
const std::string NN_IMPL = "NN_IMPL";

// Which of the three effect interfaces a registration or a request is for. Register and Create
// switch on it, so that the tables below can hold the kind as data.
enum class Kind
{
    One,
    Two,
    Var,
};

// Gives an empty string when the exception carries no description, so that a search for an
// expected part fails as an ordinary check instead of following a null pointer.
std::string DescriptionOf(const boost::exception& e)
{
    const std::string* description = boost::get_error_info<TagDescription>(e);
    return description ? *description : std::string();
}

// A GRAY8 frame whose byte at (x, y) is value(x, y).
SP<IDataVideo> MakeGray(const SP<const IFactoryDataVideo>& frames, std::function<int(int, int)> value)
{
    // The size limits what a value function may return, since results are cut to one byte: with x
    // up to 4 and y up to 2, Ramp and Steps both stay within 0 to 255.
    Conf::FrameInfo info;
    info.width = 5;
    info.height = 3;
    SP<IDataVideo> frame = frames->CreateDataVideo(PIX_FMT_GRAY8, &info);
    for (std::uint32_t y = 0; y < info.height; ++y) {
        for (std::uint32_t x = 0; x < info.width; ++x)
            *frame->GetPlane(0).GetOffsetPtr(x, y) = static_cast<std::uint8_t>(value(x, y));
    }
    return frame;
}

// The loops run over the plane's own size, whatever that is. ASSERT_EQ ends this helper at the
// first differing byte but not the calling test, which goes on.
void ExpectGray(const IDataVideo& frame, std::function<int(int, int)> value)
{
    const ConstPlane plane = frame.GetPlane(0);
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
            ASSERT_EQ(*plane.GetOffsetPtr(x, y), value(x, y)) << "at " << x << ", " << y;
    }
}

// Rises along both axes, from 0 at (0, 0) to 40 * 4 + 7 * 2 = 174 at (4, 2). No two bytes of a 5
// by 3 frame are equal, so swapped or shifted coordinates show.
int Ramp(int x, int y)
{
    return 40 * x + 7 * y;
}

// Falls by 30 a row and rises by 1 a column. In a 5 by 3 frame it is above Ramp except at (4, 2),
// where it gives 144 against 174, so the maximum of the two needs bytes from both.
int Steps(int x, int y)
{
    return 200 - 30 * y + x;
}

// A registry with its factory; its creators log the implementation they make.
struct Runtime
{
    // Members are initialised in the order of their declaration. The factory is built from the
    // registry and the frame factory, so both must stay above it.
    SP<EffectRegistry> registry{new EffectRegistry()};
    SP<const IFactoryDataVideo> frames{new FactoryDataVideo()};
    SP<EffectFactory> factory{new EffectFactory(registry, frames)};
    // The implementation names in the order in which their creators ran; empty as long as no
    // logged creator has been called.
    std::vector<std::string> created;

    // Registers through a registrar that carries the plug-in's name, or on the registry itself
    // when the name is empty. Each kind gets the probe effect with the matching interface: Invert,
    // Mix or Merge.
    void Register(const std::string& plugin, Kind kind, const std::string& classId, const std::string& impl)
    {
        SP<IEffectRegistry> target =
            plugin.empty() ? SP<IEffectRegistry>(registry) : registry->CreateRegistrar(plugin);
        switch (kind) {
            case Kind::One:
                target->RegisterOneInputEffect(classId, impl,
                                               Logged<RuntimeProbe::Invert, IOneInputEffectVideo>(impl), 0);
                break;
            case Kind::Two:
                target->RegisterTwoInputEffect(classId, impl,
                                               Logged<RuntimeProbe::Mix, ITwoInputEffectVideo>(impl), 0);
                break;
            case Kind::Var:
                target->RegisterVarInputEffect(classId, impl,
                                               Logged<RuntimeProbe::Merge, IVarInputEffectVideo>(impl), 0);
                break;
        }
    }

    // The new effect is dropped at once: callers look at the log or at the exception.
    void Create(Kind kind, const std::string& classId, const std::string& impl) const
    {
        switch (kind) {
            case Kind::One:
                factory->CreateOneInputEffect(classId, impl, nullptr);
                break;
            case Kind::Two:
                factory->CreateTwoInputEffect(classId, impl, nullptr);
                break;
            case Kind::Var:
                factory->CreateVarInputEffect(classId, impl, nullptr);
                break;
        }
    }

    // The creator keeps a pointer to this Runtime for its log, so it may run only while the
    // Runtime lives at the same address. The effect it makes carries the identifier EFFECT,
    // whatever identifier it was registered under.
    template <class Effect, class Interface>
    IEffectRegistry::Creator<Interface> Logged(const std::string& impl)
    {
        return [this, impl](const SP<const IEffectFactory>& effects,
                            const SP<const IFactoryDataVideo>& frameFactory) {
            created.push_back(impl);
            return SP<Interface>(new Effect(EFFECT, effects, frameFactory));
        };
    }
};

// --- Registry and effect factory ---

TEST(EffectRegistryTest, DefaultPrefersThePluginsBeforeTheRuntimesOwn)
{
    // The arguments of one call of Runtime::Register, less the class identifier. Their order in a
    // case is the order of registration, which decides between plug-ins.
    struct Registration
    {
        std::string plugin;
        Kind kind;
        std::string impl;
    };
    struct Case
    {
        const char* name;
        std::vector<Registration> registrations;
        Kind asked;
        std::string expected;  // empty: EffectException
    };
    // The rule behind the table: of the registrations of the kind asked for, the first that is not
    // the runtime's own wins, and the runtime's first one counts when there is no other. In the
    // first case ImageFx wins although it came second; in the second case NetFx registered before
    // ImageFx and StockFx, so NN_IMPL is expected.
    const Case cases[] = {
        {"a plug-in after the runtime's own",
         {{PLUGIN_RUNTIME, Kind::One, RUNTIME_IMPL}, {PLUGIN_IMAGE, Kind::One, ImplNames::ZELBOR}},
         Kind::One,
         ImplNames::ZELBOR},
        {"the first plug-in's",
         {{PLUGIN_NET, Kind::One, NN_IMPL},
          {PLUGIN_IMAGE, Kind::One, ImplNames::ZELBOR},
          {PLUGIN_STOCK, Kind::One, ImplNames::STOCK}},
         Kind::One,
         NN_IMPL},
        {"only the runtime's own",
         {{PLUGIN_RUNTIME, Kind::One, RUNTIME_IMPL}, {PLUGIN_RUNTIME, Kind::One, "RUNTIME_OTHER_IMPL"}},
         Kind::One,
         RUNTIME_IMPL},
        {"made directly counts as a plug-in's",
         {{PLUGIN_RUNTIME, Kind::One, RUNTIME_IMPL}, {DIRECT, Kind::One, "DIRECT_IMPL"}},
         Kind::One,
         "DIRECT_IMPL"},
        {"the runtime's own when the plug-in's is of another kind",
         {{PLUGIN_IMAGE, Kind::Two, ImplNames::ZELBOR}, {PLUGIN_RUNTIME, Kind::One, RUNTIME_IMPL}},
         Kind::One,
         RUNTIME_IMPL},
        {"the plug-in's of the kind asked for",
         {{PLUGIN_IMAGE, Kind::Two, ImplNames::ZELBOR}, {PLUGIN_RUNTIME, Kind::One, RUNTIME_IMPL}},
         Kind::Two,
         ImplNames::ZELBOR},
        {"variable input",
         {{PLUGIN_IMAGE, Kind::One, ImplNames::ZELBOR}, {PLUGIN_STOCK, Kind::Var, ImplNames::STOCK}},
         Kind::Var,
         ImplNames::STOCK},
        {"none of the kind asked for", {{PLUGIN_IMAGE, Kind::One, ImplNames::ZELBOR}}, Kind::Two, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Runtime for each case keeps registrations and log entries from reaching the next
        // one.
        Runtime runtime;
        for (const Registration& r : c.registrations)
            runtime.Register(r.plugin, r.kind, EFFECT, r.impl);
        if (c.expected.empty()) {
            EXPECT_THROW(runtime.Create(c.asked, EFFECT, ImplNames::DEFAULT), EffectException);
            // A refused request must not have run a creator of another kind on its way to the
            // exception.
            EXPECT_TRUE(runtime.created.empty());
        } else {
            runtime.Create(c.asked, EFFECT, ImplNames::DEFAULT);
            // Exactly one entry shows both which implementation was chosen and that no other
            // creator was tried first.
            EXPECT_EQ(runtime.created, std::vector<std::string>{c.expected});
        }
    }
}

// Each row asks for something that is missing in one way: the identifier, the implementation or
// the kind. Only parts of the description are compared, so its wording may change as long as it
// still names them.
TEST(EffectRegistryTest, UnknownIdImplementationOrKindThrowsWithClearDescription)
{
    Runtime runtime;
    runtime.Register(PLUGIN_IMAGE, Kind::One, "EFFECT_ONE", ImplNames::ZELBOR);
    runtime.Register(PLUGIN_IMAGE, Kind::Two, "EFFECT_TWO", ImplNames::ZELBOR);

    struct Case
    {
        Kind kind;
        std::string classId;
        std::string impl;
        std::vector<std::string> described;  // each must be in the description
    };
    // EFFECT_ONE exists with one input only. Asked for with two inputs by its implementation name,
    // the description must name both kinds; asked for by the default name, it need only name the
    // kind that was wanted.
    const Case cases[] = {
        {Kind::One, "EFFECT_UNKNOWN", ImplNames::DEFAULT, {"EFFECT_UNKNOWN", "not registered"}},
        {Kind::Var, "EFFECT_UNKNOWN", ImplNames::ZELBOR, {"EFFECT_UNKNOWN", "not registered"}},
        {Kind::One, "EFFECT_ONE", "NO_SUCH_IMPL", {"EFFECT_ONE", "NO_SUCH_IMPL", ImplNames::ZELBOR}},
        {Kind::Two, "EFFECT_ONE", ImplNames::ZELBOR, {"EFFECT_ONE", "one-input", "two-input"}},
        {Kind::Two, "EFFECT_ONE", ImplNames::DEFAULT, {"EFFECT_ONE", "two-input"}},
        {Kind::Var, "EFFECT_TWO", ImplNames::DEFAULT, {"EFFECT_TWO", "variable-input"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId + " " + c.impl);
        try {
            runtime.Create(c.kind, c.classId, c.impl);
            // Reached only when Create returns normally. An exception of another type passes the
            // handler below and is reported by the test framework as a failure.
            ADD_FAILURE() << "no exception";
        } catch (const EffectException& e) {
            for (const std::string& part : c.described)
                EXPECT_NE(DescriptionOf(e).find(part), std::string::npos) << DescriptionOf(e);
        }
    }
    // The two valid registrations must not have served as a fallback for a wrong request.
    EXPECT_TRUE(runtime.created.empty());
}

// One list covers all plug-ins and kinds, in plain order of registration. The preference for
// plug-ins plays no part: RUNTIME_IMPL stays second, before STOCK and NN_IMPL. EFFECT_OTHER reuses
// NN_IMPL, so entries leaking between identifiers would show as a repeated name.
TEST(EffectRegistryTest, ImplementationNamesInRegistrationOrder)
{
    Runtime runtime;
    runtime.Register(PLUGIN_IMAGE, Kind::One, EFFECT, ImplNames::ZELBOR);
    runtime.Register(PLUGIN_RUNTIME, Kind::One, EFFECT, RUNTIME_IMPL);
    runtime.Register(PLUGIN_STOCK, Kind::Two, EFFECT, ImplNames::STOCK);
    runtime.Register(PLUGIN_NET, Kind::Var, EFFECT, NN_IMPL);
    runtime.Register(PLUGIN_NET, Kind::Var, "EFFECT_OTHER", NN_IMPL);

    const std::vector<std::string> expected = {ImplNames::ZELBOR, RUNTIME_IMPL, ImplNames::STOCK, NN_IMPL};
    EXPECT_EQ(runtime.registry->GetImplementationNames(EFFECT), expected);
    EXPECT_EQ(runtime.factory->GetImplementationNames(EFFECT), expected);
    // Listing an unknown identifier gives an empty result, while creating it throws.
    EXPECT_TRUE(runtime.factory->GetImplementationNames("EFFECT_UNKNOWN").empty());
}

// Once settled, the identifiers registered so far are looked up without waiting for pending plug-ins;
// any other lookup still waits.
TEST(EffectRegistryTest, SettledEffectsAnswerWithoutWaitingForPendingPlugins)
{
    Runtime runtime;
    runtime.Register(PLUGIN_RUNTIME, Kind::One, EFFECT, RUNTIME_IMPL);
    // Counts the calls of the callback given to the registry below, which takes the place of a
    // real wait for pending plug-ins.
    int waits = 0;
    runtime.registry->SetPluginsPending([&waits] { ++waits; });
    // Nothing is settled yet, so even a registered identifier makes the lookup wait once: a
    // plug-in still to come might add to it.
    EXPECT_EQ(runtime.registry->GetImplementationNames(EFFECT), std::vector<std::string>{RUNTIME_IMPL});
    EXPECT_EQ(waits, 1);

    runtime.registry->SettleRegisteredEffects();
    struct Case
    {
        const char* name;
        std::function<void()> lookUp;
        int waits;  // how many times the lookup waits
    };
    const std::vector<Case> cases = {
        {"names of a settled effect", [&] { runtime.registry->GetImplementationNames(EFFECT); }, 0},
        {"default of a settled effect",
         [&] { EXPECT_TRUE(runtime.registry->FindOneInputCreator(EFFECT, ImplNames::DEFAULT)); }, 0},
        {"named implementation of a settled effect",
         [&] { EXPECT_TRUE(runtime.factory->CreateOneInputEffect(EFFECT, RUNTIME_IMPL, nullptr)); }, 0},
        {"an effect registered after settling",
         [&] {
             // The entry is there by the time it is looked up, but it was made after the settling,
             // so its identifier is not among the settled ones and the lookup waits.
             runtime.Register(PLUGIN_IMAGE, Kind::One, "EFFECT_LATER", ImplNames::ZELBOR);
             runtime.registry->GetImplementationNames("EFFECT_LATER");
         },
         1},
        {"an unknown effect", [&] { runtime.registry->GetImplementationNames("EFFECT_UNKNOWN"); }, 1},
        {"the muxers", [&] { runtime.registry->GetMuxerCreators(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback and the loop share this counter, so it has to start from zero for each
        // lookup.
        waits = 0;
        c.lookUp();
        EXPECT_EQ(waits, c.waits);
    }

    // A settled effect still shows what later plug-ins add to it.
    runtime.Register(PLUGIN_IMAGE, Kind::One, EFFECT, ImplNames::ZELBOR);
    EXPECT_EQ(runtime.registry->GetImplementationNames(EFFECT),
              (std::vector<std::string>{RUNTIME_IMPL, ImplNames::ZELBOR}));
}

// Each attempt breaks one rule for an entry. The pair of identifier and implementation name must
// be new, whatever the plug-in or the kind; neither name may be empty; the default name is kept
// for requests; and a creator must be given.
TEST(EffectRegistryTest, RefusedRegistrationsThrowAndKeepEarlierEntries)
{
    Runtime runtime;
    runtime.Register(PLUGIN_IMAGE, Kind::One, EFFECT, ImplNames::ZELBOR);

    const IEffectRegistry::OneInputCreator none;
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"the same again", [&] { runtime.Register(PLUGIN_IMAGE, Kind::One, EFFECT, ImplNames::ZELBOR); }},
        {"the same by another plug-in as another kind",
         [&] { runtime.Register(PLUGIN_STOCK, Kind::Two, EFFECT, ImplNames::ZELBOR); }},
        {"the same directly", [&] { runtime.Register(DIRECT, Kind::Var, EFFECT, ImplNames::ZELBOR); }},
        {"no class identifier", [&] { runtime.Register(PLUGIN_IMAGE, Kind::One, "", ImplNames::STOCK); }},
        {"no implementation name", [&] { runtime.Register(PLUGIN_IMAGE, Kind::One, EFFECT, ""); }},
        {"the default name", [&] { runtime.Register(PLUGIN_IMAGE, Kind::One, EFFECT, ImplNames::DEFAULT); }},
        {"no creator", [&] { runtime.registry->RegisterOneInputEffect(EFFECT, ImplNames::STOCK, none, 0); }},
    };
    for (const auto& attempt : refused) {
        SCOPED_TRACE(attempt.first);
        EXPECT_THROW(attempt.second(), EffectException);
    }

    // The list must show no trace of the refused attempts. The creation after it shows that the
    // first creator is still the one in place, since a replacement would be of another kind or
    // fail.
    EXPECT_EQ(runtime.registry->GetImplementationNames(EFFECT), std::vector<std::string>{ImplNames::ZELBOR});
    EXPECT_TRUE(runtime.registry->GetImplementationNames("").empty());
    runtime.Create(Kind::One, EFFECT, ImplNames::ZELBOR);
    EXPECT_EQ(runtime.created, std::vector<std::string>{ImplNames::ZELBOR});
}

// Follows the outcomes of a creator to the caller: an effect is handed on, an exception passes
// unchanged, and a null result becomes an EffectException.
TEST(EffectRegistryTest, CreatorsGetBothFactoriesAndTheirExceptionsPass)
{
    Runtime runtime;
    SP<const IEffectFactory> givenEffects;
    SP<const IFactoryDataVideo> givenFrames;
    runtime.registry->RegisterVarInputEffect(
        "EFFECT_MERGE", ImplNames::ZELBOR,
        [&](const SP<const IEffectFactory>& effects, const SP<const IFactoryDataVideo>& frames) {
            givenEffects = effects;
            givenFrames = frames;
            return SP<IVarInputEffectVideo>(new RuntimeProbe::Merge("EFFECT_MERGE", effects, frames));
        },
        0);
    runtime.registry->RegisterOneInputEffect(
        "EFFECT_RUNTIME_ERROR", ImplNames::ZELBOR,
        [](const SP<const IEffectFactory>&, const SP<const IFactoryDataVideo>&) -> SP<IOneInputEffectVideo> {
            throw std::runtime_error("no memory for the model");
        },
        0);
    runtime.registry->RegisterOneInputEffect(
        "EFFECT_EFFECT_ERROR", ImplNames::ZELBOR,
        [](const SP<const IEffectFactory>&, const SP<const IFactoryDataVideo>&) -> SP<IOneInputEffectVideo> {
            BOOST_THROW_EXCEPTION(EffectException("no model file"));
        },
        0);
    runtime.registry->RegisterOneInputEffect(
        "EFFECT_NULL", ImplNames::ZELBOR,
        [](const SP<const IEffectFactory>&, const SP<const IFactoryDataVideo>&) {
            return SP<IOneInputEffectVideo>();
        },
        0);

    const SP<IVarInputEffectVideo> merge =
        runtime.factory->CreateVarInputEffect("EFFECT_MERGE", ImplNames::DEFAULT, nullptr);
    ASSERT_TRUE(merge);
    // The cast turns the concrete factory into its interface, so that both sides are addresses of
    // the same base.
    EXPECT_EQ(givenEffects.get(), static_cast<const IEffectFactory*>(runtime.factory.get()));
    EXPECT_EQ(givenFrames, runtime.frames);
    // The effect makes its result with the frame factory it was given.
    std::vector<SP<IDataVideo>> inputs = {MakeGray(runtime.frames, Ramp), MakeGray(runtime.frames, Steps)};
    const SP<IDataVideo> merged = merge->Process(inputs);
    // The maximum is Steps except at (4, 2), where Ramp has 174 against 144, so a plain copy of
    // either input would fail.
    ExpectGray(*merged, [](int x, int y) { return std::max(Ramp(x, y), Steps(x, y)); });

    try {
        runtime.factory->CreateOneInputEffect("EFFECT_RUNTIME_ERROR", ImplNames::DEFAULT, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        // The exact text shows that the factory neither wrapped nor translated an exception that
        // is not an EffectException.
        EXPECT_STREQ(e.what(), "no memory for the model");
    }
    try {
        runtime.factory->CreateOneInputEffect("EFFECT_EFFECT_ERROR", ImplNames::ZELBOR, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const EffectException& e) {
        EXPECT_EQ(DescriptionOf(e), "no model file");
    }
    try {
        runtime.factory->CreateOneInputEffect("EFFECT_NULL", ImplNames::DEFAULT, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const EffectException& e) {
        // The creator's null must not reach the caller as an effect. Naming the identifier lets
        // the registration at fault be found.
        EXPECT_NE(DescriptionOf(e).find("EFFECT_NULL"), std::string::npos);
    }
}

TEST(EffectRegistryTest, CreatorsRunOutsideTheRegistryLock)
{
    // A creator that registers (exclusive lock) and creates a sub-effect (shared lock) would block
    // for good if the factory held the lock while it runs.
    Runtime runtime;
    runtime.Register(PLUGIN_IMAGE, Kind::One, "EFFECT_SUB", ImplNames::ZELBOR);
    SP<EffectRegistry> registry = runtime.registry;
    registry->RegisterOneInputEffect(
        "EFFECT_OUTER", ImplNames::ZELBOR,
        [registry](const SP<const IEffectFactory>& effects, const SP<const IFactoryDataVideo>& frames) {
            // Registering from within a running creator needs the exclusive lock, so this call
            // returns only if the factory has let go of the registry first.
            registry->RegisterOneInputEffect(
                "EFFECT_LATE", ImplNames::ZELBOR,
                RuntimeProbe::MakeCreator<RuntimeProbe::Invert, IOneInputEffectVideo>("EFFECT_LATE"), 0);
            // Goes back through the factory to the logged creator of EFFECT_SUB, which is how the
            // nested creation gets into runtime.created.
            effects->CreateOneInputEffect("EFFECT_SUB", ImplNames::DEFAULT, nullptr);
            return SP<IOneInputEffectVideo>(new RuntimeProbe::Invert("EFFECT_OUTER", effects, frames));
        },
        0);

    // The thread is detached and shares the promise and the factory. A deadlock then shows as a
    // timeout after 60 seconds, where a join would hang the whole test program.
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> result = finished->get_future();
    SP<EffectFactory> factory = runtime.factory;
    std::thread([factory, finished] {
        try {
            factory->CreateOneInputEffect("EFFECT_OUTER", ImplNames::DEFAULT, nullptr);
            finished->set_value();
        } catch (...) {
            // An exception leaving a thread's function would end the process. Stored in the
            // promise, it is thrown again by result.get() on the test's own thread.
            finished->set_exception(std::current_exception());
        }
    }).detach();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NO_THROW(result.get());
    // Only the creator of EFFECT_SUB logs here, so a single entry means that the nested effect was
    // made exactly once.
    EXPECT_EQ(runtime.created, std::vector<std::string>{ImplNames::ZELBOR});
    EXPECT_EQ(registry->GetImplementationNames("EFFECT_LATE"), std::vector<std::string>{ImplNames::ZELBOR});
}

// A muxer creator whose preference, names and availability the test sets. Create returns null
// because the tests look creators up and never build a muxer.
class TestMuxerCreator : public IMuxerCreator
{
public:
    TestMuxerCreator(bool preferred, std::string name, std::string implName, bool exists = true)
        : IMuxerCreator(preferred, std::move(name), std::move(implName)), m_exists(exists)
    {
    }
    bool IsExist() const override { return m_exists; }
    SP<IMuxer> Create(const SP<const Conf::IFormatFile>&, const SP<Core::IDataOutput>&) override
    {
        return {};
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    bool m_exists;
    RefCountImpl m_refCount;
};

TEST(EffectRegistryTest, MuxerCreatorsByFormatAndImplementation)
{
    Runtime runtime;
    const SP<IEffectRegistry> registrar = runtime.registry->CreateRegistrar("MediaMux");
    // The entries overlap in format, in implementation and in preference, so that a lookup has to
    // weigh all of them together with IsExist.
    const std::vector<SP<IMuxerCreator>> creators = {
        new TestMuxerCreator(false, "mp4", ImplNames::FFMPEG),
        new TestMuxerCreator(true, "mp4", "DEVICE_IMPL", false),
        new TestMuxerCreator(true, "mp4", "OTHER_IMPL"),
        new TestMuxerCreator(false, "mov", ImplNames::FFMPEG),
    };
    for (const SP<IMuxerCreator>& creator : creators)
        registrar->RegisterMuxerCreator(creator);
    // The pair of mov and FFMPEG is already taken, and a different preference does not make it a
    // new one.
    EXPECT_THROW(registrar->RegisterMuxerCreator(new TestMuxerCreator(true, "mov", ImplNames::FFMPEG)),
                 EffectException);
    EXPECT_THROW(runtime.registry->RegisterMuxerCreator(nullptr), EffectException);
    // Neither refusal may have changed the list, which keeps the order of registration.
    EXPECT_EQ(runtime.registry->GetMuxerCreators(), creators);

    struct Case
    {
        std::string format;
        std::string impl;
        SP<IMuxerCreator> expected;
    };
    // By default, a preferred creator that is usable here comes first: for mp4, entry 1 is
    // preferred but not available, so entry 2 is taken ahead of entry 0. For mov the only entry is
    // not preferred and is still found. Asked for by name, a creator is returned even when IsExist
    // is false, as DEVICE_IMPL shows.
    const Case cases[] = {
        {"mp4", ImplNames::DEFAULT, creators[2]},  // preferred and usable here
        {"mp4", ImplNames::FFMPEG, creators[0]},  {"mp4", "DEVICE_IMPL", creators[1]},
        {"mov", ImplNames::DEFAULT, creators[3]}, {"mov", "OTHER_IMPL", nullptr},
        {"mkv", ImplNames::DEFAULT, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + " " + c.impl);
        EXPECT_EQ(runtime.registry->FindMuxerCreator(c.format, c.impl), c.expected);
    }
}

// --- Settings lifecycle ---

class LevelSettings : public Settings
{
public:
    static inline const std::string CLASS_ID = "TEST_LEVEL";
    explicit LevelSettings(int level) : m_level(level) {}
    const std::string& GetClassId() const override { return CLASS_ID; }
    Settings* Clone() const override { return new LevelSettings(*this); }
    // The cast to a reference throws std::bad_cast for settings of another class, so the
    // comparison holds only between two LevelSettings.
    bool IsEqualTo(const Settings& other) const override
    {
        return m_level == dynamic_cast<const LevelSettings&>(other).m_level;
    }

private:
    int m_level;
};

// Compares through the base, which does not know how.
class SilentSettings : public Settings
{
public:
    static inline const std::string CLASS_ID = "TEST_SILENT";
    const std::string& GetClassId() const override { return CLASS_ID; }
    Settings* Clone() const override { return new SilentSettings(*this); }
};

// Inherits from SilentSettings but reports another identifier. RecordingEffect compares
// identifiers and so refuses it where a dynamic_cast to SilentSettings would let it through.
class OtherSettings : public SilentSettings
{
public:
    static inline const std::string CLASS_ID = "TEST_OTHER";
    const std::string& GetClassId() const override { return CLASS_ID; }
    Settings* Clone() const override { return new OtherSettings(*this); }
};

// Logs Reset and SetSettings.
class RecordingEffect : public RuntimeProbe::ProbeEffect<IOneInputEffectVideo>
{
public:
    // Null factories are enough, since this effect creates neither frames nor other effects. It
    // keeps its own clone of the settings because the base can hold nothing but ProbeSettings.
    explicit RecordingEffect(const Settings& settings)
        : ProbeEffect(settings.GetClassId(), nullptr, nullptr), m_settings(settings.Clone())
    {
    }

    void Reset() override { calls.push_back("Reset"); }
    void SetSettings(const Settings& settings) override
    {
        // The check comes before the change and the log entry, so refused settings leave the
        // effect as it was. Overriding this overload hides the base's one for properties, which is
        // why the using-declaration follows.
        if (settings.GetClassId() != m_settings->GetClassId())
            throw std::bad_cast();
        m_settings.reset(settings.Clone());
        calls.push_back("SetSettings");
    }
    using ProbeEffect::SetSettings;
    const Settings& GetSettingsBase() const override { return *m_settings; }
    void Process(SP<IDataVideo>&) override {}

    std::vector<std::string> calls;

private:
    std::unique_ptr<Settings> m_settings;
};

// ApplySettings returns whether it applied the settings. Equal settings leave the effect
// untouched, while settings that cannot be compared are treated as changed.
TEST(ApplySettingsTest, ResetsAndSetsOnlyChangedSettings)
{
    // What the row "not comparable" rests on: the base's comparison throws a std::logic_error.
    ASSERT_THROW(SilentSettings().IsEqualTo(SilentSettings()), std::logic_error);

    const std::vector<std::string> resetAndSet = {"Reset", "SetSettings"};
    struct Case
    {
        const char* name;
        std::shared_ptr<Settings> current;
        std::shared_ptr<Settings> given;
        bool applied;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"equal", std::make_shared<LevelSettings>(3), std::make_shared<LevelSettings>(3), false, {}},
        {"different", std::make_shared<LevelSettings>(3), std::make_shared<LevelSettings>(4), true,
         resetAndSet},
        {"not comparable", std::make_shared<SilentSettings>(), std::make_shared<SilentSettings>(), true,
         resetAndSet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SP<RecordingEffect> effect(new RecordingEffect(*c.current));
        EXPECT_EQ(ApplySettings(*effect, *c.given), c.applied);
        EXPECT_EQ(effect->calls, c.calls);
    }

    SP<RecordingEffect> effect(new RecordingEffect(SilentSettings()));
    // The empty log afterwards shows that no Reset had run when the exception left, so settings of
    // the wrong class do not cost the effect its state.
    EXPECT_THROW(ApplySettings(*effect, OtherSettings()), std::bad_cast);
    EXPECT_TRUE(effect->calls.empty());
}

// Counts the comparisons asked of it; compares through the base (which cannot) or fails as a comparison
// of its own may (an index out of range), as the constructor says.
class CountedSettings : public Settings
{
public:
    // Holds a reference to the counter, so that clones made by an effect count into the same
    // variable. That variable must outlive the settings and their clones.
    CountedSettings(std::string classId, bool ownFailure, int& asked)
        : m_classId(std::move(classId)), m_ownFailure(ownFailure), m_asked(asked)
    {
    }
    const std::string& GetClassId() const override { return m_classId; }
    Settings* Clone() const override { return new CountedSettings(*this); }
    bool IsEqualTo(const Settings& other) const override
    {
        // Counted before anything else, since both ways out of this method may throw.
        ++m_asked;
        // std::out_of_range is itself a std::logic_error, the type the base throws, so catching by
        // that type alone would not tell a failed comparison from a missing one.
        if (m_ownFailure)
            throw std::out_of_range("no such entry");
        return Settings::IsEqualTo(other);
    }

private:
    std::string m_classId;
    bool m_ownFailure;
    int& m_asked;
};

TEST(ApplySettingsTest, ClassesWithoutComparisonAreAskedOnce)
{
    struct Case
    {
        const char* classId;
        bool ownFailure;
        int asked;
    };
    // The base's "not implemented" is remembered for the class; a comparison that fails otherwise is asked
    // every time.
    const Case cases[] = {{"TEST_COUNTED_BASE", false, 1}, {"TEST_COUNTED_OWN", true, 3}};
    // Both rows use one C++ type under two identifiers. If the memory of what cannot be compared
    // went by type, the second row would be asked 0 times instead of 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classId);
        int asked = 0;
        // Declared after the counter and before the effect, so that the counter is destroyed last,
        // after everything that refers to it.
        const CountedSettings settings(c.classId, c.ownFailure, asked);
        SP<RecordingEffect> effect(new RecordingEffect(settings));
        for (int run = 0; run < 3; ++run)
            EXPECT_TRUE(ApplySettings(*effect, settings));
        EXPECT_EQ(asked, c.asked);
        // Each of the three runs applies the settings with Reset and SetSettings, 3 * 2 = 6
        // entries, whether or not the comparison was asked.
        EXPECT_EQ(effect->calls.size(), 6u);
    }
}

// --- The runtime manager with plug-ins ---

class CountingTracker : public ICoreTracker
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    RefCountImpl m_refCount;
};

// Builds a configuration with the plug-in names and, when one is given, the folder as a list of
// one string. Without a folder that entry is left out altogether.
CoreManager::Config PluginConfig(std::vector<std::string> names, const std::string& folder = std::string())
{
    CoreManager::Config config;
    config[CoreManager::CONFIG_PLUGINS][CoreManager::CONFIG_PLUGIN_NAMES] = std::move(names);
    if (!folder.empty())
        config[CoreManager::CONFIG_PLUGINS][CoreManager::CONFIG_PLUGIN_FOLDER] = {folder};
    return config;
}

// The manager and the plug-in loader live as long as the process, so their state would carry over
// between tests. SetUp stops a manager that may still run and clears the load records; TearDown
// stops it even after a failed assertion.
class CoreManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.Uninitialize();
        PluginLoader::Instance().ClearRecords();
    }
    void TearDown() override { m_manager.Uninitialize(); }

    // Returns once the first plug-ins have had their turn. Plug-ins left out of the "First" entry
    // may still be unloaded then.
    void Start(const CoreManager::Config& config)
    {
        m_manager.Initialize(nullptr, config, nullptr);
        m_manager.WaitUntilInitialized();
    }

    // Asks through the factory, so it throws while the manager is not initialized, and an
    // identifier that is not settled makes it load and wait for the later plug-ins.
    std::vector<std::string> Names(const std::string& classId) const
    {
        return m_manager.GetEffectFactory()->GetImplementationNames(classId);
    }

    CoreManager& m_manager = CoreManager::Instance();
};

TEST_F(CoreManagerTest, InitializeReturnsBeforeThePluginsRegisterAndWaitAfter)
{
    using RuntimeProbe::HoldRegistrationEntry;
    // Loads the probe directly to reach its switch. The hold has to be set before Initialize, or
    // the registration could be over before the checks below run.
    HoldRegistrationEntry* hold = PluginLoader::Instance().Load<HoldRegistrationEntry>(
        RuntimeProbe::PLUGIN, RuntimeProbe::HOLD_REGISTRATION, {});
    ASSERT_NE(hold, nullptr);
    hold(true);
    // Owns no object: std::shared_ptr calls its deleter even for a null pointer. The hold
    // therefore ends when the test is left early by a failed assertion, and the waiting
    // Registrator goes on.
    std::shared_ptr<void> release(nullptr, [hold](void*) { hold(false); });

    auto done = std::make_shared<std::promise<bool>>();
    const SP<ICoreTracker> tracker(new CountingTracker());
    // The callback records what IsInitialized says at the moment it runs. It shares the promise,
    // so it does not depend on this test's local variable being alive.
    m_manager.Initialize([done, this] { done->set_value(m_manager.IsInitialized()); },
                         PluginConfig({RuntimeProbe::PLUGIN}), tracker);

    // The probe's Registrator is held: nothing of it is registered yet.
    EXPECT_FALSE(m_manager.IsInitialized());
    // This lookup must come back empty instead of waiting, because a wait would last as long as
    // the hold.
    EXPECT_TRUE(Names(RuntimeProbe::INVERT).empty());
    EXPECT_EQ(m_manager.GetCoreTracker(), tracker);
    // A second Initialize is refused even while the first one is still at work.
    EXPECT_THROW(m_manager.Initialize(nullptr, {}, nullptr), Core::CoreException);

    release.reset();
    m_manager.WaitUntilInitialized();
    EXPECT_TRUE(m_manager.IsInitialized());
    EXPECT_EQ(Names(RuntimeProbe::INVERT),
              (std::vector<std::string>{RuntimeProbe::IMPL, RuntimeProbe::IMPL_SECOND}));

    // The callback is not taken to have run by the time WaitUntilInitialized returns, hence a wait
    // of its own, with a limit.
    std::future<bool> doneCalled = done->get_future();
    ASSERT_EQ(doneCalled.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(doneCalled.get());
}

TEST_F(CoreManagerTest, ProbePluginRegistersAndItsFailuresAreNotFatal)
{
    const std::string missing = "RuntimeProbeThatIsNotThere";
    // The missing plug-in is listed first, so the probe's entries also show that the manager goes
    // on after a failure.
    Start(PluginConfig({missing, RuntimeProbe::PLUGIN}));

    const auto records = PluginLoader::Instance().GetRecords();
    ASSERT_EQ(records.count(missing), 1u);
    // Status 1 marks the plug-in that could not be loaded. The probe below has 0 although its last
    // registration is refused, so the status tells of the loading and not of the registrations.
    EXPECT_EQ(records.at(missing).status, 1);
    ASSERT_EQ(records.count(RuntimeProbe::PLUGIN), 1u);
    EXPECT_EQ(records.at(RuntimeProbe::PLUGIN).status, 0);

    // Everything before the refused second registration stays; nothing after it is made.
    const std::vector<std::string> one = {RuntimeProbe::IMPL};
    EXPECT_EQ(Names(RuntimeProbe::INVERT),
              (std::vector<std::string>{RuntimeProbe::IMPL, RuntimeProbe::IMPL_SECOND}));
    EXPECT_EQ(Names(RuntimeProbe::MIX), one);
    EXPECT_EQ(Names(RuntimeProbe::MERGE), one);
    EXPECT_EQ(Names(RuntimeProbe::THROWING), one);
    EXPECT_TRUE(Names(RuntimeProbe::AFTER_DUPLICATE).empty());

    const SP<IEffectFactory> effects = m_manager.GetEffectFactory();
    const SP<const IFactoryDataVideo> frames = m_manager.GetDataVideoFFFactory();
    try {
        effects->CreateOneInputEffect(RuntimeProbe::THROWING, ImplNames::DEFAULT, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), RuntimeProbe::THROWING_TEXT);
    }

    SP<IDataVideo> frame = MakeGray(frames, Ramp);
    effects->CreateOneInputEffect(RuntimeProbe::INVERT, ImplNames::DEFAULT, nullptr)->Process(frame);
    // The default takes IMPL, which the probe registers before IMPL_SECOND. At (1, 0) the byte 40
    // becomes 255 - 40 = 215, where IMPL_SECOND would leave 0.
    ExpectGray(*frame, [](int x, int y) { return 255 - Ramp(x, y); });

    frame = MakeGray(frames, Ramp);
    effects->CreateOneInputEffect(RuntimeProbe::INVERT, RuntimeProbe::IMPL_SECOND, nullptr)->Process(frame);
    ExpectGray(*frame, [](int, int) { return 0; });

    frame = MakeGray(frames, Ramp);
    effects->CreateTwoInputEffect(RuntimeProbe::MIX, ImplNames::DEFAULT, nullptr)
        ->Process(frame, MakeGray(frames, Steps));
    // The mean is rounded up: at (1, 0) the inputs 40 and 201 give (40 + 201 + 1) / 2 = 121.
    ExpectGray(*frame, [](int x, int y) { return (Ramp(x, y) + Steps(x, y) + 1) / 2; });

    // The null in the middle has to be skipped. ProcessData works on the general IData, so its
    // result is cast back to a video frame before the comparison.
    std::vector<SP<IData>> inputs = {MakeGray(frames, Ramp), nullptr, MakeGray(frames, Steps)};
    const SP<IData> merged =
        effects->CreateVarInputEffect(RuntimeProbe::MERGE, RuntimeProbe::IMPL, nullptr)->ProcessData(inputs);
    ExpectGray(dynamic_cast<const IDataVideo&>(*merged),
               [](int x, int y) { return std::max(Ramp(x, y), Steps(x, y)); });
}

TEST_F(CoreManagerTest, LifecycleAndRepeatedUninitialize)
{
    EXPECT_THROW(m_manager.GetEffectFactory(), Core::CoreException);
    EXPECT_THROW(m_manager.GetCodecFactory(), Core::CoreException);
    EXPECT_THROW(m_manager.WaitUntilInitialized(), Core::CoreException);
    // Unlike the factories, the computing resources answer before Initialize.
    EXPECT_GE(m_manager.GetComputingResourceManager().GetMaxResource(Core::ComputingResourceManager::CPU), 1);

    // With a budget above 1, a pool that Initialize left alone would keep this value and fail the
    // check below.
    cv::setNumThreads(1);
    Start(PluginConfig({RuntimeProbe::PLUGIN}));
    // OpenCV's pool follows the CPU budget from the start.
    EXPECT_EQ(cv::getNumThreads(),
              m_manager.GetComputingResourceManager().GetMaxResource(Core::ComputingResourceManager::CPU));
    EXPECT_THROW(m_manager.Initialize(nullptr, {}, nullptr), Core::CoreException);
    // The effect and the frame are made now, because the factories cannot be had any more once the
    // manager is uninitialized.
    const SP<IOneInputEffectVideo> invert =
        m_manager.GetEffectFactory()->CreateOneInputEffect(RuntimeProbe::INVERT, ImplNames::DEFAULT, nullptr);
    SP<IDataVideo> frame = MakeGray(m_manager.GetDataVideoFFFactory(), Ramp);

    EXPECT_NO_THROW(m_manager.Uninitialize());
    // The second call finds nothing left to stop and must not throw.
    EXPECT_NO_THROW(m_manager.Uninitialize());
    EXPECT_FALSE(m_manager.IsInitialized());
    EXPECT_THROW(m_manager.GetEffectFactory(), Core::CoreException);
    EXPECT_THROW(m_manager.GetDataVideoFFFactory(), Core::CoreException);
    // What was made before stays usable.
    invert->Process(frame);
    ExpectGray(*frame, [](int x, int y) { return 255 - Ramp(x, y); });

    // Started again with the default plug-in list: each is tried, missing ones are skipped.
    Start({});
    EXPECT_TRUE(m_manager.IsInitialized());
    const auto records = PluginLoader::Instance().GetRecords();
    // Every default name has a record, whether or not its module could be loaded, so the check
    // does not depend on which plug-ins are installed.
    for (const std::string& name : CoreManager::DEFAULT_PLUGINS)
        EXPECT_EQ(records.count(name), 1u) << name;
    // The default list is used this time, and nothing the probe registered in the earlier run may
    // have survived.
    EXPECT_TRUE(Names(RuntimeProbe::INVERT).empty());
}

// OpenCV's pool is sized on the runtime's thread beside the first plug-ins' registration: once the
// runtime is ready it follows the CPU budget, whether the first plug-ins register, fail or are none.
TEST_F(CoreManagerTest, ThePoolIsSizedByTheTimeTheRuntimeIsReady)
{
    const int budget =
        m_manager.GetComputingResourceManager().GetMaxResource(Core::ComputingResourceManager::CPU);
    const std::vector<std::vector<std::string>> firstLists = {
        {RuntimeProbe::PLUGIN}, {}, {"RuntimeProbeThatIsNotThere"}};
    for (const std::vector<std::string>& first : firstLists) {
        SCOPED_TRACE(first.empty() ? std::string("none first") : first.front());
        // Starts from a size that differs from the budget in either case: 2 when the budget is 1,
        // otherwise 1. Equality after the start then proves that the pool was set.
        cv::setNumThreads(budget > 1 ? 1 : 2);
        CoreManager::Config config = PluginConfig({"RuntimeProbeThatIsNotThere", RuntimeProbe::PLUGIN});
        // The names in this list load during the start and the remaining ones wait, so the empty
        // list leaves both plug-ins for later.
        config[CoreManager::CONFIG_PLUGINS][CoreManager::CONFIG_PLUGIN_FIRST] = first;
        Start(config);
        EXPECT_TRUE(m_manager.IsInitialized());
        EXPECT_EQ(cv::getNumThreads(), budget);
        // A running manager refuses Initialize, so each round has to end with this.
        m_manager.Uninitialize();
    }
}

// The CPU budget is the cores the process may use, not those the machine has: started from a thread
// bound to one core, the runtime's pools (OpenCV's and Qt's global one) get one thread.
TEST_F(CoreManagerTest, TheBudgetFollowsTheAffinityMask)
{
    // OpenCV's thread count belongs to the whole process and would stay at 1 for the tests that
    // follow.
    const int before = cv::getNumThreads();
    int budget = 0;
    int pool = 0;
    int qtPool = 0;
    // With process id 0, sched_setaffinity binds the calling thread, and threads started from it
    // inherit the mask. Doing this on a thread of its own leaves the test's thread free to use all
    // its cores afterwards.
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        // The core the thread runs on at this moment is one it may use; a fixed number might lie
        // outside the process's own mask.
        CPU_SET(sched_getcpu(), &one);
        // A failed assertion leaves just this lambda. The three counts then stay 0 and the
        // expectations after the join fail.
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        budget = m_manager.GetComputingResourceManager().GetMaxResource(Core::ComputingResourceManager::CPU);
        // Differs from the expected 1, so that a pool the start did not touch is noticed.
        cv::setNumThreads(4);
        Start(PluginConfig({RuntimeProbe::PLUGIN}));
        pool = cv::getNumThreads();
        qtPool = QThreadPool::globalInstance()->maxThreadCount();
        m_manager.Uninitialize();
    }).join();
    cv::setNumThreads(before);
    // Qt's global pool is shared by the whole process too, and it goes back to the thread count Qt
    // considers ideal.
    QThreadPool::globalInstance()->setMaxThreadCount(QThread::idealThreadCount());
    EXPECT_EQ(budget, 1);
    EXPECT_EQ(pool, 1);
    EXPECT_EQ(qtPool, 1);
}

TEST_F(CoreManagerTest, PluginsComeFromTheConfiguredFolder)
{
    // The folder stays empty, so loading from it has to fail. If the usual library folder were
    // searched as well, the probe would be found and its status would be 0.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.path().toStdString();
    Start(PluginConfig({RuntimeProbe::PLUGIN}, path));

    const auto records = PluginLoader::Instance().GetRecords();
    ASSERT_EQ(records.count(RuntimeProbe::PLUGIN), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the recorded path begins with the folder.
    EXPECT_EQ(records.at(RuntimeProbe::PLUGIN).path.rfind(path, 0), 0u)
        << records.at(RuntimeProbe::PLUGIN).path;
    EXPECT_EQ(records.at(RuntimeProbe::PLUGIN).status, 1);
    EXPECT_TRUE(Names(RuntimeProbe::INVERT).empty());
}

// The plug-ins after the first ones: with "First" naming some of the names, the others wait until
// asked for, and every way of asking ends with all of them registered.
TEST_F(CoreManagerTest, LaterPluginsLoadWhenAskedOrWhenAnEffectIsLookedUp)
{
    const std::string missing = "RuntimeProbeThatIsNotThere";
    const std::vector<std::string> both = {RuntimeProbe::IMPL, RuntimeProbe::IMPL_SECOND};
    struct Case
    {
        const char* name;
        std::function<void(CoreManager&)> ask;
    };
    // Only the first case asks for loading by name. In the others a wait or a lookup that the
    // settled effects cannot answer has to start it.
    const std::vector<Case> cases = {
        {"load, then wait for all",
         [](CoreManager& manager) {
             manager.LoadLaterPlugins();
             manager.WaitUntilAllPluginsRegistered();
         }},
        {"wait for all", [](CoreManager& manager) { manager.WaitUntilAllPluginsRegistered(); }},
        {"look an effect up",
         [](CoreManager& manager) {
             EXPECT_TRUE(manager.GetEffectFactory()->CreateOneInputEffect(RuntimeProbe::INVERT,
                                                                          ImplNames::DEFAULT, nullptr));
         }},
        {"list the implementations",
         [](CoreManager& manager) {
             // A lookup of MIX has to bring in the whole plug-in: the check after the loop's call
             // is made on INVERT.
             manager.GetEffectRegistry()->GetImplementationNames(RuntimeProbe::MIX);
         }},
        {"list the muxers", [](CoreManager& manager) { manager.GetEffectRegistry()->GetMuxerCreators(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case repeats its two steps to start without
        // records.
        m_manager.Uninitialize();
        PluginLoader::Instance().ClearRecords();
        CoreManager::Config config = PluginConfig({missing, RuntimeProbe::PLUGIN});
        // The one plug-in loaded at the start cannot be opened, so no effect is settled and the
        // probe is left for later.
        config[CoreManager::CONFIG_PLUGINS][CoreManager::CONFIG_PLUGIN_FIRST] = {missing};
        Start(config);

        EXPECT_TRUE(m_manager.IsInitialized());
        auto records = PluginLoader::Instance().GetRecords();
        EXPECT_EQ(records.count(missing), 1u);
        // No record at all means that the probe has not even been tried; a failed attempt would
        // have left one.
        EXPECT_EQ(records.count(RuntimeProbe::PLUGIN), 0u);

        c.ask(m_manager);
        // Read before Names is called, because Names is a lookup itself and would load the probe
        // even if the case had not.
        records = PluginLoader::Instance().GetRecords();
        ASSERT_EQ(records.count(RuntimeProbe::PLUGIN), 1u);
        EXPECT_EQ(records.at(RuntimeProbe::PLUGIN).status, 0);
        EXPECT_EQ(Names(RuntimeProbe::INVERT), both);
    }
}

// A lookup made while a later plug-in is still registering finds what it registers.
TEST_F(CoreManagerTest, LookupsWaitForALaterPluginThatIsRegistering)
{
    using RuntimeProbe::HoldRegistrationEntry;
    HoldRegistrationEntry* hold = PluginLoader::Instance().Load<HoldRegistrationEntry>(
        RuntimeProbe::PLUGIN, RuntimeProbe::HOLD_REGISTRATION, {});
    ASSERT_NE(hold, nullptr);
    // Held before the later plug-ins are loaded, so that the lookup meets a registration still
    // under way.
    hold(true);
    std::shared_ptr<void> release(nullptr, [hold](void*) { hold(false); });
    PluginLoader::Instance().ClearRecords();

    CoreManager::Config config = PluginConfig({RuntimeProbe::PLUGIN});
    // With no first plug-ins, Start has nothing to wait for and returns in spite of the hold.
    config[CoreManager::CONFIG_PLUGINS][CoreManager::CONFIG_PLUGIN_FIRST] = {};
    Start(config);
    EXPECT_TRUE(m_manager.IsInitialized());
    m_manager.LoadLaterPlugins();

    // The registration is held until the lookup below has begun (or soon after, which proves less).
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.reset();
    });
    // Runs while the releaser sleeps. A lookup that did not wait would most likely return an empty
    // list, since the hold lasts about 50 milliseconds.
    const std::vector<std::string> names = Names(RuntimeProbe::INVERT);
    // Joined before the check: a thread still joinable when it is destroyed ends the program, and
    // the releaser uses a local variable of this test.
    releaser.join();
    EXPECT_EQ(names, (std::vector<std::string>{RuntimeProbe::IMPL, RuntimeProbe::IMPL_SECOND}));
}

// The first plug-ins answer for the effects they register: looking one up loads none of the later
// plug-ins, looking up anything else loads them all.
TEST_F(CoreManagerTest, FirstPluginsAnswerForTheirEffectsWithoutTheLaterOnes)
{
    // No such module exists, but a failed attempt leaves a record too, and that record tells
    // whether the later plug-ins were tried.
    const std::string later = "RuntimeProbeLaterThatIsNotThere";
    CoreManager::Config config = PluginConfig({RuntimeProbe::PLUGIN, later});
    config[CoreManager::CONFIG_PLUGINS][CoreManager::CONFIG_PLUGIN_FIRST] = {RuntimeProbe::PLUGIN};
    Start(config);

    EXPECT_TRUE(m_manager.GetEffectFactory()->CreateOneInputEffect(RuntimeProbe::INVERT, ImplNames::DEFAULT,
                                                                   nullptr));
    EXPECT_EQ(Names(RuntimeProbe::INVERT),
              (std::vector<std::string>{RuntimeProbe::IMPL, RuntimeProbe::IMPL_SECOND}));
    EXPECT_EQ(PluginLoader::Instance().GetRecords().count(later), 0u);

    // That nobody registers an identifier can be said only after the later plug-ins have had their
    // turn, so this lookup must leave the record checked next.
    EXPECT_TRUE(Names("EFFECT_NOBODY_REGISTERS").empty());
    EXPECT_EQ(PluginLoader::Instance().GetRecords().count(later), 1u);
}

// Uninitialized before they were asked for, the later plug-ins stay unloaded, and what is left of the
// runtime answers lookups without waiting for them.
TEST_F(CoreManagerTest, UninitializeLeavesLaterPluginsUnloaded)
{
    CoreManager::Config config = PluginConfig({RuntimeProbe::PLUGIN});
    config[CoreManager::CONFIG_PLUGINS][CoreManager::CONFIG_PLUGIN_FIRST] = {};
    Start(config);
    // This reference keeps the registry alive after the manager has let go of it, so that it can
    // still be asked.
    const SP<EffectRegistry> registry = m_manager.GetEffectRegistry();

    m_manager.Uninitialize();
    EXPECT_EQ(PluginLoader::Instance().GetRecords().count(RuntimeProbe::PLUGIN), 0u);
    // The later plug-ins will not come any more, so this lookup must answer from what is there and
    // return.
    EXPECT_TRUE(registry->GetImplementationNames(RuntimeProbe::INVERT).empty());
    EXPECT_THROW(m_manager.LoadLaterPlugins(), Core::CoreException);
    EXPECT_THROW(m_manager.WaitUntilAllPluginsRegistered(), Core::CoreException);
}

// --- Codecs ---

class CodecFactoryTest : public CoreManagerTest
{
protected:
    // Starts the manager with an empty plug-in list, so the codecs found in these tests do not
    // come from plug-ins.
    void SetUp() override
    {
        CoreManagerTest::SetUp();
        Start(PluginConfig({}));
        m_codecs = m_manager.GetCodecFactory();
    }

    SP<ICodecFactory> m_codecs;
};

TEST_F(CodecFactoryTest, AnswersForEveryMediaTypeFromTheInstalledFFmpeg)
{
    struct Case
    {
        MediaType type;
        bool encoders;
        std::string present;
        std::string absent;
    };
    // The absent codecs belong to another media type or to bitmap subtitles, so a list that is not
    // filtered would fail: png must appear among the video encoders and not among the audio ones.
    const Case cases[] = {
        {MEDIA_TYPE_VIDEO, true, "png", "pcm_s16le"},
        {MEDIA_TYPE_VIDEO, false, "mjpeg", "subrip"},
        {MEDIA_TYPE_AUDIO, true, "pcm_s16le", "png"},
        {MEDIA_TYPE_AUDIO, false, "flac", "mjpeg"},
        {MEDIA_TYPE_TEXT_SUBTITLES, true, "subrip", "dvd_subtitle"},  // bitmap subtitles are not text
        {MEDIA_TYPE_TEXT_SUBTITLES, false, "ass", "dvd_subtitle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.encoders ? " encoders" : " decoders"));
        const ICodecFactory::CodecImplementations codecs =
            c.encoders ? m_codecs->GetEncoders(c.type) : m_codecs->GetDecoders(c.type);
        ASSERT_EQ(codecs.count(c.present), 1u);
        EXPECT_NE(std::find(codecs.at(c.present).begin(), codecs.at(c.present).end(), ImplNames::FFMPEG),
                  codecs.at(c.present).end());
        EXPECT_EQ(codecs.count(c.absent), 0u);

        // Every implementation listed offers its codec (the codec dump's "available").
        for (const auto& codec : codecs) {
            // The set drops duplicates, so equal sizes mean that no implementation is named twice
            // for a codec.
            const std::set<std::string> unique(codec.second.begin(), codec.second.end());
            EXPECT_EQ(unique.size(), codec.second.size()) << codec.first;
            EXPECT_FALSE(codec.second.empty()) << codec.first;
            for (const std::string& impl : codec.second) {
                // Both flags are on, so that experimental and hardware codecs are not missing from
                // the list the codec is looked for in.
                const std::vector<std::string> offered = c.encoders
                                                             ? m_codecs->GetEncoderCodecs(impl, true, true)
                                                             : m_codecs->GetDecoderCodecs(impl, true, true);
                // A binary search needs a sorted list, which the codec factory has to deliver; the
                // next test checks the order for encoders.
                EXPECT_TRUE(std::binary_search(offered.begin(), offered.end(), codec.first))
                    << codec.first << " " << impl;
            }
        }
    }
    // These two numbers must give empty lists and no exception, whereas OpenStreamRaw throws when
    // it is given 3.
    EXPECT_TRUE(m_codecs->GetEncoders(static_cast<MediaType>(3)).empty());
    EXPECT_TRUE(m_codecs->GetDecoders(static_cast<MediaType>(0)).empty());
}

TEST_F(CodecFactoryTest, ImplementationCodecsHonourTheFlags)
{
    const std::vector<std::string> all = m_codecs->GetEncoderCodecs(ImplNames::FFMPEG, true, true);
    const std::vector<std::string> settled = m_codecs->GetEncoderCodecs(ImplNames::FFMPEG, false, true);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // std::includes works on sorted ranges. It shows that switching experimental codecs off only
    // takes names away and adds none.
    EXPECT_TRUE(std::includes(all.begin(), all.end(), settled.begin(), settled.end()));
    EXPECT_TRUE(std::binary_search(settled.begin(), settled.end(), "png"));
    // FFmpeg's own Opus encoder is experimental.
    EXPECT_TRUE(std::binary_search(all.begin(), all.end(), "opus"));
    EXPECT_FALSE(std::binary_search(settled.begin(), settled.end(), "opus"));

    EXPECT_TRUE(std::binary_search(all.begin(), all.end(), "pcm_s16le"));  // media types mixed
    EXPECT_TRUE(m_codecs->GetDecoderCodecs("NO_SUCH_IMPL", true, true).empty());
}

// --- Raw streams and the stream reader ---

struct Rgba
{
    // Plain integers instead of bytes, so that a difference between two channels can be negative
    // before std::abs is applied.
    int r, g, b, a;
};

// Stays within a byte for the 37 by 21 pictures: the far corner (36, 20) gives 216, 220, 31 and
// 208. The channels follow different formulas, so that swapped channels or axes show.
Rgba Pattern(int x, int y)
{
    return {x * 6, y * 11, 255 - 4 * (x + y), 100 + 3 * x};
}

// With alpha, the values run from 100 at the left edge to 208 at the right, so no pixel is fully
// opaque or fully transparent; without it each pixel gets 255.
QImage PatternImage(QImage::Format format, bool alpha)
{
    QImage image(37, 21, format);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgba p = Pattern(x, y);
            image.setPixelColor(x, y, QColor(p.r, p.g, p.b, alpha ? p.a : 255));
        }
    }
    return image;
}

// The pixel at (x, y) of a packed frame, by the order of its bytes.
Rgba PixelOf(const IDataVideo& frame, int x, int y)
{
    const ConstPlane plane = frame.GetPlane(0);
    switch (frame.GetPixelFormat()) {
        case PIX_FMT_RGBA: {
            const std::uint8_t* p = plane.GetOffsetPtr(4 * x, y);
            return {p[0], p[1], p[2], p[3]};
        }
        case PIX_FMT_BGRA: {
            const std::uint8_t* p = plane.GetOffsetPtr(4 * x, y);
            return {p[2], p[1], p[0], p[3]};
        }
        case PIX_FMT_RGB24: {
            const std::uint8_t* p = plane.GetOffsetPtr(3 * x, y);
            return {p[0], p[1], p[2], 255};
        }
        case PIX_FMT_GRAY8: {
            // The gray value is repeated in all three colours and alpha is set to 255, so that one
            // comparison serves each packed format.
            const int v = *plane.GetOffsetPtr(x, y);
            return {v, v, v, 255};
        }
        default:
            // Frames with several planes have no single packed pixel to read. The JPEG case stays
            // away from here through its tolerance of -1.
            ADD_FAILURE() << "not a packed format: " << frame.GetPixelFormat();
            return {};
    }
}

class StreamReaderTest : public CodecFactoryTest
{
protected:
    void SetUp() override
    {
        CodecFactoryTest::SetUp();
        ASSERT_TRUE(m_folder.isValid());
    }

    // With no format given, QImage::save goes by the suffix of the name, and a quality of -1
    // stands for Qt's default. A failed save is reported, but the path is still returned.
    ioPath Write(const QImage& image, const std::string& name, int quality = -1)
    {
        const QString path = m_folder.filePath(QString::fromStdString(name));
        EXPECT_TRUE(image.save(path, nullptr, quality)) << name;
        return ioPath(path.toStdString());
    }

    QTemporaryDir m_folder;
};

TEST_F(StreamReaderTest, ReadsOneFrameOfAnImageWithItsCodec)
{
    // Filled row by row through scanLine because QImage aligns rows to 4 bytes: 37 pixels take 40
    // bytes, so the picture is not one run of 37 * 21 bytes.
    QImage gray(37, 21, QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x)
            gray.scanLine(y)[x] = static_cast<uchar>(Pattern(x, y).g);
    }
    struct Case
    {
        const char* file;
        QImage image;
        int format;
        std::string codec;
        int tolerance;  // per channel; -1: pixels not compared
        bool alpha;
    };
    // PNG loses nothing, so 8-bit pictures must match exactly. Going from 16 bits a channel down
    // to 8 may round differently by one. JPEG changes the pixels and comes out in separate planes,
    // so only its format, codec and size are checked.
    const Case cases[] = {
        {"rgba.png", PatternImage(QImage::Format_ARGB32, true), PIX_FMT_RGBA, "png", 0, true},
        {"rgb.png", PatternImage(QImage::Format_RGB888, false), PIX_FMT_RGB24, "png", 0, false},
        {"gray.png", gray, PIX_FMT_GRAY8, "png", 0, false},
        // 16 bits a channel: formats the runtime does not know, converted.
        {"deep-alpha.png", PatternImage(QImage::Format_RGBA64, true), PIX_FMT_BGRA, "png", 1, true},
        {"deep.png", PatternImage(QImage::Format_RGBX64, false), PIX_FMT_RGB24, "png", 1, false},
        {"photo.jpg", PatternImage(QImage::Format_RGB32, false), PIX_FMT_YUVJ420P, "mjpeg", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The quality of 95 matters for the JPEG's pixels; for PNG files Qt uses it to choose the
        // compression, which leaves the pixels alone.
        const ioPath path = Write(c.image, c.file, 95);

        const SP<IStreamRaw> stream = StreamAccess::OpenStreamRaw(path, MEDIA_TYPE_VIDEO);
        ASSERT_TRUE(stream);
        // The stream gives its format through a general interface, and the cast checks that it is
        // the video kind before codec and size are read.
        const auto* described = dynamic_cast<const Conf::IFormatCodecVideo*>(stream->GetFormatCodec().get());
        ASSERT_NE(described, nullptr);
        EXPECT_EQ(described->GetCodecId(), c.codec);
        EXPECT_EQ(described->GetFrameInfo().width, 37u);

        const SP<IStreamReader> reader = m_codecs->CreateStreamReader(stream);
        // The reader is configured and opened before the first frame is asked for.
        reader->Configure(0, nullptr);
        reader->Open();
        const SP<IDataVideo> frame = reader->ReadFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->GetFrameInfo()->width, 37u);
        EXPECT_EQ(frame->GetFrameInfo()->height, 21u);
        ASSERT_EQ(frame->GetPixelFormat(), c.format);

        const SP<const Conf::IFormatCodecVideo> codec = reader->GetFormatCodec();
        ASSERT_TRUE(codec);
        EXPECT_EQ(codec->GetCodecId(), c.codec);
        EXPECT_EQ(codec->GetFrameInfo(), *frame->GetFrameInfo());
        // The reader must describe the frames it delivers and not what the file holds: deep.png
        // has 16 bits a channel but is reported as RGB24.
        EXPECT_EQ(codec->GetPixelFormat(), c.format);

        if (c.tolerance >= 0) {
            for (int y = 0; y < 21; ++y) {
                for (int x = 0; x < 37; ++x) {
                    // The gray picture was filled from the green formula alone, so all three
                    // colours are compared with g.
                    const Rgba expected = c.format == PIX_FMT_GRAY8
                                              ? Rgba{Pattern(x, y).g, Pattern(x, y).g, Pattern(x, y).g, 255}
                                              : Pattern(x, y);
                    const Rgba actual = PixelOf(*frame, x, y);
                    ASSERT_LE(std::abs(actual.r - expected.r), c.tolerance) << x << ", " << y;
                    ASSERT_LE(std::abs(actual.g - expected.g), c.tolerance) << x << ", " << y;
                    ASSERT_LE(std::abs(actual.b - expected.b), c.tolerance) << x << ", " << y;
                    ASSERT_LE(std::abs(actual.a - (c.alpha ? expected.a : 255)), c.tolerance)
                        << x << ", " << y;
                }
            }
        }
        EXPECT_FALSE(reader->ReadFrame());  // one picture only
    }
}

TEST_F(StreamReaderTest, FilesWithoutAReadableStream)
{
    const ioPath image = Write(PatternImage(QImage::Format_RGB888, false), "picture.png");
    // The file can be read but has no stream of this type, which gives a null result and not an
    // exception.
    EXPECT_FALSE(StreamAccess::OpenStreamRaw(image, MEDIA_TYPE_AUDIO));
    EXPECT_FALSE(StreamAccess::OpenStreamRaw(image, MEDIA_TYPE_TEXT_SUBTITLES));

    // Plain text under a picture's suffix: the content has to decide, and it must be refused like
    // a missing file.
    QFile text(m_folder.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are not the pixels you are looking for.\n");
    // Closing writes out what QFile still buffers, so that the text is on disk before the file is
    // opened as a stream.
    text.close();

    const ioPath paths[] = {ioPath(m_folder.filePath("missing.png").toStdString()),
                            ioPath(text.fileName().toStdString())};
    for (const ioPath& path : paths) {
        SCOPED_TRACE(path.utf8string());
        try {
            StreamAccess::OpenStreamRaw(path, MEDIA_TYPE_VIDEO);
            ADD_FAILURE() << "no exception";
        } catch (const ProcException& e) {
            // The exception has to carry the path, so that whoever catches it can tell which file
            // failed.
            const std::string* file = boost::get_error_info<TagFilename>(e);
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(*file, path.utf8string());
        }
    }
    // The picture itself is readable, so this exception can come only from the media type.
    EXPECT_THROW(StreamAccess::OpenStreamRaw(image, static_cast<MediaType>(3)), ProcException);
    EXPECT_THROW(m_codecs->CreateStreamReader(nullptr), ProcException);
}

}  // namespace
