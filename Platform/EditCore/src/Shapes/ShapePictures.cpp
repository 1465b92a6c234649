/*
 * Composes pictures by viewing frames as OpenCV matrices of BGRA pixels, with no state kept
 * between calls except one lookup table built on first use. For a replaced background, Background
 * gives the canvas, CutOut the object, and LayOver warps the object and blends it onto the canvas.
 * For a collage, ComposeCollage takes rectangles from CollageCells, settles each photograph's
 * position with CoveringCentre, scales it with PlaceInCell and blends it through RoundedMask.
 * Place works differently: it grows the canvas around a rendered shape and replaces pixels instead
 * of blending. The views share memory with their frames, so OpenCV calls that write into one rely
 * on its size and type already being right.
 */
#include "Shapes/ShapePictures.h"

#include "Paint/MaskOps.h"
#include "Render/FrameTools.h"

#include <EditCore/Drawer/BrushConstants.h>
#include <EditCore/Exceptions/DovizIdedException.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IVarInputEffectVideo.h>
#include <MediaCore/Settings/ImplNames.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

// The longest canvas side Place accepts, itself included. It is 64-bit so that it compares with
// Place's 64-bit extents without narrowing them.
constexpr std::int64_t MAX_SIDE = 32767;

// Neither side may be negative: the cast to unsigned would turn -1 into 4294967295.
Conf::FrameInfo SizeOf(int width, int height)
{
    Conf::FrameInfo info;
    info.width = static_cast<std::uint32_t>(width);
    info.height = static_cast<std::uint32_t>(height);
    return info;
}

// The object's coverage for each selection value.
cv::Mat CoverageTable()
{
    cv::Mat table(1, 256, CV_8U);
    // The few label values are replaced and the rest pass through as plain coverage, so 200 stays
    // 200. Without the replacement a foreground mark of 1 would count as coverage 1 of 255, almost
    // nothing.
    for (int v = 0; v < 256; ++v) {
        std::uint8_t coverage = static_cast<std::uint8_t>(v);
        if (v == BrushConstants::INDEX_SELECT_FOREGROUND || v == BrushConstants::INDEX_SELECT_FOUND)
            coverage = 255;
        else if (v == BrushConstants::INDEX_SELECT_BACKGROUND)
            coverage = 0;
        else if (v == BrushConstants::INDEX_SELECT_REFINE_EDGE)
            coverage = 128;
        table.at<std::uint8_t>(v) = coverage;
    }
    return table;
}

// src over dst (both BGRA, one size), in place; weights (CV_8U, same size) scale src's alpha when given.
void BlendOver(cv::Mat& dst, const cv::Mat& src, const cv::Mat& weights = cv::Mat())
{
    // Colours are stored unmultiplied, so each is weighted by its alpha and divided by the
    // resulting alpha. Source 200 at alpha 128 over an opaque 100 gives outA = 128 + 255 * 127 /
    // 255 = 255 and a colour of (25600 + 12700) / 255 = 150.
    for (int y = 0; y < dst.rows; ++y) {
        cv::Vec4b* d = dst.ptr<cv::Vec4b>(y);
        const cv::Vec4b* s = src.ptr<cv::Vec4b>(y);
        const std::uint8_t* w = weights.empty() ? nullptr : weights.ptr<std::uint8_t>(y);
        for (int x = 0; x < dst.cols; ++x) {
            // The weight lowers the source's alpha before the shortcuts below are tried, so an
            // opaque pixel under weight 128 is blended at alpha 128, and one under weight 0 leaves
            // dst untouched.
            int a = s[x][3];
            if (w != nullptr)
                a = a * w[x] / 255;
            if (a == 0)
                continue;
            // A fully opaque source hides whatever dst holds, so the copy gives the result of the
            // blend without its divisions.
            if (a == 255) {
                d[x] = s[x];
                continue;
            }
            const int da = d[x][3];
            const int outA = a + da * (255 - a) / 255;
            if (outA == 0) {
                d[x] = cv::Vec4b(0, 0, 0, 0);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                d[x][c] = static_cast<std::uint8_t>((s[x][c] * a + d[x][c] * da * (255 - a) / 255) / outA);
            d[x][3] = static_cast<std::uint8_t>(outA);
        }
    }
}

// A cell-sized weight mask: 255 inside the rectangle with rounded corners of that radius.
cv::Mat RoundedMask(int width, int height, double radius)
{
    cv::Mat mask(height, width, CV_8U, cv::Scalar(0));
    // The radius is held to half the shorter side, so opposite corners cannot overlap and the
    // rectangle widths below cannot turn negative. A 100 x 60 cell with radius 50 gets r = 30.
    const int r = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(width, height) / 2);
    if (r == 0) {
        mask.setTo(255);
        return mask;
    }
    // Two crossing bars cover everything but four r x r corners, which the circles then fill. The
    // far centres lie at width - 1 - r and height - 1 - r because the last pixel is width - 1, so
    // each circle just touches the cell's edge; LINE_AA gives the curve partial weights.
    cv::rectangle(mask, cv::Rect(r, 0, width - 2 * r, height), cv::Scalar(255), cv::FILLED);
    cv::rectangle(mask, cv::Rect(0, r, width, height - 2 * r), cv::Scalar(255), cv::FILLED);
    for (const cv::Point& centre : {cv::Point(r, r), cv::Point(width - 1 - r, r),
                                    cv::Point(r, height - 1 - r), cv::Point(width - 1 - r, height - 1 - r)})
        cv::circle(mask, centre, r, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
    return mask;
}

// Shrinks four-byte pixels by a whole factor of at most 16: each pixel of shrunk (already of its size) the
// rounded mean of its factor x factor block of photo's. The block's rows are summed in vectors of 16-bit
// sums, its columns four channels at a time in one 64-bit word (a channel's sum stays below 65536).
void ShrinkByWholeFactor(const cv::Mat& photo, int factor, cv::Mat& shrunk)
{
    // The caller must pass a photo of exactly shrunk's size times factor, since no bounds are
    // checked here. PlaceInCell ensures this by cutting the block out first.
    const int blockBytes = shrunk.cols * factor * 4;
    // The 16-bit limit sets the largest factor: 16 * 16 * 255 = 65280, plus 128 for rounding, is
    // 65408 and still fits, while a factor of 17 could reach 73695 and carry into the neighbouring
    // channel.
    const auto area = static_cast<std::uint64_t>(factor) * factor;
    // floor(n / area) as (n x magic) >> 32, exact for the sums there can be.
    const std::uint64_t magic = ((std::uint64_t{1} << 32) + area - 1) / area;
    // Puts area / 2 into each of the four 16-bit lanes, so the truncating division rounds to
    // nearest. With factor 3 a channel sum of 905 becomes 909, and 909 / 9 gives 101 instead of
    // 100.
    const std::uint64_t half = area / 2 * 0x0001000100010001ULL;
    const auto rows = static_cast<std::uint32_t>(shrunk.rows);
    FrameTools::ForEachBand(
        rows, FrameTools::GetBandRows(static_cast<std::uint64_t>(blockBytes) * factor, rows),
        [&](std::uint32_t first, std::uint32_t count) {
            // Each band has its own buffer of column sums and writes only its own output rows, so
            // bands share nothing they write to.
            std::vector<std::uint16_t> sums(static_cast<std::size_t>(blockBytes));
            for (std::uint32_t y = first; y < first + count; ++y) {
                const int top = static_cast<int>(y) * factor;
                int i = 0;
#if CV_SIMD
                // A vector of bytes widens into two vectors of 16-bit sums, which is why high is
                // stored LANES / 2 elements after low. A column adds up at most 16 bytes, 4080 in
                // all, so the lanes cannot overflow.
                constexpr int LANES = cv::v_uint8::nlanes;
                for (; i + LANES <= blockBytes; i += LANES) {
                    cv::v_uint16 low;
                    cv::v_uint16 high;
                    cv::v_expand(cv::vx_load(photo.ptr<std::uint8_t>(top) + i), low, high);
                    for (int r = 1; r < factor; ++r) {
                        cv::v_uint16 nextLow;
                        cv::v_uint16 nextHigh;
                        cv::v_expand(cv::vx_load(photo.ptr<std::uint8_t>(top + r) + i), nextLow, nextHigh);
                        low += nextLow;
                        high += nextHigh;
                    }
                    cv::v_store(sums.data() + i, low);
                    cv::v_store(sums.data() + i + LANES / 2, high);
                }
#endif
                // Sums the bytes left over when blockBytes is no multiple of the vector length, or
                // the whole row when there is no SIMD; i carries on from where the vector loop
                // stopped.
                for (; i < blockBytes; ++i) {
                    unsigned sum = 0;
                    for (int r = 0; r < factor; ++r)
                        sum += photo.ptr<std::uint8_t>(top + r)[i];
                    sums[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(sum);
                }
                std::uint8_t* out = shrunk.ptr<std::uint8_t>(static_cast<int>(y));
                const std::uint16_t* block = sums.data();
                for (int x = 0; x < shrunk.cols; ++x, block += 4 * factor) {
                    std::uint64_t total = half;
                    for (int j = 0; j < factor; ++j) {
                        std::uint64_t pixel;
                        // Four neighbouring 16-bit sums, one pixel's channels, are read as one
                        // word. memcpy does it without alignment or aliasing trouble, and one
                        // 64-bit addition then adds all four.
                        std::memcpy(&pixel, block + 4 * j, sizeof(pixel));
                        total += pixel;
                    }
                    // The load above and the store here use the same lane order on a little-endian
                    // machine: channel 0 sits in the lowest 16 bits, so shifting by 16 * c brings
                    // out channel c.
                    for (int c = 0; c < 4; ++c)
                        out[4 * x + c] =
                            static_cast<std::uint8_t>((((total >> (16 * c)) & 0xFFFF) * magic) >> 32);
                }
            }
        });
}

// One coordinate of a cell photograph's centre, kept where the photograph (of length shown once scaled)
// covers the cell (of length cell), as the collage cell on screen keeps it.
double CoveringCentre(double centre, double cell, double shown)
{
    // The small addend keeps a length such as 149.9999999999, meant as 150, from being floored to
    // 149. For a cell of 100 and a length of 150 the centre may lie from 50 to 100: 20 becomes 50,
    // 130 becomes 100 and 80 stays. When the length equals the cell's, 50 is the only position
    // left.
    const double length = std::floor(shown + 1e-9);
    if (cell / 2 - centre > 0)
        return std::round(cell / 2);
    if (centre > length - cell / 2)
        return std::round(length - cell / 2);
    return centre;
}

// Draws the photograph into a cell-sized picture: its pixel (u, v) lands at (u * scale + left,
// v * scale + top). Bilinear sampling of a shrunk photograph would skip pixels (fine detail aliases), so
// a shrink first takes the part the cell shows down to its size by area, and only the remainder (a scale
// near 1 and the sub-pixel offset) is left to the bilinear warp.
void PlaceInCell(const cv::Mat& photo, double scale, double left, double top, cv::Mat& shown)
{
    // Enlarging skips no photograph pixels, so one bilinear warp is enough. The matrix maps
    // photograph to cell; warpAffine inverts it itself, and what lies outside the photograph
    // becomes transparent.
    if (scale >= 1.0) {
        const cv::Matx23d transform(scale, 0.0, left, 0.0, scale, top);
        cv::warpAffine(photo, shown, cv::Mat(transform), shown.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar(0, 0, 0, 0));
        return;
    }
    // A whole number of photograph pixels per cell pixel, the cell's pixels starting on photograph pixels and
    // all within it: each cell pixel is the mean of its own block, taken straight into the cell.
    const double factor = 1.0 / scale;
    // Scale 0.25 with left = -10 gives factor 4 and originX 40, so a cell 100 wide reads
    // photograph columns 40 to 439. The tolerances absorb floating-point error in the division,
    // and the bound of 16 is the limit of ShrinkByWholeFactor's 16-bit sums.
    const double whole = std::round(factor);
    const double originX = -left * factor;
    const double originY = -top * factor;
    const auto isWhole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    if (whole >= 2.0 && whole <= 16.0 && std::abs(factor - whole) < 1e-9 * whole && isWhole(originX) &&
        isWhole(originY)) {
        const cv::Rect block(static_cast<int>(std::lround(originX)), static_cast<int>(std::lround(originY)),
                             static_cast<int>(whole) * shown.cols, static_cast<int>(whole) * shown.rows);
        // A block reaching past the photograph would read outside its pixels, so such a cell goes
        // on to the general path, which can leave the uncovered part transparent.
        if ((block & cv::Rect(0, 0, photo.cols, photo.rows)) == block) {
            ShrinkByWholeFactor(photo(block), static_cast<int>(whole), shown);
            return;
        }
    }
    // The photograph's pixels the cell shows, with a margin for the warp's interpolation.
    const int x0 = static_cast<int>(std::floor(-left / scale)) - 2;
    const int y0 = static_cast<int>(std::floor(-top / scale)) - 2;
    const int x1 = static_cast<int>(std::ceil((shown.cols - left) / scale)) + 2;
    const int y1 = static_cast<int>(std::ceil((shown.rows - top) / scale)) + 2;
    const cv::Rect part = cv::Rect(x0, y0, x1 - x0, y1 - y0) & cv::Rect(0, 0, photo.cols, photo.rows);
    // The photograph lies wholly outside the cell. The picture must still be cleared, as it
    // arrives with its pixels unset, and resize would fail on an empty part.
    if (part.empty()) {
        shown.setTo(cv::Scalar(0, 0, 0, 0));
        return;
    }
    // The size is rounded to whole pixels, so the real shrink differs slightly from scale: a part
    // 254 wide at 0.4 is 101.6, made 102. That is why fx and fy are measured again below and the
    // warp makes up the rest, here 0.4 / (102 / 254), about 0.996.
    const cv::Size size(std::max(1, static_cast<int>(std::lround(part.width * scale))),
                        std::max(1, static_cast<int>(std::lround(part.height * scale))));
    cv::Mat shrunk;
    cv::resize(photo(part), shrunk, size, 0, 0, cv::INTER_AREA);
    // Shrunk pixel p stands for the photograph's pixel (p + 0.5) / f - 0.5 + part.x.
    const double fx = static_cast<double>(size.width) / part.width;
    const double fy = static_cast<double>(size.height) / part.height;
    const cv::Matx23d transform(scale / fx, 0.0, (0.5 / fx - 0.5 + part.x) * scale + left,  //
                                0.0, scale / fy, (0.5 / fy - 0.5 + part.y) * scale + top);
    cv::warpAffine(shrunk, shown, cv::Mat(transform), shown.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(0, 0, 0, 0));
}

}  // namespace

SP<Proc::IDataVideo> ShapePictures::Filled(const Conf::FrameInfo& size, const Proc::Color& color)
{
    SP<Proc::IDataVideo> frame = FrameTools::CreateFrame(FrameTools::WORKING_FORMAT, size);
    // The scalar lists blue first to match the BGRA pixels.
    FrameTools::PixelView(*frame).setTo(cv::Scalar(color.b, color.g, color.r, color.a));
    return frame;
}

SP<Proc::IDataVideo> ShapePictures::CutOut(const SP<Proc::IDataVideo>& frame,
                                           const SP<Proc::IDataVideo>& mask,
                                           const Proc::SettingsEffectRemoveBackground& values,
                                           const SP<Proc::IDataVideo>& background)
{
    // The result separates two outcomes: null means that the mask marks nothing, while a removal
    // that yields no object throws.
    const Conf::FrameInfo& size = *frame->GetFrameInfo();
    SP<Proc::IDataVideo> coverage = MaskOps::CreateMask(size.width, size.height);
    if (mask && mask->GetFrameInfo()->width == size.width && mask->GetFrameInfo()->height == size.height) {
        // The table is built once, on the first call that has a fitting mask, and is only read
        // afterwards.
        static const cv::Mat table = CoverageTable();
        cv::Mat view = MaskOps::View(*coverage);
        // LUT writes into the coverage frame's own memory because view already has the size and
        // type it wants. The caller's mask is left as it was.
        cv::LUT(MaskOps::View(*mask), table, view);
        if (cv::countNonZero(view) == 0)
            return nullptr;
    } else {
        MaskOps::View(*coverage).setTo(255);
    }
    const SP<Proc::IVarInputEffectVideo> removal =
        Core::CoreManager::Instance().GetEffectFactory()->CreateVarInputEffect(
            Proc::SettingsEffectRemoveBackground::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    removal->SetSettings(values);
    // The inputs are told apart by position, so a null background still takes the third slot.
    std::vector<SP<Proc::IDataVideo>> frames = {frame, coverage, background};
    const SP<Proc::IDataVideo> object = removal->Process(frames);
    if (!object)
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException("the background removal gave no object")));
    return FrameTools::ToWorkingFormat(object);
}

SP<Proc::IDataVideo> ShapePictures::Background(const Conf::FrameInfo& size, const Proc::Color& color,
                                               const SP<Proc::IDataVideo>& image)
{
    if (!image)
        return Filled(size, color);
    // Starts transparent and ignores color when there is an image, so transparent parts of the
    // image stay transparent.
    SP<Proc::IDataVideo> frame = Filled(size, Proc::Color(0, 0, 0, 0));
    const cv::Mat source = FrameTools::PixelView(*FrameTools::ToWorkingFormat(image));
    if (source.empty())
        return frame;
    // The larger ratio makes both sides reach the canvas. An image of 400 x 200 on a canvas of 100
    // x 100 takes 0.5 and not 0.25, becomes 200 x 100, and is cut from column 50.
    const double cover = std::max(static_cast<double>(size.width) / source.cols,
                                  static_cast<double>(size.height) / source.rows);
    // Rounding up keeps the scaled image from falling a pixel short of the canvas, which would
    // make the crop below smaller than the frame it is copied into.
    const int width = std::max(1, static_cast<int>(std::ceil(source.cols * cover)));
    const int height = std::max(1, static_cast<int>(std::ceil(source.rows * cover)));
    cv::Mat scaled;
    cv::resize(source, scaled, cv::Size(width, height), 0, 0,
               cover < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    const cv::Rect shown((width - static_cast<int>(size.width)) / 2,
                         (height - static_cast<int>(size.height)) / 2, static_cast<int>(size.width),
                         static_cast<int>(size.height));
    scaled(shown & cv::Rect(0, 0, width, height)).copyTo(FrameTools::PixelView(*frame));
    return frame;
}

void ShapePictures::LayOver(Proc::IDataVideo& canvas, const Proc::IDataVideo& object,
                            const Proc::SettingsEffectRemoveBackground& values, double angle)
{
    cv::Mat target = FrameTools::PixelView(canvas);
    const cv::Mat pixels = FrameTools::PixelView(object);
    const double radians = angle * CV_PI / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double sx = values.ScaleX;
    const double sy = values.ScaleY;
    const double ox = pixels.cols / 2.0;
    const double oy = pixels.rows / 2.0;
    const double tx = values.PositionX * target.cols;
    const double ty = values.PositionY * target.rows;
    // Scale about the object's centre, turn it clockwise (y grows downwards), put the centre at (tx, ty).
    const cv::Matx23d transform(c * sx, -s * sy, tx - (c * sx * ox - s * sy * oy),  //
                                s * sx, c * sy, ty - (s * sx * ox + c * sy * oy));

    // The warp goes to a picture of its own because it also writes the transparent border; warping
    // straight into the canvas would wipe out everything around the object.
    cv::Mat placed(target.size(), CV_8UC4);
    cv::warpAffine(pixels, placed, cv::Mat(transform), target.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar(0, 0, 0, 0));
    BlendOver(target, placed);
}

std::vector<cv::Rect> ShapePictures::CollageCells(const CollageInfoDetails::RenderingType& collage, int width,
                                                  int height)
{
    std::vector<cv::Rect> cells;
    if (collage.Rows <= 0 || collage.Cols <= 0 || width <= 0 || height <= 0)
        return cells;
    // On 1000 x 800 with Width 0.5, 3 columns and 2 rows, the spacing is 40, a unit is (1000 - 80
    // - 80) / 3 = 280 wide and (800 - 80 - 40) / 2 = 340 high.
    const double spacing = std::ceil(std::min(width, height) * collage.Width / 10.0);
    const double unitWidth = (width - 2 * spacing - (collage.Cols - 1) * spacing) / collage.Cols;
    const double unitHeight = (height - 2 * spacing - (collage.Rows - 1) * spacing) / collage.Rows;
    for (const std::vector<int>& units : collage.Cells) {
        // An unusable cell still takes its place in the list, because ComposeCollage looks
        // rectangles up by CellIndex and a dropped entry would shift those after it.
        if (units.empty() || units.front() < 0 || units.back() < 0) {
            cells.emplace_back();
            continue;
        }
        // Units are numbered row by row, and only the first and last are read, so they must be the
        // top left and bottom right ones. In the grid above, units 1 to 2 give x = 360 and width 2
        // * 280 + 40 = 600, ending at 960, one spacing before the edge.
        const int c0 = units.front() % collage.Cols;
        const int r0 = units.front() / collage.Cols;
        const int c1 = units.back() % collage.Cols;
        const int r1 = units.back() / collage.Cols;
        const double x = spacing + c0 * (unitWidth + spacing);
        const double y = spacing + r0 * (unitHeight + spacing);
        const double w = (c1 - c0 + 1) * unitWidth + (c1 - c0) * spacing;
        const double h = (r1 - r0 + 1) * unitHeight + (r1 - r0) * spacing;
        const cv::Rect cell(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                            static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
        // Rounding position and size separately can overshoot the canvas by a pixel. The clipping
        // keeps each rectangle valid as a region of the canvas, and a cell wholly outside becomes
        // empty.
        cells.push_back(cell & cv::Rect(0, 0, width, height));
    }
    return cells;
}

void ShapePictures::ComposeCollage(Proc::IDataVideo& canvas, const CollageInfoDetails::RenderingType& collage,
                                   const std::vector<CellPicture>& cells)
{
    cv::Mat target = FrameTools::PixelView(canvas);
    target.setTo(cv::Scalar(collage.Color.b, collage.Color.g, collage.Color.r, collage.Color.a));
    const std::vector<cv::Rect> rects = CollageCells(collage, target.cols, target.rows);
    for (const CellPicture& cell : cells) {
        if (cell.placement == nullptr || !cell.picture || cell.placement->CellIndex >= rects.size())
            continue;
        const cv::Rect& rect = rects[cell.placement->CellIndex];
        // Held while its pixels are read: a photograph of another format is a new frame.
        const SP<Proc::IDataVideo> working = FrameTools::ToWorkingFormat(cell.picture);
        const cv::Mat photo = FrameTools::PixelView(*working);
        // Checked before the divisions below, which need a photograph with pixels.
        if (rect.empty() || photo.empty())
            continue;
        const double cover = std::max(static_cast<double>(rect.width) / photo.cols,
                                      static_cast<double>(rect.height) / photo.rows);
        // A scale of zero or less is taken as 1, the size at which the photograph just covers its
        // cell.
        const double scale = cover * (cell.placement->Scale > 0.0 ? cell.placement->Scale : 1.0);
        const bool placed = cell.placement->IsPlaced();
        // A centre from another cell size (an older layout) could leave part of the cell bare: the cell is
        // always covered, as it shows on screen.
        const double cx = placed ? CoveringCentre(cell.placement->CenterX, rect.width, photo.cols * scale)
                                 : photo.cols * scale / 2.0;
        const double cy = placed ? CoveringCentre(cell.placement->CenterY, rect.height, photo.rows * scale)
                                 : photo.rows * scale / 2.0;
        cv::Mat shown(rect.size(), CV_8UC4);
        // The offset brings the chosen centre to the middle of the cell: with a cell 100 wide and
        // cx = 80, left is -30 and the scaled photograph shows from its column 30.
        PlaceInCell(photo, scale, rect.width / 2.0 - cx, rect.height / 2.0 - cy, shown);
        // A view into the canvas, so blending into it changes the canvas itself. The collage's
        // colour stays visible at the rounded corners and through transparent pixels of the
        // photograph.
        cv::Mat area = target(rect);
        BlendOver(
            area, shown,
            RoundedMask(rect.width, rect.height, std::min(rect.width, rect.height) * collage.Radius * 0.5));
    }
}

bool ShapePictures::IsInPlace(const Proc::IDataVideo& image, const IShapeRenderer::Result& result)
{
    // Compares the frame's identity, not its pixels: a copy with equal content counts as a change
    // and goes through Place.
    const Conf::FrameInfo& info = *image.GetFrameInfo();
    return result.frame.get() == &image && result.x == 0 && result.y == 0 &&
           static_cast<std::int64_t>(result.width) == info.width &&
           static_cast<std::int64_t>(result.height) == info.height;
}

SP<Proc::IDataVideo> ShapePictures::Place(const Proc::IDataVideo& image, const IShapeRenderer::Result& result,
                                          int& dx, int& dy)
{
    const cv::Mat source = FrameTools::PixelView(image);
    // Widened to 64 bits so that adding a width to a far-off position cannot overflow before the
    // limit is checked.
    const std::int64_t x = result.x;
    const std::int64_t y = result.y;
    // The canvas is the union of the image and the result's rectangle, so it never loses part of
    // the image. For an image of 800 x 600 and a result of 200 x 100 at (-50, 20), left is -50 and
    // right 800: the canvas is 850 x 600 and dx is 50.
    const std::int64_t left = std::min<std::int64_t>(0, x);
    const std::int64_t top = std::min<std::int64_t>(0, y);
    const std::int64_t right = std::max<std::int64_t>(source.cols, x + result.width);
    const std::int64_t bottom = std::max<std::int64_t>(source.rows, y + result.height);
    // Checked before anything is allocated and before dx and dy are written, so after a throw they
    // keep the caller's values.
    if (right - left > MAX_SIDE || bottom - top > MAX_SIDE)
        BOOST_THROW_EXCEPTION(AddStack(DovizIdedException("The rendered shape makes the image too large"))
                              << TagDovizIdedErrorCode(NotEnoughMemory));
    dx = static_cast<int>(-left);
    dy = static_cast<int>(-top);
    const cv::Size size(static_cast<int>(right - left), static_cast<int>(bottom - top));
    SP<Proc::IDataVideo> canvas = Filled(SizeOf(size.width, size.height), Proc::Color(0, 0, 0, 0));
    cv::Mat target = FrameTools::PixelView(*canvas);
    source.copyTo(target(cv::Rect(dx, dy, source.cols, source.rows)));

    cv::Mat rendered = FrameTools::PixelView(*FrameTools::ToWorkingFormat(result.frame));
    // The result's position moves by the same offset as the image; in the example above it goes
    // from (-50, 20) to (0, 20).
    const cv::Rect rect(static_cast<int>(x - left), static_cast<int>(y - top), result.width, result.height);
    if (rendered.size() != rect.size()) {
        cv::Mat scaled;
        cv::resize(rendered, scaled, rect.size(), 0, 0, cv::INTER_LINEAR);
        rendered = scaled;
    }
    // A copy and not a blend: transparent pixels of the result also replace what the image had
    // there.
    rendered.copyTo(target(rect));
    return canvas;
}

}  // namespace DovizIded
}  // namespace Zelbor
