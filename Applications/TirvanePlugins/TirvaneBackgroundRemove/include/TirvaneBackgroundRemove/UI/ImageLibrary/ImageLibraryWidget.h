#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class QButtonGroup;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

class Ui_ImageLibraryWidget;

// The background image library: a grid of the library's images (downloaded on demand, offered once their
// checksum matches), a "download" button that picks an image file from disk instead, a random choice and
// the close buttons. A picked image is reported with where it came from.
class TIRVANEBACKGROUNDREMOVE_EXPORT ImageLibraryWidget : public QWidget
{
    Q_OBJECT

public:
    enum ImageSource
    {
        File = 0,
        Library = 1,
    };
    Q_ENUM(ImageSource)

    using ReadyImages = std::vector<std::pair<QString, QString>>;

    ImageLibraryWidget(QWidget* dialogOwner, QWidget* parent);
    ~ImageLibraryWidget() override;

    // Builds the button group and the grid from the configuration.
    void SetupImages();

    // The images ready for use as (path, locale), in the order they became ready.
    const ReadyImages& GetReadyImages() const { return m_ready; }
    // Records an image as ready unless its path already is.
    void AddReadyImage(const QString& path, const QString& locale);
    Ui_ImageLibraryWidget& Ui() const { return *m_ui; }

signals:
    void backgroundFileChanged(QString file, ImageLibraryWidget::ImageSource type);
    void randomImageClicked();

public slots:
    void OnClose() const;
    void OnDownloadFromLocalFile();
    void OnChooseRandomBackground();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_ImageLibraryWidget> m_ui;
    ReadyImages m_ready;
    QPointer<QWidget> m_dialogOwner;
    int m_lastRandom = 0;
    QRandomGenerator m_random;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneBackgroundRemove::ImageLibraryWidget::ImageSource)
