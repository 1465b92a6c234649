/*
 * Shows one library picture as a checkable preview button with a download overlay on top. Status
 * updates go to the overlay and, once the download is done, leave as imageReady; a click on the
 * preview leaves as imageChosen, provided the file is there. The owner must connect these signals
 * before it calls CheckLoadingState, which reports an already finished picture at once.
 */
#include <TirvaneBackgroundRemove/UI/ImageLibrary/DownloadableImageButton.h>

#include <TirvaneUtil/DownloadingUtil/DownloadInfo.h>
#include <TirvaneUtil/DownloadingUtil/DownloadableButton.h>
#include <TirvaneUtil/Utils/StyleFix.h>

#include <QButtonGroup>
#include <QPushButton>
#include <QVBoxLayout>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

DownloadableImageButton::DownloadableImageButton(const BackgroundImage& image, const QString& folder,
                                                 QWidget* parent)
    : QWidget(parent), m_image(image)
{
    resize(244, 158);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_imageButton = new QPushButton(this);
    m_imageButton->setObjectName(QStringLiteral("imageButton"));
    m_imageButton->setFlat(true);
    m_imageButton->setCheckable(true);
    m_imageButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    layout->addWidget(m_imageButton);

    // The overlay stays out of the layout: created after the preview button, it lies above it in
    // the same corner.
    m_overlay = new DownloadableButton(this);
    m_overlay->move(0, 0);
    m_overlay->SetResourceName(QStringLiteral("image"));

    Init(image.name, QStringLiteral("jpg"), folder);
    // The object name must be set before the style sheet, which uses it as a selector. An image
    // called "sea" gets "#downloadableImageButton_sea #imageButton" and the preview
    // "previews/sea.png". The name enters the selector unescaped, so it must be plain, as
    // ImagesConfigParser ensures. The "--" is how Qt style sheets write "::".
    setObjectName(QStringLiteral("downloadableImageButton_%1").arg(image.name));
    setStyleSheet(
        QStringLiteral("Zelbor--Tirvane--TirvaneBackgroundRemove--ImageLibraryWidget #%1 #imageButton"
                       "\t\t\t\t\t\t{ background: url(':/TirvaneBackgroundRemove/Background/"
                       "ImageLibraryWidget/previews/%2.png'); }")
            .arg(objectName(), image.name));
    StyleFix::Instance()->TrackOpacity(QPointer<QWidget>(m_imageButton), 1.0 / 3.0);
    if (image.hidden)
        setVisible(false);

    connect(m_imageButton, &QPushButton::clicked, this, [this] {
        // An image that is not ready yet has no file to offer.
        if (GetStatus().status == DownloadInfo::Done && !GetFilePath().isEmpty())
            emit imageChosen(GetFilePath());
    });
    connect(m_overlay, &DownloadableButton::startDownload, this, [this] { StartDownload(false); });
}

DownloadableImageButton::~DownloadableImageButton() = default;

void DownloadableImageButton::CheckLoadingState()
{
    if (GetStatus().status == DownloadInfo::Done)
        emit imageReady(GetFilePath(), QString());
}

void DownloadableImageButton::AddButtonToGroup(QButtonGroup* group) const
{
    // In an exclusive group, checking this preview unchecks the one chosen before.
    group->addButton(m_imageButton);
    m_imageButton->setCheckable(true);
}

void DownloadableImageButton::SetStatus(const DownloadInfo& info)
{
    if (m_overlay)
        m_overlay->OnStatusChanged(info);
    if (info.status == DownloadInfo::Done)
        emit imageReady(GetFilePath(), m_image.locale);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
