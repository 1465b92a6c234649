#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/Dialogs/SaveDialog.h>

#include <EditCore/Document/MetadataSettings.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <FormatInfo/Format/IFormatSettings.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace Zelbor {
namespace Tirvane {

// The save dialog's size estimates: what was encoded (the key) and what came out (the value).
struct TIRVANEUI_EXPORT SaveDialog::FileInfoCache
{
    struct TIRVANEUI_EXPORT Key
    {
        std::string format;
        // A copy of the format's own settings (JPEG, TIFF), or null.
        SP<RudidUtil::IFormatSettings> settings;
        std::size_t metadataCount = 0;
        std::string author;
        std::string comment;
        // The two removal choices: removing can leave the number of values as it was.
        bool removeMetadata = false;
        bool removeGPS = false;

        bool operator<(const Key& other) const;
        bool operator==(const Key& other) const;
    };

    struct Value
    {
        std::uint64_t size = 0;
        // The encoded image as read back, scaled for the preview; null when it could not be read back.
        SP<const Proc::IDataVideo> preview;
    };

    static Key MakeKey(const std::string& format, const RudidUtil::IFormatSettings::List& settings,
                       const DovizIded::MetadataSettings& metadata, bool removeMetadata, bool removeGPS);
    // The number of metadata values: a group counts its entries, anything else 1.
    static std::size_t CountMetadata(const DovizIded::MetadataSettings& metadata);
};

}  // namespace Tirvane
}  // namespace Zelbor
