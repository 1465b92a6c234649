#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Helpers/MaskInfo.h>
#include <EditCore/Shapes/IMaskContours.h>
#include <EditCore/Shapes/LassoInfoDetails.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <opencv2/core.hpp>

#include <bitset>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// Operations on selection masks: GRAY8 frames of the image's size, one byte a pixel. 0 is an unmarked
// pixel, 1 to 4 the index marks of BrushConstants, any other value a plain selection whose value is its
// coverage (255 full; the painters never write a plain coverage as 1 to 4). The operations work on cv::Mat
// headers over the mask's pixels.
class EDITCORE_EXPORT MaskOps
{
public:
    // A CV_8UC1 header over plane 0 of a GRAY8 frame (no copy), with the frame's row stride; an empty
    // matrix for a frame without pixels. DovizIdedException for another pixel format. The header over
    // const data must not be written through.
    static cv::Mat View(Proc::IDataVideo& frame);
    static cv::Mat View(const Proc::IDataVideo& frame);

    // A new GRAY8 frame of the size with every pixel 0.
    static SP<Proc::IDataVideo> CreateMask(std::uint32_t width, std::uint32_t height);
    // A new GRAY8 frame with the pixels of the mask.
    static SP<Proc::IDataVideo> CopyMask(const Proc::IDataVideo& mask);
    // A new GRAY8 frame holding a copy of a CV_8UC1 matrix; DovizIdedException for another type.
    static SP<Proc::IDataVideo> FromMat(const cv::Mat& mask);

    // 255 where the mask's value is one of the indices, 0 elsewhere; an empty list takes every non-zero
    // value.
    static cv::Mat Select(const cv::Mat& mask, const std::vector<int>& indices);
    // Some pixel Select would set.
    static bool HasMarks(const cv::Mat& mask, const std::vector<int>& indices);
    // The values the mask's pixels hold (bit v set: some pixel is v), in one pass.
    static std::bitset<256> Values(const cv::Mat& mask);
    // Some value of the set is one of the indices (an empty list: some value is not 0), as HasMarks on the
    // mask the set was taken of.
    static bool HasMarks(const std::bitset<256>& values, const std::vector<int>& indices);
    // The columns and rows of the non-zero pixels, both ends included; an empty box without any.
    static MaskInfo BoundingBox(const cv::Mat& mask);
    // The record of a selection step made with the mask: the mask and its bounding box (an empty record
    // for a null mask).
    static MaskInfo::MaskInfoEx SelectionRecord(const SP<Proc::IDataVideo>& mask);
    // The same record from the box of the mask's non-zero pixels known already (empty: none).
    static MaskInfo::MaskInfoEx SelectionRecord(const SP<Proc::IDataVideo>& mask, const cv::Rect& box);
    // Unmarked pixels become 255, every marked one 0.
    static void Invert(cv::Mat& mask);
    // +1 grows the marked area by one pixel (3x3 neighbourhood), a new pixel taking the largest value
    // around it; -1 shrinks it by one pixel, unmarking every pixel next to an unmarked one (the outside
    // of the image does not count as unmarked). Other directions change nothing.
    static void GrowShrink(cv::Mat& mask, int direction);
    // Every pixel is marked (false for an empty matrix).
    static bool CoversAll(const cv::Mat& mask);
    // A number above 0 that names the mask's size and values: equal masks give equal numbers, masks that
    // differ anywhere different ones (but for chance, one in about two thousand million). Stable between
    // runs, so a number kept in a saved document still names its mask.
    static int StateIndex(const cv::Mat& mask);
    // The two masks have the same size and values.
    static bool Equal(const cv::Mat& a, const cv::Mat& b);

    // The outlines of a region in image pixels: outer outlines and the outlines of holes, each with the
    // corner points of its boundary pixels. The region is the non-zero pixels of selected, plus the
    // pixels of values equal to foregroundIndex and minus those equal to backgroundIndex (indices above
    // 0; values may be empty, otherwise it has selected's size). A smoothing level above 0 (at most 10)
    // rounds the region's outline first, more for higher levels, without moving straight edges.
    // DovizIdedException when the sizes differ.
    // Draws lasso outlines into mask in list order: each outline's inside and boundary become value, or 0
    // for an outline that subtracts (so a later outline wins over an earlier one). Outlines of fewer than
    // three points draw nothing; points outside the mask are clipped.
    static void DrawLassos(cv::Mat& mask, const std::vector<LassoInfoDetails::Lasso>& lassos,
                           std::uint8_t value);
    static IMaskContours::Contours Contours(const cv::Mat& selected, const cv::Mat& values, int smoothing,
                                            int foregroundIndex, int backgroundIndex);

private:
    // The lookup table of Select: 255 for the chosen values.
    static cv::Mat SelectionTable(const std::vector<int>& indices);
};

}  // namespace DovizIded
}  // namespace Zelbor
