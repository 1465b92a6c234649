/*
 * Turns the Exif orientation of a photo into at most two effect runs on the caller's frame, and
 * carries a codec description's dots per inch over to the Exif resolution tags. PrepareOrientation
 * takes its number from GetOrientation, whose 0 for missing or unreadable metadata ends in the
 * branch that does nothing. The effects come from the process-wide CoreManager, so a runtime has
 * to be up when a frame really needs turning. PrepareResolution is independent of this path and
 * changes only the metadata.
 */
#include "Orientation.h"

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectFlip.h>
#include <MediaCore/Settings/SettingsEffectTranspose.h>

#include <BaseRuntime/Property/Property.h>

#include <glog/logging.h>

#include <string>
#include <utility>

namespace Zelbor {
namespace RudidUtil {

namespace {

using Proc::IImageMetadata;

// Keeps the caller's timer running while the effects work, unless it runs already.
class TimerScope
{
public:
    explicit TimerScope(Core::PerformanceTimer& timer) : m_timer(timer), m_started(!timer.IsRunning())
    {
        if (m_started)
            m_timer.Start();
    }
    ~TimerScope()
    {
        if (m_started)
            m_timer.Stop();
    }
    TimerScope(const TimerScope&) = delete;
    TimerScope& operator=(const TimerScope&) = delete;

private:
    Core::PerformanceTimer& m_timer;
    // Set when this scope found the timer stopped and started it. The destructor stops the timer
    // only then, so a caller who is already timing a longer piece of work keeps a running timer.
    bool m_started;
};

// The settings choose the effect through their class id, under the default implementation name.
// The frame goes in by reference, so the caller sees whatever the effect puts in its place.
void Apply(const Proc::Settings& settings, SP<Proc::IDataVideo>& frame)
{
    const SP<Proc::IOneInputEffectVideo> effect =
        Core::CoreManager::Instance().GetEffectFactory()->CreateOneInputEffect(
            settings.GetClassId(), Proc::ImplNames::DEFAULT, SP<IRefCountable>());
    effect->SetSettings(settings);
    effect->Process(frame);
}

}  // namespace

int GetOrientation(const SP<IImageMetadata>& metadata)
{
    if (!metadata)
        return 0;
    try {
        const Core::Property tag = metadata->GetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE,
                                                    IImageMetadata::TAG_ORIENTATION);
        const Core::Property::Type type = tag.GetType();
        if (type == Core::Property::Empty)
            return 0;
        if (type == Core::Property::Container && tag.GetName().empty() && tag.Count() == 0)
            return 0;
        if (!tag.ChildExists(IImageMetadata::TEXT_VALUE))
            return 0;
        return std::stoi(tag[IImageMetadata::TEXT_VALUE].GetString());
    } catch (...) {
        return 0;
    }
}

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

void PrepareOrientation(Core::PerformanceTimer& timer, SP<Proc::IDataVideo>& frame,
                        const SP<IImageMetadata>& metadata)
{
    VLOG(30) << "Trying to check orientation";
    bool horizontal = false;
    bool vertical = false;
    Proc::SettingsEffectTranspose transpose;
    switch (GetOrientation(metadata)) {
        case 2:
            horizontal = true;
            break;
        case 3:
            transpose.AddAngle90();
            transpose.AddAngle90();
            break;
        case 4:
            vertical = true;
            break;
        // The flip runs before the turn: upside down first, then a quarter clockwise, makes
        // upright (x, y) show stored (y, x). In the other order the same two steps would give
        // orientation 7.
        case 5:
            vertical = true;
            transpose.AddAngle90();
            break;
        case 6:
            transpose.AddAngle90();
            break;
        case 7:
            vertical = true;
            transpose.SubAngle90();
            break;
        case 8:
            transpose.SubAngle90();
            break;
        default:
            break;
    }
    // Leaves before the timer starts and before an effect is requested, so an upright photo needs
    // no runtime here.
    if (!horizontal && !vertical && transpose.Angle == 0)
        return;

    const TimerScope timing(timer);
    if (horizontal || vertical)
        Apply(Proc::SettingsEffectFlip(horizontal, vertical), frame);
    if (transpose.Angle != 0)
        Apply(transpose, frame);
}

void PrepareResolution(const SP<const Conf::IFormatCodecVideo>& codec, const SP<IImageMetadata>& metadata)
{
    if (!codec || !metadata)
        return;
    const Core::Property tree = codec->GetProperty();
    const std::pair<const std::string*, const std::string*> pairs[] = {
        {&Conf::IFormatCodecVideo::TAG_DPI_X, &IImageMetadata::TAG_XRESOLUTION},
        {&Conf::IFormatCodecVideo::TAG_DPI_Y, &IImageMetadata::TAG_YRESOLUTION},
    };
    bool written = false;
    for (const auto& pair : pairs) {
        if (!tree.ChildExists(*pair.first))
            continue;
        // Exif stores a resolution as a fraction, hence the denominator 1.
        metadata->SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE, *pair.second,
                         std::to_string(tree[*pair.first].GetInt()) + "/1");
        written = true;
    }
    if (written) {
        metadata->SetTag(IImageMetadata::EXIF, IImageMetadata::BLOCK_IMAGE,
                         IImageMetadata::TAG_RESOLUTION_UOM, IImageMetadata::VAL_RESOLUTION_UOM_PPI);
    }
}

}  // namespace RudidUtil
}  // namespace Zelbor
