#pragma once

#include <ImageQt/ImageQtExport.h>

#include <FormatInfo/Format/IFormatSettings.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QString>

#include <string>

namespace Zelbor {
namespace RudidUtil {

// What the editor opens and saves, as file-dialog filters and extension lists, and the encoding
// settings lists of the save road. Built on FormatHelper's format table: a format opens when Qt's
// image readers decode it, or it is the RAW or the project format (the editing core reads those).
// Extensions are matched without regard to case.
class IMAGEQT_EXPORT FormatHelperQt
{
public:
    // The group of every image format the editor opens (the project format is no image).
    static const std::string GROUP_ALL_IMAGES;

    // Whether the editor opens the file: its extension names a format that opens and, when checkFile
    // is true, the path is an existing file whose content Qt decodes (for RAW and project files,
    // existence is enough). With checkFile false only the name is judged (a name taken from a link).
    static bool CanOpenFile(const QString& path, bool checkFile);

    // The open dialog's filter: one entry with the patterns of every image format that opens, and of
    // the project format when includeProject is set.
    static QString GetExtFilterForOpenImagesDialog(bool includeProject);
    // The save dialog's filter: one entry with the patterns of every format the save dialog offers.
    static QString GetExtFilterForSaveDialog();
    // A filter for the format of one extension: all its patterns for opening, only the given one for
    // saving (a save dialog takes its suffix from the filter).
    static QString GetExtFilterForExtension(const std::string& extension, bool forSave);
    // The patterns ("*.jpg") of a format key or of GROUP_ALL_IMAGES joined by the separator; empty for
    // an unknown group.
    static QString GetSupportedFormatExtensionsForGroup(const std::string& group, const QString& separator);
    // The names of the formats the save dialog offers that keep transparency, comma-separated.
    static QString GetSupportsTransparencyFormats();

    // The list to save a file of that extension with: the given entries, and the format's default
    // settings when the list has none of its settings class.
    static IFormatSettings::List SetSaveSettings(const std::string& extension,
                                                 const IFormatSettings::List& settings);
    // Puts a copy of the settings into the list in place of every earlier entry of the format's settings
    // class (and of the settings' own class); null settings only remove.
    static void SetFormatSettingForFormat(IFormatSettings::List& settings,
                                          const SP<IFormatSettings>& formatSettings,
                                          const std::string& format);
    // One settings object of the format's settings class, to edit: a copy of the list's entry of that
    // class, or the defaults. Empty for formats without encoding settings.
    static IFormatSettings::List GetSaveOptionsDefault(const std::string& format,
                                                       const IFormatSettings::List& settings);
};

}  // namespace RudidUtil
}  // namespace Zelbor
