#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/DrawingToolLassoMagneticBase.h>

#include <TirvaneDrawingTools/DrawingTools/LassoFinishArea.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/ContourToOutline.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/Helper.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/LassoInfoToolTipWidget.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/MergeOutlines.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PointButtonItem.h>
#include <TirvaneDrawingTools/DrawingTools/LassoMagnetic/PolygonSection.h>
#include <TirvaneDrawingTools/SceneItems/GreyRegionItem.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Helpers.h>

#include <EditCore/Effects/AlphaExtractorSettings.h>
#include <EditCore/Effects/ColorspaceConverterSettings.h>
#include <EditCore/Packages/SettingsCore.h>
#include <EditCore/Shapes/LassoInfo.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Frames/FrameInfo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaRuntime/Runtime/CoreManager.h>
#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectFindContours.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/Exception.h>

#include <boost/exception/diagnostic_information.hpp>
#include <boost/throw_exception.hpp>

#include <glog/logging.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVector2D>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace {

const QString CURSOR_LASSO_PLUS = QStringLiteral(":/TirvaneUtil/Cursors/lassoMagneticPlus.png");
const QString CURSOR_LASSO_MINUS = QStringLiteral(":/TirvaneUtil/Cursors/lassoMagneticMinus.png");
constexpr int SCROLL_INTERVAL_MS = 50;
constexpr int SCROLL_BAND = 5;
constexpr int SCROLL_STEP = 3;
constexpr double MAGNET_VIEW_PIXELS = 20.0;
const std::string SOURCE_PATH =
    "Applications/TirvanePlugins/TirvaneDrawingTools/DrawingTools/LassoMagnetic/"
    "DrawingToolLassoMagneticBase";
constexpr int REPLAY_LINE = 667;
constexpr auto LASSO_TOOL_ID = static_cast<DovizIded::IToolsId::Value>(8);

QString GetActionText(int action)
{
    static const std::map<int, QString> texts{
        {DrawingToolLassoMagneticBase::DeletePoint, QStringLiteral("DeletePoint")},
        {DrawingToolLassoMagneticBase::DeletePolygon, QStringLiteral("DeletePolygon")},
        {DrawingToolLassoMagneticBase::CloseOutline, QStringLiteral("CloseOutline")}};
    const auto it = texts.find(action);
    return it == texts.end() ? QString() : it->second;
}

// Runs one effect over the frame through the document's drawer; the frame becomes the result.
void ApplyEffect(const SP<DovizIded::IDovizIdedDrawer>& drawer, SP<Proc::IDataVideo>& frame,
                 SP<DovizIded::IEffectSettings> settings)
{
    DovizIded::SettingsCore core;
    core.GetEffectsSettings().GetEffects().push_back(std::move(settings));
    std::vector<SP<Proc::IDataVideo>> frames{frame};
    drawer->ProcessFrames(frames, core, false);
    frame = frames.front();
}

// Runs the function when the scope ends, also by an exception.
class ScopeExit
{
public:
    explicit ScopeExit(std::function<void()> function) : m_function(std::move(function)) {}
    ~ScopeExit() { m_function(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> m_function;
};

bool InFrame(const QPoint& p, int width, int height)
{
    return p.x() >= 0 && p.x() < width && p.y() >= 0 && p.y() < height;
}

std::vector<Proc::Geometry::Point<int>> ToContour(const QPolygon& outline)
{
    std::vector<Proc::Geometry::Point<int>> contour;
    contour.reserve(size_t(outline.size()));
    for (const QPoint& p : outline)
        contour.push_back({p.x(), p.y()});
    return contour;
}

// Whether the region the boundaries enclose (odd rule), its outer boundaries included, holds a pixel
// whose alpha is not 0. Rows are swept with the edges that cross them, so the work follows the region's
// rows and its boundary, and ends at the first such pixel.
bool CoversVisiblePixel(const std::vector<FlaggedOutline>& boundaries, bool minus0,
                        const Proc::IDataVideo& alphaFrame)
{
    const Conf::FrameInfo* info = alphaFrame.GetFrameInfo();
    if (!info)
        return false;
    const int width = int(info->width), height = int(info->height);
    const Proc::ConstPlane plane = alphaFrame.GetPlane(0);
    auto visible = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && plane.GetOffsetPtr(0, std::uint32_t(y))[x] != 0;
    };

    struct Edge
    {
        double x0, y0, x1, y1;
    };
    std::vector<Edge> edges;
    for (const auto& [ring, minus] : boundaries) {
        const int n = ring.size();
        for (int i = 0; i < n; ++i) {
            const QPoint a = ring[i], b = ring[i + 1 == n ? 0 : i + 1];
            if (minus == minus0) {
                const int steps = qMax(qAbs(b.x() - a.x()), qAbs(b.y() - a.y()));
                for (int k = 0; k < steps; ++k)
                    if (visible(a.x() + qRound(double(b.x() - a.x()) * k / steps),
                                a.y() + qRound(double(b.y() - a.y()) * k / steps)))
                        return true;
            }
            if (a.y() != b.y())
                edges.push_back(a.y() < b.y()
                                    ? Edge{double(a.x()), double(a.y()), double(b.x()), double(b.y())}
                                    : Edge{double(b.x()), double(b.y()), double(a.x()), double(a.y())});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<const Edge*> active;
    std::vector<double> crossings;
    size_t next = 0;
    const int firstRow = edges.empty() ? 0 : qMax(0, int(std::ceil(edges.front().y0)));
    for (int y = firstRow; y < height && (next < edges.size() || !active.empty()); ++y) {
        while (next < edges.size() && edges[next].y0 <= y)
            active.push_back(&edges[next++]);
        active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->y1 <= y; }),
                     active.end());
        crossings.clear();
        for (const Edge* e : active)
            crossings.push_back(e->x0 + (y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0));
        std::sort(crossings.begin(), crossings.end());
        const std::uint8_t* row = plane.GetOffsetPtr(0, std::uint32_t(y));
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = qMax(0, int(std::ceil(crossings[k])));
            const int to = qMin(width - 1, int(std::floor(crossings[k + 1])));
            for (int x = from; x <= to; ++x)
                if (row[x] != 0)
                    return true;
        }
    }
    return false;
}

// The outlines painted in order into a mask of the image (adding ones white, others black) and its
// traced regions made the set's outlines: outer boundaries with minus0, holes the opposite, and so on.
void MergeThroughMask(LassoPolygonsHelper& set, QGraphicsView& view, ICallBackHelper& callback,
                      const Proc::IDataVideo& imageFrame, const Proc::IDataVideo* alphaFrame,
                      const std::vector<FlaggedOutline>& outlines, bool minus0, const PinPoints& pins,
                      QPolygon& keyPoints)
{
    Core::CoreManager& runtime = Core::CoreManager::Instance();
    SP<Proc::IDataVideo> mask =
        runtime.GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, imageFrame.GetFrameInfo());
    mask->Fill(Proc::Color::Black(0));
    const SP<Proc::IOneInputEffectVideo> drawing = runtime.GetEffectFactory()->CreateOneInputEffect(
        Proc::SettingsEffectDrawContours::CLASS_ID, Proc::ImplNames::DEFAULT, {});
    for (const auto& [outline, minus] : outlines) {
        if (outline.isEmpty())
            continue;
        const Proc::Color colour = minus == minus0 ? Proc::Color::White(0) : Proc::Color::Black(0);
        drawing->SetSettings(Proc::SettingsEffectDrawContours(ToContour(outline), colour));
        drawing->Process(mask);
    }

    if (alphaFrame) {
        const Proc::IDataVideo& alpha = *alphaFrame;
        const Proc::IDataVideo& maskFrame = *mask;
        const Proc::ConstPlane alphaPlane = alpha.GetPlane(0);
        const Proc::ConstPlane maskPlane = maskFrame.GetPlane(0);
        const int width = alpha.GetFrameInfo()->width, height = alpha.GetFrameInfo()->height;
        bool visible = false;
        for (int y = 0; y < height && !visible; ++y) {
            const std::uint8_t* alphaRow = alphaPlane.GetOffsetPtr(0, std::uint32_t(y));
            const std::uint8_t* maskRow = maskPlane.GetOffsetPtr(0, std::uint32_t(y));
            for (int x = 0; x < width; ++x)
                if (maskRow[x] != 0 && alphaRow[x] != 0) {
                    visible = true;
                    break;
                }
        }
        if (!visible)
            mask.reset();
    }
    set.ClearKeepingButtons();
    ScopeExit dropKept([&set] { set.DropKeptButtons(); });
    if (!mask)
        return;

    Proc::SettingsEffectFindContours finderSettings({}, Proc::SettingsEffectFindContours::ApproxType(1));
    finderSettings.Flag = 1;
    const SP<Proc::IOneInputEffectVideo> finder = runtime.GetEffectFactory()->CreateOneInputEffect(
        Proc::SettingsEffectFindContours::CLASS_ID, Proc::ImplNames::DEFAULT, {});
    finder->SetSettings(finderSettings);
    finder->Process(mask);
    const Proc::SettingsEffectFindContours found =
        dynamic_cast<const Proc::SettingsEffectFindContours&>(finder->GetSettingsBase());
    if (found.Contours.empty())
        return;

    const auto& hierarchy = found.Hierarchy;
    int root = -1;
    for (size_t i = 0; i < hierarchy.size() && root < 0; ++i)
        if (hierarchy[i][1] == -1 && hierarchy[i][3] == -1)
            root = int(i);
    std::vector<std::pair<int, bool>> traversal;
    std::deque<std::pair<int, bool>> queue;
    if (root >= 0)
        queue.emplace_back(root, minus0);
    while (!queue.empty()) {
        const auto [c, f] = queue.front();
        queue.pop_front();
        traversal.emplace_back(c, f);
        if (hierarchy[size_t(c)][1] == -1)
            for (int k = hierarchy[size_t(c)][0]; k != -1; k = hierarchy[size_t(k)][0])
                queue.emplace_back(k, f);
        if (hierarchy[size_t(c)][2] != -1)
            queue.emplace_back(hierarchy[size_t(c)][2], !f);
    }
    for (const auto& [c, f] : traversal) {
        const auto& contour = found.Contours[size_t(c)];
        if (contour.size() < 3)
            continue;
        const QPolygon outline = ContourToOutline(contour, pins, keyPoints);
        if (outline.size() > 2)
            set.Add(view, callback, f, outline, keyPoints);
    }
}

}  // namespace

// The current outline and point of the tool. The pointer clears itself, and the index goes to -1, when
// the outline is destroyed.
class DrawingToolLassoMagneticBase::Impl
{
public:
    Impl(LassoPolygonsHelper* polygons, const LassoState* state) : m_polygons(polygons), m_toolState(state) {}
    ~Impl() { QObject::disconnect(m_destroyed); }

    void Set(const QPointer<LassoPolygon>& polygon)
    {
        QObject::disconnect(m_destroyed);
        current = polygon;
        if (!current) {
            currentIndex = -1;
            return;
        }
        currentIndex = current->GetCount() - 1;
        m_destroyed = QObject::connect(current.data(), &QObject::destroyed,
                                       [this] { currentIndex = -1, QObject::disconnect(m_destroyed); });
    }

    void Set(int index, const QPointer<LassoPolygon>& polygon)
    {
        Set(polygon);
        if (current)
            currentIndex = index >= 0 && index < current->GetCount() ? index : current->GetCount() - 1;
        else
            currentIndex = -1;
        UpdateSelectedButton();
    }

    bool HasCurrentPoint() const
    {
        return current && currentIndex >= 0 && currentIndex < current->GetCount();
    }

    void DeleteCorrectedPoint()
    {
        const int i = currentIndex;
        currentIndex = i - 1;
        current->DeletePoint(i, true);
        if (currentIndex < 0 || currentIndex >= current->GetCount())
            currentIndex = current->GetCount() - 1;
        UpdateSelectedButton();
    }

    void Close()
    {
        if (!current->isEmpty() && current->front().pos == current->back().pos && current->GetCount() > 1) {
            currentIndex = 0;
            current->DeletePoint(current->GetCount() - 1, false);
        }
        current->Close();
    }

    void UpdateSelectedButton()
    {
        if (!HasCurrentPoint() || *m_toolState == Drawing)
            return;
        for (const auto& polygon : m_polygons->Polygons())
            polygon->ResetSelectedButton();
        current->TransformToButton(currentIndex);
        current->SelectButton(currentIndex);
    }

    QPointer<LassoPolygon> current;
    int currentIndex = -1;

private:
    LassoPolygonsHelper* m_polygons;
    const LassoState* m_toolState;
    QMetaObject::Connection m_destroyed;
};

DrawingToolLassoMagneticBase::DrawingToolLassoMagneticBase(QGraphicsView& view,
                                                           SP<DovizIded::IDovizIdedDrawer> drawer)
    : DrawingToolEmpty(view, drawer), m_impl(std::make_unique<Impl>(&m_polygons, &m_state))
{
    m_scrollTimer = new QTimer(this);
    m_fakePoint = new PointButtonItem(nullptr);
    m_greyRegion = new GreyRegionItem();
    m_contextMenu = new QMenu(&view);
    m_infoTip = new LassoInfoToolTipWidget(&view);
    m_finishArea = std::make_unique<LassoFinishArea>(view);

    InitFrames();
    SetMouseTracking(true);
    if (QGraphicsScene* scene = view.scene()) {
        scene->addItem(m_fakePoint);
        scene->addItem(m_greyRegion);
    }
    m_fakePoint->hide();

    if (m_drawer) {
        for (const DovizIded::ShapeInfo& shape : m_drawer->GetShapes(DovizIded::ShapeTypeLasso)) {
            DrawerEventShapeItem event;
            event.file = SOURCE_PATH;
            event.line = REPLAY_LINE;
            event.shapeInfo = DovizIded::ShapeInfo(shape->Clone());
            event.changeKind = 0;
            HandleChangeShapeItem(event);
        }
    }

    namespace Int = TirvaneInt::IObjectsConnectorID;
    namespace Lasso = TirvaneLasso::IObjectsConnectorID;
    Util::ObjectsConnector::registerEmitter(
        Int::TRACK_ONCE_EVENT_STRING, this,
        "2trackOnceEvent(const std::string&, const DovizIded::ParamListString&)", false);
    Util::ObjectsConnector::registerReceiver(Lasso::MAGNETIC_LASSO_RESET_ALL, this, "1OnResetSelection()",
                                             false);
    Util::ObjectsConnector::registerReceiver(Lasso::MAGNETIC_LASSO_MINUS_ACTIVATED, this,
                                             "1OnSetLassoMinus(bool)", false);
    Util::ObjectsConnector::registerReceiver(Int::SCALE_CANCHED, this, "1OnUpdateButtonsPosition()", true);
    Util::ObjectsConnector::registerReceiver(Int::SCALE_CANCHED, this, "1OnCloseInfoTip()", true);
    Util::ObjectsConnector::registerReceiver(Int::LOCALE_CHANGED, this, "1OnLocaleChanged()", false);
    Util::ObjectsConnector::registerEmitter(
        Int::THROW, this, "2throwEvent(const DovizIded::ICoreEventHandler::ThrowEvent&)", false);

    connect(&m_polygons, &LassoPolygonsHelper::applyChanges, this, &DrawingToolLassoMagneticBase::OnApply);
    m_scrollTimer->setInterval(SCROLL_INTERVAL_MS);
    connect(m_scrollTimer.data(), &QTimer::timeout, this, &DrawingToolLassoMagneticBase::OnScroll);
    updateCursor();

    const std::pair<ContextAction, void (DrawingToolLassoMagneticBase::*)()> actions[] = {
        {DeletePoint, &DrawingToolLassoMagneticBase::OnDeleteCurrentPoint},
        {DeletePolygon, &DrawingToolLassoMagneticBase::OnDeleteCurrentPolygon},
        {CloseOutline, &DrawingToolLassoMagneticBase::OnFinishPaint}};
    for (const auto& [action, slot] : actions) {
        auto* item = new QAction(tr(GetActionText(action).toLatin1().constData()), this);
        item->setData(QVariant(int(action)));
        m_contextMenu->addAction(item);
        connect(item, &QAction::triggered, this, slot);
    }
}

DrawingToolLassoMagneticBase::~DrawingToolLassoMagneticBase()
{
    HandleResetWorkspaceControllerImpl();
    m_finishArea.reset();
    m_infoTip.clear();
    delete m_contextMenu;
    delete m_greyRegion;
    delete m_fakePoint;
    m_scrollTimer.clear();
    m_impl.reset();
}

LassoPolygon* DrawingToolLassoMagneticBase::GetCurrentPolygon() const
{
    return m_impl->current.data();
}

int DrawingToolLassoMagneticBase::GetCurrentIndex() const
{
    return m_impl->currentIndex;
}

QPointF DrawingToolLassoMagneticBase::GetFakePointCenter() const
{
    return m_fakePoint ? m_fakePoint->mapToScene(m_fakePoint->transformOriginPoint()) : QPointF();
}

bool DrawingToolLassoMagneticBase::IsFakePointShown() const
{
    return m_fakePoint && m_fakePoint->isVisible();
}

QPoint DrawingToolLassoMagneticBase::EventScenePoint(const QPoint& viewportPosition) const
{
    const QPointF p = m_view.mapToScene(viewportPosition);
    return QPoint(qRound(p.x()), qRound(p.y()));
}

QPoint DrawingToolLassoMagneticBase::CursorScenePoint() const
{
    const QPointF p = m_view.mapToScene(m_view.mapFromGlobal(QCursor::pos()));
    return QPoint(qRound(p.x()), qRound(p.y()));
}

QPoint& DrawingToolLassoMagneticBase::ClampIntoScene(QPoint& point) const
{
    const QRectF r = m_view.sceneRect();
    return MoveToRectBorder(point, QRect(QPoint(qRound(r.left()), qRound(r.top())),
                                         QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1)));
}

void DrawingToolLassoMagneticBase::InitFrames()
{
    m_imageFrame.reset();
    m_alphaFrame.reset();
    if (!m_drawer)
        return;
    m_imageFrame = m_drawer->GetCurrentFrame();
    if (!m_imageFrame)
        return;
    m_alphaFrame = m_imageFrame;
    ApplyEffect(m_drawer, m_alphaFrame,
                SP<DovizIded::IEffectSettings>(new DovizIded::AlphaExtractorSettings()));
    if (m_alphaFrame) {
        const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*m_alphaFrame).GetPlane(0);
        const Conf::FrameInfo* info = m_alphaFrame->GetFrameInfo();
        const int width = info ? info->width : 0;
        const int height = info ? info->height : 0;
        bool transparent = false;
        for (int y = 0; y < height && !transparent && width > 0; ++y) {
            const std::uint8_t* row = plane.GetOffsetPtr(0, std::uint32_t(y));
            for (int x = 0; x < width; ++x)
                if (row[x] == 0) {
                    transparent = true;
                    break;
                }
        }
        if (!transparent)
            m_alphaFrame.reset();
    }
    Proc::SettingsColorspaceConverter converter({Proc::PIX_FMT_GBRP}, true);
    converter.FullRange = false;
    converter.Dither = false;
    converter.SetPadColor(0, 0, 0);
    ApplyEffect(m_drawer, m_imageFrame,
                SP<DovizIded::IEffectSettings>(new DovizIded::ColorspaceConverterSettings(converter)));
}

void DrawingToolLassoMagneticBase::HandleFrameInternal(const DrawerEventFrame&)
{
    InitFrames();
}

void DrawingToolLassoMagneticBase::HandleChangeShapeItemInternal(const DrawerEventShapeItem& event)
{
    const DovizIded::ShapeInfo& shape = event.shapeInfo;
    if (!shape.operator->() || shape->GetCurrentToolID() != LASSO_TOOL_ID ||
        shape->GetShapeType() != DovizIded::ShapeTypeLasso)
        return;
    const bool enabled = m_polygons.IsNotificationsEnabled();
    m_polygons.EnableNotifications(false);
    ScopeExit restore([this, enabled] { m_polygons.EnableNotifications(enabled); });

    const DovizIded::LassoInfo record = shape->ToLassoInfo();
    m_state = Idle;
    if (m_fakePoint)
        m_fakePoint->hide();
    m_polygons.ClearKeepingButtons();
    ScopeExit dropKept([this] { m_polygons.DropKeptButtons(); });
    if (record.saved) {
        const DovizIded::LassoInfoDetails::RenderingType& selection = record.RenderingSettings();
        for (const DovizIded::LassoInfoDetails::Lasso& lasso : selection.lassos) {
            m_polygons.Add(m_view, *this, false, QPolygon(), QPolygon());
            m_polygons.Polygons().back()->SetSettings(lasso);
        }
        if (!m_polygons.Polygons().empty()) {
            const int count = int(m_polygons.Polygons().size());
            const bool inside = selection.currentLasso >= 0 && selection.currentLasso < count;
            m_impl->Set(selection.currentPoint,
                        inside ? m_polygons.Polygons()[size_t(selection.currentLasso)].data() : nullptr);
        }
    }
    UpdateGreyRegion();
}

void DrawingToolLassoMagneticBase::RebuildFromDocument()
{
    try {
        const std::vector<DovizIded::ShapeInfo> shapes = m_drawer->GetShapes(DovizIded::ShapeTypeLasso);
        if (!shapes.empty()) {
            DrawerEventShapeItem event;
            event.shapeInfo = DovizIded::ShapeInfo(shapes.front()->Clone());
            HandleChangeShapeItemInternal(event);
            return;
        }
    } catch (const Exception& error) {
        LOG(ERROR) << "The document's lasso record could not be read: "
                   << boost::diagnostic_information(error);
    }
    // No record to show: the selection shows empty, as the document holds it.
    const bool enabled = m_polygons.IsNotificationsEnabled();
    m_polygons.EnableNotifications(false);
    m_state = Idle;
    if (m_fakePoint)
        m_fakePoint->hide();
    m_polygons.Clear(true);
    m_polygons.EnableNotifications(enabled);
    UpdateGreyRegion();
}

void DrawingToolLassoMagneticBase::OnApply()
{
    try {
        const std::vector<DovizIded::ShapeInfo> shapes = m_drawer->GetShapes(DovizIded::ShapeTypeLasso);
        DovizIded::LassoInfo record =
            shapes.empty() ? DovizIded::LassoInfo(LASSO_TOOL_ID) : shapes.front()->ToLassoInfo();
        DovizIded::LassoInfoDetails::RenderingType& selection = record.RenderingSettings();
        const auto& polygons = m_polygons.Polygons();
        selection.currentLasso = -1;
        for (size_t i = 0; i < polygons.size(); ++i)
            if (polygons[i].data() == m_impl->current.data())
                selection.currentLasso = int(i);
        selection.currentPoint = m_impl->currentIndex;
        selection.lassos.clear();
        for (const auto& polygon : polygons)
            selection.lassos.push_back(polygon->CreateOutputSettings());
        record.SetSaved(!selection.lassos.empty());
        if (!shapes.empty() || !selection.lassos.empty()) {
            DovizIded::ShapeInfoBase::Ptr stored;
            m_drawer->ApplyShape(DovizIded::ShapeInfo(record), stored);
        }
    } catch (const Exception&) {
        // The document keeps its previous record: report the failure and show that record again, so that
        // the scene and the document agree.
        const boost::exception_ptr error = boost::current_exception();
        LOG(ERROR) << "The lasso selection could not be written: " << boost::diagnostic_information(error);
        emit throwEvent(DovizIded::ICoreEventHandler::ThrowEvent(error, std::string(), {}));
        RebuildFromDocument();
    }
}

bool DrawingToolLassoMagneticBase::HandleMousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return true;
    if (m_state != Drawing) {
        if (ButtonUnderMouse())
            return false;
        m_cursorPoint = EventScenePoint(event->pos());
        if (CheckForCorrect(true))
            return false;
        if (m_state == Idle) {
            const bool enabled = m_polygons.IsNotificationsEnabled();
            m_polygons.EnableNotifications(false);
            m_state = Drawing;
            m_polygons.Add(m_view, *this, m_minus, QPolygon(), QPolygon());
            m_impl->Set(m_polygons.Polygons().back().data());
            using Statistics = DovizIded::IStatisticsEventHandler;
            DovizIded::ParamListString parameters{
                {Statistics::KEY_TOOL_NAME,
                 Statistics::VAL_TOOL_NAME_MAGNETIC_LASSO +
                     (m_minus ? Statistics::SUFFIX_MINUS : Statistics::SUFFIX_PLUS)}};
            const std::string name = GetStatisticsParams(parameters);
            if (!name.empty())
                emit trackOnceEvent(name, parameters);
            m_polygons.EnableNotifications(enabled);
        }
    }
    if (m_state == Drawing && m_impl->current) {
        m_cursorPoint = m_lastPoint = EventScenePoint(event->pos());
        ClampIntoScene(m_lastPoint);
        m_impl->current->AddPoint(m_lastPoint, true);
        if (m_impl->current->GetCount() == 1)
            m_finishArea->SetCenter(m_lastPoint);
    }
    updateCursor();
    return true;
}

bool DrawingToolLassoMagneticBase::HandleMouseMoveEvent(QMouseEvent* event)
{
    m_cursorPoint = EventScenePoint(event->pos());
    if (ProcessPaintMode()) {
        int position = 0;
        if (NeedScroll(position) && m_scrollTimer)
            m_scrollTimer->start();
        return true;
    }
    return false;
}

bool DrawingToolLassoMagneticBase::ProcessPaintMode()
{
    if (m_fakePoint)
        m_fakePoint->hide();
    if (m_state != Drawing) {
        updateCursor();
        return false;
    }
    if (m_infoTip)
        m_infoTip->show();
    m_finishReached = m_finishArea->CheckPoint(m_cursorPoint);
    UpdateGreyRegion();
    Magnetize();
    UpdateFakePoint(true);
    updateCursor();
    if (m_finishReached)
        OnFinishPaint();
    m_view.viewport()->update();
    m_finishReached = false;
    return true;
}

bool DrawingToolLassoMagneticBase::MagnetizeToCorner(const QPoint& p)
{
    if (!m_imageFrame)
        return false;
    const int w = m_imageFrame->GetFrameInfo()->width;
    const int h = m_imageFrame->GetFrameInfo()->height;
    if (p.x() <= 0 && p.y() <= 0)
        m_lastPoint = QPoint(0, 0);
    else if (p.x() <= 0 && p.y() >= h - 1)
        m_lastPoint = QPoint(0, h - 1);
    else if (p.x() >= w - 1 && p.y() <= 0)
        m_lastPoint = QPoint(w - 1, 0);
    else if (p.x() >= w - 1 && p.y() >= h - 1)
        m_lastPoint = QPoint(w - 1, h - 1);
    else
        return false;
    return true;
}

void DrawingToolLassoMagneticBase::Magnetize()
{
    LassoPolygon* polygon = m_impl->current.data();
    if (!polygon || polygon->isEmpty() || !m_imageFrame)
        return;
    const QPoint p0 = polygon->RemoveExcessPoints(m_cursorPoint);
    if (m_impl->currentIndex < 0 || m_impl->currentIndex >= polygon->GetCount())
        m_impl->currentIndex = polygon->GetCount() - 1;
    m_lastPoint = p0;

    const QVector2D d(float(m_cursorPoint.x() - p0.x()), float(m_cursorPoint.y() - p0.y()));
    const double t = MAGNET_VIEW_PIXELS / m_view.transform().m11();
    if (t > double(d.length()))
        return;
    const float midX = float(p0.x() + m_cursorPoint.x()) * 0.5f;
    const float midY = float(p0.y() + m_cursorPoint.y()) * 0.5f;
    const QPoint m(qRound(midX), qRound(midY));
    const int w = m_imageFrame->GetFrameInfo()->width;
    const int h = m_imageFrame->GetFrameInfo()->height;

    if (!MagnetizeToCorner(m)) {
        const QVector2D n = QVector2D(d.y(), -d.x()).normalized();
        std::deque<QPoint> samples;
        if (InFrame(m, w, h))
            samples.push_back(m);
        for (int i = 0; double(i) < t; ++i) {
            const float ox = n.x() * float(i) * 0.5f;
            const float oy = n.y() * float(i) * 0.5f;
            const QPoint a(qRound(midX + ox), qRound(midY + oy));
            if (InFrame(a, w, h) && (samples.empty() || samples.back() != a))
                samples.push_back(a);
            const QPoint b(qRound(midX - ox), qRound(midY - oy));
            if (InFrame(b, w, h) && (samples.empty() || samples.front() != b))
                samples.push_front(b);
        }
        m_lastPoint = m;
        if (samples.empty()) {
            ClampIntoScene(m_lastPoint);
            const QPoint last = polygon->back().pos;
            if (double(QVector2D(m_lastPoint - last).length()) < t)
                return;
        } else {
            auto onBorder = [w, h](const QPoint& p) {
                return p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1;
            };
            if (onBorder(samples.front())) {
                m_lastPoint = samples.front();
            } else if (onBorder(samples.back())) {
                m_lastPoint = samples.back();
            } else {
                const Proc::IDataVideo& frame = *m_imageFrame;
                int best = 0;
                for (int k = 0; k < 3; ++k) {
                    const Proc::ConstPlane plane = frame.GetPlane(k);
                    auto sample = [&plane](const QPoint& p) {
                        return int(*plane.GetOffsetPtr(std::uint32_t(p.x()), std::uint32_t(p.y())));
                    };
                    for (size_t j = 0; j + 1 < samples.size(); ++j) {
                        const int delta = std::abs(sample(samples[j + 1]) - sample(samples[j]));
                        if (delta > best) {
                            best = delta;
                            m_lastPoint = samples[j];
                        }
                    }
                }
            }
        }
    }
    if (m_lastPoint == polygon->back().pos)
        return;
    polygon->AddPoint(m_lastPoint, false);
    m_impl->currentIndex = polygon->GetCount() - 1;
}

void DrawingToolLassoMagneticBase::OnFinishPaint()
{
    if (m_state != Drawing || !m_impl->current)
        return;
    ClampIntoScene(m_cursorPoint);
    m_impl->current->AddPoint(m_cursorPoint, false);
    const bool locked = m_polygons.IsNotificationsLocked();
    m_polygons.LockNotifications(true);
    m_impl->Close();
    if (m_infoTip)
        m_infoTip->hide();
    const int n = m_impl->current ? m_impl->current->GetCount() : 0;
    const bool enabled = m_polygons.IsNotificationsEnabled();
    if (n <= 3)
        m_polygons.EnableNotifications(false);
    if (m_fakePoint)
        m_fakePoint->hide();
    Reset(n < 4);
    m_impl->UpdateSelectedButton();
    m_finishReached = false;
    if (n <= 3)
        m_polygons.EnableNotifications(enabled);
    m_polygons.LockNotifications(locked);
}

void DrawingToolLassoMagneticBase::Reset(bool removeCurrent)
{
    const auto& polygons = m_polygons.Polygons();
    const bool byEnabling = removeCurrent && !polygons.empty() && m_state == Drawing;
    const bool savedFlag =
        byEnabling ? m_polygons.IsNotificationsEnabled() : m_polygons.IsNotificationsLocked();
    if (byEnabling)
        m_polygons.EnableNotifications(false);
    else
        m_polygons.LockNotifications(true);
    ScopeExit restore([this, byEnabling, savedFlag] {
        if (byEnabling)
            m_polygons.EnableNotifications(savedFlag);
        else
            m_polygons.LockNotifications(savedFlag);
    });
    m_state = Idle;

    if (!byEnabling && (!removeCurrent || polygons.empty())) {
        CheckIntersection();
    } else {
        int t = int(polygons.size()) - 1;
        for (size_t i = 0; i < polygons.size(); ++i)
            if (polygons[i].data() == m_impl->current.data())
                t = int(i);
        bool nested = false;
        if (t != int(polygons.size()) - 1) {
            const QPolygon outer = polygons[size_t(t)]->ToPolygon(false);
            const QRect r = outer.boundingRect();
            for (size_t k = size_t(t) + 1; k < polygons.size() && !nested; ++k) {
                const QPolygon inner = polygons[k]->ToPolygon(false);
                nested = !inner.isEmpty() && r.contains(inner.boundingRect()) &&
                         outer.containsPoint(inner.front(), Qt::OddEvenFill);
            }
        }
        m_polygons.Remove(t, true);
        m_impl->Set(polygons.empty() ? nullptr : polygons.back().data());
        if (byEnabling) {
            if (m_fakePoint)
                m_fakePoint->hide();
            if (m_infoTip)
                m_infoTip->hide();
        }
        if (nested)
            CheckIntersection();
    }
    UpdateGreyRegion();
    m_view.viewport()->update();
}

void DrawingToolLassoMagneticBase::OnDeleteCurrentPoint()
{
    if (!m_impl->HasCurrentPoint())
        return;
    const bool locked = m_polygons.IsNotificationsLocked();
    m_polygons.LockNotifications(true);
    const bool drawing = m_state == Drawing;
    const bool enabled = m_polygons.IsNotificationsEnabled();
    if (drawing)
        m_polygons.EnableNotifications(false);
    m_impl->DeleteCorrectedPoint();
    if (drawing)
        m_polygons.EnableNotifications(enabled);
    if (!m_impl->current || m_impl->current->GetCount() <= 3) {
        Reset(true);
    } else if (drawing && m_impl->HasCurrentPoint()) {
        const QPoint onScreen = m_view.viewport()->mapToGlobal(
            m_view.mapFromScene(QPointF(m_impl->current->at(m_impl->currentIndex).pos)));
        Util::setCursorPosition(onScreen.x(), onScreen.y());
        UpdateFakePoint(true);
    }
    UpdateGreyRegion();
    m_view.viewport()->update();
    m_polygons.LockNotifications(locked);
}

void DrawingToolLassoMagneticBase::OnDeleteCurrentPolygon()
{
    Reset(true);
}

bool DrawingToolLassoMagneticBase::CheckForCorrect(bool apply)
{
    const auto& polygons = m_polygons.Polygons();
    if (polygons.empty())
        return false;
    const QVector2D c(m_cursorPoint);
    double best = std::numeric_limits<double>::max();
    bool onSegment = false;
    int bestPolygon = -1, bestIndex = -1;
    for (size_t i = 0; i < polygons.size(); ++i) {
        const LassoPolygon& polygon = *polygons[i];
        const int count = polygon.GetCount();
        for (int j = 0; j < count; ++j) {
            const QVector2D b(polygon.at(j).pos);
            const double d = double(c.distanceToPoint(b));
            if (d < best)
                best = d, onSegment = false, bestIndex = j, bestPolygon = int(i);
            const QVector2D a(polygon.at(j == 0 ? count - 1 : j - 1).pos);
            const QVector2D ab = b - a;
            const double length = double(ab.length());
            if (length < 1e-5)
                continue;
            const double t = double(QVector2D::dotProduct(ab, c - a)) / (length * length);
            if (t < 0.1 || t > 0.9)
                continue;
            const QVector2D u = ab / float(length);
            const QVector2D ac = c - a;
            const double e = 2.0 * std::abs(double(u.x()) * ac.y() - double(u.y()) * ac.x());
            if (e < best)
                best = e, onSegment = true, bestIndex = j, bestPolygon = int(i);
        }
    }
    const double reach = MAGNET_VIEW_PIXELS / m_view.transform().m11() * 0.5;
    if (best < reach && apply) {
        LassoPolygon* polygon = polygons[size_t(bestPolygon)].data();
        if (onSegment) {
            ClampIntoScene(m_cursorPoint);
            polygon->InsertPoint(bestIndex, m_cursorPoint);
        } else {
            polygon->InsertPoint(bestIndex, polygon->at(bestIndex).pos);
        }
        m_impl->Set(bestIndex, polygon);
        UpdateGreyRegion();
        return true;
    }
    return best < reach;
}

bool DrawingToolLassoMagneticBase::ActivatePoint(PointButtonItem* button)
{
    for (const auto& polygon : m_polygons.Polygons()) {
        const int index = polygon->GetButtonIndex(button);
        if (index != -1) {
            m_impl->Set(index, polygon.data());
            return true;
        }
    }
    return false;
}

void DrawingToolLassoMagneticBase::mousePressEvent(PointButtonItem* button)
{
    ActivatePoint(button);
    updateCursor();
}

void DrawingToolLassoMagneticBase::mouseMoveEvent(const QPointF& sceneDelta, PointButtonItem*)
{
    if (!m_impl->HasCurrentPoint() || !m_impl->current->at(m_impl->currentIndex).button)
        return;
    m_state = MovingPoint;
    m_impl->current->MovePoint(m_impl->currentIndex, sceneDelta);
    UpdateGreyRegion();
    updateCursor();
}

void DrawingToolLassoMagneticBase::mouseReleaseEvent(PointButtonItem*)
{
    const bool locked = m_polygons.IsNotificationsLocked();
    m_polygons.LockNotifications(true);
    ScopeExit restore([this, locked] { m_polygons.LockNotifications(locked); });
    if (m_impl->current)
        emit m_impl->current->changed();
    if (m_state == MovingPoint) {
        CheckIntersection();
        UpdateGreyRegion();
        updateCursor();
        m_state = Idle;
    }
}

void DrawingToolLassoMagneticBase::handleContextMenu(const QPointF& screenPosition, PointButtonItem* button)
{
    if (!ActivatePoint(button))
        return;
    FindAction(CloseOutline)->setVisible(false);
    FindAction(DeletePoint)->setEnabled(true);
    FindAction(DeletePolygon)->setEnabled(true);
    m_contextMenu->exec(screenPosition.toPoint());
}

bool DrawingToolLassoMagneticBase::HandleContextMenuEvent(QContextMenuEvent* event)
{
    const bool underMouse = ButtonUnderMouse();
    if (m_state == Drawing || (m_state == Idle && !underMouse)) {
        FindAction(CloseOutline)->setVisible(m_state == Drawing);
        FindAction(DeletePoint)->setEnabled(false);
        FindAction(DeletePolygon)->setEnabled(!m_polygons.Polygons().empty());
        m_contextMenu->exec(QCursor::pos());
        event->ignore();
        return true;
    }
    return underMouse;
}

QAction* DrawingToolLassoMagneticBase::FindAction(ContextAction action) const
{
    for (QAction* item : m_contextMenu->actions())
        if (item->data().toInt() == int(action))
            return item;
    BOOST_THROW_EXCEPTION(AddStack(std::logic_error("Invalid action type")));
}

void DrawingToolLassoMagneticBase::HandleAction(ContextAction action)
{
    FindAction(action)->activate(QAction::Trigger);
}

bool DrawingToolLassoMagneticBase::HandleKeyPressEvent(QKeyEvent* event)
{
    if (!m_impl->current)
        return false;
    switch (event->key()) {
        case Qt::Key_Escape:
            HandleAction(DeletePolygon);
            return true;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            HandleAction(DeletePoint);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            HandleAction(CloseOutline);
            return true;
        default:
            return false;
    }
}

void DrawingToolLassoMagneticBase::HandlePaintEvent(QPaintEvent*, QPaintDevice* device)
{
    if (m_state == Drawing && !m_polygons.Polygons().empty())
        m_finishArea->Paint(device);
}

void DrawingToolLassoMagneticBase::HandleResetWorkspaceController()
{
    HandleResetWorkspaceControllerImpl();
}

void DrawingToolLassoMagneticBase::HandleResetWorkspaceControllerImpl()
{
    if (m_fakePoint) {
        if (m_fakePoint->scene())
            m_fakePoint->scene()->removeItem(m_fakePoint);
        delete m_fakePoint;
        m_fakePoint = nullptr;
    }
    if (m_greyRegion) {
        if (m_greyRegion->scene())
            m_greyRegion->scene()->removeItem(m_greyRegion);
        delete m_greyRegion;
        m_greyRegion = nullptr;
    }
    if (m_infoTip)
        m_infoTip->hide();
    const bool enabled = m_polygons.IsNotificationsEnabled();
    m_polygons.EnableNotifications(false);
    m_polygons.Clear(true);
    m_polygons.EnableNotifications(enabled);
}

void DrawingToolLassoMagneticBase::updateCursor()
{
    switch (m_state) {
        case Idle:
            UpdateCursorImpl(CheckForCorrect(false) ? QCursor(Qt::PointingHandCursor)
                                                    : GetLassoMagneticCursor());
            break;
        case Drawing:
            UpdateCursorImpl(GetLassoMagneticCursor());
            break;
        case MovingPoint:
            UpdateCursorImpl(QCursor(Qt::SizeAllCursor));
            break;
    }
}

QCursor DrawingToolLassoMagneticBase::GetLassoMagneticCursor() const
{
    return QCursor(QPixmap(m_minus ? CURSOR_LASSO_MINUS : CURSOR_LASSO_PLUS), 1, 1);
}

bool DrawingToolLassoMagneticBase::ButtonUnderMouse() const
{
    for (const auto& polygon : m_polygons.Polygons())
        if (polygon->GetUnderMouse() >= 0)
            return true;
    return false;
}

void DrawingToolLassoMagneticBase::UpdateFakePoint(bool show)
{
    if (!m_fakePoint)
        return;
    m_fakePoint->setVisible(show);
    if (show && m_fakePoint->scene()) {
        QPoint p = CursorScenePoint();
        ClampIntoScene(p);
        Helper::FixPositionBtn(p, m_fakePoint);
    }
}

void DrawingToolLassoMagneticBase::UpdateGreyRegion()
{
    if (!m_greyRegion)
        return;
    if (m_state == Drawing || m_polygons.Polygons().empty()) {
        m_greyRegion->hide();
        return;
    }
    GreyRegionItem::Sections sections;
    for (const auto& polygon : m_polygons.Polygons()) {
        QPolygon outline = polygon->ToPolygon(false);
        const bool label = polygon->GetOrientation();
        for (auto& [section, sectionLabel] : PolygonSection(outline, label).second)
            sections.emplace_back(std::move(section), polygon->isMinus() == (!label != sectionLabel));
    }
    m_greyRegion->Update(std::move(sections));
    m_greyRegion->show();
}

bool DrawingToolLassoMagneticBase::NeedScroll(int& position) const
{
    position = 0;
    const QPoint p = m_view.mapFromGlobal(QCursor::pos());
    const QRect geometry = m_view.viewport()->geometry();
    const int w = geometry.width(), h = geometry.height();
    const QScrollBar* vertical = m_view.verticalScrollBar();
    if (vertical->isVisible()) {
        if (p.y() <= SCROLL_BAND && vertical->value() != vertical->minimum())
            position |= Top;
        else if (h - p.y() <= SCROLL_BAND && vertical->value() != vertical->maximum())
            position |= Bottom;
    }
    const QScrollBar* horizontal = m_view.horizontalScrollBar();
    if (horizontal->isVisible()) {
        if (w - p.x() <= SCROLL_BAND && horizontal->value() != horizontal->maximum())
            position |= Right;
        else if (p.x() <= SCROLL_BAND && horizontal->value() != horizontal->minimum())
            position |= Left;
    }
    return position != 0;
}

void DrawingToolLassoMagneticBase::OnScroll()
{
    int position = 0;
    if (m_state == Idle || !NeedScroll(position)) {
        if (m_scrollTimer)
            m_scrollTimer->stop();
        return;
    }
    QScrollBar* vertical = m_view.verticalScrollBar();
    QScrollBar* horizontal = m_view.horizontalScrollBar();
    const int verticalStep = vertical->singleStep(), horizontalStep = horizontal->singleStep();
    vertical->setSingleStep(SCROLL_STEP);
    horizontal->setSingleStep(SCROLL_STEP);
    if (position & (Top | Bottom))
        vertical->triggerAction(position & Bottom ? QAbstractSlider::SliderSingleStepAdd
                                                  : QAbstractSlider::SliderSingleStepSub);
    if (position & (Left | Right))
        horizontal->triggerAction(position & Right ? QAbstractSlider::SliderSingleStepAdd
                                                   : QAbstractSlider::SliderSingleStepSub);
    m_cursorPoint = CursorScenePoint();
    ProcessPaintMode();
    vertical->setSingleStep(verticalStep);
    horizontal->setSingleStep(horizontalStep);
}

void DrawingToolLassoMagneticBase::OnSetLassoMinus(bool on)
{
    m_minus = on;
    if (m_state == Drawing)
        Reset(true);
}

void DrawingToolLassoMagneticBase::OnResetSelection()
{
    if (m_polygons.Polygons().empty())
        return;
    if (m_state == Drawing) {
        m_state = Idle;
        if (m_fakePoint)
            m_fakePoint->hide();
    }
    m_polygons.Clear(true);
    m_view.viewport()->update();
    UpdateGreyRegion();
    if (m_infoTip)
        m_infoTip->hide();
}

void DrawingToolLassoMagneticBase::OnUpdateButtonsPosition()
{
    if (m_fakePoint)
        UpdateFakePoint(m_fakePoint->isVisible());
    m_polygons.ForEach([](LassoPolygon& polygon) { polygon.UpdateButtonsPosition(); });
}

void DrawingToolLassoMagneticBase::OnCloseInfoTip()
{
    if (m_infoTip)
        m_infoTip->hide();
}

void DrawingToolLassoMagneticBase::OnLocaleChanged()
{
    for (QAction* item : m_contextMenu->actions())
        item->setText(tr(GetActionText(item->data().toInt()).toLatin1().constData()));
}

bool DrawingToolLassoMagneticBase::CheckSelfIntersection()
{
    LassoPolygon* polygon = m_impl->current.data();
    if (!polygon)
        return false;
    QPolygon outline = polygon->ToPolygon(false);
    const bool minus = polygon->isMinus();
    const bool label = polygon->GetOrientation();
    OutlineSections result = PolygonSection(outline, label);
    const QPolygon& repeated = result.first;
    std::vector<OutlineSection>& sections = result.second;
    if (repeated.isEmpty()) {
        if (sections.size() == 1 && sections.front().second != label) {
            polygon->SetOrientation(!label);
            polygon->SetMinus(!minus);
        }
        return false;
    }
    const auto& polygons = m_polygons.Polygons();
    int index = -1;
    for (size_t i = 0; i < polygons.size(); ++i)
        if (polygons[i].data() == polygon)
            index = int(i);
    // An outline outside the set is not ours to replace.
    if (index < 0)
        return false;
    const QPolygon keyPoints = polygon->ToPolygon(true) + repeated;
    m_polygons.Remove(index, true);
    for (const auto& [section, sectionLabel] : sections) {
        const bool sectionMinus = m_finishReached || sectionLabel == label ? minus : !minus;
        m_polygons.Insert(index++, m_view, *this, sectionMinus, section, keyPoints);
    }
    return true;
}

void DrawingToolLassoMagneticBase::CheckIntersection()
{
    const auto& polygons = m_polygons.Polygons();
    if (polygons.empty())
        return;
    std::optional<QPoint> saved;
    if (m_impl->HasCurrentPoint())
        saved = m_impl->current->at(m_impl->currentIndex).pos;
    const bool minus0 = polygons.front()->isMinus();
    const bool label0 = polygons.front()->GetOrientation();
    ScopeExit restore([this, saved] {
        const auto& list = m_polygons.Polygons();
        if (saved) {
            const auto [polygon, index] = m_polygons.FindCurrentPoint(*saved);
            m_impl->Set(index, polygon.data());
        } else if (list.empty()) {
            m_impl->Set(-1, nullptr);
        } else {
            m_impl->Set(list.back()->GetCount() - 1, list.back().data());
        }
    });

    CheckSelfIntersection();
    if (polygons.empty()) {
        m_polygons.Clear(true);
        return;
    }
    if (polygons.size() == 1) {
        const QPolygon outline = polygons.front()->ToPolygon(false);
        if (polygons.front()->GetOrientation() != label0 || Helper::GetPolygonArea2(outline) == 0)
            m_polygons.Clear(true);
        if (!m_alphaFrame)
            return;
    }
    if (!m_imageFrame)
        return;

    PinPoints pins;
    std::vector<QPolygon> outlines;
    for (const auto& polygon : polygons)
        outlines.push_back(polygon->ToPolygon(false));
    for (const QPoint& crossing : CrossingsBetweenOutlines(outlines))
        pins.insert(crossing);
    QPolygon keyPoints;
    for (const QPoint& p : pins)
        keyPoints << p;
    std::vector<FlaggedOutline> flagged;
    for (size_t i = 0; i < polygons.size(); ++i) {
        keyPoints += polygons[i]->ToPolygon(true);
        for (const QPoint& p : outlines[i])
            pins.insert(p);
        flagged.emplace_back(outlines[i], polygons[i]->isMinus());
    }

    const Conf::FrameInfo* info = m_imageFrame->GetFrameInfo();
    const QRect frame(0, 0, info ? int(info->width) : 0, info ? int(info->height) : 0);
    std::vector<FlaggedOutline> boundaries;
    try {
        boundaries = MergeOutlines(flagged, minus0, frame);
    } catch (const std::exception& error) {
        // Outlines the geometry cannot combine are painted and traced instead.
        LOG(WARNING) << "The lasso outlines are merged through a mask: " << error.what();
        MergeThroughMask(m_polygons, m_view, *this, *m_imageFrame, m_alphaFrame.get(), flagged, minus0, pins,
                         keyPoints);
        return;
    }
    if (m_alphaFrame && !CoversVisiblePixel(boundaries, minus0, *m_alphaFrame))
        boundaries.clear();
    std::vector<QPolygon> merged;
    std::vector<bool> mergedMinus;
    for (const auto& [ring, minus] : boundaries) {
        QPolygon outline = RingToOutline(ring, pins, keyPoints);
        if (outline.size() > 2) {
            merged.push_back(std::move(outline));
            mergedMinus.push_back(minus);
        }
    }
    m_polygons.ClearKeepingButtons();
    ScopeExit dropKept([this] { m_polygons.DropKeptButtons(); });
    m_polygons.SpareKeptButtons(merged);
    for (size_t i = 0; i < merged.size(); ++i)
        m_polygons.Add(m_view, *this, mergedMinus[i], merged[i], keyPoints);
}

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
