#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Shapes/RenderingTypeBase.h>

#include <MediaCore/Settings/Color.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace CollageInfoDetails {

// The grid of a collage: Rows x Cols squares of CellWidth pixels, and the cells, each listing the grid
// squares it covers, numbered row by row (row * Cols + column).
struct EDITCORE_EXPORT CollageGridInfo
{
    bool operator==(const CollageGridInfo& other) const
    {
        return Rows == other.Rows && Cols == other.Cols && CellWidth == other.CellWidth &&
               Cells == other.Cells;
    }
    bool operator!=(const CollageGridInfo& other) const { return !(*this == other); }

    int Rows = 0;
    int Cols = 0;
    int CellWidth = 0;
    std::vector<std::vector<int>> Cells;
};

// An entry of a collage's item list (one per cell); it carries nothing of its own.
struct EDITCORE_EXPORT CollageItem
{
    bool operator==(const CollageItem&) const { return true; }
    bool operator!=(const CollageItem&) const { return false; }
};

// What a collage canvas draws: the background colour (between and around the cells), a second colour
// carried with the record, the corner factor of the cells, the spacing factor (spacing in pixels =
// ceil(min(canvas width, canvas height) * Width / 10)), the grid and the item list.
//
// Written under the keys of the collage presets: "Color", "SecondColor", "Radius", "Width", "Rows",
// "Cols", "CellWidth", "Cells" (one element per cell, {"<cell number>": "square,square,..."}) and
// "Items" (one empty element per item).
class EDITCORE_EXPORT RenderingType : public RenderingTypeBase, public CollageGridInfo
{
public:
    const CollageGridInfo& GetGrid() const { return *this; }
    CollageGridInfo& GetGrid() { return *this; }

    bool operator==(const RenderingType& other) const;
    bool operator!=(const RenderingType& other) const { return !(*this == other); }

    // Reading a cell list ignores what is not a whole number.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer);

    Proc::Color Color{255, 255, 255, 255};
    Proc::Color SecondColor{0, 0, 0, 255};
    double Radius = 0.0;
    double Width = 0.0;
    std::vector<CollageItem> Items;
};

}  // namespace CollageInfoDetails
}  // namespace DovizIded
}  // namespace Zelbor
