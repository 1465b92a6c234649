/*
 * Keeps painted patches in the scene until their summed area passes a budget, then drops them all
 * and reports false.
 */
#include <TirvaneDrawingTools/SceneItems/Patch/PatchList.h>

#include <TirvaneDrawingTools/SceneItems/Patch/PatchItemPixmap.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

PatchList::PatchList(QGraphicsScene* scene, const Util::ImageUtils& imageUtils)
    : m_scene(scene), m_imageUtils(imageUtils)
{
    // The text is what SLOT(Clear()) expands to, so renaming Clear breaks the connection without a
    // compile error.
    Util::ObjectsConnector::registerReceiver(
        TirvaneInt::IObjectsConnectorID::BEFORE_RESET_WORKSPACECONTROLLER, this, "1Clear()", false);
}

PatchList::~PatchList()
{
    Clear();
}

bool PatchList::addPixmap(const DovizIded::IDovizIdedDrawerPainter::PaintPatch& patch)
{
    if (!patch.frame) {
        LOG(INFO) << "Returned NULL frame when drawing patch.";
        return true;
    }
    // Tested before adding, so the patch that passes the budget is still shown; the next one is
    // refused.
    if (m_areaTotal > AREA_BUDGET) {
        m_areaTotal = 0;
        LOG(INFO) << "Patch size too big! Reset picture.";
        Clear();
        return false;
    }
    m_items.push_back(std::make_shared<PatchItemPixmap>(*m_scene, patch, m_imageUtils));
    const std::uint32_t area = (patch.right - patch.left) * (patch.bottom - patch.top);
    m_areaTotal += area;
    return true;
}

void PatchList::Clear()
{
    // Removes the newest patch first.
    while (!m_items.empty())
        m_items.pop_back();
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
