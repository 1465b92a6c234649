/*
 * Turns video frames into a picture on a label. A frame is cloned, resized and, unless
 * transparency is kept, converted to a format without alpha; the result becomes the pixmap,
 * optionally drawn over a background image. The background is loaded when its path changes.
 * UpdatePreview() runs the whole chain, while GeneratePreview() and SetPreview() can also be used
 * alone.
 */
#include <TirvaneUtil/UI/Controls/PreviewLabel.h>

#include <ImageQt/Images/ImageUtils.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <QPainter>

namespace Zelbor {
namespace Tirvane {

namespace {

// FFmpeg's RGB24 and BGR24.
constexpr int PREVIEW_FORMAT_RGB24 = 2;
constexpr int PREVIEW_FORMAT_BGR24 = 3;

}  // namespace

PreviewLabel::PreviewLabel(QWidget* parent) : QLabel(parent)
{
    connect(this, &PreviewLabel::bgPathChanged, this, &PreviewLabel::ReloadBackground);
}

PreviewLabel::~PreviewLabel() = default;

SP<Proc::IDataVideo> PreviewLabel::GeneratePreview(const SP<const Proc::IDataVideo>& frame,
                                                   bool keepTransparency)
{
    if (!frame)
        return SP<Proc::IDataVideo>();
    // One -1 is enough to replace all four values with the label's size and a 1:1 aspect. They are
    // stored in the members, so later calls keep this size until one is set to -1 again.
    if (targetWidth == -1 || targetHeight == -1 || targetAspectNum == -1 || targetAspectDen == -1) {
        targetWidth = width();
        targetHeight = height();
        targetAspectNum = 1;
        targetAspectDen = 1;
    }
    Proc::SettingsResizer resize;
    resize.Mode = Proc::SettingsResizer::MODE_SIZE;
    resize.Fit = resizeQuality;
    resize.Width = targetWidth;
    resize.Height = targetHeight;
    resize.AspectNum = targetAspectNum;
    resize.AspectDen = targetAspectDen;
    resize.ExactWidth = true;
    resize.ExactHeight = true;
    resize.Method = Proc::SettingsResizer::METHOD_BICUBIC;

    // Works on a copy because the caller's frame is const and must stay as it is.
    SP<Proc::IDataVideo> copy = frame->Clone(Proc::IDataVideo::CopyData);
    const SP<Proc::IEffectFactory> effects = Core::CoreManager::Instance().GetEffectFactory();
    const SP<Proc::IOneInputEffectVideo> resizer =
        effects->CreateOneInputEffect(Proc::SettingsResizer::CLASS_ID, Proc::ImplNames::DEFAULT, {});
    resizer->SetSettings(resize);
    resizer->Process(copy);

    if (!keepTransparency) {
        Proc::SettingsColorspaceConverter convert({PREVIEW_FORMAT_RGB24, PREVIEW_FORMAT_BGR24}, true);
        convert.SetPadColor(0, 0, 0);
        convert.SetPadColor(255, 255, 255);
        const SP<Proc::IOneInputEffectVideo> converter = effects->CreateOneInputEffect(
            Proc::SettingsColorspaceConverter::CLASS_ID, Proc::ImplNames::DEFAULT, {});
        converter->SetSettings(convert);
        converter->Process(copy);
    }
    return copy;
}

void PreviewLabel::SetPreview(const SP<const Proc::IDataVideo>& frame, bool drawTransparency)
{
    if (!frame)
        return;
    setPixmap(Util::ImageUtils::FrameToPixmap(frame->Clone(Proc::IDataVideo::CopyData)));
    if (drawTransparency)
        DrawBackgroundTransparency();
}

void PreviewLabel::UpdatePreview(const SP<const Proc::IDataVideo>& frame, bool transparency)
{
    // A null frame passes through GeneratePreview() as null and is then ignored by SetPreview(),
    // so the old picture stays.
    SetPreview(GeneratePreview(frame, transparency), transparency);
}

void PreviewLabel::DrawBackgroundTransparency()
{
    const QPixmap shown = pixmap(Qt::ReturnByValue);
    if (shown.isNull() || m_background.isNull())
        return;
    // Cuts a piece of the picture's size from the top left of the background. It is a copy, so
    // m_background stays unchanged for the next frame.
    QPixmap composed = m_background.copy(shown.rect());
    QPainter painter(&composed);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(0, 0, shown);
    // Painting must end before the pixmap is handed on, since a pixmap shouldn't be copied while a
    // painter is active on it.
    painter.end();
    setPixmap(composed);
}

QString PreviewLabel::BackgroundTransparency() const
{
    return m_backgroundPath;
}

void PreviewLabel::SetBackgroundTransparency(const QString& path)
{
    // The same path doesn't reload, even if the file has changed on disk.
    if (path == m_backgroundPath)
        return;
    m_backgroundPath = path;
    emit bgPathChanged();
}

const QPixmap& PreviewLabel::BackgroundImage() const
{
    return m_background;
}

void PreviewLabel::ReloadBackground()
{
    m_background = m_backgroundPath.isEmpty() ? QPixmap() : QPixmap(m_backgroundPath);
    DrawBackgroundTransparency();
}

}  // namespace Tirvane
}  // namespace Zelbor
