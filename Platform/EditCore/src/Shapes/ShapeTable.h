#pragma once

#include <EditCore/Shapes/ShapeInfoBase.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// One shape of a step: its record and its picture.
struct ShapeEntry
{
    ShapeInfoBase::ConstPtr record;
    SP<Proc::IDataVideo> frame;
    // Changes whenever the picture does; 0 without one.
    int revision = 0;
};

// The shapes of a step, in store order. Tables are immutable once shared: a changed table is a copy that
// shares the unchanged records and pictures.
using ShapeTable = std::vector<ShapeEntry>;
using ShapeTablePtr = std::shared_ptr<const ShapeTable>;
// Gives the table of the current step; called with the document's lock held.
using CurrentShapeTable = std::function<ShapeTablePtr()>;

// The shapes of a step of the history.
struct ShapeStep
{
    ShapeTablePtr table;
    // The step renders the custom frames of the image into it: they can no longer be returned from.
    bool clearsCustomFrames = false;
};

// The record is of one of the kinds of mask (ShapeType values or'ed together).
inline bool IsShapeKind(const ShapeInfoBase& record, std::int32_t mask)
{
    return (static_cast<std::int32_t>(record.GetShapeType()) & mask) != 0;
}

}  // namespace DovizIded
}  // namespace Zelbor
