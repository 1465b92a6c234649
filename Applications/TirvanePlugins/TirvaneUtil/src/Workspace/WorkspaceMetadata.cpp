/*
 * Edits the author and comment of a document's metadata and prepares what a save writes with the
 * image. Edits go to the metadata in m_settings at once, while the two removal flags are only
 * remembered and take effect when FillSaveSettings applies them to a copy. The author and comment
 * found at construction stay as the baseline that UpdateStatisticsParameters compares with the
 * current texts. Setters therefore have to run before FillSaveSettings and
 * UpdateStatisticsParameters for a save to reflect them.
 */
#include <TirvaneUtil/Workspace/WorkspaceMetadata.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>

#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <ImageQt/Format/FormatHelperQt.h>

#include <MediaCore/Metadata/IImageMetadata.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <BaseRuntime/Property/Property.h>

#include <glog/logging.h>

#include <vector>

namespace Zelbor {
namespace Tirvane {

namespace {

using Metadata = Proc::IImageMetadata;
using Statistics = DovizIded::IStatisticsEventHandler;

// The keys that describe the image's structure rather than the photo; they survive a metadata removal.
const std::vector<std::string>& StructuralKeys()
{
    // Built once, on the first call, and shared by reference afterwards; FillSaveSettings copies
    // the list before it adds keys that depend on the document.
    static const std::vector<std::string> keys = {
        "Exif.Image.NewSubfileType",
        "Exif.Image.ImageWidth",
        "Exif.Image.ImageLength",
        "Exif.Image.BitsPerSample",
        "Exif.Image.FillOrder",
        "Exif.Image.StripOffsets",
        "Exif.Image.SamplesPerPixel",
        "Exif.Image.RowsPerStrip",
        "Exif.Image.StripByteCounts",
        "Exif.Image.ColorMap",
        "Exif.Image.Orientation",
        "Exif.Image.XResolution",
        "Exif.Image.YResolution",
        "Exif.Image.ResolutionUnit",
        "Exif.Image.Compression",
        "Exif.Image.CompressedBitsPerPixel",
        "Exif.Image.PlanarConfiguration",
        "Exif.Image.ExtraSamples",
        "Exif.Image.SampleFormat",
        "Exif.Image.SMinSampleValue",
        "Exif.Image.SMaxSampleValue",
        "Exif.Image.TileWidth",
        "Exif.Image.TileLength",
        "Exif.Image.TileOffsets",
        "Exif.Image.TileByteCounts",
        "Exif.Image.Indexed",
        "Exif.Image.JPEGTables",
        "Exif.Image.JPEGProc",
        "Exif.Image.JPEGInterchangeFormat",
        "Exif.Image.JPEGInterchangeFormatLength",
        "Exif.Image.JPEGRestartInterval",
        "Exif.Image.JPEGLosslessPredictors",
        "Exif.Image.JPEGPointTransforms",
        "Exif.Image.JPEGQTables",
        "Exif.Image.JPEGDCTables",
        "Exif.Image.JPEGACTables",
        "Exif.Rudid.ColorSpace",
        "Exif.Rudid.PixelXDimension",
        "Exif.Rudid.PixelYDimension",
        "Exif.Thumbnail",
    };
    return keys;
}

// The text of an entry, or nothing when the entry is absent.
bool ReadEntry(const DovizIded::MetadataSettings& settings, const std::string& block, const std::string& tag,
               std::string& text)
{
    // The text is left untouched when the result is false, so a caller may try another entry with
    // the same string.
    const Core::Property entry = settings.GetImageMetadata()->GetTag(Metadata::EXIF, block, tag);
    if (entry.GetType() == Core::Property::Empty)
        return false;
    // A nameless container without children also counts as an absent entry, not as one with an
    // empty text.
    if (entry.GetType() == Core::Property::Container && entry.GetName().empty() && entry.Count() == 0)
        return false;
    // An entry that has no text child is still present: the result is true and the text empty.
    text = entry.ChildExists(Metadata::TEXT_VALUE) ? entry[Metadata::TEXT_VALUE].GetString() : std::string();
    return true;
}

// An empty text removes the entry instead of storing an empty one, so ReadEntry can tell a cleared
// field from a filled one.
void WriteOrRemove(DovizIded::MetadataSettings& settings, const std::string& block, const std::string& tag,
                   const QString& text)
{
    const SP<Metadata>& metadata = settings.GetImageMetadata();
    if (text.isEmpty())
        metadata->RemoveTags(Metadata::EXIF, block, tag, {});
    else
        metadata->SetTag(Metadata::EXIF, block, tag, text.toStdString());
}

// Classifies an edit by its two ends: "" to "Ann" is an addition, "Ann" to "" a deletion, "Ann" to
// "Bob" an edit. Equality is tested first, so "" to "" is no change rather than an addition.
const std::string& Change(const QString& before, const QString& after)
{
    if (before == after)
        return Statistics::VAL_NO;
    if (before.isEmpty())
        return Statistics::VAL_SAVING_IMAGE_METADATA_CHANGED_ADD;
    if (after.isEmpty())
        return Statistics::VAL_SAVING_IMAGE_METADATA_CHANGED_DELETE;
    return Statistics::VAL_SAVING_IMAGE_METADATA_CHANGED_EDIT;
}

}  // namespace

// The baseline texts are read from the parameter, not from m_settings, so they do not depend on
// the order in which the members are initialised. They have to be taken here, before SetAuthor or
// SetComment can change the metadata.
WorkspaceMetadata::WorkspaceMetadata(DovizIded::MetadataSettings& settings)
    : m_settings(settings),
      m_formatReplaceSettings(RudidUtil::IFormatSettings::CloneSettings(settings.GetFormatSettings())),
      m_initialAuthor(GetAuthor(settings)),
      m_initialComment(GetComment(settings))
{
}

QString WorkspaceMetadata::GetAuthor() const
{
    return GetAuthor(m_settings);
}

QString WorkspaceMetadata::GetComment() const
{
    return GetComment(m_settings);
}

QString WorkspaceMetadata::GetAuthor(const DovizIded::MetadataSettings& settings)
{
    std::string text;
    if (ReadEntry(settings, Metadata::BLOCK_IMAGE, Metadata::TAG_ARTIST, text))
        return QString::fromStdString(text);
    return {};
}

// The user comment goes first and the image description is read only when the user comment entry
// is absent. A user comment that is present with an empty text still wins, and the result is then
// empty.
QString WorkspaceMetadata::GetComment(const DovizIded::MetadataSettings& settings)
{
    std::string text;
    if (ReadEntry(settings, Metadata::BLOCK_RUDID, Metadata::TAG_USER_COMMENT, text) ||
        ReadEntry(settings, Metadata::BLOCK_IMAGE, Metadata::TAG_IMAGE_DESCRIPTION, text))
        return QString::fromStdString(text);
    return {};
}

const RudidUtil::IFormatSettings::List& WorkspaceMetadata::GetFormatSettings() const
{
    return m_settings.GetFormatSettings();
}

const RudidUtil::IFormatSettings::List& WorkspaceMetadata::GetFormatReplaceSettings() const
{
    return m_formatReplaceSettings;
}

// Replaces the list that FillSaveSettings passes on for the save; the list GetFormatSettings
// returns is not assigned here.
void WorkspaceMetadata::SetFormatReplaceSettings(const RudidUtil::IFormatSettings::List& settings)
{
    m_formatReplaceSettings = settings;
}

void WorkspaceMetadata::SetAuthor(const QString& author)
{
    WriteOrRemove(m_settings, Metadata::BLOCK_IMAGE, Metadata::TAG_ARTIST, author);
}

// Both entries get the same text, or are both removed, so the fallback in GetComment cannot bring
// back an older description after the comment is cleared.
void WorkspaceMetadata::SetComment(const QString& comment)
{
    WriteOrRemove(m_settings, Metadata::BLOCK_RUDID, Metadata::TAG_USER_COMMENT, comment);
    WriteOrRemove(m_settings, Metadata::BLOCK_IMAGE, Metadata::TAG_IMAGE_DESCRIPTION, comment);
}

void WorkspaceMetadata::WriteZelborSoftware()
{
    const std::string title = GetApplication().GetCustomizationManager()->GetApplicationBaseTitle();
    m_settings.GetImageMetadata()->SetTag(Metadata::EXIF, Metadata::BLOCK_IMAGE, Metadata::TAG_SOFTWARE,
                                          title);
}

// Only remembers the choice: the entries stay readable through GetAuthor and GetComment, and the
// removal happens on the copy made in FillSaveSettings.
void WorkspaceMetadata::SetRemoveMetadata(bool remove)
{
    m_removeMetadata = remove;
}

void WorkspaceMetadata::SetRemoveGPS(bool remove)
{
    m_removeLocation = remove;
}

// The caller has to set settings.extension beforehand, as the format settings are picked by it.
// The metadata is handed over last, so an exception on the way leaves settings.metadata as it
// came, although formatSettings is already replaced.
void WorkspaceMetadata::FillSaveSettings(DovizIded::SettingsSave& settings) const
{
    settings.formatSettings =
        RudidUtil::FormatHelperQt::SetSaveSettings(settings.extension, m_formatReplaceSettings);

    DovizIded::MetadataSettings copy(m_settings);
    const SP<Metadata>& metadata = copy.GetImageMetadata();
    if (m_removeLocation)
        metadata->RemoveGPSInfo();
    if (m_removeMetadata) {
        // The list names what stays. An author or comment with text is added to it, so what the
        // user typed outlives the removal of the rest.
        std::vector<std::string> keep = StructuralKeys();
        if (!GetAuthor().isEmpty())
            keep.push_back("Exif.Image.Artist");
        if (!GetComment().isEmpty()) {
            keep.push_back("Exif.Rudid.UserComment");
            keep.push_back("Exif.Image.ImageDescription");
        }
        // The two flags are independent: with metadata removal on and location removal off, the
        // location is kept on purpose.
        if (!m_removeLocation)
            keep.push_back("Exif.GPSInfo");
        copy.ClearMetadata(keep);
    }
    // Set after the clearing and whatever the flags say, so the saved file carries the normal
    // orientation in place of the one the source had.
    metadata->SetTag(Metadata::EXIF, Metadata::BLOCK_IMAGE, Metadata::TAG_ORIENTATION,
                     Metadata::VAL_ORIENTATION_NORMAL);
    settings.metadata = copy;
}

void WorkspaceMetadata::UpdateStatisticsParameters(DovizIded::ParamListString& parameters) const
{
    for (const auto& parameter : m_statisticsParameters)
        parameters.insert(parameter);
    parameters.emplace(Statistics::KEY_SAVING_IMAGE_DEL_METADATA_CHHANGED,
                       m_removeMetadata ? Statistics::VAL_YES : Statistics::VAL_NO);
    // The location answer is reported only when the metadata as a whole is not removed.
    if (!m_removeMetadata)
        parameters.emplace(Statistics::KEY_SAVING_IMAGE_DEL_GPS_DATA_CHANGED,
                           m_removeLocation ? Statistics::VAL_YES : Statistics::VAL_NO);
    // The current texts are read at this moment, so the call belongs after the last edit; an edit
    // that was undone by hand compares equal and is reported as no change.
    parameters.emplace(Statistics::KEY_SAVING_IMAGE_AUTHOR_CHANGED, Change(m_initialAuthor, GetAuthor()));
    parameters.emplace(Statistics::KEY_SAVING_IMAGE_DESCRIPTION_CHANGED,
                       Change(m_initialComment, GetComment()));
}

void WorkspaceMetadata::SetStatisticsParameters(const DovizIded::ParamListString& parameters)
{
    m_statisticsParameters = parameters;
}

}  // namespace Tirvane
}  // namespace Zelbor
