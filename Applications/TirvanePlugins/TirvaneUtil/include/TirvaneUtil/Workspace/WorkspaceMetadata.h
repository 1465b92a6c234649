#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Document/MetadataSettings.h>
#include <EditCore/Document/SettingsSave.h>
#include <EditCore/Statistics/ParamListString.h>

#include <FormatInfo/Format/IFormatSettings.h>

#include <QString>

#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {

// The document's metadata as the save dialog edits it. The author and the comment are written into the
// document's own metadata at once; removing the metadata or the location only changes the copy that goes
// into a saved file (FillSaveSettings), never the document.
class TIRVANEUTIL_EXPORT WorkspaceMetadata
{
public:
    // Over the document's metadata settings, which must outlive this object.
    explicit WorkspaceMetadata(DovizIded::MetadataSettings& settings);

    QString GetAuthor() const;
    QString GetComment() const;
    static QString GetAuthor(const DovizIded::MetadataSettings& settings);
    // The user comment, or the image description when there is no user comment.
    static QString GetComment(const DovizIded::MetadataSettings& settings);

    // The document's own format settings, and the copy the save dialog edits.
    const RudidUtil::IFormatSettings::List& GetFormatSettings() const;
    const RudidUtil::IFormatSettings::List& GetFormatReplaceSettings() const;
    void SetFormatReplaceSettings(const RudidUtil::IFormatSettings::List& settings);

    // An empty text removes the entry (for the comment: both entries it is kept in).
    void SetAuthor(const QString& author);
    void SetComment(const QString& comment);
    // Names this application as the image's software.
    void WriteZelborSoftware();

    void SetRemoveMetadata(bool remove);
    void SetRemoveGPS(bool remove);

    // Puts the format settings for the target's extension and the metadata to be written into settings:
    // the location dropped when asked (Exif GPS and the XMP location alike), everything but the image's
    // structure, author, comment and (unless removed) location dropped when asked, and the orientation
    // normal, since the saved pixels are upright.
    void FillSaveSettings(DovizIded::SettingsSave& settings) const;

    // Adds what changed to the save statistics; keys already in parameters keep their values.
    void UpdateStatisticsParameters(DovizIded::ParamListString& parameters) const;
    void SetStatisticsParameters(const DovizIded::ParamListString& parameters);

private:
    DovizIded::MetadataSettings& m_settings;
    RudidUtil::IFormatSettings::List m_formatReplaceSettings;
    QString m_initialAuthor;
    QString m_initialComment;
    bool m_removeMetadata = false;
    bool m_removeLocation = false;
    DovizIded::ParamListString m_statisticsParameters;
};

}  // namespace Tirvane
}  // namespace Zelbor
