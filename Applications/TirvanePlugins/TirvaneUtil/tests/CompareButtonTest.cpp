// The compare buttons over the real paint-mode switchboard and a real document: the held overlay
// compare (mouse and key B), the side-by-side toggle and what ends it, and the failures of set-up.
#include "BusProbe.h"
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/DrawingTools/DrawingToolEmpty.h>
#include <TirvaneUtil/DrawingTools/PaintDrawingTools.h>
#include <TirvaneUtil/UI/CompareButton.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/Hotkey/SpecialHotkeyHelper.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Painters/SettingsPainter.h>

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

const std::string EDIT_MODE = "CompareButtonEditMode";

class CompareButtonTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        IPaintToolsRegistrator::RegisterPaintTool(
            EDIT_MODE,
            IPaintToolsRegistrator::PaintMode(DovizIded::IToolsId::Adjust, &DrawingToolEmpty::Create,
                                              &DovizIded::SettingsPainter::Create,
                                              DovizIded::StatisticSettings()),
            false);
        QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = m_folder.filePath("images/compare.png");
        ASSERT_TRUE(image.save(path));
        m_documents = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_documents, ioPath(path.toStdString()), std::string());

        m_window = std::make_unique<QWidget>();
        m_view = new WorkspaceView(m_window.get());
        m_view->setScene(&m_scene);
        m_view->resize(300, 200);
        m_registry = std::make_shared<PaintDrawingTools>(*m_view, *m_view->GetToolTipManager());
        m_edit = new QToolButton(m_window.get());
        m_registry->AddControlToGroup(m_edit, EDIT_MODE);
        m_overlay = new CompareButton(m_window.get());
        m_sideBySide = new CompareButton(m_window.get());
        m_sideBySide->setCheckable(true);
        m_overlay->Initialize(CompareOverlay, m_registry, m_registry);
        m_sideBySide->Initialize(CompareSideBySide, m_registry, m_registry);
        m_registry->SetWorkspaceController(m_controller);
        m_registry->ActivateMode(EDIT_MODE);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void TearDown() override
    {
        m_window.reset();
        m_registry.reset();
        m_controller.reset();
        m_documents.reset();
        ProviderFixture::TearDown();
    }
    static void Key(QEvent::Type type, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, Qt::Key_B, modifiers);
        if (type == QEvent::KeyPress)
            SpecialHotkeyHelper::HandlePressEvent(&event);
        else
            SpecialHotkeyHelper::HandleReleaseEvent(&event);
    }
    std::string Mode() const { return m_registry->GetActiveMode(); }

    std::unique_ptr<WorkspaceControllerProvider> m_documents;
    std::shared_ptr<IWorkspaceController> m_controller;
    QGraphicsScene m_scene;
    std::unique_ptr<QWidget> m_window;
    WorkspaceView* m_view = nullptr;
    std::shared_ptr<PaintDrawingTools> m_registry;
    QToolButton* m_edit = nullptr;
    CompareButton* m_overlay = nullptr;
    CompareButton* m_sideBySide = nullptr;
};

TEST_F(CompareButtonTest, HoldingBShowsTheOriginalUntilReleaseAndFocusesTheView)
{
    Zelbor::Testing::BusProbe focus;
    focus.ListenTo(TirvaneInt::IObjectsConnectorID::SET_WORKSPACE_FOCUS);
    QSignalSpy tips(m_overlay, &CompareButton::dragTipsEnabled);

    Key(QEvent::KeyPress);
    EXPECT_EQ(Mode(), PaintTools::ORIGINAL_IMAGE);
    EXPECT_EQ(focus.received, std::vector<bool>{true});
    EXPECT_FALSE(m_sideBySide->isEnabled());
    Key(QEvent::KeyRelease);
    EXPECT_EQ(Mode(), EDIT_MODE);
    EXPECT_TRUE(m_sideBySide->isEnabled());
    ASSERT_EQ(tips.count(), 2);
    EXPECT_TRUE(tips.at(1).at(0).toBool());

    // With a modifier, or on a hidden or disabled button, nothing.
    Key(QEvent::KeyPress, Qt::ShiftModifier);
    Key(QEvent::KeyRelease, Qt::ShiftModifier);
    EXPECT_EQ(Mode(), EDIT_MODE);
    for (const std::function<void(bool)>& off :
         {std::function<void(bool)>([this](bool on) { m_overlay->setVisible(!on); }),
          std::function<void(bool)>([this](bool on) { m_overlay->setEnabled(!on); })}) {
        off(true);
        Key(QEvent::KeyPress);
        EXPECT_EQ(Mode(), EDIT_MODE);
        Key(QEvent::KeyRelease);
        off(false);
    }
    EXPECT_EQ(focus.received.size(), 3u);

    // A new document ends a held compare.
    emit m_overlay->pressed();
    EXPECT_EQ(Mode(), PaintTools::ORIGINAL_IMAGE);
    m_overlay->SetWorkspaceController(m_controller);
    EXPECT_EQ(Mode(), EDIT_MODE);
    SpecialHotkeyHelper::Instance().OnDeactivateAllHotkeys();
}

TEST_F(CompareButtonTest, SideBySideEndsOnEveryStopChannelAndOnAnOverlay)
{
    struct Case
    {
        const char* name;
        std::function<void()> stop;
    };
    Zelbor::Testing::BusProbe bus;
    const auto emitOn = [&bus](const QString& channel) {
        return [&bus, channel] {
            Util::ObjectsConnector::registerEmitter(channel, &bus, "2boolSignal(bool)");
            emit bus.boolSignal(true);
            Util::ObjectsConnector::unregisterEmitter(channel, &bus, "2boolSignal(bool)");
        };
    };
    namespace ID = TirvaneInt::IObjectsConnectorID;
    const Case cases[] = {
        {"new document", emitOn(ID::BEFORE_RESET_WORKSPACECONTROLLER)},
        {"session save", emitOn(ID::ABOUT_TO_SAVE_SESSION)},
        {"control used", emitOn(ID::UI_CONTROL_USED)},
        {"overlay pressed",
         [this] {
             emit m_overlay->pressed();
             EXPECT_FALSE(m_sideBySide->isChecked());
             EXPECT_FALSE(m_sideBySide->isEnabled());
             emit m_overlay->released();
         }},
    };
    for (const Case& c : cases) {
        m_sideBySide->setChecked(true);
        EXPECT_EQ(Mode(), PaintTools::ORIGINAL_SIDE_BY_SIDE) << c.name;
        c.stop();
        EXPECT_FALSE(m_sideBySide->isChecked()) << c.name;
        EXPECT_TRUE(m_sideBySide->isEnabled()) << c.name;
        EXPECT_EQ(Mode(), EDIT_MODE) << c.name;
    }

    // A failed build ends it from the event loop, leaving the restored mode's tool current.
    m_sideBySide->setChecked(true);
    emitOn(ID::COMPARE_TOOL_ERROR_CREATE)();
    EXPECT_TRUE(Zelbor::Testing::WaitFor([&] { return !m_sideBySide->isChecked(); }));
    EXPECT_EQ(Mode(), EDIT_MODE);
    EXPECT_TRUE(m_edit->isChecked());
}

TEST_F(CompareButtonTest, InitializeNeedsBothObjectsAndKnownTypes)
{
    CompareButton button;
    try {
        button.Initialize(CompareSideBySide, std::weak_ptr<IPaintTool>(), m_registry);
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("paintTool and paintToolRegistrator objects must not be nullptr!", 0),
            0U);
    }
    try {
        CompareButton::PaintModeOf(static_cast<CompareType>(7));
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).rfind("paint tool for compare type 7 must exist!", 0), 0U);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
