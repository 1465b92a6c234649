#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <EditCore/Shapes/TranscalableImageInfo.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The placement of one cell's photograph: the cell's working record, the cell rectangle, the source frame
// and the picture the cell shows (the frame scaled to cover the cell, times the record's zoom). The
// operations that return a record return a changed copy of the working record.
class TIRVANECOLLAGE_EXPORT ICollageImageHelper
{
public:
    virtual ~ICollageImageHelper();

    virtual const DovizIded::ShapeInfoBase& GetImageSettings() const = 0;
    virtual DovizIded::ShapeInfoBase& GetImageSettings() = 0;
    virtual const DovizIded::TranscalableImageInfo& GetImageSettingsTyped() const = 0;
    virtual bool HasImage() const = 0;

    // Scale 1, centred on the picture the frame gives.
    virtual DovizIded::TranscalableImageInfo GetSettingsForFrame(const SP<Proc::IDataVideo>& frame) const = 0;
    virtual DovizIded::TranscalableImageInfo GetSettingsForScale(double scale) const = 0;
    // The centre as it lies after a quarter turn (or mirror) of the source.
    virtual DovizIded::TranscalableImageInfo AdjustOnRotateImage(bool clockwise) const = 0;
    virtual DovizIded::TranscalableImageInfo AdjustOnFlipImage(bool horizontal) const = 0;

    virtual QRectF GetItemRect() const = 0;
    // (0, 0, picture width, picture height).
    virtual QRectF GetImageRect() const = 0;
    virtual QImage GetImage() const = 0;
    // The picture made for another rectangle (the drag picture).
    virtual QImage GetImageInRect(const QRectF& rect) const = 0;
    virtual QPointF GetScaledCenter(double scale) const = 0;
    virtual SP<Proc::IDataVideo> GetImageFrame() const = 0;

    // A record the document reported; imageChanged: the frame is the cell's new source (may be null).
    virtual void SetImageSettings(const DovizIded::TranscalableImageInfo& info,
                                  const SP<Proc::IDataVideo>& frame, bool imageChanged) = 0;
    virtual void SetCollageSettings(const QRectF& rect, const QColor& color) = 0;
    // Pans by the offset, keeping the cell covered.
    virtual void ChangeCenterPoint(const QPointF& offset) = 0;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor
