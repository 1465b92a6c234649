#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Shapes/IMaskContours.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <cstdint>
#include <mutex>

namespace Zelbor {
namespace DovizIded {

// An area of the image held as a mask of the image's size, with the image it was cut from. Shifting
// moves the area (its outlines and what it contains); the area image keeps the pixels of the original
// place.
class EDITCORE_EXPORT MaskContours : public virtual IMaskContours
{
public:
    // The area of the non-zero pixels of selected (its values the coverage the area image takes as
    // alpha), with the index values it was cut from (may be empty, otherwise selected's size) and the
    // BGRA image of the same size the area image comes from (may be null). The matrices are copied.
    // DovizIdedException for sizes or formats that do not fit.
    static SP<MaskContours> FromMask(const cv::Mat& selected, const cv::Mat& values,
                                     const SP<const Proc::IDataVideo>& image);
    // As FromMask without the copies: selected is taken as it is (the caller keeps no other header on
    // it), and the index values are those of valuesFrame, a GRAY8 mask of selected's size that nobody
    // changes while the area lives (it is kept with the area).
    static SP<MaskContours> FromSelection(cv::Mat selected, const SP<const Proc::IDataVideo>& valuesFrame,
                                          const SP<const Proc::IDataVideo>& image);
    // The closed polygon filled, its boundary included, clipped to the image; fewer than three points
    // give an empty area.
    static SP<MaskContours> FromPolygon(const IMaskContours::Contour& polygon, std::uint32_t width,
                                        std::uint32_t height, const SP<const Proc::IDataVideo>& image);
    // The rectangle with right and bottom exclusive, clipped to the image; an empty or inverted
    // rectangle gives an empty area.
    static SP<MaskContours> FromRectangle(int left, int right, int top, int bottom, std::uint32_t width,
                                          std::uint32_t height, const SP<const Proc::IDataVideo>& image);

    void Shift(int dx, int dy) override;
    // The outlines of the area at its shifted place (MaskOps::Contours).
    Contours GetContours(int smoothing, int foregroundIndex, int backgroundIndex) const override;
    // The bounding box of the area at its original place, in BGRA, alpha limited by the mask; null
    // without an image or an area.
    SP<const Proc::IDataVideo> GetAreaImage() const override;
    bool HasArea() const override;
    // The point lies in the image and in the shifted area.
    bool Contains(int x, int y) const override;
    // The wanted offset, on top of the current shift, limited per axis so that the area's bounding box
    // stays in the image; (0, 0) without an area.
    Point GetConstrainedShift(int dx, int dy) const override;

    // The area at its original place: non-zero inside.
    const cv::Mat& Selected() const { return m_selected; }
    int ShiftX() const;
    int ShiftY() const;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    MaskContours(cv::Mat selected, cv::Mat values, const SP<const Proc::IDataVideo>& image,
                 const SP<const Proc::IDataVideo>& valuesFrame = nullptr);

    static void CheckImage(const SP<const Proc::IDataVideo>& image, std::uint32_t width,
                           std::uint32_t height);

    // The frame whose pixels m_values shows, when they are not a copy of the area's own.
    const SP<const Proc::IDataVideo> m_valuesFrame;
    const cv::Mat m_selected;
    const cv::Mat m_values;
    const SP<const Proc::IDataVideo> m_image;
    // The box of the area at its original place.
    const MaskInfo m_box;
    mutable std::mutex m_mutex;
    int m_shiftX = 0;
    int m_shiftY = 0;
    RefCountImpl m_refCount;
};

}  // namespace DovizIded
}  // namespace Zelbor
