/*
 * Words the translated messages about models or a face library that could not be downloaded.
 */
#include <TirvaneUtil/DownloadingUtil/DownloadFailureText.h>

namespace Zelbor {
namespace Tirvane {

QString DownloadFailureText::Models(const QStringList& names)
{
    if (names.isEmpty())
        return QString();
    if (names.size() == 1)
        return tr("The model %1 is missing: it could not be downloaded.").arg(names.front());
    // The last name goes after "and": A, B, C gives "A, B and C". One arg call fills both places,
    // so a "%2" inside a name stays as it is.
    QStringList first = names;
    const QString last = first.takeLast();
    return tr("The models %1 and %2 are missing: they could not be downloaded.")
        .arg(first.join(QStringLiteral(", ")), last);
}

QString DownloadFailureText::FaceLibrary(const QString& name)
{
    return tr("The face recognition library %1 is missing: it could not be downloaded.").arg(name);
}

QString DownloadFailureText::WithModels(const QString& text, const QStringList& names)
{
    const QString models = Models(names);
    return models.isEmpty() ? text : text + QLatin1Char('\n') + models;
}

}  // namespace Tirvane
}  // namespace Zelbor
