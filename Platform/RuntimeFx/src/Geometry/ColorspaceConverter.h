#pragma once

#include "FormatConversion.h"
#include "GeometryEffect.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

// Brings a frame into one of the pixel formats the settings list (see PickFormat); a frame already
// in that format is left alone, any other is replaced by a converted frame. Alpha the chosen format
// cannot carry is laid over the pad colour. An empty list leaves every frame alone.
class ColorspaceConverter final
    : public GeometryEffect<Proc::IOneInputEffectVideo, Proc::SettingsColorspaceConverter>
{
public:
    explicit ColorspaceConverter(SP<const Proc::IFactoryDataVideo> frameFactory);

    // The format a frame of sourceFormat is brought into. With PickNearest: the source format when it
    // is listed, else the first listed format that has alpha exactly when the source has, else the
    // first listed. Without PickNearest: the first listed. The source format when the list is empty.
    static int PickFormat(const Proc::SettingsColorspaceConverter& settings, int sourceFormat);

    void Process(SP<Proc::IDataVideo>& frame) override;
    // Sets the description's pixel format to the one its frames are brought into (a missing
    // description is created first).
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec) override;

private:
    FormatConversion m_conversion;
};

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
