#include <TirvaneBackgroundRemove/DrawingTool/DrawingToolBackground.h>
#include <TirvaneBackgroundRemove/IObjectsConnectorID.h>

#include <TirvaneDrawingTools/SceneItems/PathItem.h>

#include <TirvaneUtil/UI/UIDefaultValue.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Helpers/PaintContours.h>
#include <EditCore/Painters/SettingsPainterSelCommonRemoveBackground.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsEffectAlphaInserter.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

using DovizIded::IDovizIdedBrush;
using Util::ObjectsConnector;

namespace {

// The settings painter as one of the background-removal selection painters, or null.
DovizIded::SettingsPainterSelCommonRemoveBackground* AsRemoveBackgroundPainter(
    const SP<DovizIded::ISettingsPainter>& painter)
{
    return dynamic_cast<DovizIded::SettingsPainterSelCommonRemoveBackground*>(painter.get());
}

}  // namespace

DrawingToolBackground::GrayRegionItem::GrayRegionItem() : Unrenderable(this) {}

DrawingToolBackground::GrayRegionItem::~GrayRegionItem() = default;

DrawingToolBackground::DrawingToolBackground(QGraphicsView& view,
                                             const SP<DovizIded::IDovizIdedDrawer>& drawer, bool withOverlay)
    : DrawingToolBaseBrush(view, drawer), m_grayItem(std::make_unique<GrayRegionItem>())
{
    m_grayItem->setZValue(UIDefaultValue::ZValue::GreyAreaOverlay);
    m_grayItem->setTransformationMode(Qt::SmoothTransformation);

    namespace Int = TirvaneInt::IObjectsConnectorID;
    ObjectsConnector::registerEmitter(Int::SELECTED_AREA_CLICKED_INSIDE, this,
                                      SIGNAL(selectedAreaClickedInside(MenuActionType)));
    ObjectsConnector::registerEmitter(Int::SET_PROGRESS_BAR_WIDGET, this,
                                      SIGNAL(setProgressBarWidget(ProgressBarWidgetType)));
    if (withOverlay) {
        OnUpdateItems();
        ObjectsConnector::registerReceiver(IObjectsConnectorID::REMOVE_BACKGROUND_UPDATE_CONTOUR, this,
                                           SLOT(OnUpdateItems()));
        ObjectsConnector::registerReceiver(IObjectsConnectorID::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS, this,
                                           SLOT(OnSetSmoothContours(int)));
        ObjectsConnector::registerReceiver(
            IObjectsConnectorID::REMOVE_BACKGROUND_SET_SMOOTH_CONTOURS_FINISHED, this,
            SLOT(OnSetSmoothContoursFinished()));
    }
    emit setProgressBarWidget(ProgressBarWidgetType::Compact);
}

DrawingToolBackground::~DrawingToolBackground()
{
    emit selectedAreaClickedInside(MenuActionType(0));
    emit setProgressBarWidget(ProgressBarWidgetType::Dialog);
    RemoveItems();
    m_grayItem.reset();
}

void DrawingToolBackground::ReportFailure(const char* during)
{
    const boost::exception_ptr error = boost::current_exception();
    LOG(ERROR) << during << ": " << boost::diagnostic_information(error);
    emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
}

bool DrawingToolBackground::IsAreaFound(const DovizIded::IDovizIdedDrawer& drawer)
{
    return drawer.GetMaskInfo(-1).GetBlenderInitializer().GetMaskType() == 0 &&
           drawer.HasMarks({IDovizIdedBrush::INDEX_SELECT_FOREGROUND}) &&
           drawer.HasMarks({IDovizIdedBrush::INDEX_SELECT_BACKGROUND});
}

DovizIded::IMaskContours::Contours DrawingToolBackground::QueryContours() const
{
    const SP<DovizIded::IMaskContours> mask =
        m_drawer->GetMask({IDovizIdedBrush::INDEX_SELECT_FOUND, IDovizIdedBrush::INDEX_SELECT_FOREGROUND});
    if (!mask)
        return {};
    return mask->GetContours(m_smoothingLevel, IDovizIdedBrush::INDEX_SELECT_FOREGROUND,
                             IDovizIdedBrush::INDEX_SELECT_BACKGROUND);
}

void DrawingToolBackground::RemoveItems()
{
    for (TirvaneDrawingTools::PathItem* item : m_outline) {
        if (item->scene())
            item->scene()->removeItem(item);
        delete item;
    }
    m_outline.clear();
    if (m_grayItem && m_grayItem->scene())
        m_grayItem->scene()->removeItem(m_grayItem.get());
}

void DrawingToolBackground::HandleResetWorkspaceController()
{
    RemoveItems();
    DrawingToolBaseBrush::HandleResetWorkspaceController();
}

void DrawingToolBackground::OnUpdateItems()
{
    try {
        RemoveItems();
        if (!m_drawer || !IsAreaFound(*m_drawer))
            return;
        QGraphicsScene* scene = m_view.scene();
        for (const DovizIded::IMaskContours::Contour& contour : QueryContours()) {
            auto* item = new TirvaneDrawingTools::PathItem(m_view, false);
            QPoint previous;
            bool first = true;
            for (const auto& point : contour) {
                const QPoint next(point.x, point.y);
                if (!first && next == previous)
                    continue;
                item->AddPoint(next);
                previous = next;
                first = false;
            }
            item->Close();
            if (scene)
                scene->addItem(item);
            m_outline.push_back(item);
        }
        UpdateOverlay();
    } catch (const std::exception&) {
        ReportFailure("The object's outline could not be shown");
    }
}

void DrawingToolBackground::ComputeOverlayAlpha(const Proc::IDataVideo& mask, Proc::IDataVideo& alpha)
{
    const Proc::ConstPlane source = mask.GetPlane(0);
    const Proc::Plane target = alpha.GetPlane(0);
    const std::uint32_t width = std::min(source.widthBytes, target.widthBytes);
    const std::uint32_t rows = std::min(source.rows, target.rows);
    for (std::uint32_t y = 0; y < rows; ++y) {
        const std::uint8_t* in = source.data + std::ptrdiff_t(y) * source.stride;
        std::uint8_t* out = target.data + std::ptrdiff_t(y) * target.stride;
        for (std::uint32_t x = 0; x < width; ++x)
            out[x] = (in[x] != IDovizIdedBrush::INDEX_SELECT_BACKGROUND && out[x] == 0) ? 0x80 : 0;
    }
}

SP<Proc::IDataVideo> DrawingToolBackground::CreateOverlayFrame(const Proc::IDataVideo& mask,
                                                               const SP<const Proc::IDataVideo>& alpha)
{
    Core::CoreManager& runtime = Core::CoreManager::Instance();
    SP<Proc::IDataVideo> overlay = runtime.GetDataVideoFFFactory()->CreateDataVideo(28, mask.GetFrameInfo());
    overlay->Fill(Proc::Color(0, 0, 0, 0));
    const SP<Proc::ITwoInputEffectVideo> inserter = runtime.GetEffectFactory()->CreateTwoInputEffect(
        Proc::SettingsEffectAlphaInserter::CLASS_ID, Proc::ImplNames::DEFAULT, {});
    inserter->Process(overlay, alpha);
    return overlay;
}

void DrawingToolBackground::UpdateOverlay()
{
    const SP<Proc::IDataVideo> mask = m_drawer->GetSelectionMask(-1);
    if (!mask)
        return;
    const SP<Proc::IDataVideo> alpha = m_drawer->GetAlphaFrame();
    DovizIded::CoreUtil::PaintContours(alpha, QueryContours(), true);
    ComputeOverlayAlpha(*mask, *alpha);
    const SP<Proc::IDataVideo> overlay = CreateOverlayFrame(*mask, alpha);
    m_grayItem->setPixmap(Util::ImageUtils::FrameToPixmap(overlay));
    if (QGraphicsScene* scene = m_view.scene())
        scene->addItem(m_grayItem.get());
}

void DrawingToolBackground::OnSetSmoothContours(int level)
{
    m_smoothingLevel = level;
    OnUpdateItems();
}

void DrawingToolBackground::OnSetSmoothContoursFinished()
{
    try {
        if (!m_drawer || !IsAreaFound(*m_drawer))
            return;
        const DovizIded::MaskInfo::MaskInfoEx current = m_drawer->GetMaskInfo(-1);
        if (!current.GetSettingsPainter())
            return;
        const SP<DovizIded::ISettingsPainter> clone = current.GetSettingsPainter()->Clone();
        DovizIded::SettingsPainterSelCommonRemoveBackground* painter = AsRemoveBackgroundPainter(clone);
        if (!painter)
            return;
        painter->SetSmoothingLevel(m_smoothingLevel);
        const SP<Proc::IDataVideo> mask = m_drawer->GetSelectionMask(-1);
        const int p = current.GetXRange().first;
        const int q = current.GetYRange().first;
        DovizIded::MaskInfo::MaskInfoEx record;
        record.SetXRange({p, p + 1});
        record.SetYRange({q, q + 1});
        record.SetSettingsPainter(clone);
        record.SetBlenderInitializer(current.GetBlenderInitializer());
        m_drawer->SetSelectionMask(mask, record);
    } catch (const std::exception&) {
        ReportFailure("The contour smoothing could not be applied");
    }
}

bool DrawingToolBackground::HandleMousePressEvent(QMouseEvent* event)
{
    try {
        if (m_drawer && event->button() == Qt::LeftButton) {
            const SP<DovizIded::ISettingsPainter> current = m_drawer->GetSettingsPainter();
            const SP<DovizIded::ISettingsPainter> clone = current ? current->Clone() : nullptr;
            DovizIded::SettingsPainterSelCommonRemoveBackground* painter = AsRemoveBackgroundPainter(clone);
            if (painter && painter->GetSmoothingLevel() != m_smoothingLevel) {
                painter->SetSmoothingLevel(m_smoothingLevel);
                m_drawer->SetSettingsPainter(clone, nullptr);
            }
        } else if (m_drawer && event->button() == Qt::RightButton) {
            MenuActionType action = MenuActionType(0);
            const SP<Proc::IDataVideo> mask = m_drawer->GetSelectionMask(-1);
            if (mask && IsAreaFound(*m_drawer)) {
                const QPoint viewPoint(qRound(event->localPos().x()), qRound(event->localPos().y()));
                const QPointF scene = m_view.mapToScene(viewPoint);
                const int x = qRound(scene.x());
                const int y = qRound(scene.y());
                const Conf::FrameInfo* info = mask->GetFrameInfo();
                if (x >= 0 && y >= 0 && std::uint32_t(x) < info->width && std::uint32_t(y) < info->height) {
                    const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0);
                    const std::uint8_t value = plane.data[std::ptrdiff_t(y) * plane.stride + x];
                    if (value == IDovizIdedBrush::INDEX_SELECT_FOREGROUND ||
                        value == IDovizIdedBrush::INDEX_SELECT_FOUND)
                        action = Copy;
                }
            }
            emit selectedAreaClickedInside(action);
        }
    } catch (const std::exception&) {
        ReportFailure("The press could not be handled");
    }
    return DrawingToolBaseBrush::HandleMousePressEvent(event);
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
