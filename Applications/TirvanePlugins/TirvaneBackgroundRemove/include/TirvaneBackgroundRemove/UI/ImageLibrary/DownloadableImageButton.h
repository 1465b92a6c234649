#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImagesConfigParser.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableButton.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>

#include <QPointer>
#include <QWidget>

class QButtonGroup;
class QPushButton;

namespace Zelbor {
namespace Tirvane {

namespace TirvaneBackgroundRemove {

// One image of the background library: its preview as a checkable button, with a download overlay that
// shows the state of the image file. The image is announced ready once its file is present and valid;
// a click reports the file only then.
class TIRVANEBACKGROUNDREMOVE_EXPORT DownloadableImageButton : public QWidget, public DownloadableResource
{
    Q_OBJECT

public:
    DownloadableImageButton(const BackgroundImage& image, const QString& folder, QWidget* parent);
    ~DownloadableImageButton() override;

    // Announces the image when its file is already done.
    void CheckLoadingState();
    void AddButtonToGroup(QButtonGroup* group) const;

    QPushButton* ImageButton() const { return m_imageButton; }
    DownloadableButton* Overlay() const { return m_overlay.data(); }
    const BackgroundImage& Image() const { return m_image; }

signals:
    void imageReady(QString fileName, QString locale = QString());
    void imageChosen(QString fileName);

protected:
    void SetStatus(const DownloadInfo& info) override;

private:
    QPushButton* m_imageButton = nullptr;
    QPointer<DownloadableButton> m_overlay;
    BackgroundImage m_image;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
