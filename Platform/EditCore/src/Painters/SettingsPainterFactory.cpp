/*
 * Creates settings painters from their class ids and rebuilds stored ones from a serializer. A
 * single table maps each id to a function that makes the painter, and Create, GetClassIds and Read
 * all depend on it. Read takes the class id from the name of the stored node, creates an empty
 * painter through Create and then lets that painter load its own fields. A new concrete painter
 * can be loaded here only once it has an entry in the table.
 */
#include <EditCore/Painters/SettingsPainterFactory.h>

#include <EditCore/Exceptions/DovizIdedException.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterClone.h>
#include <EditCore/Painters/SettingsPainterColorBrush.h>
#include <EditCore/Painters/SettingsPainterEdgeRemove.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderBase.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithErase.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>
#include <EditCore/Painters/SettingsPainterEffectsPackage.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageBlendSource.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageOneInput.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageTwoInput.h>
#include <EditCore/Painters/SettingsPainterEffectsPackageWithBrush.h>
#include <EditCore/Painters/SettingsPainterFace.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectBrush.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectEraser.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectLasso.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectPolygon.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectRectangle.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectStub.h>
#include <EditCore/Painters/SettingsPainterOneInputEffectWand.h>
#include <EditCore/Painters/SettingsPainterSelBrush.h>
#include <EditCore/Painters/SettingsPainterSelBrushBackgroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushForegroundRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelBrushNonIndexed.h>
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelEraser.h>
#include <EditCore/Painters/SettingsPainterSelEraserRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelLasso.h>
#include <EditCore/Painters/SettingsPainterSelPolygon.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundErase.h>
#include <EditCore/Painters/SettingsPainterSelSmoothRemoveBackgroundSelect.h>
#include <EditCore/Painters/SettingsPainterSelWand.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <functional>
#include <map>

namespace Zelbor {
namespace DovizIded {

namespace {

using Creator = std::function<ISettingsPainter::Ptr()>;

// Builds one table row for P, which must offer a CLASS_ID and a static Create whose result can
// become an ISettingsPainter::Ptr. The pair has a const key to match the map's own element type.
// The lambda captures nothing, so a row holds no painter and each call asks P for one.
template <class P>
std::pair<const std::string, Creator> Entry()
{
    return {P::CLASS_ID, [] { return ISettingsPainter::Ptr(P::Create()); }};
}

// The table is a local static, filled on the first call and kept for the rest of the program; the
// language makes that first fill happen once even with several threads. Callers get a const
// reference and cannot add rows at run time.
const std::map<std::string, Creator>& Creators()
{
    // Classes that only supply shared parts, such as SettingsPainterEffectsPackageWithBrush and
    // SettingsPainterSelSmooth, have no row. Ids must be unique, since a map keeps one row per key
    // and a second class with the same id could not be reached.
    static const std::map<std::string, Creator> creators = {
        Entry<SettingsPainter>(),
        Entry<SettingsPainterClone>(),
        Entry<SettingsPainterColorBrush>(),
        Entry<SettingsPainterEdgeRemove>(),
        Entry<SettingsPainterEffectBlenderWithBrush>(),
        Entry<SettingsPainterEffectBlenderWithErase>(),
        Entry<SettingsPainterEffectBrush>(),
        Entry<SettingsPainterEffectsPackageBlendSource>(),
        Entry<SettingsPainterEffectsPackageOneInput>(),
        Entry<SettingsPainterEffectsPackageTwoInput>(),
        Entry<SettingsPainterFace>(),
        Entry<SettingsPainterOneInputEffectBrush>(),
        Entry<SettingsPainterOneInputEffectEraser>(),
        Entry<SettingsPainterOneInputEffectLasso>(),
        Entry<SettingsPainterOneInputEffectPolygon>(),
        Entry<SettingsPainterOneInputEffectRectangle>(),
        Entry<SettingsPainterOneInputEffectStub>(),
        Entry<SettingsPainterOneInputEffectWand>(),
        Entry<SettingsPainterSelBrush>(),
        Entry<SettingsPainterSelBrushBackgroundRemoveBackground>(),
        Entry<SettingsPainterSelBrushForegroundRemoveBackground>(),
        Entry<SettingsPainterSelBrushRefineRemoveBackground>(),
        Entry<SettingsPainterSelEraser>(),
        Entry<SettingsPainterSelEraserRemoveBackground>(),
        Entry<SettingsPainterSelLasso>(),
        Entry<SettingsPainterSelPolygon>(),
        Entry<SettingsPainterSelSmoothRemoveBackgroundErase>(),
        Entry<SettingsPainterSelSmoothRemoveBackgroundSelect>(),
        Entry<SettingsPainterSelWand>(),
    };
    return creators;
}

}  // namespace

// An id without a row is an error and throws with the id in the message, so callers need no check
// for an unknown class.
ISettingsPainter::Ptr SettingsPainterFactory::Create(const std::string& classId)
{
    const auto found = Creators().find(classId);
    if (found == Creators().end())
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("No settings painter for the class " + classId)));
    return found->second();
}

// Ids come out in the map's string order, not in the order of the rows, so
// SettingsPainterEffectsPackageOneInput precedes SettingsPainterEffectsPackageTwoInput wherever
// the rows stand.
std::vector<std::string> SettingsPainterFactory::GetClassIds()
{
    std::vector<std::string> ids;
    for (const auto& entry : Creators())
        ids.push_back(entry.first);
    return ids;
}

// Returns null when the key has no child node or the node has no name, which lets a caller treat
// the painter as absent. A name that matches no class is different: Create throws.
ISettingsPainter::Ptr SettingsPainterFactory::Read(const SP<const RudidUtil::ISerializer>& serializer,
                                                   const std::string& key)
{
    const SP<const RudidUtil::ISerializer> node = serializer->GetChild(key);
    if (!node || node->GetName().empty())
        return nullptr;
    ISettingsPainter::Ptr painter = Create(node->GetName());
    // The painter has to exist first, because Deserialize is its own method and uses the values
    // set by its constructor as defaults for missing keys.
    painter->Deserialize(node);
    return painter;
}

}  // namespace DovizIded
}  // namespace Zelbor
