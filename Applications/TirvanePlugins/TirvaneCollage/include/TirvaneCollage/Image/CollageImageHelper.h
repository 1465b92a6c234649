#pragma once

#include <TirvaneCollage/Image/ICollageImageHelper.h>
#include <TirvaneCollage/TirvaneCollageExport.h>

#include <QSize>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// Compares two reals: true when they differ by less than epsilon.
TIRVANECOLLAGE_EXPORT bool CmpDouble(double a, double b, double epsilon);

// The placement arithmetic of a collage cell (see ICollageImageHelper).
//
// The cover factor of (w, h) for (tw, th) is tw / w when w / h < tw / th, else th / h; the picture is the
// source resized by cover x Scale (sizes truncated). The centre is the picture point shown at the cell's
// centre and is kept where the picture covers the cell (each coordinate within [c / 2, P - c / 2]).
//
// The arithmetic runs at once; the picture's pixels are resized on a worker of the service and replace
// the picture when they arrive, provided no newer resize was asked for since (until then the former
// picture stands in as it is, and the cell's item draws it stretched to the new size). The listener hears of
// every picture that arrives. A helper that goes away waits for its running resize and drops its result.
class TIRVANECOLLAGE_EXPORT CollageImageHelper : public ICollageImageHelper
{
public:
    // Resizes a frame to a size on a worker thread; it must not write into the frame.
    using Resizer = std::function<QImage(const SP<Proc::IDataVideo>& frame, const QSize& size)>;

    // With the runtime's resizer.
    CollageImageHelper();
    explicit CollageImageHelper(Resizer resizer);
    ~CollageImageHelper() override;
    CollageImageHelper(const CollageImageHelper&) = delete;
    CollageImageHelper& operator=(const CollageImageHelper&) = delete;

    // The high-quality resize of the processing runtime (area when shrinking), safe on any thread.
    static Resizer RuntimeResizer();

    const DovizIded::ShapeInfoBase& GetImageSettings() const override;
    DovizIded::ShapeInfoBase& GetImageSettings() override;
    const DovizIded::TranscalableImageInfo& GetImageSettingsTyped() const override;
    bool HasImage() const override;
    DovizIded::TranscalableImageInfo GetSettingsForFrame(const SP<Proc::IDataVideo>& frame) const override;
    DovizIded::TranscalableImageInfo GetSettingsForScale(double scale) const override;
    DovizIded::TranscalableImageInfo AdjustOnRotateImage(bool clockwise) const override;
    DovizIded::TranscalableImageInfo AdjustOnFlipImage(bool horizontal) const override;
    QRectF GetItemRect() const override;
    QRectF GetImageRect() const override;
    QImage GetImage() const override;
    QImage GetImageInRect(const QRectF& rect) const override;
    QPointF GetScaledCenter(double scale) const override;
    SP<Proc::IDataVideo> GetImageFrame() const override;
    void SetImageSettings(const DovizIded::TranscalableImageInfo& info, const SP<Proc::IDataVideo>& frame,
                          bool imageChanged) override;
    void SetCollageSettings(const QRectF& rect, const QColor& color) override;
    void ChangeCenterPoint(const QPointF& offset) override;

    // Called on the helper's thread whenever resized pixels replace the picture.
    void SetPictureListener(std::function<void()> listener);
    // The picture holds the pixels of the latest resize asked for.
    bool IsPictureReady() const;
    // How many resizes were asked for.
    int GetPictureBuilds() const;
    // Makes the latest resize asked for here and now when it has not arrived yet: a picture flattened
    // into the photo (a save, an apply) must hold the cell's photo, not the stand-in shown meanwhile.
    void FinishPicture();

    // The cover factor of a source of size (w, h) for a target of size (tw, th).
    static double CoverFactor(double w, double h, double tw, double th);
    // The centre of a picture (a source of that size at that scale) whose cell changes from one size to
    // another: it moves with the picture's size, as SetCollageSettings moves it, and stays where the
    // picture covers the new cell. A centre not placed yet is given back as it is.
    static QPointF CenterForCell(const QPointF& centre, const QSize& source, double scale, const QSizeF& from,
                                 const QSizeF& to);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
