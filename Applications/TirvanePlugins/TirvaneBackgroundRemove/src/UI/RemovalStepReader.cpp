/*
 * Answers questions about the removal from the document's latest records and keeps no state of its
 * own. The step checks look at the latest settings, selection mask, paint record and mask record,
 * where index -1 stands for the latest one. The other two functions work on data handed to them:
 * one narrows a shape record to the cut-out object, the other scans a mask for the object's
 * extent.
 */
#include "UI/RemovalStepReader.h"

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterSelBrushRefineRemoveBackground.h>
#include <EditCore/Painters/SettingsPainterSelSmooth.h>
#include <EditCore/Shapes/ForegroundInfo.h>
#include <EditCore/Shapes/ShapeType.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <PictureParams/SettingsEffectRemoveBackground.h>

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

bool RemovalStepReader::HoldsRemoval(const DovizIded::SettingsCore& settings)
{
    // Entries can be null, so each pointer is tested before its class is read.
    for (const DovizIded::IEffectSettings::Ptr& effect : settings.GetEffectsSettings().GetEffects())
        if (effect && effect->GetClassId() == Proc::SettingsEffectRemoveBackground::CLASS_ID)
            return true;
    return false;
}

bool RemovalStepReader::IsBackgroundRemoved(DovizIded::IDovizIdedDrawer* drawer)
{
    // A null drawer counts as no removal.
    return drawer && HoldsRemoval(drawer->GetSettingsCore(-1));
}

bool RemovalStepReader::IsEdgeAdjusted(DovizIded::IDovizIdedDrawer* drawer, DovizIded::IToolsId::Value tool)
{
    if (!drawer || !drawer->GetSelectionMask(-1))
        return false;
    // The latest step is a selection step (painted, or a return that kept the selection), not the
    // step that applied a removal, which keeps the selection too.
    const bool keptByReturn = drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName() ==
                              DovizIded::DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RESET;
    if (!drawer->GetPaintRecord(-1).painter && !keptByReturn)
        return false;
    // Its selection is this tool's edge selection: prepared for the edge brushes, or painted by one of
    // them.
    const DovizIded::MaskInfo::MaskInfoEx record = drawer->GetMaskInfo(-1);
    // The painter is read from the local record, which must stay in scope for as long as this
    // reference is used.
    const SP<DovizIded::ISettingsPainter>& painter = record.GetSettingsPainter();
    if (!painter || painter->GetCurrentToolID() != tool)
        return false;
    return record.GetBlenderInitializer().GetMaskType() == 1 ||
           dynamic_cast<const DovizIded::SettingsPainterSelSmooth*>(painter.get()) != nullptr ||
           dynamic_cast<const DovizIded::SettingsPainterSelBrushRefineRemoveBackground*>(painter.get()) !=
               nullptr;
}

const DovizIded::ForegroundInfo* RemovalStepReader::AsForeground(const DovizIded::ShapeInfo& shape)
{
    // A null record takes this path too and is logged as kind 0.
    if (!shape || shape->GetShapeType() != DovizIded::ShapeTypeForeground) {
        LOG(WARNING) << "A record of kind " << (shape ? int(shape->GetShapeType()) : 0)
                     << " where the cut-out object was expected";
        return nullptr;
    }
    // The pointer owns nothing, so the caller has to keep the record alive while using it.
    return &shape->ToForegroundInfo();
}

QRect RemovalStepReader::ObjectBox(const Proc::IDataVideo& mask)
{
    // One byte of the plane is one pixel here, so widthBytes also serves as the width in pixels.
    const Proc::ConstPlane plane = mask.GetPlane(0);
    int left = -1, right = -1, top = -1, bottom = -1;
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        const std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < plane.widthBytes; ++x) {
            if (row[x] == 0 || row[x] == DovizIded::IDovizIdedBrush::INDEX_SELECT_BACKGROUND)
                continue;
            // right and bottom are kept one past the last hit. Hits in columns 2 to 4 and rows 1
            // to 3 give left 2, right 5, top 1 and bottom 4.
            left = left < 0 ? int(x) : std::min(left, int(x));
            right = std::max(right, int(x) + 1);
            // Rows are scanned downwards, so the first hit settles the top and the latest hit
            // moves the bottom.
            top = top < 0 ? int(y) : top;
            bottom = int(y) + 1;
        }
    }
    // QRect takes inclusive corners, hence the minus one: the example becomes (2,1) to (4,3), 3 by
    // 3 pixels.
    return left < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
