/*
 * Wraps a list of faces, each with an optional effect of its own, and teaches the reflection to
 * save and read that list. The codec is specialised ahead of the declaration below, because the
 * language requires a specialization to come before the first use that would instantiate the
 * general template.
 */
#include <EditCore/Effects/FacePackageSettings.h>

#include "Effects/EffectDeclaration.h"

namespace Zelbor {
namespace DovizIded {

namespace Reflection {

// The entries of a face package: a collection of elements {"face", IEffectSettings::EFFECT}.
template <>
struct FieldCodec<std::vector<SettingsEffectFacePackage::Entry>>
    : CompoundCodec<std::vector<SettingsEffectFacePackage::Entry>>
{
    using Entries = std::vector<SettingsEffectFacePackage::Entry>;

    // Adds one element for each entry, in list order, so that positions survive a round trip.
    static void Write(const Serializer& s, const std::string& key, const Entries& value)
    {
        const SP<RudidUtil::ISerializerCollection> collection = s->CreateCollection(key);
        for (const SettingsEffectFacePackage::Entry& entry : value) {
            const Serializer element = collection->AddElement();
            FieldCodec<Proc::Face>::Write(element, "face", entry.Face);
            // An entry without an effect is still written with its face; Read then leaves its
            // Effect null.
            if (entry.Effect)
                element->WriteObject(IEffectSettings::EFFECT, *entry.Effect);
        }
    }

    static void Read(const ConstSerializer& s, const std::string& key, Entries& value)
    {
        const SP<const RudidUtil::ISerializerCollection> collection = s->GetCollection(key);
        // Without the collection the value stays as it was, whereas a collection of no elements
        // clears it.
        if (!collection)
            return;
        Entries entries(collection->Count());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ConstSerializer element = collection->At(i);
            FieldCodec<Proc::Face>::Read(element, "face", entries[i].Face);
            if (const ConstSerializer item = element->GetChild(IEffectSettings::EFFECT)) {
                // The child's name serves as the class id, so the right kind of object exists
                // before ReadObject fills it. An id the factory cannot make throws.
                const IEffectSettings::Ptr effect = IEffectSettings::CreateEffectSettings(item->GetName());
                element->ReadObject(IEffectSettings::EFFECT, *effect);
                entries[i].Effect = effect;
            }
        }
        // The list is assigned only once it is complete, so an exception in the loop leaves the
        // old entries in place.
        value = std::move(entries);
    }
};

}  // namespace Reflection

namespace {

const EffectDeclaration<FacePackageSettings> FACE_PACKAGE_SETTINGS_DECLARED(
    Reflection::ReflectionBuilder<SettingsEffectFacePackage>()
        .Add("Entries", &SettingsEffectFacePackage::Entries)
        .Add("ActiveIndex", &SettingsEffectFacePackage::ActiveIndex)
        .Build());

}  // namespace

FacePackageSettings::FacePackageSettings() = default;

FacePackageSettings::FacePackageSettings(const SettingsEffectFacePackage& settings)
    : EffectSettingsOneInput(settings)
{
}

FacePackageSettings::~FacePackageSettings() = default;

}  // namespace DovizIded
}  // namespace Zelbor
