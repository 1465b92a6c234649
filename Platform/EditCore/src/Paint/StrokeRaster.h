#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Painters/SettingsBrush.h>

#include <PictureParams/SettingsEffectMorphology.h>

#include <opencv2/core.hpp>

#include <bitset>
#include <cstdint>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The pixel work of the painter's strokes on OpenCV mats: dabs, lines, filled shapes, the magic wand, the
// clone stamp, the edge-refinement band and the object search of background removal.
//
// The selection mask is CV_8UC1: 0 is unmarked, 1 to 4 are the BrushConstants indices (hard marks), and
// under SettingsBrush::PLAIN_SELECTION a byte is the coverage of a plain soft selection. A plain byte is
// never one of the indices: a coverage of 1 to 4 is painted as 5, and an erased value below 5 becomes 0.
// Functions that change a mat return the rectangle they changed, clipped to the mat (an empty rectangle
// when nothing changed), so that the caller can cut patches. Mats of the wrong type throw
// DovizIdedException.
class EDITCORE_EXPORT StrokeRaster
{
public:
    // A round dab of diameter brush.GetSize() centred at centre. Its coverage is the opacity times a
    // falloff that is 1 inside the hard core and falls smoothly to 0 at the rim (softness 0: a hard edge,
    // 100: soft from the centre). Under PLAIN_SELECTION the mask takes the larger of itself and the
    // coverage (erasing scales it by 255 - coverage); with an index, pixels of coverage 128 or more take
    // the index (erasing: 0).
    static cv::Rect Dab(cv::Mat& mask, cv::Point centre, const SettingsBrush& brush, std::uint8_t value,
                        bool erase);
    // Dabs from `from` to `to` no further apart than max(1, size / 4), so that the stroke has no gaps;
    // the dab at `from` is not repeated. Returns the union of the changed rectangles.
    static cv::Rect Line(cv::Mat& mask, cv::Point from, cv::Point to, const SettingsBrush& brush,
                         std::uint8_t value, bool erase);
    // The filled closed polygon, its boundary included; fewer than 3 points change nothing. The pixels
    // inside take value (erasing: 0); under PLAIN_SELECTION the larger of themselves and the opacity.
    static cv::Rect Polygon(cv::Mat& mask, const std::vector<cv::Point>& points, const SettingsBrush& brush,
                            std::uint8_t value, bool erase);
    // The rectangle spanned by two corner pixels (both included, in any order) with its corners rounded
    // by radiusPercent percent of half its shorter side (0 or less: square, above 100: 100); filled like
    // Polygon.
    static cv::Rect RoundedRectangle(cv::Mat& mask, cv::Point corner1, cv::Point corner2, int radiusPercent,
                                     const SettingsBrush& brush, std::uint8_t value, bool erase);
    // The magic wand at seed on a BGRA or BGR image: the connected area (connectivity 4, otherwise 8)
    // whose blue, green and red each differ from the seed's by at most tolerance, cleaned up with the
    // morphology (operation 0: none), then filled into the mask like Polygon. A seed outside the image
    // changes nothing.
    static cv::Rect Wand(const cv::Mat& image, cv::Mat& mask, cv::Point seed, int tolerance,
                         const Proc::SettingsEffectMorphology& cleanup, int connectivity,
                         const SettingsBrush& brush, std::uint8_t value, bool erase);
    // The clone stamp: a dab at centre on the BGRA target whose pixels blend towards the BGRA source (of
    // the target's size) at the point minus offset (offset = destination minus source), weighted by the
    // dab's plain-selection coverage times intensity / 100 (0 to 100). Pixels whose source point lies
    // outside the image stay as they are.
    static cv::Rect CloneDab(cv::Mat& target, const cv::Mat& source, cv::Point centre, cv::Point offset,
                             const SettingsBrush& brush, int intensity);
    // The band of edge refinement: a CV_8UC1 mat of the mask's size, 255 for the pixels within width
    // pixels of the border between the object (INDEX_SELECT_FOREGROUND or INDEX_SELECT_FOUND) and the
    // rest, 0 elsewhere; an empty mat when the mask has no object. The mask is not changed.
    static cv::Mat EdgeBand(const cv::Mat& mask, int width);
    // The longer side of the copy the object search runs on, and of the reduced copy of its quick first
    // pass.
    static constexpr int OBJECT_SEARCH_EXTENT = 512;
    static constexpr int QUICK_SEARCH_EXTENT = 96;

    // Finds the object from the object marks (INDEX_SELECT_FOREGROUND) and background marks
    // (INDEX_SELECT_BACKGROUND) of the mask on a BGRA or BGR image: unmarked and INDEX_SELECT_FOUND pixels
    // become INDEX_SELECT_FOUND where they belong to the object and 0 elsewhere; marks and other values
    // stay. The search runs on a copy whose longer side is at most OBJECT_SEARCH_EXTENT pixels. Without
    // both kinds of marks the found pixels become 0. Returns the whole mat when anything changed.
    static cv::Rect FindObject(const cv::Mat& image, cv::Mat& mask);
    // The BGR copy of a BGRA or BGR image that the object search runs on: its longer side at most extent.
    static cv::Mat SearchImage(const cv::Mat& image, int extent);
    // The size SearchImage gives an image of the given size.
    static cv::Size SearchSize(cv::Size image, int extent);

    // The object and background marks of a mask reduced to a size: a small pixel is marked (255) when a
    // pixel of the mask that falls in it is.
    struct Marks
    {
        cv::Mat object;
        cv::Mat background;
        // Whether the mask holds marks of both kinds.
        bool Both() const;
    };
    static Marks ReduceMarks(const cv::Mat& mask, cv::Size size);

    // What the write of a search's result saw of the whole mask after it: the values it holds and the
    // box of its non-zero pixels (empty without any).
    struct MaskSummary
    {
        std::bitset<256> values;
        cv::Rect box;
    };

    // FindObject on a search image made by SearchImage from an image of the mask's size (or from such a
    // search image, to a smaller extent). searched (when given) tells whether both kinds of marks were
    // there, so that the search ran; summary (when given) is filled from the mask as it is left.
    static cv::Rect FindObjectOn(const cv::Mat& search, cv::Mat& mask, bool* searched = nullptr,
                                 MaskSummary* summary = nullptr);
    // FindObjectOn with the mask's marks reduced to the search image's size already.
    static cv::Rect FindObjectOn(const cv::Mat& search, const Marks& marks, cv::Mat& mask, bool* searched,
                                 MaskSummary* summary);
    // The INDEX_SELECT_FOUND pixels of the mask become 0, as FindObject makes them without both kinds of
    // marks. Returns whether anything changed; summary (when given) is filled as by FindObjectOn.
    static bool DropFound(cv::Mat& mask, MaskSummary* summary = nullptr);
};

}  // namespace DovizIded
}  // namespace Zelbor
