#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace Zelbor {
namespace Tirvane {

// The words a tool shows when what it needs from the media server is not there after a failed download:
// which model or library is missing, and that it could not be downloaded.
class TIRVANEUTIL_EXPORT DownloadFailureText
{
    Q_DECLARE_TR_FUNCTIONS(DownloadFailureText)

public:
    // "The model X is missing: it could not be downloaded." (or of the models X and Y); empty without
    // names.
    static QString Models(const QStringList& names);
    // The same of the face recognition library.
    static QString FaceLibrary(const QString& name);
    // The text, a line break and the models' sentence; the text alone without names.
    static QString WithModels(const QString& text, const QStringList& names);
};

}  // namespace Tirvane
}  // namespace Zelbor
