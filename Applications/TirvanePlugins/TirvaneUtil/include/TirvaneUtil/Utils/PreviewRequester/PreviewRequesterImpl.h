#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Utils/PreviewRequester/IPreviewRequester.h>

#include <BaseRuntime/Path/ioPath.h>

#include <QObject>
#include <QString>

namespace Zelbor {
namespace Tirvane {

// Carries a requester's two bus signals; registered as their emitter on the preview channels.
class TIRVANEUTIL_EXPORT PreviewRequesterImpl : public QObject
{
    Q_OBJECT
public:
    explicit PreviewRequesterImpl(QObject* parent = nullptr);

signals:
    void registerPreviewRequest(RudidUtil::IPreviewRequester* requester, const QString& idData,
                                const ioPath& path, int width, int height);
    void unregisterPreviewRequest(RudidUtil::IPreviewRequester* requester);
};

}  // namespace Tirvane
}  // namespace Zelbor
