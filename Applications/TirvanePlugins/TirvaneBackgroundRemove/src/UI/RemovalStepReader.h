#pragma once

#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Tools/IToolsId.h>

#include <QRect>

namespace Zelbor {
namespace DovizIded {
class ForegroundInfo;
class IDovizIdedDrawer;
}  // namespace DovizIded
namespace Proc {
class IDataVideo;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// Reads the background-removal step from the document, which is its source of truth: 3 while its latest
// settings hold a removal, 2 while its latest step is the tool's prepared or painted edge selection, else
// 1; and the cut-out object and the object's box the steps work with.
class RemovalStepReader
{
public:
    // The removal in the document's latest settings (not anywhere in the live chain: after Apply the
    // removal lies in the image and the document is no longer in step 3).
    static bool HoldsRemoval(const DovizIded::SettingsCore& settings);
    static bool IsBackgroundRemoved(DovizIded::IDovizIdedDrawer* drawer);
    static bool IsEdgeAdjusted(DovizIded::IDovizIdedDrawer* drawer, DovizIded::IToolsId::Value tool);
    // The record as a cut-out object record, or null (with a warning) for a record of another kind.
    static const DovizIded::ForegroundInfo* AsForeground(const DovizIded::ShapeInfo& shape);
    // The box of what the selection covers as object (every value but none and background); empty when
    // it covers none.
    static QRect ObjectBox(const Proc::IDataVideo& mask);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
