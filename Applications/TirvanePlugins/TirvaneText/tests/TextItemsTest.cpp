// The text group and its text item on a scene, over a shape store that records what they commit: turning,
// resizing through the font size, painting, opacity, closing, the grip and button places, double clicks
// and the edit dialog's text reaching the document.
#include "ShapeGroupTestSupport.h"

#include <TirvaneText/SceneItems/TextGroupItem.h>
#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/UI/TextEditDialog.h>

#include <TirvaneDrawingTools/SceneItems/CloseItem.h>
#include <TirvaneDrawingTools/SceneItems/ResizeRotate.h>

#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <EditCore/Shapes/TextInfo.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

using Testing::ShapeStore;
using Testing::ViewStage;

// Puts a text group on a scene, acts on it as a user or the document would, and checks what leaves
// it. Output goes two ways: commits land in the stage's ShapeStore, while edited texts travel over
// the bus to StateProbe, which can play the document by handing each record back through Setup.
// TextRecord gives the starting record, and TextStage owns the store and the group and must delete
// the group first. Editing runs a modal dialog, so DialogWatch answers it from a timer while
// StartEdit is still running.
DovizIded::TextInfo TextRecord(const std::string& text, bool sized = true)
{
    DovizIded::TextInfo record(DovizIded::IToolsId::Text);
    record.id = 4;
    record.position.x = 0.5;
    record.position.y = 0.5;
    record.stackOrder = 20;
    auto& values = record.RenderingSettings();
    values.fontFamily = "Cantarell";
    values.text = text;
    values.fontSize = 40;
    // The background is fully transparent, so a test that counts text pixels sees the glyphs alone
    // unless it sets a colour itself.
    values.backgroundColor = Proc::Color(0, 0, 0, 0);
    // Gives the record the size its text and font lay out to; tests that need a different area
    // change it afterwards.
    if (sized)
        TextItem::UpdateRendering(values);
    return record;
}

// Receives the records items send on SHAPE_ITEM_STATE_CHANGED.
class StateProbe : public QObject
{
    Q_OBJECT

public:
    StateProbe()
    {
        // The 1 in front of the signature is what Qt's SLOT macro would add. The match is made by
        // text at run time, so renaming OnState or its parameter type means changing this string
        // too.
        Util::ObjectsConnector::registerReceiver(TirvaneShapes::IObjectsConnectorID::SHAPE_ITEM_STATE_CHANGED,
                                                 this, "1OnState(DovizIded::ShapeInfo)");
    }
    std::vector<DovizIded::ShapeInfo> records;
    // Takes each record back, as the document's answer does.
    TextGroupItem* group = nullptr;

public slots:
    void OnState(DovizIded::ShapeInfo record)
    {
        // Copied before Setup runs, so a test later compares the record as it was sent.
        records.push_back(record.Clone());
        // Without a group the probe only listens, and the item's own record stays as it was.
        if (group)
            group->Setup(*record);
    }
};

// A text group on an 800 x 600 picture shown one to one.
struct TextStage : ViewStage
{
    TextStage() : ViewStage(QRectF(0, 0, 800, 600), 1.0, QSize(800, 600)), store(new ShapeStore(800, 600))
    {
        Testing::StartRuntime();
        // String-based connections look argument types up by name, and an unregistered type cannot
        // be queued.
        qRegisterMetaType<DovizIded::ShapeInfo>("DovizIded::ShapeInfo");
    }
    // Runs before the members and the base go, so the group, which was created with the view and
    // the store, is deleted while both still exist.
    ~TextStage() { Drop(); }

    // Meant for one group per stage: a second call would overwrite the pointer that Drop relies
    // on.
    TextGroupItem& Make(const DovizIded::TextInfo& record)
    {
        group =
            dynamic_cast<TextGroupItem*>(TextGroupItem::Create(view, *store, DovizIded::ShapeInfo(record)));
        scene.addItem(group);
        return *group;
    }
    void Drop()
    {
        if (!group)
            return;
        // removeItem hands ownership from the scene back to the caller, so the delete that follows
        // is the only one.
        scene.removeItem(group);
        delete group;
        // Lets the destructor call Drop again after a test has dropped the group itself.
        group = nullptr;
    }

    SP<ShapeStore> store;
    TextGroupItem* group = nullptr;
};

TEST(TextGroupItemTest, TurningWrapsIntoTheHalfTurnsAndEmitsOnlyAChange)
{
    // 175 + 10 = 185 becomes 185 - 360 = -175, and -170 - 20 = -190 becomes 170. A turn by -360
    // ends at the angle it began with and so counts as no change.
    const struct
    {
        double from;
        double by;
        double to;
        bool emitted;
    } rows[] = {{175, 10, -175, true},
                {175, 0, 175, false},
                {0, -360, 0, false},
                {-170, -20, 170, true},
                {30, 15, 45, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.from) + " + " + std::to_string(row.by));
        TextStage stage;
        DovizIded::TextInfo record = TextRecord("Turn");
        record.position.angle = row.from;
        TextGroupItem& group = stage.Make(record);
        QSignalSpy previews(&group, &TextGroupItem::shapeItemPreview);
        group.Rotate(row.by);
        EXPECT_NEAR(group.GetSettings().position.angle, row.to, 1e-9);
        // The graphics item's own rotation has to follow the angle in the record, not just the
        // record change.
        EXPECT_NEAR(group.rotation(), row.emitted ? row.to : row.from, 1e-9);
        EXPECT_EQ(previews.count(), row.emitted ? 1 : 0);
    }
}

TEST(TextGroupItemTest, AResizeKeepsTheDraggedDiagonalsDirectionByTurningTheGroup)
{
    TextStage stage;
    DovizIded::TextInfo record = TextRecord("Resize me");
    // A requested area twice as wide as the text lays out.
    record.RenderingSettings().width *= 2;
    TextGroupItem& group = stage.Make(record);
    // A reference into the group's record, so it shows the new values after Resize. Whatever
    // depends on the old ones is worked out before that call.
    auto& values = group.GetSettingsTyped().RenderingSettings();
    const double ratio = values.height / values.width;
    // Resize by 30 lengthens the diagonal by 60 at an unchanged ratio. For 400 x 300 the ratio is
    // 0.75 and the root 1.25, so the width grows by 60 / 1.25 = 48 to 448, the height to 336, and
    // the diagonal from 500 to 560.
    const double width = values.width + 2.0 * 30 / std::sqrt(ratio * ratio + 1.0);
    const double requested = std::atan2(ratio * width, width);
    const int fontBefore = values.fontSize;
    group.Resize(30, QPointF());
    const double laidOut = std::atan2(values.height, values.width);
    EXPECT_NE(values.fontSize, fontBefore);
    // The text lays out flatter or steeper than the area asked for, and the group turns by the
    // difference. An area of 448 x 336 has its diagonal at about 36.9 degrees; laid out at 10
    // degrees, the group would turn by about 26.9.
    EXPECT_NEAR(group.GetSettings().position.angle, (requested - laidOut) * 180 / M_PI, 1e-6);
    // The diagonal asked for is kept; the height is the text's.
    EXPECT_NEAR(std::hypot(values.width, values.height), std::hypot(width, ratio * width), 1e-6);
    EXPECT_NEAR(values.height, group.GetTextItem()->boundingRect().height(), 1e-6);
}

TEST(TextGroupItemTest, PaintsTheBackgroundOverTheWholeAreaWithoutABorderAtThicknessZero)
{
    TextStage stage;
    DovizIded::TextInfo record = TextRecord("Paint");
    // Opaque and clearly different from the text colour, so that both can be found by exact
    // comparison.
    record.RenderingSettings().backgroundColor = Proc::Color(250, 10, 10, 255);
    record.RenderingSettings().textColor = Proc::Color(10, 10, 250, 255);
    // A larger area than the text: the background fills the group's rectangle, not the glyphs'.
    record.RenderingSettings().width += 40;
    record.RenderingSettings().height += 20;
    TextGroupItem& group = stage.Make(record);
    TextItem& item = *group.GetTextItem();
    const QRectF area = group.boundingRect();
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // The item paints in its own coordinates; moving the painter by the item's place in the
        // group lines the image up with the group's rectangle.
        painter.translate(item.pos());
        QStyleOptionGraphicsItem option;
        item.paint(&painter, &option, nullptr);
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                QPoint(image.width() - 1, image.height() - 1)})
        EXPECT_EQ(image.pixelColor(corner), QColor(250, 10, 10)) << corner.x() << ", " << corner.y();
    int glyphPixels = 0;
    // Only pixels of the exact text colour count. Smoothed glyph edges are mixed with the
    // background and fall out, so the check asks for a modest minimum and not a precise number.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            glyphPixels += image.pixelColor(x, y) == QColor(10, 10, 250);
    EXPECT_GT(glyphPixels, 50);

    TextItem::RenderingType values = record.RenderingSettings();
    EXPECT_DOUBLE_EQ(TextItem::BorderPenWidth(values), 0.0);
    values.outlineThickness = 0.5;
    values.fontSize = 96;
    EXPECT_DOUBLE_EQ(TextItem::OutlinePenWidth(values), 5.0);
}

TEST(TextGroupItemTest, OpacityIsTheTextsAlphaOnly)
{
    TextStage stage;
    DovizIded::TextInfo record = TextRecord("Alpha");
    // Three different alphas, so that one overwritten or swapped with another would show in the
    // comparison.
    record.RenderingSettings().outlineColor = Proc::Color(1, 2, 3, 200);
    record.RenderingSettings().borderColor = Proc::Color(4, 5, 6, 201);
    record.RenderingSettings().backgroundColor = Proc::Color(7, 8, 9, 202);
    TextGroupItem& group = stage.Make(record);
    group.SetOpacity(128);
    DovizIded::TextInfo expected = record;
    expected.RenderingSettings().textColor.a = 128;
    EXPECT_TRUE(group.GetSettingsTyped().RenderingSettings() == expected.RenderingSettings());
}

TEST(TextGroupItemTest, ClosingHidesTheTextAndCommitsItAsNotSaved)
{
    TextStage stage;
    TextGroupItem& group = stage.Make(TextRecord("Close"));
    QSignalSpy closed(&group, &TextGroupItem::itemClosed);
    // Drops whatever building the group committed, so the single commit below is the one Close
    // makes.
    stage.store->commits.clear();
    group.Close();
    // Closing hides the group without deleting it; the stage's Drop still does that.
    EXPECT_FALSE(group.isVisible());
    ASSERT_EQ(stage.store->commits.size(), 1u);
    EXPECT_EQ(stage.store->commits[0].call, "ApplyShape");
    EXPECT_FALSE(stage.store->commits[0].records[0]->saved);
    EXPECT_EQ(closed.count(), 1);
}

TEST(TextGroupItemTest, TheGripSitsAtTheBottomRightAndTheCloseButtonAtTheTopLeft)
{
    TextStage stage;
    TextGroupItem& group = stage.Make(TextRecord("Corners"));
    group.SetActive(true);
    group.SetEnabled(true);
    const QRectF area = group.boundingRect();
    QGraphicsItem* grip = group.GetItem(SceneItemType::ResizeRotateGrip)->ToGraphicsItem()->GetGraphics();
    QGraphicsItem* close = group.GetItem(SceneItemType::CloseButton)->ToGraphicsItem()->GetGraphics();
    EXPECT_NEAR(grip->pos().x(), area.right(), 1e-6);
    EXPECT_NEAR(grip->pos().y(), area.bottom(), 1e-6);
    // The grip is placed by its origin, the button by its far corner: its bottom right touches the
    // area's top left. A 20 x 20 button at an area starting at (0, 0) would have its position at
    // (-20, -20).
    const QPointF closeCorner =
        close->pos() + QPointF(close->boundingRect().width(), close->boundingRect().height());
    EXPECT_NEAR(closeCorner.x(), area.left(), 1e-6);
    EXPECT_NEAR(closeCorner.y(), area.top(), 1e-6);
    auto* button = dynamic_cast<TirvaneDrawingTools::CloseItem*>(group.GetItem(SceneItemType::CloseButton));
    ASSERT_NE(button, nullptr);
}

// Counts the edit dialogs that open and rejects each at once.
class DialogWatch : public QObject
{
public:
    DialogWatch()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The dialog runs an event loop of its own in which this timer keeps firing. The cast
            // passes over a missing modal widget and any other kind of window.
            if (auto* dialog = qobject_cast<TextEditDialog*>(QApplication::activeModalWidget())) {
                ++opened;
                if (onOpen)
                    onOpen(*dialog);
                else
                    dialog->reject();
            }
        });
        m_timer.start();
    }
    int opened = 0;
    // When set, the handler has to end the dialog itself, because the watch then no longer rejects
    // it. A dialog left open would be counted again at the next tick and keep StartEdit from
    // returning.
    std::function<void(TextEditDialog&)> onOpen;

private:
    QTimer m_timer;
};

// Sends the event straight to the group, so no hit test decides which item gets it; the position
// is the area's centre.
void DoubleClick(TextGroupItem& group, Qt::MouseButton button)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
    event.setButton(button);
    event.setButtons(button);
    event.setPos(group.boundingRect().center());
    event.setScenePos(group.mapToScene(group.boundingRect().center()));
    group.scene()->sendEvent(&group, &event);
}

TEST(TextGroupItemTest, OnlyALeftDoubleClickOnAnActiveGroupOpensTheEditor)
{
    TextStage stage;
    TextGroupItem& group = stage.Make(TextRecord("Edit"));
    DialogWatch watch;
    group.SetActive(false);
    // An editor opened by the click runs within this call, so the count is up to date when it
    // returns.
    DoubleClick(group, Qt::LeftButton);
    EXPECT_EQ(watch.opened, 0);
    group.SetActive(true);
    DoubleClick(group, Qt::RightButton);
    EXPECT_EQ(watch.opened, 0);
    DoubleClick(group, Qt::LeftButton);
    EXPECT_GE(watch.opened, 1);
}

TEST(TextItemTest, EveryTypedTextGoesOutSizedAndARejectedDialogRestoresTheText)
{
    TextStage stage;
    TextGroupItem& group = stage.Make(TextRecord("Old"));
    StateProbe probe;
    probe.group = &group;
    DialogWatch watch;
    watch.onOpen = [](TextEditDialog& dialog) {
        auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
        // Setting the text sends the first record; the reject that follows sends the second, which
        // puts the old text back.
        edit->setPlainText(QStringLiteral("New text"));
        dialog.reject();
    };
    group.StartEdit();
    ASSERT_EQ(watch.opened, 1);
    // The typed text, then the old one back; the item's own record changes only through Setup.
    ASSERT_EQ(probe.records.size(), 2u);
    const auto& typed = probe.records[0]->ToTextInfo().RenderingSettings();
    EXPECT_EQ(typed.text, "New text");
    // Sizing a copy of the sent record once more must leave its width unchanged, which shows that
    // it was sized before it went out.
    DovizIded::TextInfoDetails::RenderingType sized = typed;
    TextItem::UpdateRendering(sized);
    EXPECT_DOUBLE_EQ(typed.width, sized.width);
    EXPECT_EQ(probe.records[1]->ToTextInfo().RenderingSettings().text, "Old");
    // Holds because the probe handed both records back through Setup, the restoring one last.
    EXPECT_EQ(group.GetSettingsTyped().RenderingSettings().text, "Old");
    // The same text sends nothing.
    group.GetTextItem()->OnTextChanged("Old");
    EXPECT_EQ(probe.records.size(), 2u);
}

// A new text has no text of its own: Escape in its box keeps what was typed, and with nothing typed leaves
// it empty; its placeholder is never sent as its text.
TEST(TextItemTest, ARejectedDialogOverANewTextKeepsWhatWasTypedAndNeverItsPlaceholder)
{
    // Typing abc sends one record, and the reject adds none, as there is no old text to go back
    // to. With nothing typed there is no record at all.
    const struct
    {
        const char* typed;
        std::vector<std::string> sent;
    } cases[] = {
        {"abc", {"abc"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TextStage stage;
        TextGroupItem& group = stage.Make(TextRecord(""));
        StateProbe probe;
        probe.group = &group;
        DialogWatch watch;
        watch.onOpen = [&](TextEditDialog& dialog) {
            auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
            // The placeholder is not put into the edit as text, so nothing can send it by mistake.
            EXPECT_EQ(edit->toPlainText(), QString());
            // The empty case leaves the edit untouched, since even setting an empty text could
            // count as a change.
            if (*c.typed != '\0')
                edit->setPlainText(QString::fromUtf8(c.typed));
            dialog.reject();
        };
        group.StartEdit();
        ASSERT_EQ(watch.opened, 1);
        std::vector<std::string> sent;
        for (const DovizIded::ShapeInfo& record : probe.records)
            sent.push_back(record->ToTextInfo().RenderingSettings().text);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(group.GetSettingsTyped().RenderingSettings().text, c.typed);
    }
}

// While the document renders the scene into the photo, an empty text draws nothing (its placeholder is a
// prompt on the screen); a text with content draws as ever.
TEST(TextItemTest, AnEmptyTextDrawsItsPlaceholderOnTheScreenOnlyNeverIntoThePhoto)
{
    const struct
    {
        const char* text;
        bool rendering;
        bool drawn;
    } cases[] = {
        {"", false, true},
        {"", true, false},
        {"Kept", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.rendering ? ", rendering" : ", on the screen"));
        TextStage stage;
        DovizIded::TextInfo record = TextRecord(c.text);
        // Placeholder and text are both looked for by this colour, over a background that stays
        // transparent.
        record.RenderingSettings().textColor = Proc::Color(10, 10, 250, 255);
        TextGroupItem& group = stage.Make(record);
        TextItem& item = *group.GetTextItem();
        // Called directly with the flag, so the test needs no document that really renders.
        item.OnRenderingStarted(c.rendering);
        const QRectF area = group.boundingRect();
        QImage image(area.size().toSize(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.translate(item.pos());
            QStyleOptionGraphicsItem option;
            item.paint(&painter, &option, nullptr);
        }
        int glyphPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                glyphPixels += image.pixelColor(x, y) == QColor(10, 10, 250);
        // The same limit of 50 pixels decides both ways: above it something was drawn, at or below
        // it the text counts as absent.
        EXPECT_EQ(glyphPixels > 50, c.drawn) << glyphPixels;
    }
}

TEST(TextItemTest, AGroupDeletedWhileItsDialogRunsClosesTheDialog)
{
    TextStage stage;
    TextGroupItem& group = stage.Make(TextRecord("Gone"));
    // Left without a group on purpose: the group is deleted midway, and the probe's plain pointer
    // to it would dangle.
    StateProbe probe;
    DialogWatch watch;
    // Turns null by itself when the dialog is deleted, which a plain pointer would not show.
    QPointer<TextEditDialog> seen;
    // The handler does not reject; deleting the group has to end the dialog's loop, or StartEdit
    // would not return.
    watch.onOpen = [&](TextEditDialog& dialog) {
        seen = &dialog;
        // A document reset deletes the scene's groups while the dialog's loop runs.
        stage.Drop();
    };
    // The group dies inside this call, so its reference must not be used afterwards; only
    // stage.group, set to null by Drop, may be read.
    group.StartEdit();
    EXPECT_EQ(watch.opened, 1);
    EXPECT_EQ(stage.group, nullptr);
    EXPECT_TRUE(seen.isNull());
    // A deleted group is not a rejected edit: no text goes out, not even the old one.
    EXPECT_TRUE(probe.records.empty());
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

#include "TextItemsTest.moc"
