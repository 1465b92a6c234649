// The progress dialog and the compact progress bar as the user meets them: shown by their controller's
// run, cancelled by Cancel or Escape without closing, looks taken from style properties.
#include "TirvaneUtilTestEnvironment.h"
#include "ToolIdAnswer.h"
#include "WidgetTestSupport.h"

#include <TirvaneUtil/UI/ProgressBar/CompactProgressBar.h>
#include <TirvaneUtil/UI/ProgressBar/ProgressBar.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Tools/IToolsId.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <BaseRuntime/Progress/IProgressObserver.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Keeps the stop states in the order they were told, so a test can compare the whole sequence and
// notice a repeated or missing call, not only a wrong last value.
class StopObserver : public Core::IProgressObserver
{
public:
    void OnStopChanged(bool stop) override { told.push_back(stop); }
    std::vector<bool> told;
};

// Drives one view through its controller, as an operation on another thread would.
template <class View>
struct ViewRun
{
    // Takes the controller from the view and registers the observer for the lifetime of this
    // object. A run is declared after its view, so it is destroyed first, while the view still
    // exists.
    explicit ViewRun(View& view) : controller(view.GetProgressController())
    {
        controller->RegisterEventHandler(&observer);
    }
    // The controller is given the plain address of a member, so the observer has to be taken off
    // here, before the members are destroyed; the view may hold the same controller for longer
    // than this object lives.
    ~ViewRun() { controller->UnregisterEventHandler(&observer); }

    // A maximum of 0 starts a run of unknown length. Like the other steps it ends with Deliver, so
    // the widgets have caught up with the controller before the caller looks at them.
    void Start(long long maximum)
    {
        controller->Notify(Core::NotifyStarted);
        controller->SetMaximum(maximum);
        Testing::Deliver();
    }
    void Progress(long long progress)
    {
        controller->SetProgress(progress);
        Testing::Deliver();
    }
    void Finish(Core::NotifyEvent event)
    {
        controller->Notify(event);
        Testing::Deliver();
    }

    SP<Core::IProgressController> controller;
    StopObserver observer;
};

// The two views name their button differently, so the name is passed in. findChild gives null if
// no tool button has that name.
QToolButton* CancelOf(QWidget& view, const char* name)
{
    return view.findChild<QToolButton*>(QString::fromLatin1(name));
}

TEST(ProgressViewsTest, TheDialogHasItsSizeAndTitle)
{
    ProgressBar dialog;
    EXPECT_EQ(dialog.size(), QSize(390, 144));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Processing..."));
    // Construction alone must not show the dialog; only a started run does.
    EXPECT_FALSE(dialog.isVisible());

    // Status messages come from downloaded files and tools: shown as written, never as markup.
    dialog.OnDescriptionChanged(QStringLiteral("<b>not bold</b>"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("labelProcess"));
    EXPECT_EQ(label->text(), QStringLiteral("<b>not bold</b>"));
    // text() returns the raw string whatever the format, so this check is the one that proves the
    // tags are not rendered: under Qt's default AutoText this string would be taken as rich text.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST(ProgressViewsTest, CancelIsEnabledByTheFirstValueAndAStopRequestKeepsTheViewOpenUntilTheEnd)
{
    struct Case
    {
        const char* name;
        bool byEscape;
    };
    // Each way of asking for a stop gets fresh views, so nothing is carried over from the pass
    // before.
    for (const Case& c : {Case{"Cancel", false}, Case{"Escape", true}}) {
        SCOPED_TRACE(c.name);
        ProgressBar dialog;
        CompactProgressBar compact(nullptr);
        // Holds the view as a QDialog, so that the same steps run on both view types.
        struct ViewCase
        {
            QDialog* view;
            QToolButton* cancel;
            SP<Core::IProgressController> controller;
        };
        const ViewCase views[] = {{&dialog, CancelOf(dialog, "cancelButton"), dialog.GetProgressController()},
                                  {&compact, CancelOf(compact, "cancel"), compact.GetProgressController()}};
        for (const ViewCase& v : views) {
            SCOPED_TRACE(v.view->objectName().toStdString());
            // A failing ASSERT leaves the test at once, so it stands before the observer is
            // registered and cannot leave a dead address with the controller.
            ASSERT_NE(v.cancel, nullptr);
            StopObserver observer;
            v.controller->RegisterEventHandler(&observer);
            v.controller->Notify(Core::NotifyStarted);
            v.controller->SetMaximum(4);
            Testing::Deliver();
            EXPECT_TRUE(v.view->isVisible());
            // Knowing the maximum is not enough: Cancel stays disabled until a first progress
            // value has arrived.
            EXPECT_FALSE(v.cancel->isEnabled());
            v.controller->SetProgress(1);
            Testing::Deliver();
            EXPECT_TRUE(v.cancel->isEnabled());

            if (c.byEscape) {
                Testing::SendKey(v.view, Qt::Key_Escape);
            } else {
                Testing::Click(v.cancel);
            }
            EXPECT_TRUE(v.controller->CheckForStop());
            // Exactly two calls: a false from before the request, then one true for it. Telling
            // the observer twice about the same request would fail here.
            EXPECT_EQ(observer.told, (std::vector<bool>{false, true}));
            // The request only asks the operation to stop. The view stays until the operation
            // reports its end, and the disabled button shows that the request was taken.
            EXPECT_TRUE(v.view->isVisible());
            EXPECT_FALSE(v.cancel->isEnabled());
            v.controller->SetProgress(2);  // a value after the request does not enable Cancel again
            Testing::Deliver();
            EXPECT_FALSE(v.cancel->isEnabled());

            v.controller->Notify(Core::NotifyStopped);
            Testing::Deliver();
            EXPECT_FALSE(v.view->isVisible());
            // The end of the run also clears the request, so the next run on this controller does
            // not begin already stopped.
            EXPECT_FALSE(v.controller->CheckForStop());
            // The observer lives for one pass of the loop only and must be taken off before it
            // goes out of scope.
            v.controller->UnregisterEventHandler(&observer);
        }
    }
}

// The program closing its windows as it quits takes the dialog down, its run asked to stop, whether the run
// is still going or its end never came; the end arriving afterwards changes nothing.
TEST(ProgressViewsTest, TheProgramClosingItsWindowsTakesTheDialogDown)
{
    for (const bool ended : {false, true}) {
        SCOPED_TRACE(ended ? "its end came" : "still running");
        ProgressBar dialog;
        const SP<Core::IProgressController> controller = dialog.GetProgressController();
        StopObserver observer;
        controller->RegisterEventHandler(&observer);
        controller->Notify(Core::NotifyStarted);
        controller->SetMaximum(4);
        Testing::Deliver();
        ASSERT_TRUE(dialog.isVisible());

        // Closes every visible top-level window, as Qt does on quitting. Unlike Cancel or Escape
        // this hides the dialog at once, though no end has been notified.
        QApplication::closeAllWindows();
        EXPECT_FALSE(dialog.isVisible());
        // Hiding the dialog does not end the operation, so it still has to find the stop request
        // on its next check.
        EXPECT_TRUE(controller->CheckForStop());
        if (ended) {
            controller->Notify(Core::NotifyStopped);
            Testing::Deliver();
            EXPECT_FALSE(dialog.isVisible());
        }
        controller->UnregisterEventHandler(&observer);
    }
}

TEST(ProgressViewsTest, TheDialogReportsTheEndOfItsRun)
{
    ProgressBar dialog;
    ViewRun<ProgressBar> run(dialog);
    // The spy has to exist before the run ends, as it records only signals emitted after its
    // construction.
    QSignalSpy finished(&dialog, &ProgressBar::progressFinished);
    run.Start(10);
    run.Progress(5);
    // The bar works in percent, not in the units of the run: 5 of 10 gives 50.
    EXPECT_EQ(dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"))->value(), 50);
    EXPECT_EQ(dialog.findChild<QLabel*>(ProgressBar::MOVING_TEXT)->text(), QStringLiteral("50%"));
    run.Finish(Core::NotifyFailed);
    ASSERT_EQ(finished.count(), 1);
    // The signal's only checked argument is the event that ended the run, so a listener can tell a
    // failure from a normal finish.
    EXPECT_EQ(finished.at(0).at(0).value<Core::NotifyEvent>(), Core::NotifyFailed);
}

TEST(ProgressViewsTest, TheIndefiniteModeShowsTheBusyBarWithoutCancelOrMovingText)
{
    ProgressBar dialog;
    ViewRun<ProgressBar> run(dialog);
    run.Start(0);
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    // Qt draws a busy indicator when minimum and maximum are both 0.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    // isHidden asks about the widget's own hidden state, so the result does not depend on whether
    // the dialog itself is on screen.
    EXPECT_TRUE(dialog.findChild<QToolButton*>(QStringLiteral("cancelButton"))->isHidden());
    EXPECT_TRUE(dialog.findChild<QLabel*>(ProgressBar::MOVING_TEXT)->isHidden());
    run.Finish(Core::NotifyFinished);

    run.Start(3);  // a known amount again
    // The same dialog has to undo the indefinite mode: the range goes back to percent and Cancel
    // returns.
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_FALSE(dialog.findChild<QToolButton*>(QStringLiteral("cancelButton"))->isHidden());
}

TEST(ProgressViewsTest, TextureFramesRunBackwardsWithANegativeDirection)
{
    QTemporaryDir folder;
    const QString texture = folder.filePath(QStringLiteral("bar.png"));
    QImage image(40, 4, QImage::Format_ARGB32);
    // Each column gets its own red value, up to 39 * 6 = 234, so a single pixel tells which column
    // of the texture it came from.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, qRgb(x * 6, 100, 200));
    ASSERT_TRUE(image.save(texture));

    ProgressBar dialog;
    dialog.SetDirection(-1);
    dialog.SetFrames(40);
    dialog.SetTexture(texture);
    dialog.SetFrame(0);
    auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    // TexturePath has a place for the frame index, filled by arg. With 40 frames and direction -1,
    // frame 0 is shown as the last one, 40 - 1 - 0 = 39.
    const QString shown = dialog.TexturePath().arg(39);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/bar_39.png"))) << shown.toStdString();
    EXPECT_EQ(bar->styleSheet(),
              QStringLiteral("QProgressBar::chunk { background-image: url('%1'); }").arg(shown));

    // Frame i is the texture shifted right by i pixels, wrapping around.
    const QImage frame(dialog.TexturePath().arg(3));
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.pixel(3, 0), image.pixel(0, 0));
    // Column 0 of frame 3 holds what was pushed out on the right: 40 - 3 = 37.
    EXPECT_EQ(frame.pixel(0, 0), image.pixel(37, 0));

    // Going forwards the index is the frame itself, and the texture need not be set again.
    dialog.SetDirection(1);
    dialog.SetFrame(5);
    EXPECT_TRUE(bar->styleSheet().contains(QStringLiteral("/bar_5.png")));
}

// Every document gets a progress bar of its own: the frames of a texture are written by the first bar
// that shows it and shown by the later ones as they are. A texture of the same name elsewhere has frames
// of its own.
TEST(ProgressViewsTest, TheFramesOfATextureAreWrittenOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("other")));
    const QString texture = folder.filePath(QStringLiteral("bar.png"));
    const QString sameName = folder.filePath(QStringLiteral("other/bar.png"));
    QImage image(20, 4, QImage::Format_ARGB32);
    image.fill(qRgb(30, 120, 200));
    ASSERT_TRUE(image.save(texture));
    image.fill(qRgb(200, 120, 30));
    ASSERT_TRUE(image.save(sameName));

    // Outlives the first bar, which is destroyed with its block, so the frames are shown to remain
    // after the bar that wrote them.
    QString written;
    {
        ProgressBar first;
        first.SetTexture(texture);
        written = first.TexturePath().arg(3);
    }
    ASSERT_TRUE(QFileInfo::exists(written));
    // Marked, so that a frame written again shows.
    QImage marked(20, 4, QImage::Format_ARGB32);
    // Black is in neither texture, so finding it later proves that the file was left alone.
    marked.fill(qRgb(0, 0, 0));
    ASSERT_TRUE(marked.save(written, "png"));

    ProgressBar second;
    second.SetTexture(texture);
    EXPECT_EQ(second.TexturePath().arg(3), written);
    EXPECT_EQ(QImage(written).pixel(0, 0), qRgb(0, 0, 0)) << "the frames were written again";

    ProgressBar other;
    other.SetTexture(sameName);
    EXPECT_NE(other.TexturePath().arg(3), written);
    // The texture has one colour throughout, so every shifted frame has it too and any pixel will
    // do for the comparison.
    EXPECT_EQ(QImage(other.TexturePath().arg(3)).pixel(0, 0), qRgb(200, 120, 30));
}

TEST(ProgressViewsTest, BothViewsTakeTheToolNameOfTheCurrentTool)
{
    // Set up before the views, which must have their ToolName once constructed, with no run
    // started.
    Testing::ToolIdAnswer answer(DovizIded::IToolsId::Crop);
    ProgressBar dialog;
    CompactProgressBar compact(nullptr);
    const QString crop = QString::fromStdString(DovizIded::IToolsId::GetToolName(DovizIded::IToolsId::Crop));
    EXPECT_EQ(dialog.property("ToolName").toString(), crop);
    EXPECT_EQ(compact.property("ToolName").toString(), crop);
}

TEST(ProgressViewsTest, TheCompactBarShowsItsPercentageAndShrinksOnClose)
{
    CompactProgressBar compact(nullptr);
    EXPECT_EQ(compact.size(), QSize(205, 22));
    auto* label = compact.findChild<QLabel*>(QStringLiteral("progressLabel"));
    EXPECT_EQ(label->text(), QStringLiteral("0%"));
    ViewRun<CompactProgressBar> run(compact);
    run.Start(4);
    run.Progress(3);
    EXPECT_EQ(label->text(), QStringLiteral("75%"));
    compact.Close();
    // Close during a run shrinks the bar to one pixel but keeps it visible; the end of the run is
    // what hides it.
    EXPECT_EQ(compact.size(), QSize(1, 1));
    EXPECT_TRUE(compact.isVisible());
    run.Finish(Core::NotifyFinished);
    EXPECT_FALSE(compact.isVisible());
}

TEST(ProgressViewsTest, TheCompactBarFloatsAboveTheMiddleOfItsParentsBottomEdge)
{
    QWidget window;
    window.setGeometry(120, 80, 600, 400);
    auto* view = new QWidget(&window);
    view->setGeometry(50, 30, 400, 300);  // not at the window's origin
    window.show();

    struct Case
    {
        int offsetX;
        int offsetY;
    };
    for (const Case& c : {Case{0, 0}, Case{10, -6}}) {
        // Declared after the window, so it is destroyed before its parent and the parent never
        // deletes an object on the stack.
        CompactProgressBar compact(view);
        // The offsets are set before the run starts, as the place is checked right after the
        // start.
        compact.setProperty("offsetX", c.offsetX);
        compact.setProperty("offsetY", c.offsetY);
        ViewRun<CompactProgressBar> run(compact);
        run.Start(2);
        const QPoint anchor = view->mapToGlobal(QPoint(view->width() / 2, view->height()));
        const QRect placed = compact.geometry();
        // If the window's content sits at (120, 80), the view starts at (170, 110) and the anchor
        // is (370, 410). The bar's bottom is then 385, or 379 with an offset of -6.
        EXPECT_EQ(placed.bottom(), anchor.y() - 25 + c.offsetY);
        // Centred on the anchor: a bar 205 wide has its left edge at 370 - 102 = 268 without an
        // offset.
        EXPECT_EQ(placed.left() + placed.width() / 2, anchor.x() + c.offsetX);
        run.Finish(Core::NotifyFinished);
    }
}

TEST(ProgressViewsTest, TheCompactBarWithoutParentIsNotMoved)
{
    CompactProgressBar compact(nullptr);
    compact.move(17, 23);
    ViewRun<CompactProgressBar> run(compact);
    run.Start(2);
    // There is no edge to float above, so starting the run must leave the position set by the
    // caller.
    EXPECT_EQ(compact.pos(), QPoint(17, 23));
    run.Finish(Core::NotifyFinished);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
