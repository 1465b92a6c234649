/*
 * Answers questions about file formats by filtering FormatHelper's table, and keeps lists of
 * encoding settings in order. The filter functions choose table entries with a predicate, collect
 * their extensions as patterns without repeats, and join them into dialog text. Whether a format
 * opens is decided by one shared test, so the open dialog and CanOpenFile follow the same rule.
 * The settings functions first map a format to its settings class and then search the list by that
 * class id, so formats without such a class get no defaults.
 */
#include <ImageQt/Format/FormatHelperQt.h>

#include <FormatInfo/Format/FormatHelper.h>
#include <FormatInfo/Format/JpegFormatSettings.h>
#include <FormatInfo/Format/TiffFormatSettings.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <functional>

namespace Zelbor {
namespace RudidUtil {
namespace {

// Part of the lookup key for translated texts: if it differs from the context in the translation
// files, the source text is shown instead.
const char* const TRANSLATION_CONTEXT = "Zelbor::RudidUtil::FormatHelperQt";

using FormatDescription = FormatHelper::FormatDescription;

bool IsProject(const FormatDescription& format)
{
    return format.first == FormatHelper::FORMAT_PROJECT;
}

// Read by the editing core itself rather than through Qt.
bool IsCoreRead(const FormatDescription& format)
{
    return IsProject(format) || format.first == FormatHelper::FORMAT_RAW;
}

// One extension known to Qt is enough for the whole format: if a format lists "jpg" and "jfif" and
// Qt reports only "jpg", patterns for both are offered. The comparison is by exact bytes, so the
// table has to spell extensions as Qt does.
bool Opens(const FormatDescription& format, const QList<QByteArray>& qtFormats)
{
    if (IsCoreRead(format))
        return true;
    return std::any_of(format.second.extensions.begin(), format.second.extensions.end(),
                       [&](const std::string& extension) {
                           return qtFormats.contains(QByteArray::fromStdString(extension));
                       });
}

bool OfferedForSave(const FormatDescription& format)
{
    return !format.second.excludeFromSave && !format.second.cannotWrite;
}

// Skips patterns already in the list, because PatternsOf passes one list through several formats
// and two of them may share an extension.
void AppendPatterns(const FormatDescription& format, QStringList& patterns)
{
    for (const std::string& extension : format.second.extensions) {
        const QString pattern = "*." + QString::fromStdString(extension);
        if (!patterns.contains(pattern))
            patterns << pattern;
    }
}

// The patterns come out in table order, which is therefore the order shown in the dialogs.
QStringList PatternsOf(const std::function<bool(const FormatDescription&)>& wanted)
{
    QStringList patterns;
    for (const FormatDescription& format : FormatHelper::Formats()) {
        if (wanted(format))
            AppendPatterns(format, patterns);
    }
    return patterns;
}

QStringList OpeningPatterns(bool includeProject)
{
    // Asked once per call rather than once per format, since Qt gathers this list from its image
    // plug-ins.
    const QList<QByteArray> qtFormats = QImageReader::supportedImageFormats();
    return PatternsOf([&](const FormatDescription& format) {
        return (includeProject || !IsProject(format)) && Opens(format, qtFormats);
    });
}

// The patterns "*.png" and "*.jpg" give "Images (*.png *.jpg)" when untranslated. A translation
// has to keep the %1 and the parentheses, as Qt's file dialogs take the patterns from there.
QString ImagesFilter(const QStringList& patterns)
{
    return QCoreApplication::translate(TRANSLATION_CONTEXT, "Images (%1)").arg(patterns.join(' '));
}

// Turns ".JPG" into "jpg". Every dot is removed, not just a leading one, so "." becomes empty and
// "tar.gz" becomes "targz".
std::string NormalizedExtension(const std::string& extension)
{
    QString text = QString::fromStdString(extension).toLower();
    text.remove('.');
    return text.toStdString();
}

// The settings class a format encodes with ("" for none).
std::string SettingsClassOf(const std::string& format)
{
    const std::string key = FormatHelper::GetFormatDescription(format, true).first;
    if (key == FormatHelper::FORMAT_JPEG)
        return JpegFormatSettings::CLASS_ID;
    if (key == FormatHelper::FORMAT_TIFF)
        return TiffFormatSettings::CLASS_ID;
    return std::string();
}

// Makes a new object on each call. It must know every class id that SettingsClassOf returns: a
// class added only there would put a null entry into the lists built below.
SP<IFormatSettings> DefaultSettingsOf(const std::string& classId)
{
    if (classId == JpegFormatSettings::CLASS_ID)
        return SP<IFormatSettings>(new JpegFormatSettings());
    if (classId == TiffFormatSettings::CLASS_ID)
        return SP<IFormatSettings>(new TiffFormatSettings());
    return nullptr;
}

// Gives the first match and passes over null entries. The result is the list's own object, not a
// copy, so clone it before handing it out for editing.
SP<IFormatSettings> FindOfClass(const IFormatSettings::List& settings, const std::string& classId)
{
    const auto found = std::find_if(settings.begin(), settings.end(), [&](const SP<IFormatSettings>& entry) {
        return entry && entry->GetClassId() == classId;
    });
    return found != settings.end() ? *found : nullptr;
}

}  // namespace

const std::string FormatHelperQt::GROUP_ALL_IMAGES = "ALL_IMAGES";

// Judges the name first and touches the file's content last, so unsuitable names are turned down
// without opening anything.
bool FormatHelperQt::CanOpenFile(const QString& path, bool checkFile)
{
    const QFileInfo info(path);
    // A name that only starts with a dot (".png") has no extension.
    const QString name = info.fileName();
    // Only the file name is searched, so a dot in a folder name doesn't count. "photo.png" gives 5
    // and the suffix "png"; ".png" gives 0 and is refused below, as is -1 for no dot.
    const int dot = name.lastIndexOf('.');
    if (dot <= 0)
        return false;
    const QString suffix = name.mid(dot + 1);
    const FormatDescription format =
        FormatHelper::GetFormatDescriptionForExtension(suffix.toStdString(), true);
    // An empty key means that the table has no format for the suffix.
    if (format.first.empty() || !Opens(format, QImageReader::supportedImageFormats()))
        return false;
    if (!checkFile)
        return true;
    if (!info.isFile() || !info.isReadable())
        return false;
    // Qt's readers can't judge these formats, so the content test below must not be applied to
    // them.
    if (IsCoreRead(format))
        return true;
    QImageReader reader(path);
    // The content decides rather than the suffix, so a PNG picture named "photo.jpg" passes.
    // canRead only recognizes the format without decoding the picture, so a damaged file can pass
    // here and still fail to load.
    reader.setDecideFormatFromContent(true);
    return reader.canRead();
}

QString FormatHelperQt::GetExtFilterForOpenImagesDialog(bool includeProject)
{
    return ImagesFilter(OpeningPatterns(includeProject));
}

QString FormatHelperQt::GetExtFilterForSaveDialog()
{
    return ImagesFilter(PatternsOf(&OfferedForSave));
}

QString FormatHelperQt::GetExtFilterForExtension(const std::string& extension, bool forSave)
{
    const std::string normalized = NormalizedExtension(extension);
    if (normalized.empty())
        return QString();
    const FormatDescription format = FormatHelper::GetFormatDescriptionForExtension(normalized, true);
    QStringList patterns;
    // An extension missing from the table keeps its own pattern even for opening, so the filter
    // doesn't end up with empty parentheses.
    if (forSave || format.first.empty())
        patterns << "*." + QString::fromStdString(normalized);
    else
        AppendPatterns(format, patterns);
    const QString name = QString::fromStdString(FormatHelper::GetFormatNameForExtension(normalized));
    // Both places are filled in one pass, so a "%2" inside the name would not be taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(name, patterns.join(' '));
}

QString FormatHelperQt::GetSupportedFormatExtensionsForGroup(const std::string& group,
                                                             const QString& separator)
{
    if (QString::fromStdString(group).compare(QString::fromStdString(GROUP_ALL_IMAGES),
                                              Qt::CaseInsensitive) == 0)
        return OpeningPatterns(false).join(separator);
    // A single format is listed with all its extensions whether or not Qt can open it, unlike the
    // group of all images above. An unknown key leaves the list empty, and the join then gives an
    // empty string.
    const FormatDescription format = FormatHelper::GetFormatDescription(group, true);
    QStringList patterns;
    if (!format.first.empty())
        AppendPatterns(format, patterns);
    return patterns.join(separator);
}

QString FormatHelperQt::GetSupportsTransparencyFormats()
{
    QStringList names;
    for (const FormatDescription& format : FormatHelper::Formats()) {
        // The project format is left out even if the table marks it as transparent and writable.
        if (format.second.transparency && OfferedForSave(format) && !IsProject(format))
            names << QString::fromStdString(format.first);
    }
    return names.join(QStringLiteral(", "));
}

// Null entries are dropped, and the others are shared with the given list, not cloned. For a JPEG
// extension and a list holding only TIFF settings, the result is the TIFF entry followed by
// default JPEG settings.
IFormatSettings::List FormatHelperQt::SetSaveSettings(const std::string& extension,
                                                      const IFormatSettings::List& settings)
{
    IFormatSettings::List result;
    std::copy_if(settings.begin(), settings.end(), std::back_inserter(result),
                 [](const SP<IFormatSettings>& entry) { return static_cast<bool>(entry); });
    const std::string format = FormatHelper::GetFormatDescriptionForExtension(extension, true).first;
    const std::string classId = SettingsClassOf(format);
    if (!classId.empty() && !FindOfClass(result, classId))
        result.push_back(DefaultSettingsOf(classId));
    return result;
}

void FormatHelperQt::SetFormatSettingForFormat(IFormatSettings::List& settings,
                                               const SP<IFormatSettings>& formatSettings,
                                               const std::string& format)
{
    const std::string formatClass = SettingsClassOf(format);
    const std::string ownClass = formatSettings ? formatSettings->GetClassId() : std::string();
    settings.erase(std::remove_if(settings.begin(), settings.end(),
                                  [&](const SP<IFormatSettings>& entry) {
                                      // Null entries are cleared out along the way, which also
                                      // keeps the class id call below from meeting one.
                                      if (!entry)
                                          return true;
                                      const std::string& classId = entry->GetClassId();
                                      // The two tests differ when the settings passed in are not
                                      // of the format's class, or when the format has none.
                                      // Removing both classes first leaves the clone added below
                                      // as the only entry of its class.
                                      return (!formatClass.empty() && classId == formatClass) ||
                                             classId == ownClass;
                                  }),
                   settings.end());
    if (formatSettings)
        settings.push_back(formatSettings->Clone());
}

IFormatSettings::List FormatHelperQt::GetSaveOptionsDefault(const std::string& format,
                                                            const IFormatSettings::List& settings)
{
    const std::string classId = SettingsClassOf(format);
    if (classId.empty())
        return {};
    const SP<IFormatSettings> existing = FindOfClass(settings, classId);
    // The existing entry is cloned so that edits leave the given list untouched until they are put
    // back, for instance with SetFormatSettingForFormat. Defaults are newly made and need no
    // clone.
    return {existing ? existing->Clone() : DefaultSettingsOf(classId)};
}

}  // namespace RudidUtil
}  // namespace Zelbor
