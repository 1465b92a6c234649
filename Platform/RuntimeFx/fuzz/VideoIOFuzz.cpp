// libFuzzer target: arbitrary bytes handed to the picture reader as data held in memory, the way
// previews embedded in photos reach it. Every input must end in a frame or an exception.
//
// Built with clang when GLIMMORA_BUILD_FUZZERS is on (CXX=clang++ cmake -DGLIMMORA_BUILD_FUZZERS=ON …);
// its seed pictures (tiny files of each common format) are in fuzz/corpus/VideoIOFuzz/.

#include <RuntimeFx/Registrator.h>

#include <PictureParams/SettingsEffectVideoIO.h>

#include <MediaRuntime/Effects/EffectFactory.h>
#include <MediaRuntime/Effects/EffectRegistry.h>

#include <MediaCore/Effects/IEffectVideoIO.h>
#include <MediaCore/Frames/Blob.h>
#include <MediaCore/Frames/FactoryDataVideo.h>
#include <MediaCore/Settings/ImplNames.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace {

using namespace Zelbor;
using namespace Zelbor::Proc;

const EffectFactory& Factory()
{
    static const SP<EffectFactory> factory = [] {
        SP<EffectRegistry> registry(new EffectRegistry);
        Registrator(registry->CreateRegistrar(EffectRegistry::RUNTIME_PLUGIN).get());
        return SP<EffectFactory>(
            new EffectFactory(registry, SP<const IFactoryDataVideo>(new FactoryDataVideo)));
    }();
    return *factory;
}

}  // namespace

// A damaged picture may state any size up to the 2^28 pixels the reader takes (a JPEG of 658 bytes stating
// 4108 x 65288 was seen): its frame is made before the data proves too short, which under AddressSanitizer
// takes seconds per input. Allocations above 64 MB fail here as when memory runs out, which the reader
// must refuse as it does then (ImageOpenFuzz does the same).
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=64";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SP<IOneInputEffectVideo> effect = Factory().CreateOneInputEffect(SettingsEffectVideoIO::CLASS_ID,
                                                                     ImplNames::DEFAULT, SP<IRefCountable>());
    auto* reader = dynamic_cast<IEffectVideoIO*>(effect.get());
    if (!reader)
        __builtin_trap();
    reader->SetBlob(SP<IBlob>(new Blob(data, size)));
    reader->SetSettings(SettingsEffectVideoIO(SettingsEffectVideoIO::OPERATION_READ, std::string()));
    SP<IDataVideo> frame;
    try {
        reader->Process(frame);
    } catch (const std::exception&) {
        // Refusing the data is a fine answer.
    }
    return 0;
}
