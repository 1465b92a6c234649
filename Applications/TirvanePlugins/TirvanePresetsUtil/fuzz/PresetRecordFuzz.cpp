// libFuzzer target: arbitrary text read as a preset configuration group (its slider editors, its preset
// records with their intensities) and as the user data stored for a tool. A configuration may be refused
// with an exception; stored user data never throws (unreadable records are skipped); what the model
// writes reads back. A crash or a sanitizer report is a fault.
//
// Built with clang when GLIMMORA_BUILD_FUZZERS is on (CXX=clang++ cmake -DGLIMMORA_BUILD_FUZZERS=ON …);
// run it with fuzz/corpus/PresetRecordFuzz as the seed folder.

#include <TirvanePresetsUtil/EffectPresets/EffectPresetControllerBase.h>
#include <TirvanePresetsUtil/EffectPresets/EffectPresetModel.h>
#include <TirvanePresetsUtil/EffectPresets/IEffectPresetControllerFactory.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <glog/logging.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace {

using namespace Zelbor;
using namespace Zelbor::Tirvane::TirvanePresets;

class FuzzPreset : public EffectPresetControllerBase
{
public:
    FuzzPreset() : EffectPresetControllerBase("fuzz") {}
    FuzzPreset(const FuzzPreset& other) = default;
    QImage GetImage() override { return QImage(); }
};

// What a tool does with a loaded preset without a document.
void Exercise(IEffectPresetController& preset)
{
    preset.GetEffectInfo(false);
    preset.GetEffectInfo(true);
    preset.SetIntensity(preset.IntensityMax(), false);
    preset.SetIntensity(preset.IntensityMin(), false);
    preset.ResetSettingsValues();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FLAGS_minloglevel = google::GLOG_FATAL;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SP<const RudidUtil::ISerializer> node;
    try {
        node = RudidUtil::SerializerString::Create(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
        return 0;
    }
    const auto factory = std::make_shared<EffectPresetControllerFactory<FuzzPreset>>();

    // As a configuration: refusals are exceptions.
    EffectPresetModel configured(factory, "fuzz");
    try {
        configured.ParseAdditionalInfo(node->GetCollection("settingsEditors"));
        configured.ParseGroup("group", node->GetCollection("items"), node);
    } catch (const std::exception&) {
    }

    // As stored user data: nothing is thrown, and what is written reads back the same.
    EffectPresetModel stored(factory, "fuzz");
    std::string written;
    try {
        stored.ParseAdditionalInfo(node);
        for (const SP<IEffectPresetController>& preset : stored.GetCustomGroup().items)
            Exercise(*preset);
        const SP<RudidUtil::SerializerString> writer = RudidUtil::SerializerString::Create();
        stored.Serialize(writer);
        written = writer->ToString();
        EffectPresetModel again(factory, "fuzz");
        again.ParseAdditionalInfo(RudidUtil::SerializerString::Create(written));
        if (again.GetUserPresetNames() != stored.GetUserPresetNames())
            __builtin_trap();
    } catch (const std::exception&) {
        __builtin_trap();
    }
    return 0;
}
