/*
 * Checks how ToolsWidget builds, shows and measures the panels of the tools registered with it. A
 * test registers items holding a factory, picks a tool by id or by a signal on the bus, and reads
 * three traces: the recorder's log, the build counts per id and the inner stacked widget, found by
 * its object name. Panels come into being on first use, so a test that wants to talk to one has to
 * show it first.
 */
#include "BusRecorder.h"

#include <TirvaneUI/UI/Tools/ToolsWidget.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace {

// A panel that works on documents and refuses to let go of one when asked to.
class DocumentPanel : public QWidget, public virtual IWorkspaceUser
{
public:
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override
    {
        ++handovers;
        // The weak pointer is expired when it was never set as well as when its document is gone.
        // Throwing before the base class gets the pointer leaves the panel with the document it
        // had.
        if (refuseEmpty && controller.expired())
            throw std::logic_error("panel needs a document");
        IWorkspaceUser::SetWorkspaceController(controller);
    }
    int handovers = 0;
    bool refuseEmpty = false;
};

// A widget whose wish for a size can change without it telling its layout.
class ResizingWidget : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return wish; }
    QSize minimumSizeHint() const override { return wish; }
    QSize wish{40, 20};
};

class ToolsWidgetTest : public ::testing::Test
{
protected:
    // Registers tools with ids 0, 1 and 2 whose factories count their calls.
    void RegisterTools()
    {
        for (int id : {0, 1, 2}) {
            m_stack.RegisterRudidPluginItem(RudidPluginItem{
                static_cast<DovizIded::IToolsId::Value>(id), QStringLiteral("tool%1").arg(id), [this, id] {
                    // The subscript creates the entry on the first build, so a tool whose factory
                    // never ran has no key in the map.
                    ++m_built[id];
                    auto* panel = new DocumentPanel;
                    panel->setObjectName(QStringLiteral("panel%1").arg(id));
                    return panel;
                }});
        }
    }
    QStackedWidget* Tabs() { return m_stack.findChild<QStackedWidget*>(QStringLiteral("toolsTabs")); }

    BusRecorder m_bus;
    ToolsWidget m_stack;
    std::map<int, int> m_built;
};

TEST_F(ToolsWidgetTest, PanelsAreBuiltOnFirstShowAndAnnouncedOnEveryShow)
{
    RegisterTools();
    EXPECT_TRUE(m_built.empty());
    EXPECT_EQ(Tabs()->count(), 0);

    // The tool bar's first centre tool is proposed as the default over the bus.
    emit m_bus.changeTabDefault(DovizIded::IToolsId::Value(2), true);
    // One proposal both builds and shows panel 2, and its creation is announced ahead of its
    // activation.
    EXPECT_EQ(m_bus.log, (std::vector<std::string>{"created panel2", "activated 2"}));
    EXPECT_EQ(m_stack.GetDefaultTabPanelID(), 2);

    m_bus.log.clear();
    m_stack.SetCurrentIndex(0);
    m_stack.SetCurrentIndex(0);
    m_stack.SetCurrentIndex(2);
    EXPECT_EQ(m_bus.log,
              (std::vector<std::string>{"created panel0", "activated 0", "activated 0", "activated 2"}));
    // Comparing the whole map also shows that tool 1, never asked for, was not built.
    EXPECT_EQ((std::map<int, int>{{0, 1}, {2, 1}}), m_built);
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), QStringLiteral("panel2"));

    // A closed document brings the default panel back.
    m_stack.SetCurrentIndex(0);
    m_bus.log.clear();
    emit m_bus.documentClosed();
    EXPECT_EQ(m_bus.log, (std::vector<std::string>{"activated 2"}));
    EXPECT_EQ(Tabs()->currentWidget()->objectName(), QStringLiteral("panel2"));

    // An id without a panel, or a second registration of an id, changes nothing.
    m_bus.log.clear();
    m_stack.SetCurrentIndex(7);
    m_stack.RegisterRudidPluginItem(
        RudidPluginItem{DovizIded::IToolsId::Value(0), QStringLiteral("again"), {}});
    m_stack.SetCurrentIndex(0);
    // A single entry covers both calls above: id 7 announced nothing, and id 0 still brings up its
    // old panel, without a new creation from the item with the empty factory.
    EXPECT_EQ(m_bus.log, (std::vector<std::string>{"activated 0"}));
}

TEST_F(ToolsWidgetTest, ADefaultFixedFromOutsideIgnoresLaterProposals)
{
    RegisterTools();
    // With false the default is fixed; with true, as in the emit below, it is a proposal that a
    // fixed one outlasts. A later false replaces even a fixed default, so the id goes 1, 1, 2.
    m_stack.RegisterDefaultImpl(DovizIded::IToolsId::Value(1), false);
    emit m_bus.changeTabDefault(DovizIded::IToolsId::Value(0), true);
    EXPECT_EQ(m_stack.GetDefaultTabPanelID(), 1);
    EXPECT_EQ(m_built.count(0), 0u);

    emit m_bus.changeTabDefault(DovizIded::IToolsId::Value(2), false);
    EXPECT_EQ(m_stack.GetDefaultTabPanelID(), 2);
}

TEST_F(ToolsWidgetTest, BuiltPanelsFollowTheDocumentAndMayRefuseToDropIt)
{
    RegisterTools();
    for (int id : {0, 1})
        m_stack.SetCurrentIndex(id);
    auto* first = m_stack.findChild<DocumentPanel*>(QStringLiteral("panel0"));
    auto* second = m_stack.findChild<DocumentPanel*>(QStringLiteral("panel1"));
    ASSERT_TRUE(first && second);
    // The panel was handed a pointer while being built, before a document was set. The refusal is
    // switched on only after that, as it would otherwise meet this first empty one.
    EXPECT_EQ(first->handovers, 1);
    second->refuseEmpty = true;

    // Only the pointer's identity is compared below, so there is no object behind it and the
    // deleter has nothing to do.
    const auto document = std::shared_ptr<IWorkspaceController>(reinterpret_cast<IWorkspaceController*>(0x1),
                                                                [](IWorkspaceController*) {});
    m_stack.SetWorkspaceController(document);
    EXPECT_EQ(first->GetWorkspaceController(false), document);
    EXPECT_EQ(second->GetWorkspaceController(false), document);

    // The second panel throws on the empty pointer; the first still lets go of the document.
    EXPECT_NO_THROW(m_stack.DisableTabPanels());
    EXPECT_EQ(first->GetWorkspaceController(false), nullptr);
    // The stack keeps its own document although it took it away from the first panel.
    EXPECT_EQ(m_stack.GetWorkspaceController(false), document);
}

TEST_F(ToolsWidgetTest, APanelIsBuiltInsideTheStackWhenItsToolCanAndLaidOutFromWhatItShowsAtTheEnd)
{
    QWidget* parentSeen = nullptr;
    int builtAlone = 0;
    RudidPluginItem item{DovizIded::IToolsId::Value(0), QStringLiteral("inside"), [&builtAlone] {
                             ++builtAlone;
                             return new QWidget;
                         }};
    item.panelFactoryInParent = [&parentSeen](QWidget* parent) {
        parentSeen = parent;
        auto* panel = new QWidget(parent);
        panel->setObjectName(QStringLiteral("inside"));
        auto* layout = new QVBoxLayout(panel);
        auto* part = new ResizingWidget(panel);
        part->setObjectName(QStringLiteral("part"));
        layout->addWidget(part);
        // Measured while being built, then changed without a word to the layout.
        EXPECT_EQ(layout->sizeHint().width(),
                  40 + layout->contentsMargins().left() + layout->contentsMargins().right());
        // The question above made the layout cache 40 plus margins, and setting the field does not
        // invalidate that cache. The 90 expected at the end therefore needs a fresh measurement
        // after the factory returns.
        part->wish = QSize(90, 20);
        return panel;
    };
    m_stack.RegisterRudidPluginItem(item);
    m_stack.SetCurrentIndex(0);

    ASSERT_NE(parentSeen, nullptr);
    EXPECT_EQ(parentSeen, Tabs());
    // With both factories present, the one that takes a parent is used alone.
    EXPECT_EQ(builtAlone, 0);
    QWidget* panel = Tabs()->currentWidget();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("inside"));
    const QMargins margins = panel->layout()->contentsMargins();
    EXPECT_EQ(panel->layout()->sizeHint().width(), 90 + margins.left() + margins.right());
}

TEST_F(ToolsWidgetTest, TheStackTakesTheRoomOfThePanelShownNotOfTheLargestBuilt)
{
    // Neither size covers the other, so a stack sized for all its panels would ask for 520 by 300,
    // which matches neither row.
    const std::map<int, QSize> wishes{{0, {260, 300}}, {1, {520, 200}}};
    for (const auto& [id, wish] : wishes) {
        m_stack.RegisterRudidPluginItem(RudidPluginItem{
            static_cast<DovizIded::IToolsId::Value>(id), QStringLiteral("tool%1").arg(id), [wish = wish] {
                auto* panel = new ResizingWidget;
                panel->wish = wish;
                panel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
                return panel;
            }});
    }
    // The narrow panel again after the wide one was built: the wide one no longer widens the stack.
    for (int id : {0, 1, 0, 1}) {
        m_stack.SetCurrentIndex(id);
        EXPECT_EQ(Tabs()->sizeHint(), wishes.at(id)) << "tool " << id;
        EXPECT_EQ(Tabs()->minimumSizeHint(), wishes.at(id)) << "tool " << id;
        EXPECT_EQ(Tabs()->currentWidget()->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
