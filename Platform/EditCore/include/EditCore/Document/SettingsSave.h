#pragma once

#include <EditCore/Document/MetadataSettings.h>
#include <EditCore/EditCoreExport.h>

#include <MediaCore/Settings/Settings.h>

#include <FormatInfo/Format/IFormatSettings.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// How the document's input and output writes an image: the target, its format, what runs on the image
// before it is encoded, the format's encoding settings and the metadata that goes into the file. A value;
// a copy shares the processing settings and the format settings with its source and has a copy of the
// metadata settings of its own.
class EDITCORE_EXPORT SettingsSave
{
public:
    // A target without a path, the flags set.
    SettingsSave();
    SettingsSave(const SettingsSave& other);
    SettingsSave& operator=(const SettingsSave& other);
    ~SettingsSave();

    // Whether the settings export an image (true) or save a project (false): false exactly when the
    // codec, or without a codec the extension, names the project format.
    bool IsEncodeMode() const;

    // The file to write (UTF-8).
    std::string path;
    // The target's extension, without the dot.
    std::string extension;
    // The format's codec name (RudidUtil::FormatHelper::FormatRecord::codec); it chooses the encoder, and
    // the extension does when it is empty.
    std::string codec;
    // A successful save makes the target the document's file and counts the document as saved. Cleared
    // for copies that are not the document's (a picture written for sharing).
    bool rememberTarget = true;
    // A failed save or encoding is also reported to the core-event listeners as a Throw. Cleared for
    // encodings nobody has to hear about (the size estimate of the save dialog).
    bool reportErrors = true;
    // The save dialog proposes a file name that does not exist yet instead of the document's own.
    bool uniqueName = true;
    // Run in order on a copy of the image before it is encoded (each with the processing runtime's
    // default implementation of its class); null entries are skipped.
    std::vector<std::shared_ptr<Proc::Settings>> processing;
    // Encoding settings; the first entry of the format's settings class counts, and the format's
    // defaults apply without one.
    RudidUtil::IFormatSettings::List formatSettings;
    // What is written into the file when the format carries metadata.
    MetadataSettings metadata;
};

}  // namespace DovizIded
}  // namespace Zelbor
