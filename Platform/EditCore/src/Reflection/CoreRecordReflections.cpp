/*
 * Builds the reflections of four effect settings classes and puts them into the caller's map. Each
 * reflection pairs text names with the members they stand for, through a member pointer or an
 * accessor. The face package holds a list of records that the general codecs do not cover, so a
 * codec for that list comes first.
 */
#include "Reflection/ReflectionTables.h"

#include <EditCore/Effects/SettingsEffectCustomFrame.h>
#include <EditCore/Effects/SettingsEffectCut.h>
#include <EditCore/Effects/SettingsEffectFacePackage.h>
#include <EditCore/Effects/SettingsEffectMaskBlender.h>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

// The entries of a face package: a collection of elements {"face", IEffectSettings::EFFECT}.
template <>
struct FieldCodec<std::vector<SettingsEffectFacePackage::Entry>>
    : CompoundCodec<std::vector<SettingsEffectFacePackage::Entry>>
{
    using Entries = std::vector<SettingsEffectFacePackage::Entry>;

    static void Write(const Serializer& s, const std::string& key, const Entries& value)
    {
        // Elements follow the order of the vector, and Read gives them back by the same position.
        // An entry without an effect still gets its element, with the face alone, so later entries
        // keep their index.
        const SP<RudidUtil::ISerializerCollection> collection = s->CreateCollection(key);
        for (const SettingsEffectFacePackage::Entry& entry : value) {
            const Serializer element = collection->AddElement();
            FieldCodec<Proc::Face>::Write(element, "face", entry.Face);
            if (entry.Effect)
                element->WriteObject(IEffectSettings::EFFECT, *entry.Effect);
        }
    }

    static void Read(const ConstSerializer& s, const std::string& key, Entries& value)
    {
        const SP<const RudidUtil::ISerializerCollection> collection = s->GetCollection(key);
        if (!collection)
            return;
        // The list is built aside and moved into value at the end, so an exception halfway leaves
        // the old entries in place. An empty collection does clear them, while a missing one
        // returns above.
        Entries entries(collection->Count());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ConstSerializer element = collection->At(i);
            FieldCodec<Proc::Face>::Read(element, "face", entries[i].Face);
            if (const ConstSerializer item = element->GetChild(IEffectSettings::EFFECT)) {
                // The child's name tells which concrete settings class to create. The object must
                // exist before ReadObject, which fills it through a reference.
                const IEffectSettings::Ptr effect = IEffectSettings::CreateEffectSettings(item->GetName());
                element->ReadObject(IEffectSettings::EFFECT, *effect);
                entries[i].Effect = effect;
            }
        }
        value = std::move(entries);
    }
};

void AddCoreRecordReflections(ReflectionMap& reflections)
{
    Put(reflections,
        ReflectionBuilder<SettingsEffectMaskBlender>()
            .Add("PreEffects", &SettingsEffectMaskBlender::PreEffects)
            .Add("Effects", &SettingsEffectMaskBlender::Effects)
            .Add("SelectionIndex", &SettingsEffectMaskBlender::SelectionIndex)
            .Add("ShapeMask", &SettingsEffectMaskBlender::ShapeMask)
            .Add("UseSelection", &SettingsEffectMaskBlender::UseSelection)
            .Add("Level", &SettingsEffectMaskBlender::Level)
            .Add("WholeImageWithoutSelection", &SettingsEffectMaskBlender::WholeImageWithoutSelection)
            .Add("StepMarker", &SettingsEffectMaskBlender::StepMarker)
            .Build());
    Put(reflections,
        ReflectionBuilder<SettingsEffectCut>().Add("Contours", &SettingsEffectCut::Contours).Build());

    using Frame = SettingsEffectCustomFrame;
    // Width, height and aspect sit inside FrameInfo, where a pointer to a member of Frame cannot
    // reach, so accessors are used. They must return references, as a returned copy would lose
    // what is written to it.
    Put(reflections,
        ReflectionBuilder<Frame>()
            .Add("PixelFormat", &Frame::PixelFormat)
            .Add<std::uint32_t>("Width", [](Frame& s) -> std::uint32_t& { return s.FrameInfo.width; })
            .Add<std::uint32_t>("Height", [](Frame& s) -> std::uint32_t& { return s.FrameInfo.height; })
            .Add<std::int32_t>("AspectNum", [](Frame& s) -> std::int32_t& { return s.FrameInfo.aspectNum; })
            .Add<std::int32_t>("AspectDen", [](Frame& s) -> std::int32_t& { return s.FrameInfo.aspectDen; })
            .Add("Color", &Frame::Color)
            .Add("Name", &Frame::Name)
            .Add("FileName", &Frame::FileName)
            .Build());

    // Entries depends on the codec specialised above, which has to stay ahead of its first use
    // here.
    Put(reflections, ReflectionBuilder<SettingsEffectFacePackage>()
                         .Add("Entries", &SettingsEffectFacePackage::Entries)
                         .Add("ActiveIndex", &SettingsEffectFacePackage::ActiveIndex)
                         .Build());
}

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
