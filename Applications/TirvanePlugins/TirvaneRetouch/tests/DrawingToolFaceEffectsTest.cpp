// The face picker with synthetic mouse events over a scene of the image's size: which face is hovered and
// chosen, what the face setting is told, and the pens of the outlines.
#include <TirvaneRetouch/DrawingTool/DrawingToolFaceEffects.h>
#include <TirvaneRetouch/Settings/IFaceSetting.h>
#include <TirvaneRetouch/Settings/RetouchSetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvaneUtil/Utils/Drawing/BorderUtils.h>

#include <Testing/ToolPanelDocument.h>

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// A face setting that only keeps what the picker tells it.
class FaceSettingDouble : public RetouchSetting, public IFaceSetting
{
public:
    // The base class gets just a name; the tests read the picker's messages from the fields below.
    FaceSettingDouble() : RetouchSetting(Initializer(IRetouchNames::EYE_WIDENING)) {}

    Status GetStatus() const override { return Ready; }
    // The choice is recorded but not stored in active, so GetActiveFace keeps returning what the
    // test set, and each call from the picker stays visible, repeats included.
    void SetActiveFace(int face) override { chosen.push_back(face); }
    int GetActiveFace() const override { return active; }
    const std::vector<Proc::Face>& GetFaces() const override { return faces; }
    void UserActionChanged(UserAction action) override { actions.push_back(action); }

    std::vector<Proc::Face> faces;
    // The value -1 means that no face has been chosen yet.
    int active = -1;
    std::vector<int> chosen;
    std::vector<UserAction> actions;
};

// Makes a square face from its top left corner and side: FaceAt(80, 10, 40) spans (80, 10) to
// (120, 50).
Proc::Face FaceAt(int left, int top, int side)
{
    Proc::Face face;
    face.rectangle = {Proc::Face::Point(left, top), Proc::Face::Point(left + side, top + side)};
    return face;
}

class DrawingToolFaceEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(200, 150);
        m_scene.setSceneRect(0, 0, 200, 150);
        // Document, scene and view all measure 200 by 150. A frame or scroll bars would take room
        // from the viewport and shift the points where the synthetic events land.
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setScene(&m_scene);
        m_view.resize(200, 150);
        m_setting = SP<FaceSettingDouble>(new FaceSettingDouble());
    }
    void TearDown() override
    {
        // The picker goes first: on its destruction it still reports PickerClosed to the setting,
        // and it was created on the document's drawer, so both have to outlive it.
        m_tool = nullptr;
        m_setting = nullptr;
        m_document.reset();
    }

    // Starts a new picker on the given faces. The returned reference is owned by m_tool, so it
    // ends with the next call or when m_tool is cleared.
    DrawingToolFaceEffects& Tool(const std::vector<Proc::Face>& faces, int active)
    {
        // Faces and active index have to be in place before the picker starts, because it makes
        // its first choice from them during the two calls below.
        m_setting->faces = faces;
        m_setting->active = active;
        m_tool = DrawingToolFaceEffects::Create(m_view, m_document->Drawer());
        auto& tool = dynamic_cast<DrawingToolFaceEffects&>(*m_tool);
        tool.OnInitDrawingTool(m_setting.get());
        tool.OnSetupDrawingTool();
        return tool;
    }
    // Mouse events carry view coordinates while the faces are given in scene coordinates, so the
    // tests convert each point here.
    QPoint At(int x, int y) const { return m_view.mapFromScene(QPointF(x, y)); }
    bool Move(DrawingToolFaceEffects& tool, int x, int y)
    {
        QMouseEvent event(QEvent::MouseMove, At(x, y), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        return tool.HandleMouseMoveEvent(&event);
    }
    bool Click(DrawingToolFaceEffects& tool, int x, int y, Qt::MouseButton button = Qt::LeftButton)
    {
        // The pointer is moved to the spot before the press, as with a real mouse, so the picker
        // can settle which face is hovered.
        Move(tool, x, y);
        QMouseEvent press(QEvent::MouseButtonPress, At(x, y), button, button, Qt::NoModifier);
        // On a release Qt names the button that changed but no longer lists it among those held
        // down, hence NoButton.
        QMouseEvent release(QEvent::MouseButtonRelease, At(x, y), button, Qt::NoButton, Qt::NoModifier);
        // The release is sent even when the press was refused, and the click counts as handled
        // only if the picker accepted both.
        const bool pressed = tool.HandleMousePressEvent(&press);
        const bool released = tool.HandleMouseReleaseEvent(&release);
        return pressed && released;
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    QGraphicsScene m_scene;
    QGraphicsView m_view;
    SP<FaceSettingDouble> m_setting;
    SP<IDrawingTool> m_tool;
};

TEST_F(DrawingToolFaceEffectsTest, WithoutAChosenFaceTheLargestIsChosenTheFirstOfEquals)
{
    const struct
    {
        std::vector<Proc::Face> faces;
        int active;
        int chosen;
    } rows[] = {
        {{FaceAt(10, 10, 20), FaceAt(60, 10, 40), FaceAt(120, 10, 30)}, -1, 1},
        {{FaceAt(10, 10, 30), FaceAt(60, 10, 30)}, -1, 0},
        {{FaceAt(10, 10, 30), FaceAt(60, 10, 50)}, 2, 1},
        {{FaceAt(10, 10, 30), FaceAt(60, 10, 50)}, 0, 0},
    };
    for (const auto& row : rows) {
        // The setting is shared by the rows, so the choices of the previous row are cleared before
        // the new picker reports its own.
        m_setting->chosen.clear();
        DrawingToolFaceEffects& tool = Tool(row.faces, row.active);
        ASSERT_EQ(m_setting->chosen.size(), 1u);
        EXPECT_EQ(m_setting->chosen.front(), row.chosen);
        EXPECT_TRUE(tool.GetFaceEntries()[static_cast<size_t>(row.chosen)].active);
    }
}

TEST_F(DrawingToolFaceEffectsTest, ClicksChooseAnotherFaceOnly)
{
    // The first two overlap between x 40 and 50.
    DrawingToolFaceEffects& tool = Tool({FaceAt(10, 10, 40), FaceAt(40, 10, 40), FaceAt(120, 60, 20)}, 0);
    // Starting the picker already reports a choice, which would otherwise be counted among the
    // clicks.
    m_setting->chosen.clear();
    // The x of 45 lies in both the first face, 10 to 50, and the second, 40 to 80.
    Move(tool, 45, 20);
    EXPECT_TRUE(tool.GetFaceEntries()[0].hovered);
    EXPECT_FALSE(tool.GetFaceEntries()[1].hovered) << "only the earlier face is hovered in the overlap";

    // A click on the face already chosen is still handled by the picker, but the setting is not
    // told again.
    EXPECT_TRUE(Click(tool, 20, 20));
    EXPECT_TRUE(m_setting->chosen.empty()) << "the chosen face again";
    // The point (125, 65) lies in the third face, which spans (120, 60) to (140, 80), so index 2
    // is reported and the mark leaves face 0.
    EXPECT_TRUE(Click(tool, 125, 65));
    ASSERT_EQ(m_setting->chosen, std::vector<int>{2});
    EXPECT_FALSE(tool.GetFaceEntries()[0].active);
    EXPECT_TRUE(tool.GetFaceEntries()[2].active);

    // Right clicks and clicks outside the image are not the picker's.
    EXPECT_FALSE(Click(tool, 20, 20, Qt::RightButton));
    QMouseEvent outside(QEvent::MouseButtonPress, QPoint(-5, -5), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    EXPECT_FALSE(tool.HandleMousePressEvent(&outside));
    EXPECT_EQ(m_setting->chosen, std::vector<int>{2});

    // A choice made elsewhere moves the mark; one the picker does not know is ignored.
    tool.OnActiveFaceChanged(1);
    EXPECT_TRUE(tool.GetFaceEntries()[1].active);
    EXPECT_FALSE(tool.GetFaceEntries()[2].active);
    // There are three faces, so index 9 matches none and the mark stays on face 1.
    tool.OnActiveFaceChanged(9);
    EXPECT_TRUE(tool.GetFaceEntries()[1].active);
}

TEST_F(DrawingToolFaceEffectsTest, OneFaceIsNeverChangedByAClick)
{
    DrawingToolFaceEffects& tool = Tool({FaceAt(10, 10, 40)}, -1);
    // The only face is chosen at the start, and the later click is accepted without adding a
    // second entry.
    EXPECT_EQ(m_setting->chosen, std::vector<int>{0});
    EXPECT_TRUE(Click(tool, 20, 20));
    EXPECT_EQ(m_setting->chosen, std::vector<int>{0});
}

TEST_F(DrawingToolFaceEffectsTest, ThePointerLeavingTheImageHidesTheOutlines)
{
    DrawingToolFaceEffects& tool = Tool({FaceAt(10, 10, 40), FaceAt(80, 10, 40)}, 0);
    // Drops whatever was reported while the picker started, so the list compared below holds just
    // the pointer's moves.
    m_setting->actions.clear();
    Move(tool, 20, 20);
    EXPECT_TRUE(tool.GetShowRects());
    QEvent leave(QEvent::Leave);
    // The picker reacts to the event but returns false, so it does not claim the leave event as
    // its own.
    EXPECT_FALSE(tool.HandleLeaveEvent(&leave));
    EXPECT_FALSE(tool.GetShowRects());
    Move(tool, 30, 30);
    EXPECT_TRUE(tool.GetShowRects());
    EXPECT_EQ(m_setting->actions,
              (std::vector<IFaceSetting::UserAction>{
                  IFaceSetting::PointerInside, IFaceSetting::PointerOutside, IFaceSetting::PointerInside}));

    // The setting's faces may go away: the picker keeps its own rectangles.
    m_setting->faces.clear();
    // QRect built from two points includes the bottom right one, which would make the square 41
    // wide. Taking 1 off the right and bottom restores the side of 40.
    EXPECT_EQ(tool.GetFaceEntries()[1].Rect(), QRect(At(80, 10), At(120, 50)).adjusted(0, 0, -1, -1));

    // Releasing the last reference destroys the picker, which reports its closing to the setting.
    // The tool reference must not be used after this line.
    m_tool = nullptr;
    EXPECT_EQ(m_setting->actions.back(), IFaceSetting::PickerClosed);
}

TEST(DrawingToolFaceEffectsPensTest, ChosenAndHoveredFacesStandOut)
{
    // The first pen is the dark outer line and the second the coloured inner one. A chosen or
    // hovered face gets an opaque outer line, while any other face gets one at alpha 128, about
    // half transparent.
    const struct
    {
        bool active;
        bool hovered;
        int outerAlpha;
        QColor inner;
    } rows[] = {
        {true, false, 255, QColor(233, 168, 0, 255)},
        {false, true, 255, QColor(212, 182, 111, 255)},
        {false, false, 128, QColor(210, 210, 210, 220)},
    };
    for (const auto& row : rows) {
        const std::pair<QPen, QPen> pens = DrawingToolFaceEffects::Pens(row.active, row.hovered);
        EXPECT_EQ(pens.first.color(), QColor(0, 0, 0, row.outerAlpha));
        EXPECT_DOUBLE_EQ(pens.first.widthF(), 4.5);
        EXPECT_EQ(pens.first.capStyle(), Qt::SquareCap);
        EXPECT_EQ(pens.first.joinStyle(), Qt::BevelJoin);
        // A cosmetic pen keeps its width in pixels at any zoom, so the outline does not grow with
        // the image.
        EXPECT_TRUE(pens.first.isCosmetic());
        EXPECT_EQ(pens.second.color(), row.inner);
        EXPECT_DOUBLE_EQ(pens.second.widthF(), 2.25);
    }
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
