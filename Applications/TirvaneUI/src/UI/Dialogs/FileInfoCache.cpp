/*
 * Builds and orders the keys of a cache of file information for the save dialog. MakeKey gathers
 * the format, that format's own settings, a summary of the metadata and the two removal flags; the
 * comparisons then decide whether two keys stand for the same request. A new field has to be added
 * to both MakeKey and operator< to count.
 */
#include <TirvaneUI/UI/Dialogs/FileInfoCache.h>

#include <TirvaneUtil/Workspace/WorkspaceMetadata.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/JpegFormatSettings.h>
#include <FormatInfo/Format/TiffFormatSettings.h>

#include <BaseRuntime/Property/Property.h>

#include <map>
#include <tuple>

namespace Zelbor {
namespace Tirvane {

namespace FileInfoCacheDetail {

// The settings class of each format that has settings of its own.
const std::map<std::string, std::string>& FormatToSettings()
{
    static const std::map<std::string, std::string> s_formatToSettings = {
        {RudidUtil::FormatHelper::FORMAT_JPEG, RudidUtil::JpegFormatSettings::CLASS_ID},
        {RudidUtil::FormatHelper::FORMAT_TIFF, RudidUtil::TiffFormatSettings::CLASS_ID}};
    return s_formatToSettings;
}

// Null means that the format has no settings class in the table, or that the list holds no entry
// of that class.
SP<RudidUtil::IFormatSettings> FindFormatSettings(const std::string& format,
                                                  const RudidUtil::IFormatSettings::List& settings)
{
    const auto row = FormatToSettings().find(format);
    if (row == FormatToSettings().end())
        return nullptr;
    // The match is cloned, so the key does not share the caller's object.
    for (const SP<RudidUtil::IFormatSettings>& entry : settings)
        if (entry && entry->GetClassId() == row->second)
            return entry->Clone();
    return nullptr;
}

}  // namespace FileInfoCacheDetail

std::size_t SaveDialog::FileInfoCache::CountMetadata(const DovizIded::MetadataSettings& metadata)
{
    const Core::Property info = metadata.GetImageMetadata()->GetFileInfo();
    std::size_t count = 0;
    // A container counts its direct entries and any other property counts as one: two plain
    // properties and a container of five give 7, and an empty container adds nothing.
    for (std::size_t i = 0; i < info.Count(); ++i)
        count += info[i].GetType() == Core::Property::Container ? info[i].Count() : 1;
    return count;
}

SaveDialog::FileInfoCache::Key SaveDialog::FileInfoCache::MakeKey(
    const std::string& format, const RudidUtil::IFormatSettings::List& settings,
    const DovizIded::MetadataSettings& metadata, bool removeMetadata, bool removeGPS)
{
    Key key;
    key.format = format;
    key.settings = FileInfoCacheDetail::FindFormatSettings(format, settings);
    key.metadataCount = CountMetadata(metadata);
    key.author = WorkspaceMetadata::GetAuthor(metadata).toStdString();
    key.comment = WorkspaceMetadata::GetComment(metadata).toStdString();
    key.removeMetadata = removeMetadata;
    key.removeGPS = removeGPS;
    return key;
}

bool SaveDialog::FileInfoCache::Key::operator<(const Key& other) const
{
    // Ties the fields by reference, without copying strings; the settings stay out because they
    // are pointers and must be compared by content.
    const auto plain = [](const Key& key) {
        return std::tie(key.format, key.metadataCount, key.author, key.comment, key.removeMetadata,
                        key.removeGPS);
    };
    if (plain(*this) != plain(other))
        return plain(*this) < plain(other);
    // Missing settings sort before present ones; if both are missing, neither key is less, which
    // makes them equal.
    if (!settings || !other.settings)
        return !settings && other.settings;
    return *settings < *other.settings;
}

// Derived from operator<, so equality and order cannot disagree.
bool SaveDialog::FileInfoCache::Key::operator==(const Key& other) const
{
    return !(*this < other) && !(other < *this);
}

}  // namespace Tirvane
}  // namespace Zelbor
