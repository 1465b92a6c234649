/*
 * Brings frames into one of the listed pixel formats and applies the same choice to stream
 * descriptions. Process and UpdateFormatCodec both decide through PickFormat, so a description and
 * its frames agree while the settings and the source format are the same. The pixel work is left
 * to m_conversion.
 */
#include "ColorspaceConverter.h"

#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <glog/logging.h>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

ColorspaceConverter::ColorspaceConverter(SP<const Proc::IFactoryDataVideo> frameFactory)
    : GeometryEffect(frameFactory), m_conversion(frameFactory)
{
}

int ColorspaceConverter::PickFormat(const Proc::SettingsColorspaceConverter& settings, int sourceFormat)
{
    const std::vector<int>& formats = settings.Formats;
    if (formats.empty())
        return sourceFormat;
    if (!settings.PickNearest)
        return formats.front();
    if (std::find(formats.begin(), formats.end(), sourceFormat) != formats.end())
        return sourceFormat;
    // A source format that Find does not know skips the alpha match and gets the first listed
    // format.
    const Proc::PixFmtDescription* source = Proc::PixFmtDescription::Find(sourceFormat);
    if (source != nullptr) {
        // List order decides between several matches: for a source with alpha and a list of one
        // opaque and two alpha formats, the second entry is returned.
        for (int format : formats) {
            const Proc::PixFmtDescription* candidate = Proc::PixFmtDescription::Find(format);
            if (candidate != nullptr && candidate->HasAlpha() == source->HasAlpha())
                return format;
        }
    }
    return formats.front();
}

void ColorspaceConverter::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::SettingsColorspaceConverter& settings = GetCurrentSettings();
    // This exit comes before CheckFrame and CountProcessed, so with an empty list the frame is
    // neither checked nor counted.
    if (settings.Formats.empty()) {
        VLOG(30) << GetEffectId() << " is empty";
        return;
    }
    CheckFrame(frame.get(), GetEffectId());
    const int target = PickFormat(settings, frame->GetPixelFormat());
    if (target != frame->GetPixelFormat()) {
        FormatConversion::Options options;
        options.pad = settings.PadColor;
        options.fullRange = settings.FullRange;
        options.dither = settings.Dither;
        frame = m_conversion.Convert(*frame, target, options);
    }
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

void ColorspaceConverter::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    const Proc::SettingsColorspaceConverter& settings = GetCurrentSettings();
    if (settings.Formats.empty())
        return;
    if (!codec)
        codec = Conf::IFormatCodecVideo::Create();
    // A description created just above enters PickFormat with its initial pixel format, which
    // PickNearest then takes as the source.
    codec->SetPixelFormat(PickFormat(settings, codec->GetPixelFormat()));
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
