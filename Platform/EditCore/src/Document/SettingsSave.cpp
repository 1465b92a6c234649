/*
 * Tells saves that encode from those that write a project file, by the format their settings name.
 */
#include <EditCore/Document/SettingsSave.h>

#include <FormatInfo/Format/FormatHelper.h>

namespace Zelbor {
namespace DovizIded {

SettingsSave::SettingsSave() = default;

SettingsSave::SettingsSave(const SettingsSave& other) = default;

SettingsSave& SettingsSave::operator=(const SettingsSave& other) = default;

SettingsSave::~SettingsSave() = default;

bool SettingsSave::IsEncodeMode() const
{
    using RudidUtil::FormatHelper;
    // The extension counts only while codec is empty; a codec that is set decides alone, even if
    // the two disagree.
    const FormatHelper::FormatDescription format =
        codec.empty() ? FormatHelper::GetFormatDescriptionForExtension(extension, true)
                      : FormatHelper::GetFormatDescriptionForCodec(codec, true);
    // Any format but the project one counts as encoding.
    return format.first != FormatHelper::FORMAT_PROJECT;
}

}  // namespace DovizIded
}  // namespace Zelbor
