// The pieces of the drop page: the drop frame's hover look and what it takes, the clickable card's picture
// reduction and texts, and the tool-box styling.
#include "TirvaneUITestEnvironment.h"

#include <TirvaneUI/UI/ClickableTextImageLabel.h>
#include <TirvaneUI/UI/DropFrame.h>
#include <TirvaneUI/UI/ToolBoxStyle.h>

#include <TirvaneUtil/UI/Controls/ElidedLabel.h>
#include <TirvaneUtil/UI/DragAndDropBase/DragAndDropBase.h>
#include <TirvaneUtil/UI/DragAndDropBase/IDragAndDropUser.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>

#include <QtBridge/Bus/ObjectsConnector.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolBox>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

using Zelbor::Testing::StartRuntime;

// Records what the drop object asks to be opened instead of opening it. For pixmaps only the size
// is kept.
struct DropPageUser : IDragAndDropUser
{
    void OpenImage(const QPixmap& pixmap) override { images.push_back(pixmap.size()); }
    void OpenFile(const QString& path) override { files.push_back(path); }
    std::vector<QSize> images;
    QStringList files;
};

// The view's side of GET_DRAG for the frames made in a test.
class DropPageDragOwner : public QObject
{
    Q_OBJECT

public:
    // The slot is found by its text, so the signature written here must match OnGetDrag() exactly,
    // and the destructor has to repeat the same id, receiver and slot.
    explicit DropPageDragOwner(DragAndDropBase* drag) : m_drag(drag)
    {
        Util::ObjectsConnector::registerReceiver(Workspace::IObjectsConnectorID::GET_DRAG, this,
                                                 SLOT(OnGetDrag(DragAndDropBase*&)), false);
    }
    ~DropPageDragOwner() override
    {
        Util::ObjectsConnector::unregisterReceiver(Workspace::IObjectsConnectorID::GET_DRAG, this,
                                                   SLOT(OnGetDrag(DragAndDropBase*&)));
    }

public slots:
    // The answer goes back through the reference: the sender passes its own pointer and finds it
    // filled in after the call.
    void OnGetDrag(DragAndDropBase*& drag) { drag = m_drag; }

private:
    // Not owned: the drop object must live at least as long as this receiver.
    DragAndDropBase* m_drag;
};

QString FrameLook(const QWidget* widget)
{
    // An empty string is the normal look; the tests expect "dropHover" on the frame and "hover" or
    // "pressed" on the card.
    return Util::GetWidgetStyle(widget, "styleHint");
}

class DropFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartRuntime();
        ASSERT_TRUE(m_folder.isValid());
        m_drop = std::make_unique<DragAndDropBase>(m_user);
        // The receiver is registered before the frame is created, so a request for the drop object
        // is answered from the frame's construction on.
        m_owner = std::make_unique<DropPageDragOwner>(m_drop.get());
        m_frame = std::make_unique<DropFrame>();
        // Without this Qt does not deliver drag events to the widget.
        m_frame->setAcceptDrops(true);  // as the drop page's form sets it
    }

    QString WriteImage(const QString& name)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    bool Enter(const QMimeData& data)
    {
        // sendEvent() returns after the frame has handled the event, so its answer can be read at
        // once. The event merely points to the data, which the caller keeps alive.
        QDragEnterEvent event(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &event);
        return event.isAccepted();
    }

    bool Drop(const QMimeData& data)
    {
        // Call this after a successful Enter(): Qt passes a drop or a leave to the widget that
        // accepted the drag.
        QDropEvent event(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame.get(), &event);
        return event.isAccepted();
    }

    void Leave()
    {
        QDragLeaveEvent event;
        QApplication::sendEvent(m_frame.get(), &event);
    }

    // Members are destroyed from the last to the first: the frame goes first, then the receiver,
    // then the drop object, and only then the user that object reports to.
    QTemporaryDir m_folder;
    DropPageUser m_user;
    std::unique_ptr<DragAndDropBase> m_drop;
    std::unique_ptr<DropPageDragOwner> m_owner;
    std::unique_ptr<DropFrame> m_frame;
};

TEST_F(DropFrameTest, OnlyDroppableDataChangesTheLook)
{
    QMimeData unsupported;
    // Plain words are neither a file nor a picture, so the frame refuses them on entry and keeps
    // its normal look.
    unsupported.setText("just some words");
    EXPECT_FALSE(Enter(unsupported));
    EXPECT_EQ(FrameLook(m_frame.get()), QString());

    QMimeData image;
    image.setUrls({QUrl::fromLocalFile(WriteImage("in.png"))});
    EXPECT_TRUE(Enter(image));
    EXPECT_EQ(FrameLook(m_frame.get()), "dropHover");
    Leave();
    EXPECT_EQ(FrameLook(m_frame.get()), QString());
    EXPECT_TRUE(m_user.files.isEmpty()) << "entering and leaving opens nothing";
}

TEST_F(DropFrameTest, ADropOpensTheFileAndClearsTheLook)
{
    const QString path = WriteImage("dropped.png");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    ASSERT_TRUE(Enter(data));
    EXPECT_TRUE(Drop(data));
    EXPECT_EQ(FrameLook(m_frame.get()), QString());
    EXPECT_EQ(m_user.files, QStringList{path});

    // A file the application cannot open is entered (files are examined at the drop) but not taken.
    QFile other(m_folder.filePath("notes.xyz"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a picture");
    // Closed before the drop, so the text is completely written when the file is examined.
    other.close();
    QMimeData unsupported;
    unsupported.setUrls({QUrl::fromLocalFile(other.fileName())});
    ASSERT_TRUE(Enter(unsupported));
    EXPECT_FALSE(Drop(unsupported));
    // A refused drop must clear the hover look too, since no leave event follows it.
    EXPECT_EQ(FrameLook(m_frame.get()), QString());
    EXPECT_EQ(m_user.files, QStringList{path});
}

TEST(DropFrameAloneTest, WithoutADropObjectEverythingIsRefused)
{
    StartRuntime();
    // No DropPageDragOwner exists in this test, so the request for a drop object stays unanswered
    // and even image data is refused.
    DropFrame frame;
    frame.setAcceptDrops(true);
    QMimeData data;
    data.setImageData(QImage(4, 4, QImage::Format_RGB32));
    QDragEnterEvent event(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &event);
    EXPECT_FALSE(event.isAccepted());
    EXPECT_EQ(FrameLook(&frame), QString());
}

// A picture whose four quarters have their own colour, so the cut shows where it was taken.
QString WriteQuarteredImage(const QString& path, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    // The right and lower quarters take whatever the halves leave over, so an odd size has no
    // black edge: a width of 5 is split into 2 and 3.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    // The painter has to finish before the image is saved.
    painter.end();
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

TEST(ClickableTextImageLabelTest, PictureIsReducedByAWholeFactorAndCutAroundItsCentre)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        QSize picture;
        QSize target;
        QSize shown;
    };
    // The factor is the smaller of the two whole quotients. 590 / 300 gives 1, and for 900 by 150
    // the width would allow 3 but the height allows 1. Below a factor of 2 the picture is neither
    // reduced nor cut, so it may be larger than the target.
    const Case cases[] = {
        {{1200, 800}, {300, 100}, {300, 100}},   // factor min(4, 8) = 4: 300 by 200, cut at (0, 50)
        {{590, 400}, {300, 100}, {590, 400}},    // under twice the width: unscaled
        {{900, 150}, {300, 100}, {900, 150}},    // under twice the height: unscaled
        {{1000, 1000}, {300, 300}, {300, 300}},  // factor 3: 333 by 333, cut at (16, 16)
    };
    for (const Case& c : cases) {
        const QString path = WriteQuarteredImage(folder.filePath("card.png"), c.picture);
        ClickableTextImageLabel card;
        card.setData(path, c.target, "Last edited file:", "/pictures/card.png");
        const QPixmap shown = card.GetImageLabel()->pixmap(Qt::ReturnByValue);
        EXPECT_EQ(shown.size(), c.shown) << c.picture.width() << "x" << c.picture.height();
    }

    // 1200 by 800 into 300 by 100: the cut starts 50 rows down the 300 by 200 reduction, so its top
    // and bottom rows sit 50 rows from the quarter border at row 100.
    const QString path = WriteQuarteredImage(folder.filePath("wide.png"), {1200, 800});
    ClickableTextImageLabel card;
    card.setData(path, {300, 100}, "", "");
    const QImage cut = card.GetImageLabel()->pixmap(Qt::ReturnByValue).toImage();
    // Row 2 of the cut is row 52 of the reduction, above the border at 100; row 97 is row 147,
    // below it. The colours change at column 150, between columns 2 and 297.
    EXPECT_EQ(QColor(cut.pixel(2, 2)), QColor(Qt::red));
    EXPECT_EQ(QColor(cut.pixel(297, 2)), QColor(Qt::green));
    EXPECT_EQ(QColor(cut.pixel(2, 97)), QColor(Qt::blue));
    EXPECT_EQ(QColor(cut.pixel(297, 97)), QColor(Qt::yellow));
}

// Before the card has painted, its picture is read once that paint is done; afterwards at once.
TEST(ClickableTextImageLabelTest, PictureIsReadAfterTheFirstPaint)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString first = WriteQuarteredImage(folder.filePath("first.png"), {40, 20});
    const QString second = WriteQuarteredImage(folder.filePath("second.png"), {30, 30});
    ClickableTextImageLabel card;
    // Looked up by name and not through GetImageLabel(): the test above gets its picture from that
    // accessor without any paint, while here the picture must still be pending.
    const auto* picture = card.findChild<QLabel*>(QStringLiteral("imageLabel"));
    ASSERT_NE(picture, nullptr);
    card.setData(first, {100, 100}, "Is this your first time?", "Try our amazing demo photo!");
    // Until the first paint just the picture is held back; the texts are set at once.
    EXPECT_TRUE(picture->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(card.GetTextLabel()->text(), "Is this your first time?");

    card.resize(300, 80);
    card.show();
    // The picture is read some time after show(), once events are processed, so the test waits for
    // it instead of checking directly.
    EXPECT_TRUE(Testing::WaitFor([&] { return !picture->pixmap(Qt::ReturnByValue).isNull(); }));
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).size(), QSize(40, 20));

    card.setData(second, {100, 100}, "Last edited file:", "/pictures/second.png");
    // The card has painted by now, so the new picture is there without waiting. At 30 by 30 it is
    // below the target and keeps its size.
    EXPECT_EQ(picture->pixmap(Qt::ReturnByValue).size(), QSize(30, 30));
}

TEST(ClickableTextImageLabelTest, MissingFileShowsTheTextsWithoutAPicture)
{
    ClickableTextImageLabel card;
    // A file that cannot be read gives a null picture and must not keep the texts from appearing.
    card.setData("/no/such/folder/picture.png", {100, 50}, "Last edited file:", "/x/photo.jpg");
    EXPECT_TRUE(card.GetImageLabel()->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(card.GetTextLabel()->text(), "Last edited file:");
    EXPECT_EQ(card.GetLinkLabel()->GetOriginText(), "/x/photo.jpg");

    // A language change clears the form and shows the stored texts again.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&card, &change);
    EXPECT_EQ(card.GetTextLabel()->text(), "Last edited file:");
    EXPECT_EQ(card.GetLinkLabel()->GetOriginText(), "/x/photo.jpg");
    EXPECT_EQ(card.windowTitle(), "Form");
}

TEST(ClickableTextImageLabelTest, MouseChangesTheLookOfAllThreeAndEveryReleaseClicks)
{
    ClickableTextImageLabel card;
    card.resize(200, 60);
    QSignalSpy clicks(&card, &ClickableTextImageLabel::clicked);
    // The card, its picture and its link each carry their own look and have to change together.
    const auto looks = [&card] {
        return QStringList{FrameLook(&card), FrameLook(card.GetImageLabel()), FrameLook(card.GetLinkLabel())};
    };

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&card, &enter);
    EXPECT_EQ(looks(), QStringList({"hover", "hover", "hover"}));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&card, &press);
    EXPECT_EQ(looks(), QStringList({"pressed", "pressed", "pressed"}));
    EXPECT_EQ(clicks.count(), 0);

    // Released outside the card: still a click.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(500, 500), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&card, &release);
    // After the release all three return to the normal look, not to the hover look they had before
    // the press.
    EXPECT_EQ(looks(), QStringList({"", "", ""}));
    EXPECT_EQ(clicks.count(), 1);

    QEvent leave(QEvent::Leave);
    // A second entry, so the leave is checked from the hover state and not from the normal one the
    // release left.
    QApplication::sendEvent(&card, &enter);
    QApplication::sendEvent(&card, &leave);
    EXPECT_EQ(looks(), QStringList({"", "", ""}));
}

TEST(ToolBoxStyleTest, ToolBoxesAreDrawnInFusionWhileTheirSlidersKeepTheApplicationStyle)
{
    QWidget root;
    auto* layout = new QVBoxLayout(&root);
    auto* outside = new QSlider(&root);
    layout->addWidget(outside);
    auto* toolBox = new QToolBox(&root);
    layout->addWidget(toolBox);
    auto* page = new QWidget;
    // The slider lies two levels below the page, so looking at the page's direct children alone
    // would not find it.
    auto* nested = new QSlider(new QWidget(page));
    toolBox->addItem(page, "page");

    Action::parseToolBoxes(&root);

    const QString application = QApplication::style()->objectName();
    EXPECT_EQ(toolBox->style()->objectName(), "fusion");
    // The tool box must have a style object of its own, even when the application itself is drawn
    // in Fusion.
    EXPECT_NE(toolBox->style(), QApplication::style());
    // Compared by name, because the slider may hold a separate instance of the same style; the
    // slider outside must keep the very object of the application.
    EXPECT_EQ(nested->style()->objectName(), application);
    EXPECT_NE(nested->style(), toolBox->style());
    EXPECT_EQ(outside->style(), QApplication::style()) << "only what lies in a tool box changes";
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "DropPageWidgetsTest.moc"
