/*
 * Works out the file names a save writes to. UniqueTargetPath finds a free name by counting up,
 * and takes and returns paths without the extension. CompleteTargetPath adds an extension when the
 * path lacks one that fits the format, asking AppendedExtension which one to use.
 */
#include <TirvaneUI/UI/Dialogs/SaveTargetNames.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

QString SaveTargetNames::UniqueTargetPath(const QString& path, const QString& extension, bool unique)
{
    const auto taken = [&](const QString& candidate) {
        return QFileInfo::exists(candidate + "." + extension);
    };
    if (!unique || !taken(path))
        return path;

    const QFileInfo file(path);
    const QString base = file.completeBaseName();
    static const QRegularExpression counted(QStringLiteral("^(.+)_(\\d{1,5})$"));
    const QRegularExpressionMatch match = counted.match(base);
    QString stem = base;
    qulonglong counter = 0;
    int width = 0;
    // An existing counter of up to five digits is continued at its width: photo_007 leads to
    // photo_008 and photo_99 to photo_100. Without a match the width is 0, so photo leads to
    // photo_1.
    if (match.hasMatch()) {
        stem = match.captured(1);
        counter = match.captured(2).toULongLong();
        width = match.captured(2).size();
    }
    const QString pattern = file.dir().absoluteFilePath(stem) + QStringLiteral("_%1");
    QString candidate;
    do {
        ++counter;
        candidate = pattern.arg(counter, width, 10, QLatin1Char('0'));
    } while (taken(candidate));
    return candidate;
}

QString SaveTargetNames::CompleteTargetPath(const QString& path,
                                            const RudidUtil::FormatHelper::FormatDescription& format,
                                            const std::string& sourceCodecId, const QString& sourceExtension)
{
    const std::string suffix = QFileInfo(path).suffix().toStdString();
    const std::vector<std::string>& extensions = format.second.extensions;
    // Only the part after the last dot is compared, and exactly. An unknown suffix is kept and
    // extended: photo.v2 becomes photo.v2.jpg.
    if (!suffix.empty() && std::find(extensions.begin(), extensions.end(), suffix) != extensions.end())
        return path;
    const QString extension = AppendedExtension(format, sourceCodecId, sourceExtension);
    return extension.isEmpty() ? path : path + "." + extension;
}

QString SaveTargetNames::AppendedExtension(const RudidUtil::FormatHelper::FormatDescription& format,
                                           const std::string& sourceCodecId, const QString& sourceExtension)
{
    // With an unchanged codec the source's own spelling stays, such as jpeg where the format lists
    // jpg first.
    if (!format.second.codec.empty() && sourceCodecId == format.second.codec && !sourceExtension.isEmpty())
        return sourceExtension;
    const std::vector<std::string>& extensions = format.second.extensions;
    return extensions.empty() ? QString() : QString::fromStdString(extensions.front());
}

}  // namespace Tirvane
}  // namespace Zelbor
