// The paint-mode registry: its buttons, the switch from mode to drawing tool, painter and brush, and what
// a document change resets, on a document of the real editing core.
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/DrawingTools/BrushSettings.h>
#include <TirvaneUtil/DrawingTools/DrawingTool.h>
#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/DrawingTools/IRequestCurrentDrawingTool.h>
#include <TirvaneUtil/DrawingTools/PaintDrawingTools.h>
#include <TirvaneUtil/DrawingTools/UniversalDrawingTool.h>
#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/Utils/ToolTipManager.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <Testing/LogCapture.h>

#include <EditCore/Events/IDrawerEventHandler.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Shapes/TextInfo.h>

#include <QGraphicsView>
#include <QSignalSpy>
#include <QToolButton>

#include <atomic>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// Totals over all ModeTool instances. The registry makes the tools itself through a plain function
// pointer, so a test has no instance to ask and reads these counts instead. SetUp puts them back
// to zero.
struct ModeToolLog
{
    int made = 0;
    int cancels = 0;
    int activations = 0;
};

ModeToolLog& ToolLog()
{
    static ModeToolLog log;
    return log;
}

class ModeTool : public DrawingTool, public IToolTipProvider
{
public:
    using DrawingTool::DrawingTool;
    // Deactivation adds 0, so the count tells how often a tool was switched on, not how often the
    // method was called.
    void setActive(bool active) override { ToolLog().activations += active ? 1 : 0; }
    void cancelDrawing() override { ++ToolLog().cancels; }
    bool HandleKeyPressEvent(QKeyEvent*) override { return false; }
    bool HandleMousePressEvent(QMouseEvent*) override { return false; }
    bool HandleMouseMoveEvent(QMouseEvent*) override { return false; }
    bool HandleMouseReleaseEvent(QMouseEvent*) override { return false; }
    bool HandleMouseDoubleClickEvent(QMouseEvent*) override { return false; }
    void HandlePaintEvent(QPaintEvent*, QPaintDevice*) override {}
    void updateCursor() override {}
    QString GetDescription() const override { return QStringLiteral("tip"); }
    std::string GetSettingsName() const override { return "ModeToolTip"; }

    // Has the signature a PaintMode expects for its tool factory. Counting here lets a test tell a
    // reused tool from a new one.
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    {
        ++ToolLog().made;
        return SP<IDrawingTool>(new ModeTool(view, drawer));
    }
};

// Keeps the providers it is offered as bare pointers. The tests count them and compare with null
// but never dereference them, because a tool may be gone by then.
class TipSink : public IToolTip
{
public:
    void showToolTip(IToolTipProvider* provider) override { shown.push_back(provider); }
    void setEnabled(bool) override {}
    bool isEnabled() const override { return true; }
    std::vector<IToolTipProvider*> shown;
};

// Counts the shapes the document announces as added (on its event thread).
class ShapesAddedProbe : public DovizIded::IDrawerEventHandler
{
public:
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame&) override {}
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override {}
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem& event) override
    {
        // Other change kinds, such as the replay sent to a tool that starts listening, must not
        // count, or the wait for delivery would end too early.
        if (event.changeKind == ShapeAdded)
            ++added;
    }
    // Atomic because the event thread increments it while the test thread polls it.
    std::atomic<std::size_t> added{0};
};

// A tool that builds items for the document's shapes: it records the drawer events it hears.
class ShapeListeningTool : public ModeTool, public DovizIded::IDrawerEventHandler
{
public:
    using ModeTool::ModeTool;
    void HandleUndo(const DrawerEventUndo&) override {}
    void HandleFrame(const DrawerEventFrame& event) override
    {
        // Frame and shape events go into one list, so a test can check their order relative to
        // each other as well as their number.
        heard.push_back("frame " + std::to_string(event.kind));
    }
    void HandleChangeToSave(const DrawerEventChangeToSave&) override {}
    void HandleFrameTemporary(const DrawerEventFrameTemporary&) override {}
    void HandleForeground(const DrawerEventForeground&) override {}
    void HandleToolIdChange(const DrawerEventToolIdChange&) override {}
    void HandleChangeShapeItem(const DrawerEventShapeItem& event) override
    {
        // The x position serves as the shape's identity. std::to_string writes 0.25 as "0.250000",
        // so the expected strings have to be built with the same function.
        heard.push_back("shape " + std::to_string(event.changeKind) + " at " +
                        std::to_string(event.shapeInfo->position.x));
    }

    // The tool is also stored in Made(), which keeps it alive after the registry lets go of it.
    // Only then can a test check that a dropped tool hears nothing more.
    static SP<IDrawingTool> Create(QGraphicsView& view, const SP<DovizIded::IDovizIdedDrawer>& drawer)
    {
        SP<ShapeListeningTool> tool(new ShapeListeningTool(view, drawer));
        Made().push_back(tool);
        return tool;
    }
    // In order of creation, which the tests use as an index: the cached mode's tool comes first,
    // because it is made when the document is set, and the tool of an activated mode follows.
    // TearDown empties the list, so each test counts from 0.
    static std::vector<SP<ShapeListeningTool>>& Made()
    {
        static std::vector<SP<ShapeListeningTool>> made;
        return made;
    }

    std::vector<std::string> heard;
};

// The painter of an activated mode must report this id, which shows that it was built from the
// mode's registration.
const DovizIded::IToolsId::Value kModeToolId = static_cast<DovizIded::IToolsId::Value>(3);

// Fills the static mode tables, which outlive each test. It runs again in every SetUp under the
// same names.
void RegisterModes()
{
    // The statistics name carries the mode's name, for example "stats RegistryModeA", so a painter
    // can be traced back to the mode it was made for.
    for (const std::string name : {"RegistryModeA", "RegistryModeB", "RegistryModeC"}) {
        IPaintToolsRegistrator::RegisterPaintTool(
            name,
            IPaintToolsRegistrator::PaintMode(kModeToolId, &ModeTool::Create,
                                              &DovizIded::SettingsPainter::Create,
                                              DovizIded::StatisticSettings("stats " + name, {})),
            false);
    }
    IPaintToolsRegistrator::RegisterPaintTool(
        PaintTools::ORIGINAL_IMAGE,
        IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::NoTool, &ModeTool::Create,
                                          &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        false);
    // The last argument decides when the tool is made: true puts the mode among the cached ones,
    // whose tools are made as soon as a document is set; false waits until the mode is activated.
    // Since the cached mode is registered for all tests here, every opened document adds one entry
    // to Made().
    for (const bool cached : {true, false}) {
        IPaintToolsRegistrator::RegisterPaintTool(
            cached ? "RegistryShapeModeCached" : "RegistryShapeMode",
            IPaintToolsRegistrator::PaintMode(kModeToolId, &ShapeListeningTool::Create,
                                              &DovizIded::SettingsPainter::Create,
                                              DovizIded::StatisticSettings()),
            cached);
    }
}

class PaintDrawingToolsTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        RegisterModes();
        ToolLog() = ModeToolLog();
        m_registry = std::make_shared<PaintDrawingTools>(m_view, m_tip);
        // The order of these calls fixes the button ids: the registry's own empty button has 0,
        // these three get 1 to 3 and the compare button after them gets 4. The buttons are
        // children of the view, which deletes them.
        for (const std::string name : {"RegistryModeA", "RegistryModeB", "RegistryModeC"}) {
            auto* button = new QToolButton(&m_view);
            m_buttons[name] = button;
            m_registry->AddControlWithSettingsToGroup(button, name,
                                                      [] { return new BrushSettings(30, -1, -1); });
        }
        m_buttons[PaintTools::ORIGINAL_IMAGE] = new QToolButton(&m_view);
        m_registry->AddControlToGroup(m_buttons[PaintTools::ORIGINAL_IMAGE], PaintTools::ORIGINAL_IMAGE);
    }
    void TearDown() override
    {
        // The registry goes first, while the document its tools listen to still exists. The kept
        // tools follow, then the controller, and last the provider it was created from.
        m_registry.reset();
        ShapeListeningTool::Made().clear();
        m_controller.reset();
        m_provider.reset();
        ProviderFixture::TearDown();
    }
    // Each number is the x position of one text shape stored before the registry sees the
    // document. A failed ASSERT in here leaves only this helper, not the calling test.
    void OpenDocument(const std::vector<double>& shapes = {})
    {
        const QString path = m_folder.filePath("images/plain.png");
        QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
        image.fill(Qt::gray);
        ASSERT_TRUE(image.save(path));
        m_provider = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_provider, ioPath(path.toStdString()), std::string());
        // The document announces the stored shapes on its event thread: every announcement is delivered
        // before the tools start to listen, so they hear only what the registry replays to them.
        ShapesAddedProbe probe;
        m_controller->RegisterDrawerEventHandler(&probe);
        for (const double x : shapes)
            StoreText(x);
        // Without shapes the condition is 0 == 0 and holds at once.
        const bool delivered = Zelbor::Testing::WaitFor([&] { return probe.added == shapes.size(); });
        // Comes before the assertion, because a failing ASSERT_TRUE returns and would leave the
        // document with a pointer to a probe that no longer exists.
        m_controller->UnregisterDrawerEventHandler(&probe);
        ASSERT_TRUE(delivered);
        // Has to be the last step: this call makes the cached tools and starts their listening.
        m_registry->SetWorkspaceController(m_controller);
    }

    // Stores into whatever document m_controller holds at the moment, so it cannot reach an
    // earlier one.
    void StoreText(double x)
    {
        DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
        text->position.x = x;
        DovizIded::ShapeInfoBase::Ptr stored;
        m_controller->GetTirvaneDrawer()->StoreShape(text, stored);
    }

    QGraphicsView m_view;
    TipSink m_tip;
    std::shared_ptr<PaintDrawingTools> m_registry;
    // Does not own the buttons: they belong to m_view, or to whoever deletes them earlier.
    std::map<std::string, QToolButton*> m_buttons;
    std::unique_ptr<WorkspaceControllerProvider> m_provider;
    std::shared_ptr<IWorkspaceController> m_controller;
};

TEST_F(PaintDrawingToolsTest, ButtonsGetIdsInOrderAndTheEmptyModeKeepsItsFirstEntry)
{
    // The test adds no such button; the registry creates it in the view and puts it into its
    // group.
    auto* empty = m_view.findChild<QAbstractButton*>(QStringLiteral("emptyButton"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(m_registry->GetActiveMode(), PaintTools::EMPTY);
    const QButtonGroup* group = empty->group();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->id(empty), 0);
    EXPECT_EQ(group->id(m_buttons["RegistryModeA"]), 1);
    EXPECT_EQ(group->id(m_buttons["RegistryModeB"]), 2);
    EXPECT_EQ(group->id(m_buttons["RegistryModeC"]), 3);
    auto* again = new QToolButton(&m_view);
    m_registry->AddControlToGroup(again, "RegistryModeB");
    // A second button for the same mode gets the next free id, and the first one keeps its own.
    EXPECT_EQ(group->id(again), 5);  // after the compare button's 4
    EXPECT_EQ(group->id(m_buttons["RegistryModeB"]), 2);

    // The name serves as a mark: if constructing another registry wrote the empty mode's entry
    // again, "first" would be gone.
    IPaintToolsRegistrator::s_paintModes.at(PaintTools::EMPTY).statistics =
        DovizIded::StatisticSettings("first", {});
    const PaintDrawingTools second(m_view, m_tip);
    EXPECT_EQ(IPaintToolsRegistrator::s_paintModes.at(PaintTools::EMPTY).statistics.GetName(), "first");
    // The table is static, so the mark has to be removed or later tests would find it.
    IPaintToolsRegistrator::s_paintModes.at(PaintTools::EMPTY).statistics = DovizIded::StatisticSettings();
}

TEST_F(PaintDrawingToolsTest, WithoutDocumentAClickConfiguresNothingButTheToolChangeIsAnnounced)
{
    QSignalSpy changed(m_registry.get(), &PaintDrawingTools::drawingToolChanged);
    m_buttons["RegistryModeB"]->click();
    ASSERT_EQ(changed.count(), 1);
    // The signal carries the id of the clicked button, 2 for RegistryModeB, although the active
    // mode stays empty.
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(m_registry->GetActiveMode(), PaintTools::EMPTY);
    EXPECT_EQ(ToolLog().made, 0);
}

TEST_F(PaintDrawingToolsTest, SwitchingModesMakesToolPainterAndBrush)
{
    // Opened with the empty mode active, so the counts below start at 0: the cached mode's tool is
    // a ShapeListeningTool and its factory does not count.
    OpenDocument();
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_controller->GetTirvaneDrawer();
    m_registry->ActivateMode("RegistryModeA");
    EXPECT_EQ(m_registry->GetActiveMode(), "RegistryModeA");
    EXPECT_EQ(ToolLog().made, 1);
    EXPECT_EQ(ToolLog().activations, 1);
    const SP<DovizIded::ISettingsPainter> painter = drawer->GetSettingsPainter();
    ASSERT_TRUE(painter);
    EXPECT_EQ(painter->GetCurrentToolID(), kModeToolId);
    EXPECT_EQ(painter->GetStatisticSettings().GetName(), "stats RegistryModeA");
    EXPECT_EQ(drawer->GetBrush()->GetSize(), 30U);

    // The active mode's button again: a new painter, the same tool.
    const int cancels = ToolLog().cancels;
    m_buttons["RegistryModeA"]->click();
    EXPECT_EQ(ToolLog().made, 1);
    EXPECT_EQ(ToolLog().cancels, cancels);
    // The old painter is still held by the local pointer, so a new one cannot land on the same
    // address and the comparison is reliable.
    EXPECT_NE(drawer->GetSettingsPainter(), painter);

    m_registry->OnScaleChanged(50.0);
    // The brush keeps its size on the screen: at a scale of 50 percent, 30 becomes 30 * 100 / 50 =
    // 60 in the image.
    EXPECT_EQ(drawer->GetBrush()->GetSize(), 60U);

    m_registry->ActivateMode("RegistryModeB");
    EXPECT_EQ(m_registry->GetPreviousMode(), "RegistryModeA");
    EXPECT_EQ(ToolLog().made, 2);
    // A lower bound only: the switch has to cancel the old tool's drawing at least once, and
    // further cancels are allowed.
    EXPECT_GE(ToolLog().cancels, cancels + 1);

    // A document change goes back to the empty mode and keeps the previous one.
    m_registry->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    EXPECT_EQ(m_registry->GetActiveMode(), PaintTools::EMPTY);
    // Still A, although B was active until the document went away: falling back to the empty mode
    // this way does not record B.
    EXPECT_EQ(m_registry->GetPreviousMode(), "RegistryModeA");
}

TEST_F(PaintDrawingToolsTest, TipIsOfferedExceptWhenComingBackFromCompare)
{
    OpenDocument();
    m_registry->ActivateMode("RegistryModeA");
    m_registry->ActivateMode(PaintTools::ORIGINAL_IMAGE);
    // The compare mode is left out here, so the mode that was active before it can be brought
    // back.
    EXPECT_EQ(m_registry->GetRestorableMode(), "RegistryModeA");
    // Drops what the first two activations offered, so that only the following switches count.
    m_tip.shown.clear();
    m_registry->ActivateMode("RegistryModeB");
    // Leaving the compare mode suppresses the tip even though B is not the mode that was active
    // before comparing. The next ordinary switch, to C, offers one again.
    EXPECT_TRUE(m_tip.shown.empty());
    m_registry->ActivateMode("RegistryModeC");
    ASSERT_EQ(m_tip.shown.size(), 1U);
    EXPECT_NE(m_tip.shown[0], nullptr);
}

TEST_F(PaintDrawingToolsTest, UnknownModesAreRefusedAndAClickNeverThrows)
{
    OpenDocument();
    const Zelbor::Testing::LogCapture log;
    try {
        // Called directly, the registry logs the error and throws. A click on a button reaches the
        // same situation through a Qt slot, from which no exception may escape, hence the separate
        // check below.
        m_registry->ConfigurePainter("RegistryModeNobody");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Unsupported paint mode.", 0), 0U);
    }
    EXPECT_TRUE(log.Has(google::GLOG_ERROR, "Undefined paint tool."));
    auto* orphan = new QToolButton(&m_view);
    // A button can be added for a mode nobody registered; the missing registration matters only
    // once it is clicked.
    m_registry->AddControlToGroup(orphan, "RegistryModeNobody");
    EXPECT_NO_THROW(orphan->click());
    EXPECT_EQ(m_registry->GetActiveMode(), PaintTools::EMPTY);
}

TEST_F(PaintDrawingToolsTest, ToolsBuildTheShapesThatAlreadyExistAndStopListeningWithTheRegistry)
{
    // The uncached mode needs a button, since activating a mode without one ends in the empty
    // mode. The cached mode needs none, because its tool is made with the document.
    m_buttons["RegistryShapeMode"] = new QToolButton(&m_view);
    m_registry->AddControlToGroup(m_buttons["RegistryShapeMode"], "RegistryShapeMode");
    OpenDocument({0.25, 0.75});
    const std::string replay =
        "shape " + std::to_string(DovizIded::IDrawerEventHandler::ShapeReplay) + " at ";
    // In the order in which the shapes were stored, which the replay has to keep.
    const std::vector<std::string> restored = {replay + std::to_string(0.25), replay + std::to_string(0.75)};

    // The cached tool is made with the document.
    ASSERT_EQ(ShapeListeningTool::Made().size(), 1U);
    const SP<ShapeListeningTool> cached = ShapeListeningTool::Made()[0];
    // The cached tool first hears a frame refresh and then the shapes. The tool of an activated
    // mode hears only the shapes, as the comparison further down shows.
    std::vector<std::string> expected = {"frame " +
                                         std::to_string(DovizIded::IDrawerEventHandler::FrameRefresh)};
    expected.insert(expected.end(), restored.begin(), restored.end());
    EXPECT_EQ(cached->heard, expected);

    // A tool made current replays them too.
    m_registry->ActivateMode("RegistryShapeMode");
    ASSERT_EQ(ShapeListeningTool::Made().size(), 2U);
    const SP<ShapeListeningTool> current = ShapeListeningTool::Made()[1];
    EXPECT_EQ(current->heard, restored);

    // Gone with the registry, the tools hear nothing more of the document.
    m_registry.reset();
    // Both tools live on through the local pointers and Made(), so equal counts afterwards mean
    // that they were unregistered, not that they were destroyed.
    const std::size_t cachedHeard = cached->heard.size();
    const std::size_t currentHeard = current->heard.size();
    StoreText(0.5);
    EXPECT_EQ(cached->heard.size(), cachedHeard);
    EXPECT_EQ(current->heard.size(), currentHeard);
}

// Asks on the bus for the brush settings again and for the current drawing tool.
class RegistryBusProbe : public QObject, public IRequestCurrentDrawingTool
{
    Q_OBJECT

public:
    // The SIGNAL macro turns the signature into text that Qt matches at run time, so these strings
    // have to agree with the declarations under signals. A mismatch is not a compile error.
    RegistryBusProbe()
    {
        Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::UPDATE_SETTINGS, this,
                                                SIGNAL(updateSettings()));
        Util::ObjectsConnector::registerEmitter(
            TirvaneInt::IObjectsConnectorID::REQUEST_CURRENT_DRAWING_TOOL, this,
            SIGNAL(requestCurrentDrawingTool(IRequestCurrentDrawingTool&)));
    }
    // Receives the answer to a request. Only the address is kept; the tool still belongs to
    // whoever gave it.
    void SetDrawingTool(IDrawingTool& given) override { tool = &given; }
    IDrawingTool* tool = nullptr;

signals:
    void updateSettings();
    void requestCurrentDrawingTool(IRequestCurrentDrawingTool& request);
};

// Two cases that end differently: a mode that never had a button leads to the empty mode, while a
// mode whose button was destroyed leaves the active mode as it is and logs an error.
TEST_F(PaintDrawingToolsTest, ModesWithoutAButtonFallBackToEmptyAndADestroyedButtonChangesNothing)
{
    OpenDocument();
    m_registry->ActivateMode("RegistryModeA");
    m_registry->ActivateMode("RegistryModeWithoutButton");
    EXPECT_EQ(m_registry->GetActiveMode(), PaintTools::EMPTY);
    EXPECT_EQ(m_registry->GetPreviousMode(), "RegistryModeA");
    EXPECT_EQ(m_registry->GetActiveButton(),
              m_view.findChild<QAbstractButton*>(QStringLiteral("emptyButton")));

    m_registry->ActivateMode("RegistryModeB");
    const int made = ToolLog().made;
    // Qt takes a destroyed button out of its parent and its button group by itself, so the
    // registry is left with a mode name whose control is gone.
    delete m_buttons["RegistryModeC"];
    const Zelbor::Testing::LogCapture log;
    m_registry->ActivateMode("RegistryModeC");
    EXPECT_TRUE(log.Has(google::GLOG_ERROR, "Undefined control for PaintTools: RegistryModeC"));
    EXPECT_EQ(m_registry->GetActiveMode(), "RegistryModeB");
    // No tool was made for C, and B stays in use.
    EXPECT_EQ(ToolLog().made, made);
}

TEST_F(PaintDrawingToolsTest, AToolOfAModeThatIsNotRegisteredCannotBeMade)
{
    const auto expectMissing = [](const std::function<void()>& action, const std::string& mode) {
        try {
            action();
            ADD_FAILURE() << "no exception for " << mode;
        } catch (const std::invalid_argument& e) {
            // The mode's name is part of the expected prefix, so the message has to name the mode
            // that failed and not merely some mode.
            EXPECT_EQ(std::string(e.what()).rfind("PaintTool does not exist for mode: " + mode + "\n", 0),
                      0U);
        }
    };

    // The active mode was withdrawn after it was activated.
    IPaintToolsRegistrator::RegisterPaintTool(
        "RegistryWithdrawnMode",
        IPaintToolsRegistrator::PaintMode(kModeToolId, &ModeTool::Create, &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        false);
    auto* button = new QToolButton(&m_view);
    m_registry->AddControlToGroup(button, "RegistryWithdrawnMode");
    OpenDocument();
    m_registry->ActivateMode("RegistryWithdrawnMode");
    ASSERT_EQ(m_registry->GetActiveMode(), "RegistryWithdrawnMode");
    // The registry still holds this name as its active mode, but the entry with the tool factory
    // is gone, so the next request for the tool finds nothing to make it from.
    IPaintToolsRegistrator::s_paintModes.erase("RegistryWithdrawnMode");
    expectMissing([this] { m_registry->GetDrawingToolForCurrentPaintMode(false); }, "RegistryWithdrawnMode");

    // A cached mode without a registration stops the next document's tools.
    IPaintToolsRegistrator::s_cachedPaintModes.insert("RegistryCachedWithoutMode");
    // Setting a document makes a tool for each cached name, and this name has no entry in
    // s_paintModes. The exception reaches the caller here, unlike the one behind a button click.
    expectMissing([this] { m_registry->SetWorkspaceController(m_controller); }, "RegistryCachedWithoutMode");
    // The set is static: if the name stayed in it, each later test that opens a document would
    // fail with the same exception.
    IPaintToolsRegistrator::s_cachedPaintModes.erase("RegistryCachedWithoutMode");
}

TEST_F(PaintDrawingToolsTest, UpdateSettingsOverTheBusRereadsTheBrushAndNeverThrows)
{
    int size = 20;
    bool fail = false;
    auto* button = new QToolButton(&m_view);
    IPaintToolsRegistrator::RegisterPaintTool(
        "RegistrySizedMode",
        IPaintToolsRegistrator::PaintMode(kModeToolId, &ModeTool::Create, &DovizIded::SettingsPainter::Create,
                                          DovizIded::StatisticSettings()),
        false);
    // The lambda captures size and fail by reference, so changing them later alters what the next
    // reading of the settings gives without adding the button again.
    m_registry->AddControlWithSettingsToGroup(button, "RegistrySizedMode", [&]() -> IBasePaintBrushSettings* {
        if (fail)
            throw std::runtime_error("no brush");
        return new BrushSettings(size, -1, -1);
    });
    OpenDocument();
    m_registry->ActivateMode("RegistrySizedMode");
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_controller->GetTirvaneDrawer();
    EXPECT_EQ(drawer->GetBrush()->GetSize(), 20U);

    RegistryBusProbe bus;
    size = 45;
    // Nothing is activated again between the two checks, so the step from 20 to 45 comes from the
    // signal alone.
    emit bus.updateSettings();
    EXPECT_EQ(drawer->GetBrush()->GetSize(), 45U);

    fail = true;
    const Zelbor::Testing::LogCapture log;
    // The settings factory now throws inside a slot. The registry has to catch and log that, and
    // the brush keeps the last good size, 45.
    EXPECT_NO_THROW(emit bus.updateSettings());
    EXPECT_FALSE(log.Lines(google::GLOG_ERROR).empty());
    EXPECT_EQ(drawer->GetBrush()->GetSize(), 45U);
}

TEST_F(PaintDrawingToolsTest, CachedToolsStopHearingThePreviousDocument)
{
    OpenDocument();
    ASSERT_EQ(ShapeListeningTool::Made().size(), 1U);
    const SP<ShapeListeningTool> first = ShapeListeningTool::Made()[0];
    // Keeps the first document alive, since the second OpenDocument replaces m_controller.
    const std::shared_ptr<IWorkspaceController> previous = m_controller;
    OpenDocument();
    ASSERT_EQ(ShapeListeningTool::Made().size(), 2U) << "the next document has a cache of its own";
    // Taken after the switch, so events from the change of document itself are not held against
    // the tool.
    const std::size_t heard = first->heard.size();

    // Delivered in registration order: once the probe has it, every earlier listener had its chance.
    ShapesAddedProbe probe;
    previous->RegisterDrawerEventHandler(&probe);
    DovizIded::ShapeInfo text(DovizIded::ShapeInfo::CreateRecord(DovizIded::TextInfo::CLASS_ID));
    DovizIded::ShapeInfoBase::Ptr stored;
    // Written out because StoreText would store into the new document.
    previous->GetTirvaneDrawer()->StoreShape(text, stored);
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return probe.added == 1; }));
    previous->UnregisterDrawerEventHandler(&probe);
    EXPECT_EQ(first->heard.size(), heard);
}

// The document handed again (as after a failed open, which keeps it): the tool that was current is gone
// from the registry and hears nothing more of it, the cached ones are made anew.
TEST_F(PaintDrawingToolsTest, TheCurrentToolStopsHearingTheDocumentHandedAgain)
{
    m_buttons["RegistryShapeMode"] = new QToolButton(&m_view);
    m_registry->AddControlToGroup(m_buttons["RegistryShapeMode"], "RegistryShapeMode");
    OpenDocument();
    m_registry->ActivateMode("RegistryShapeMode");
    // Index 0 is the cached tool made with the document, index 1 the one made by the activation.
    ASSERT_EQ(ShapeListeningTool::Made().size(), 2U);
    const SP<ShapeListeningTool> current = ShapeListeningTool::Made()[1];

    // The very same controller, so the registry must not skip the work because the document is
    // unchanged: the old listeners have to go and the cached tool has to be made again.
    m_registry->SetWorkspaceController(m_controller);
    ASSERT_EQ(ShapeListeningTool::Made().size(), 3U) << "the cached tool is made anew";
    const SP<ShapeListeningTool> cached = ShapeListeningTool::Made()[2];
    const std::size_t heard = current->heard.size();
    // Counted after the new tool received its first events on being made, so a larger number later
    // can only come from the stored shape.
    const std::size_t cachedHeard = cached->heard.size();

    // Delivered in registration order: once the probe has it, every earlier listener had its chance.
    ShapesAddedProbe probe;
    m_controller->RegisterDrawerEventHandler(&probe);
    StoreText(0.5);
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return probe.added == 1; }));
    m_controller->UnregisterDrawerEventHandler(&probe);
    EXPECT_EQ(current->heard.size(), heard);
    // The counterpart to the check above: it shows that the event did reach the document's
    // listeners, so the old tool's silence means something.
    EXPECT_GT(cached->heard.size(), cachedHeard) << "the new cached tool listens";
}

// The view's forwarding tool over the real registry.
TEST_F(PaintDrawingToolsTest, WithoutDocumentTheForwardingToolHandsOutTheEmptyTool)
{
    const SP<UniversalDrawingTool> forwarding(new UniversalDrawingTool(m_registry));
    forwarding->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    RegistryBusProbe bus;
    // The probe is both the sender and the request object. The answer is read right after the
    // emit, so it has to be given during the call.
    emit bus.requestCurrentDrawingTool(bus);
    ASSERT_NE(bus.tool, nullptr);
    // The empty mode has a real tool object even without a document, so whoever asks gets a usable
    // reference instead of nothing.
    EXPECT_NE(dynamic_cast<DrawingToolEmpty*>(bus.tool), nullptr);
    try {
        forwarding->GetWorkspaceController(true);
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The WorkspaceController is not defined.\n", 0), 0U);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

#include "PaintDrawingToolsTest.moc"
