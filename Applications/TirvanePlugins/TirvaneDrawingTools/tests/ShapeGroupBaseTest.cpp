/*
 * Checks a shape group from the mouse and menu inputs it receives to the records it commits. The
 * stage keeps each record in a recording store and builds a group from it; events sent through the
 * view, keys, menu actions or bus signals then change the group, and the tests compare what it
 * shows with what the store was given. Positions are committed as fractions of the 1000 x 500
 * picture. A group is made active and then enabled before it is expected to react, since
 * activating alone does not enable it. Small bus objects stand in for the window's edit menu and
 * its action provider.
 */
#include "BusProbe.h"
#include "ShapeGroupTestSupport.h"

#include <Testing/LogCapture.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using TirvaneDrawingTools::ShapeGroupBase;
constexpr double ZMax = DovizIded::InfoTypeBase::ZValueMax;

// A 1000 x 500 picture shown one to one, its shape store and the groups on it.
struct GroupStage : ViewStage
{
    GroupStage() : ViewStage(QRectF(0, 0, 1000, 500), 1.0, QSize(1000, 500)), store(new ShapeStore(1000, 500))
    {
        StartRuntime();
    }
    // The groups refer to the view and the store, so they are removed while both still exist.
    ~GroupStage() { groups.clear(); }

    // Store and group start from the same record, so a later difference between them comes from
    // the test. The returned reference survives further calls, because the vector holds pointers
    // and its growth does not move the groups.
    TestGroup& Add(const DovizIded::ShapeInfo& record, const QSizeF& size = QSizeF(100, 100))
    {
        store->Keep(*record);
        groups.push_back(std::make_unique<TestGroup>(view, *store, *record, size));
        return *groups.back();
    }
    // A text record of the given id whose group's top-left corner lies at a point, unturned.
    TestGroup& AddAt(std::int32_t id, const QPointF& topLeft, double stackOrder = 20.0)
    {
        // The record holds the centre, which is 50 from the corner on both axes for the default
        // size of 100 x 100.
        return Add(MakeRecord(id, topLeft + QPointF(50, 50), QSizeF(1000, 500), 0.0, stackOrder));
    }

    void Send(QEvent::Type type, const QPointF& scenePoint, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The scene finds the items under the event's global position.
        const QPoint at = At(scenePoint);
        QMouseEvent event(type, QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }
    // The first point is the press and the last also the release, so the list must not be empty. A
    // single point makes a press and a release with no move between them.
    void Drag(const std::vector<QPointF>& points)
    {
        Send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton);
        for (size_t i = 1; i < points.size(); ++i)
            Send(QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton);
    }
    // The upright rectangle around the group in the scene; for a turned group it is larger than
    // the group's own bounds.
    QRectF Bounds(const TestGroup& group) const
    {
        return group.mapToScene(group.boundingRect()).boundingRect();
    }

    SP<ShapeStore> store;
    std::vector<std::unique_ptr<TestGroup>> groups;
};

TEST(ShapeGroupBaseTest, PlacesItsCentreOnTheRecordsPosition)
{
    GroupStage stage;
    TestGroup& group = stage.Add(MakeRecord(1, QPointF(300, 200), QSizeF(1000, 500)), QSizeF(200, 100));
    // Half the size is taken off the centre: 300 - 100 = 200 and 200 - 50 = 150.
    EXPECT_EQ(stage.Bounds(group), QRectF(200, 150, 200, 100));
    EXPECT_EQ(group.GetRotationPoint(ResizerRotaterType::Rotate, QPointF()), QPointF(300, 200));
    EXPECT_EQ(group.GetMenuActionType(), 14);
    EXPECT_EQ(group.ToShapeGroup(), &group);
    EXPECT_EQ(group.GetItems(SceneItemType::CornerResizer).size(), 1u);
    // The main item lies behind the group and the grip does not, so the handle is drawn above the
    // shape.
    EXPECT_TRUE(group.main->flags() & QGraphicsItem::ItemStacksBehindParent);
    EXPECT_FALSE(group.grip->flags() & QGraphicsItem::ItemStacksBehindParent);
    try {
        group.Deserialize(nullptr);
        ADD_FAILURE() << "Deserialize returned";
    } catch (const std::runtime_error& error) {
        const std::string text = error.what();
        // Only the first line is compared, as the exception's text may go on after it.
        EXPECT_EQ(text.substr(0, text.find('\n')), "Not implemented");
    }
}

TEST(ShapeGroupBaseTest, DragCommitsOneRecordAtTheNewCentre)
{
    struct Case
    {
        const char* name;
        double angle;
        std::vector<QPointF> path;  // from the group's centre, the drag's points
        size_t commits;
        QPointF centre;  // the committed centre in pixels
    };
    // The path is added to the centre (500, 250), so (30, 20) ends at (530, 270) and is committed
    // as 0.53 and 0.54. The quarter turn shows that a drag follows the scene's axes and not the
    // group's own: (30, -20) still leads to (530, 230). A press without a move commits nothing.
    const std::vector<Case> cases = {
        {"moved", 0.0, {{0, 0}, {10, 5}, {30, 20}}, 1, {530, 270}},
        {"turned a quarter", 90.0, {{0, 0}, {30, -20}}, 1, {530, 230}},
        {"pressed and released", 0.0, {{0, 0}}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupStage stage;
        TestGroup& group =
            stage.Add(MakeRecord(4, QPointF(500, 250), QSizeF(1000, 500), c.angle), QSizeF(120, 60));
        group.SetActive(true);
        group.SetEnabled(true);
        std::vector<QPointF> points;
        for (const QPointF& step : c.path)
            points.push_back(QPointF(500, 250) + step);
        stage.Drag(points);
        ASSERT_EQ(stage.store->commits.size(), c.commits);
        if (!c.commits)
            continue;
        const auto& commit = stage.store->commits.front();
        EXPECT_EQ(commit.call, "ApplyShape");
        ASSERT_EQ(commit.records.size(), 1u);
        EXPECT_FALSE(commit.records[0]->position.flag);
        EXPECT_NEAR(commit.records[0]->position.x, c.centre.x() / 1000.0, 1e-9);
        EXPECT_NEAR(commit.records[0]->position.y, c.centre.y() / 500.0, 1e-9);
        EXPECT_DOUBLE_EQ(commit.records[0]->position.angle, c.angle);
    }
}

// The document's events reach a group later than the document changes: a drag commits its position over
// what the document holds now, not over the group's older copy.
TEST(ShapeGroupBaseTest, DragMovesWhatTheDocumentHoldsNow)
{
    struct Case
    {
        const char* name;
        bool documentHoldsIt;
        double committedOrder;  // the stacking order the commit carries
    };
    for (const Case& c :
         {Case{"changed in the document since", true, 35.0}, Case{"gone from it", false, 20.0}}) {
        SCOPED_TRACE(c.name);
        GroupStage stage;
        TestGroup& group = stage.AddAt(7, QPointF(300, 200));
        group.SetActive(true);
        group.SetEnabled(true);
        // Changes the store alone; the group is not told and still holds stacking order 20. The
        // commit must carry the store's 35, or the drag would undo the other change. Where the
        // store has no such record, the group's own copy with 20 is used.
        if (c.documentHoldsIt)
            stage.store->Keep(*MakeRecord(7, QPointF(350, 250), QSizeF(1000, 500), 0.0, 35.0));
        else
            stage.store->stored.clear();
        stage.Drag({QPointF(350, 250), QPointF(380, 260), QPointF(400, 270)});
        ASSERT_EQ(stage.store->commits.size(), 1u);
        ASSERT_EQ(stage.store->commits[0].records.size(), 1u);
        const DovizIded::ShapeInfo& committed = stage.store->commits[0].records[0];
        EXPECT_DOUBLE_EQ(committed->stackOrder, c.committedOrder);
        // The pointer goes from (350, 250) to (400, 270), so the group's centre does too: 400 /
        // 1000 and 270 / 500.
        EXPECT_NEAR(committed->position.x, 0.4, 1e-9);
        EXPECT_NEAR(committed->position.y, 0.54, 1e-9);
        EXPECT_FALSE(committed->position.flag);
        // The group takes over the new position at once, without waiting for an event from the
        // document.
        EXPECT_NEAR(group.GetSettings().position.x, 0.4, 1e-9);
    }
}

TEST(ShapeGroupBaseTest, PressOutsideTheShapeStartsNoDrag)
{
    GroupStage stage;
    TestGroup& group = stage.AddAt(2, QPointF(400, 200));
    group.SetActive(true);
    group.SetEnabled(true);
    // The corner of the bounding rectangle lies outside the ellipse.
    stage.Drag({QPointF(403, 203), QPointF(440, 240), QPointF(470, 260)});
    EXPECT_TRUE(stage.store->commits.empty());
    EXPECT_EQ(stage.Bounds(group).topLeft(), QPointF(400, 200));
}

TEST(ShapeGroupBaseTest, ClingsToTheEdgeItApproaches)
{
    // 1000 x 500: the thresholds are 20 and 10 pixels.
    struct Case
    {
        const char* name;
        double angle;
        double top;    // the bounds' top before the move
        double dy;     // the move
        bool snapped;  // the top lands on 0
    };
    // The limit for the top edge is 10 pixels. From 12, a move of -3 gives 9 and snaps to 0; from
    // 14 it gives 11 and does not. From 5, a move of 3 gives 8, which is inside the limit but
    // leads away. Quarter and half turns cling like an upright group, a turn of 45 degrees does
    // not.
    const std::vector<Case> cases = {
        {"approaching within the threshold", 0.0, 12, -3, true},
        {"moving away", 0.0, 5, 3, false},
        {"outside the threshold", 0.0, 14, -3, false},
        {"turned 45 degrees", 45.0, 12, -3, false},
        {"turned 90 degrees", 90.0, 12, -3, true},
        {"turned 180 degrees", 180.0, 12, -3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupStage stage;
        // Turned by 45 degrees, the 100 x 100 bounds are about 141.4 high, so the centre has to
        // lie about 70.7 below the wanted top.
        const double halfHeight = c.angle == 45.0 ? 50.0 * std::sqrt(2.0) : 50.0;
        const QPointF centre(500, c.top + halfHeight);
        TestGroup& group = stage.Add(MakeRecord(3, centre, QSizeF(1000, 500), c.angle));
        group.SetActive(true);
        group.SetEnabled(true);
        ASSERT_NEAR(stage.Bounds(group).top(), c.top, 1e-6);
        stage.Send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        // One move makes the whole step, so the position before it is exactly the case's top.
        stage.Send(QEvent::MouseMove, centre + QPointF(0, c.dy), Qt::NoButton, Qt::LeftButton);
        EXPECT_NEAR(stage.Bounds(group).top(), c.snapped ? 0.0 : c.top + c.dy, 1e-6);
        if (c.snapped) {
            // Moves during the hold are taken and leave the group where it snapped.
            stage.Send(QEvent::MouseMove, centre + QPointF(40, 30), Qt::NoButton, Qt::LeftButton);
            EXPECT_NEAR(stage.Bounds(group).top(), 0.0, 1e-6);
            // The hold stops sideways movement as well: the pointer has gone 40 to the right and
            // the centre is still at 500.
            EXPECT_NEAR(stage.Bounds(group).center().x(), 500.0, 1e-6);
        }
        stage.Send(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
        // The commit must hold the place the group is shown at, including a snap, and not the
        // place the pointer reached. Multiplying by 500 turns the fraction back into pixels.
        ASSERT_EQ(stage.store->commits.size(), 1u);
        EXPECT_NEAR(stage.store->commits[0].records[0]->position.y * 500.0, stage.Bounds(group).center().y(),
                    1e-6);
    }
}

TEST(ShapeGroupBaseTest, EnablingShowsHandlesOnlyOnAVisibleActiveGroup)
{
    GroupStage stage;
    TestGroup& group = stage.AddAt(1, QPointF(100, 100));
    std::vector<int> copyStates;
    QObject::connect(&group, &ShapeGroupBase::copyEnabled,
                     [&](MenuActionType t) { copyStates.push_back(t); });

    group.SetEnabled(true);
    EXPECT_TRUE(group.IsEnabled());
    EXPECT_TRUE(group.grip->isVisible());
    EXPECT_TRUE(group.flags() & QGraphicsItem::ItemIsMovable);
    // Disabled twice on purpose: the second call changes nothing and must not announce the state
    // again, so the list ends with a single 0.
    group.SetEnabled(false);
    group.SetEnabled(false);
    EXPECT_FALSE(group.grip->isVisible());
    // Disabling takes away the handles and the ability to be moved, but the shape itself stays
    // visible.
    EXPECT_TRUE(group.main->isVisible());
    EXPECT_FALSE(group.flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_EQ(copyStates, (std::vector<int>{14, 0}));

    // Activating keeps a disabled group disabled.
    group.SetActive(true);
    EXPECT_TRUE(group.IsActive());
    EXPECT_FALSE(group.IsEnabled());

    // A group whose main item is hidden cannot be enabled.
    group.main->setVisible(false);
    group.SetEnabled(true);
    EXPECT_FALSE(group.IsEnabled());
    // The refused attempt must not announce that copying is possible.
    EXPECT_EQ(copyStates.size(), 2u);

    group.main->setVisible(true);
    group.SetEnabled(true);
    // Deactivating also disables and deselects the group, so no separate call is needed for that.
    group.SetActive(false);
    EXPECT_FALSE(group.IsEnabled());
    EXPECT_FALSE(group.IsSelected());
}

TEST(ShapeGroupBaseTest, FailedCommitShowsWhatTheDocumentHolds)
{
    GroupStage stage;
    BusProbe probe;
    TestGroup& group = stage.AddAt(6, QPointF(300, 200));
    group.SetActive(true);
    group.SetEnabled(true);
    std::vector<std::string> errors;
    // Both arguments are recorded, and the test expects the exception's text in each of them.
    QObject::connect(&group, &ShapeGroupBase::statisticError,
                     [&](const std::string& text, const std::string& description) {
                         errors.push_back(text);
                         errors.push_back(description);
                     });
    stage.store->failNext = true;
    stage.Drag({QPointF(350, 250), QPointF(420, 300)});
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_EQ(errors, (std::vector<std::string>{"the store is full", "the store is full"}));
    EXPECT_EQ(probe.thrown, std::vector<std::string>{"the store is full"});
    // The drag had already moved the group by (70, 50) on the screen. After the failure it must
    // return to the stored place, centre x at 350 / 1000 = 0.35, or the view would show a position
    // the document does not hold.
    EXPECT_EQ(stage.Bounds(group).topLeft(), QPointF(300, 200));
    EXPECT_NEAR(group.GetSettings().position.x, 0.35, 1e-9);
}

// Menus

class MenuProvider : public QObject, public IAppMenuProvider
{
    Q_OBJECT

public:
    // The actions are children of the provider and end with it. In the registered text the leading
    // 1 is the code of Qt's SLOT macro, and the rest must match the slot's signature, since it is
    // resolved at run time.
    MenuProvider()
    {
        for (const auto& entry :
             {std::make_pair(Cut, "Cut"), std::make_pair(Copy, "Copy"), std::make_pair(Remove, "Delete")})
            m_actions.emplace_back(entry.first, new QAction(entry.second, this));
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::REQUEST_MENU_PROVIDER, this,
                                                 "1OnRequest(IAppMenuProvider*&)", false);
    }
    // The mask is tested bit by bit, and the first match in the order Cut, Copy, Delete wins; null
    // means that no action fits.
    QAction* GetAction(int mask) const override
    {
        for (const auto& action : m_actions)
            if (action.first & mask)
                return action.second;
        return nullptr;
    }
    // Keeps the order Cut, Copy, Delete whatever the mask, which is the order the menu is expected
    // to show.
    std::vector<QAction*> GetActions(int mask) const override
    {
        std::vector<QAction*> actions;
        for (const auto& action : m_actions)
            if (action.first & mask)
                actions.push_back(action.second);
        return actions;
    }
    void AddAction(MenuActionType, QAction*) override {}

public slots:
    // Answers by writing into the asking side's own pointer, so the slot must run before the
    // request returns.
    void OnRequest(IAppMenuProvider*& provider) { provider = this; }

private:
    std::vector<std::pair<int, QAction*>> m_actions;
};

class EditMenu : public QObject
{
    Q_OBJECT

public:
    EditMenu()
    {
        // Plays the window's side of the bus: each group hears a triggered edit action without
        // knowing this object.
        Util::ObjectsConnector::registerEmitter(TirvaneInt::IObjectsConnectorID::EDIT_MENU_ACTION_TRIGGERED,
                                                this, "2triggered(MenuActionType)", false);
    }

signals:
    void triggered(MenuActionType type);
};

// Translates every text of the group's context with a prefix.
class PrefixTranslator : public QTranslator
{
public:
    // A translator without a loaded file reports itself as empty, and installTranslator would then
    // return false.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == ShapeGroupBase::staticMetaObject.className())
            return QStringLiteral("T:") + QString::fromUtf8(source);
        // A null string tells Qt that there is no translation here, so texts of other contexts
        // keep their source.
        return QString();
    }
};

// The menu's entries as "title", "title (off)", "title (hidden)", "-" for a separator, read while it is
// open; the menu then closes without a choice.
std::vector<std::string> OpenMenu(TestGroup& group)
{
    std::vector<std::string> entries;
    // Set before the menu opens, because opening it holds up this function until the menu closes;
    // the timer then fires in the menu's own event loop, reads the entries and closes it.
    QTimer::singleShot(0, [&] {
        for (QAction* action : group.ContextMenu().actions()) {
            std::string entry = action->isSeparator() ? "-" : action->text().toStdString();
            // Hidden is tested before disabled, so an entry that is both reads as hidden.
            if (!action->isVisible())
                entry += " (hidden)";
            else if (!action->isEnabled())
                entry += " (off)";
            entries.push_back(entry);
        }
        group.ContextMenu().close();
    });
    group.HandleContextMenu(nullptr, QPoint(10, 10));
    // The timer's function refers to locals here. If no menu was opened it has not run yet, so it
    // is run before they go out of scope.
    QCoreApplication::processEvents();
    return entries;
}

TEST(ShapeGroupMenuTest, ReadsTheStackingEntriesForItsPlace)
{
    struct Case
    {
        const char* name;
        std::vector<double> others;  // stack orders of the other groups
        bool group;                  // a group of shapes (kind 2048)
        std::vector<std::string> entries;
    };
    // The group under test has order 40. Above 20 and 30 it is topmost and can only go back; alone
    // it can go neither way; between 20 and 80 it can go both. The Split entry exists in every
    // menu but is visible only for a group of shapes. No provider is registered, so the edit
    // actions do not appear.
    const std::vector<Case> cases = {
        {"topmost",
         {20, 30},
         false,
         {"Move Forward (off)", "Move to Front (off)", "Move Backward", "Move to Back", "-",
          "Split (hidden)"}},
        {"alone",
         {},
         false,
         {"Move Forward (off)", "Move to Front (off)", "Move Backward (off)", "Move to Back (off)", "-",
          "Split (hidden)"}},
        {"middle group of shapes",
         {20, 80},
         true,
         {"Move Forward", "Move to Front", "Move Backward", "Move to Back", "-", "Split"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupStage stage;
        int id = 10;
        for (double z : c.others)
            stage.Add(MakeRecord(id++, QPointF(200, 200), QSizeF(1000, 500), 0.0, z));
        const DovizIded::ShapeInfo record =
            c.group ? MakeRecord<DovizIded::GroupInfo>(1, QPointF(300, 300), QSizeF(1000, 500), 0.0, 40)
                    : MakeRecord(1, QPointF(300, 300), QSizeF(1000, 500), 0.0, 40);
        TestGroup& group = stage.Add(record);
        group.SetActive(true);
        group.SetEnabled(true);
        EXPECT_EQ(OpenMenu(group), c.entries);
        EXPECT_EQ(group.ContextMenu().objectName(), "workspaceContextMenu");
    }
}

TEST(ShapeGroupMenuTest, CarriesTheWindowsEditActionsAndRetranslatesOnlyItsOwn)
{
    StartRuntime();
    // Created before the menu is opened, so that the group's request for a provider is answered.
    MenuProvider provider;
    GroupStage stage;
    TestGroup& group = stage.AddAt(1, QPointF(100, 100));
    group.SetActive(true);
    group.SetEnabled(true);
    EXPECT_EQ(OpenMenu(group), (std::vector<std::string>{"Cut", "Copy", "Delete", "-", "Move Forward (off)",
                                                         "Move to Front (off)", "Move Backward (off)",
                                                         "Move to Back (off)", "-", "Split (hidden)"}));

    PrefixTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // The texts are set while the translator is installed and keep their prefix after it is
    // removed. Cut, Copy and Delete belong to the window and must stay as they were; the empty
    // strings are the separators.
    group.UpdateLocale();
    QCoreApplication::removeTranslator(&translator);
    std::vector<std::string> texts;
    for (QAction* action : group.ContextMenu().actions())
        texts.push_back(action->text().toStdString());
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Cut", "Copy", "Delete", "", "T:Move Forward", "T:Move to Front",
                                        "T:Move Backward", "T:Move to Back", "", "T:Split"}));
}

TEST(ShapeGroupMenuTest, StackingShortcutsExchangeOrStepPastTheNeighbour)
{
    struct Case
    {
        const char* name;
        double own;
        std::vector<double> others;  // ids 10, 11, ...
        int key;
        // The commit: its call and (id, changeRole, stackOrder) of each record; none for no commit.
        std::string call;
        std::vector<std::tuple<int, int, double>> records;
    };
    // An exchange commits both records together, with role 1 for the moved group and role 2 for
    // its neighbour. Going forward from 20.5, the group takes 30 and the neighbour gets 20. Where
    // the neighbour above has the same value, an exchange would change nothing, so the group alone
    // steps to 30 + 1 = 31 with role 0. Going backward from 30, the equal id 10 lies above id 1,
    // so the partner is id 11, whose 10.5 is passed on unchanged.
    const std::vector<Case> cases = {
        {"forward on the topmost", 40, {20, 30}, Qt::Key_BracketRight, "", {}},
        {"backward on the lowest", 20, {30, 40}, Qt::Key_BracketLeft, "", {}},
        {"forward", 20.5, {30, 40}, Qt::Key_BracketRight, "ApplyShapes", {{1, 1, 30}, {10, 2, 20}}},
        {"backward", 40, {20, 30}, Qt::Key_BracketLeft, "ApplyShapes", {{1, 1, 30}, {11, 2, 40}}},
        // Id 1 lies before id 10 of the same value.
        {"forward past an equal value", 30, {30, 50}, Qt::Key_BracketRight, "ApplyShape", {{1, 0, 31}}},
        {"backward onto an equal value",
         30,
         {30, 10.5},
         Qt::Key_BracketLeft,
         "ApplyShapes",
         {{1, 1, 10.5}, {11, 2, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupStage stage;
        int id = 10;
        for (double z : c.others) {
            TestGroup& other = stage.Add(MakeRecord(id++, QPointF(200, 200), QSizeF(1000, 500), 0.0, z));
            other.SetActive(true);
        }
        TestGroup& group = stage.Add(MakeRecord(1, QPointF(300, 300), QSizeF(1000, 500), 0.0, c.own));
        group.SetActive(true);
        group.SetEnabled(true);
        // The brackets act together with the control key. The event is handed straight to the
        // group, so keyboard focus plays no part.
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier);
        group.keyPressEvent(&press);
        // A group already at the end of the stack must commit nothing, not even an unchanged
        // record.
        if (c.call.empty()) {
            EXPECT_TRUE(stage.store->commits.empty());
            continue;
        }
        ASSERT_EQ(stage.store->commits.size(), 1u);
        const auto& commit = stage.store->commits[0];
        EXPECT_EQ(commit.call, c.call);
        ASSERT_EQ(commit.records.size(), c.records.size());
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(commit.records[i]->id, std::get<0>(c.records[i]));
            EXPECT_EQ(commit.records[i]->changeRole, std::get<1>(c.records[i]));
            EXPECT_DOUBLE_EQ(commit.records[i]->stackOrder, std::get<2>(c.records[i]));
        }
    }
}

TEST(ShapeGroupMenuTest, FrontAndBackStopAtTheLimits)
{
    struct Case
    {
        StackOrderAction action;
        double own;
        double other;
        double committed;
        const char* logged;
    };
    // Front means one above the highest other group, 500 + 1 = 501, but no higher than ZMax. Back
    // means one below the lowest, 30 - 1 = 29, but no lower than 10: from 10.5 the result would be
    // 9.5, so 10 is committed. Where a limit applies, the commit still happens and an error is
    // logged.
    const std::vector<Case> cases = {
        {StackOrderAction::MoveToFront, 20, ZMax, ZMax, ShapeGroupBase::FrontLimitError},
        {StackOrderAction::MoveToFront, 20, 500, 501, nullptr},
        {StackOrderAction::MoveToBack, 500, 10.5, 10, ShapeGroupBase::BackLimitError},
        {StackOrderAction::MoveToBack, 500, 30, 29, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed);
        GroupStage stage;
        stage.Add(MakeRecord(10, QPointF(200, 200), QSizeF(1000, 500), 0.0, c.other));
        TestGroup& group = stage.Add(MakeRecord(1, QPointF(300, 300), QSizeF(1000, 500), 0.0, c.own));
        group.SetActive(true);
        group.SetEnabled(true);
        // Begins just before the action, so the check for no errors covers this action and not the
        // setup.
        Zelbor::Testing::LogCapture log;
        // Given an action, the handler carries it out directly; with a null action it opens the
        // menu.
        group.HandleContextMenu(group.MenuAction(c.action), QPoint());
        ASSERT_EQ(stage.store->commits.size(), 1u);
        EXPECT_EQ(stage.store->commits[0].call, "ApplyShape");
        EXPECT_DOUBLE_EQ(stage.store->commits[0].records[0]->stackOrder, c.committed);
        if (c.logged)
            EXPECT_TRUE(log.Has(google::GLOG_ERROR, c.logged));
        else
            EXPECT_TRUE(log.Lines(google::GLOG_ERROR).empty());
    }
}

TEST(ShapeGroupMenuTest, SplitAsksForTheGroupsMembers)
{
    GroupStage stage;
    TestGroup& group = stage.Add(MakeRecord<DovizIded::GroupInfo>(7, QPointF(300, 300), QSizeF(1000, 500)));
    group.SetActive(true);
    group.SetEnabled(true);
    std::vector<int> split;
    QObject::connect(&group, &ShapeGroupBase::splitShapeGroup, [&](int id) { split.push_back(id); });
    // The group only announces its id. Splitting is left to the listener, so the store sees no
    // commit from here.
    group.HandleContextMenu(group.MenuAction(StackOrderAction::Split), QPoint());
    EXPECT_EQ(split, std::vector<int>{7});
    EXPECT_TRUE(stage.store->commits.empty());
}

TEST(ShapeGroupMenuTest, FailedExchangeRestoresBothGroups)
{
    GroupStage stage;
    TestGroup& other = stage.Add(MakeRecord(10, QPointF(200, 200), QSizeF(1000, 500), 0.0, 30));
    TestGroup& group = stage.Add(MakeRecord(1, QPointF(300, 300), QSizeF(1000, 500), 0.0, 20));
    group.SetActive(true);
    group.SetEnabled(true);
    stage.store->failNext = true;
    // The exchange would give the group 30 and its neighbour 20. As both travel in one commit, a
    // failure must put both back, or the two would be shown in an order the store does not hold.
    group.HandleContextMenu(group.MenuAction(StackOrderAction::MoveForward), QPoint());
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_DOUBLE_EQ(group.GetSettings().stackOrder, 20);
    EXPECT_DOUBLE_EQ(other.GetSettings().stackOrder, 30);
}

TEST(ShapeGroupMenuTest, OnlyEnabledGroupsAnswerTheEditMenu)
{
    GroupStage stage;
    EditMenu menu;
    TestGroup& enabled = stage.AddAt(1, QPointF(100, 100));
    TestGroup& disabled = stage.AddAt(2, QPointF(400, 100));
    enabled.SetActive(true);
    enabled.SetEnabled(true);
    // Active but not enabled: the state in which a group is shown without answering the edit menu.
    disabled.SetActive(true);
    int enabledCopies = 0;
    int disabledCopies = 0;
    QObject::connect(&enabled, &ShapeGroupBase::shapeCopied, [&] { ++enabledCopies; });
    QObject::connect(&disabled, &ShapeGroupBase::shapeCopied, [&] { ++disabledCopies; });

    emit menu.triggered(Copy);
    EXPECT_EQ(enabledCopies, 1);
    EXPECT_EQ(disabledCopies, 0);
    // Copying is announced by a signal and leaves the store alone.
    EXPECT_TRUE(stage.store->commits.empty());

    // The disabled group ignores cut and delete and opens no menu.
    emit menu.triggered(Remove);
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_EQ(stage.store->commits[0].records[0]->id, 1);
    // A removal is committed as a record whose saved mark is cleared, and it names the enabled
    // group.
    EXPECT_FALSE(stage.store->commits[0].records[0]->saved);
    emit menu.triggered(Cut);
    EXPECT_EQ(disabledCopies, 0);
    // Must return without opening the menu; no timer is set here that would close it again.
    disabled.HandleContextMenu(nullptr, QPoint(10, 10));
    EXPECT_FALSE(disabled.ContextMenu().isVisible());
    EXPECT_TRUE(disabled.main->isVisible());
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor

#include "ShapeGroupBaseTest.moc"
