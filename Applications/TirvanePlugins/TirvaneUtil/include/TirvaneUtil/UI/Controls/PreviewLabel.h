#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace Zelbor {
namespace Proc {
class IDataVideo;
}  // namespace Proc

namespace Tirvane {

// Shows a frame of the editing core resized to a target size, optionally over a transparency picture
// named by the style property BackgroundTransparency. The target size and pixel aspect are taken from
// the label's size on the first preview unless the owner set them; afterwards they stay, also when the
// label is resized.
class TIRVANEUTIL_EXPORT PreviewLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString BackgroundTransparency READ BackgroundTransparency WRITE SetBackgroundTransparency
                   NOTIFY bgPathChanged)

public:
    explicit PreviewLabel(QWidget* parent = nullptr);
    ~PreviewLabel() override;

    // The resized copy of the frame; unless transparency is kept, transparent areas turn white.
    SP<Proc::IDataVideo> GeneratePreview(const SP<const Proc::IDataVideo>& frame, bool keepTransparency);
    // Shows a copy of the frame, over the transparency picture when asked.
    void SetPreview(const SP<const Proc::IDataVideo>& frame, bool drawTransparency);
    void UpdatePreview(const SP<const Proc::IDataVideo>& frame, bool transparency);
    void DrawBackgroundTransparency();

    QString BackgroundTransparency() const;
    void SetBackgroundTransparency(const QString& path);
    const QPixmap& BackgroundImage() const;

    // Handed to the resizer as its fit (5 shrinks only, 2 fits inside).
    int resizeQuality = 5;
    int targetWidth = -1;
    int targetHeight = -1;
    int targetAspectNum = -1;
    int targetAspectDen = -1;

signals:
    void bgPathChanged();

private:
    void ReloadBackground();

    QString m_backgroundPath;
    QPixmap m_background;
};

}  // namespace Tirvane
}  // namespace Zelbor
