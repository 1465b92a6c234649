/*
 * Drives the preset button, the preview label and the uncheckable button group as real widgets,
 * sending them events or frames and reading back captions, pixmaps and signals. The preview label
 * tests share a fixture that starts the runtime, turns solid-colour images into frames and reads
 * the shown pixmap back as an image. The style sheet test instead loads the module's resources for
 * both themes and checks what they set on a label.
 */
#include <TirvaneUtil/UI/Controls/PresetButton.h>
#include <TirvaneUtil/UI/Controls/PreviewLabel.h>
#include <TirvaneUtil/UI/Controls/UncheckableButtonGroup.h>

#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <ImageQt/Images/ImageUtils.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace {

// The state is a dynamic property on the caption label, not on the button. A property that was
// never set reads as an empty string, which matches no expected state.
QString PresetState(PresetButton& button)
{
    return button.NameLabel()->property("STATE").toString();
}

TEST(PresetButtonTest, NamesItsButtonByIndexAndShowsItsStateOnTheCaption)
{
    PresetButton preset(12);
    EXPECT_EQ(preset.objectName(), QStringLiteral("presetButtonWidget"));
    QToolButton* button = preset.btn();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("presetButton12"));
    EXPECT_TRUE(button->isCheckable());

    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* state;
    };
    // The steps run in order on one button, and each starts from the state the last one left.
    // Enter and leave come first while it is checked, to show that PRESSED wins over HOVER; the
    // final release checks it again, which the test confirms after the loop.
    const Step steps[] = {
        {"checked", [&] { button->setChecked(true); }, "PRESSED"},
        {"enter while checked", [&] { Testing::SendPlain(button, QEvent::Enter); }, "PRESSED"},
        {"leave while checked", [&] { Testing::SendPlain(button, QEvent::Leave); }, "PRESSED"},
        {"unchecked", [&] { button->setChecked(false); }, "NORMAL"},
        {"enter", [&] { Testing::SendPlain(button, QEvent::Enter); }, "HOVER"},
        {"leave", [&] { Testing::SendPlain(button, QEvent::Leave); }, "NORMAL"},
        {"press", [&] { Testing::SendMouse(button, QEvent::MouseButtonPress, QPoint(2, 2)); }, "PRESSED"},
        {"release checks it", [&] { Testing::SendMouse(button, QEvent::MouseButtonRelease, QPoint(2, 2)); },
         "PRESSED"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(PresetState(preset), QString::fromLatin1(step.state)) << step.what;
    }
    EXPECT_TRUE(button->isChecked());

    preset.UpdateState(QStringLiteral("Portrait"), PresetButton::Vertical);
    EXPECT_EQ(preset.NameLabel()->text(), QStringLiteral("Portrait"));
    EXPECT_EQ(button->property("orientation").toString(), QStringLiteral("vertical"));
    preset.UpdateState(QStringLiteral("Square"), PresetButton::Horizontal);
    EXPECT_TRUE(button->property("orientation").toString().isEmpty());
}

class StyledPreset : public PresetButton
{
public:
    using PresetButton::PresetButton;

protected:
    QString createCustomStyleSheet() const override { return QStringLiteral("QToolButton{border: none;}"); }
};

TEST(PresetButtonTest, TakesTheCustomStyleSheetOnTheFirstShowOnly)
{
    StyledPreset preset(1);
    EXPECT_TRUE(preset.btn()->styleSheet().isEmpty());
    preset.show();
    EXPECT_EQ(preset.btn()->styleSheet(), QStringLiteral("QToolButton{border: none;}"));
    // Clearing the sheet by hand makes a second application visible: if the second show set it
    // again, the last check would find it non-empty.
    preset.btn()->setStyleSheet(QString());
    preset.hide();
    preset.show();
    EXPECT_TRUE(preset.btn()->styleSheet().isEmpty());
}

class PreviewLabelTest : public ::testing::Test
{
protected:
    void SetUp() override { Testing::StartRuntime(); }

    // The ARGB32 format carries the alpha channel, which the transparency tests depend on.
    static SP<Proc::IDataVideo> Frame(int width, int height, const QColor& color)
    {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(color);
        return Util::ImageUtils::ImageToFrame(image);
    }

    static QImage Shown(const QLabel& label) { return label.pixmap(Qt::ReturnByValue).toImage(); }
};

TEST_F(PreviewLabelTest, KeepsItsFirstTargetSizeAfterAResize)
{
    PreviewLabel label;
    label.resize(40, 30);
    label.UpdatePreview(Frame(80, 60, Qt::red), false);
    EXPECT_EQ(Shown(label).size(), QSize(40, 30));
    EXPECT_EQ(label.targetWidth, 40);
    EXPECT_EQ(label.targetAspectNum, 1);
    // The label is now 20 by 10, yet the next pixmap must still be 40 by 30, because the target
    // size was fixed by the first preview.
    label.resize(20, 10);
    label.UpdatePreview(Frame(80, 60, Qt::red), false);
    EXPECT_EQ(Shown(label).size(), QSize(40, 30));
    EXPECT_EQ(Shown(label).pixelColor(5, 5), QColor(Qt::red));
}

TEST_F(PreviewLabelTest, TransparentAreasTurnWhiteUnlessKept)
{
    PreviewLabel label;
    label.resize(20, 10);
    const SP<Proc::IDataVideo> clear = Frame(20, 10, QColor(0, 0, 0, 0));
    // The frame has the label's own size, so the pixel read here is not affected by scaling. Black
    // with alpha 0 must come out as opaque white.
    const QImage flattened = Util::ImageUtils::FrameToImage(label.GeneratePreview(clear, false));
    EXPECT_EQ(flattened.pixelColor(3, 3), QColor(255, 255, 255, 255));
    const QImage kept = Util::ImageUtils::FrameToImage(label.GeneratePreview(clear, true));
    EXPECT_EQ(kept.pixelColor(3, 3).alpha(), 0);
    EXPECT_EQ(Util::ImageUtils::FrameToImage(clear).pixelColor(3, 3).alpha(), 0)
        << "the frame is not touched";
}

TEST_F(PreviewLabelTest, DrawsOverTheTransparencyPictureAndLoadsItOnlyWhenThePathChanges)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("transparency.png"));
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(QColor(0, 0, 255));
    ASSERT_TRUE(picture.save(path));

    PreviewLabel label;
    label.resize(20, 10);
    // The preview is set before the path, so changing the path has to redraw the preview already
    // shown; no further UpdatePreview call follows.
    label.UpdatePreview(Frame(20, 10, QColor(0, 0, 0, 0)), true);
    QSignalSpy changed(&label, &PreviewLabel::bgPathChanged);
    label.setProperty("BackgroundTransparency", path);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Shown(label).size(), QSize(20, 10));
    EXPECT_EQ(Shown(label).pixelColor(3, 3), QColor(0, 0, 255));

    // The file turns from blue to green under the same path. Setting that path again must emit no
    // signal and keep the blue picture, which proves that the file was not read a second time.
    picture.fill(QColor(0, 255, 0));
    ASSERT_TRUE(picture.save(path));
    label.setProperty("BackgroundTransparency", path);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(label.BackgroundImage().toImage().pixelColor(0, 0), QColor(0, 0, 255)) << "not loaded again";
    label.setProperty("BackgroundTransparency", QString());
    EXPECT_TRUE(label.BackgroundImage().isNull());
}

TEST(ToolPanelStyleTest, TheModuleStyleSheetsGivePreviewsTheirTransparencyPicture)
{
    for (const char* theme : {"Dark", "Light"}) {
        QFile sheet(QStringLiteral(":/resources/themes/%1/TirvaneUtil/style.qss").arg(QLatin1String(theme)));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly)) << theme;
        QWidget host;
        host.setStyleSheet(QString::fromUtf8(sheet.readAll()));
        auto* label = new PreviewLabel(&host);
        // Polishing applies the host's style sheet without showing the widget, so the properties
        // it sets can be read straight away. The host owns the label and deletes it at the end of
        // each round.
        label->ensurePolished();
        EXPECT_FALSE(label->BackgroundTransparency().isEmpty()) << theme;
        // Large enough for any preview of the panels.
        EXPECT_GE(label->BackgroundImage().width(), 1000) << theme;
        EXPECT_GE(label->BackgroundImage().height(), 700) << theme;
    }
    for (const char* icon : {":/TirvaneUtil/images/info.svg", ":/TirvaneUtil/images/info_hover.svg"})
        EXPECT_FALSE(QPixmap(QString::fromLatin1(icon)).isNull()) << icon;
}

TEST(UncheckableButtonGroupTest, ClickingTheCheckedButtonFallsBackToTheDefault)
{
    QWidget window;
    QPointer<QAbstractButton> none = new QPushButton(&window);
    auto* first = new QPushButton(&window);
    auto* second = new QPushButton(&window);
    // The default button goes in with id 0. The test neither makes it checkable nor checks it, so
    // the check below relies on the group for both.
    UncheckableButtonGroup group(none, nullptr, 0);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(first), static_cast<QAbstractButton*>(second)}) {
        button->setCheckable(true);
        // The id is the number of buttons already in the group. The default button counts as one,
        // so the first button gets 1 and the second gets 2, the ids the steps expect.
        group.addButton(button, group.buttons().size());
    }
    EXPECT_TRUE(none->isChecked());
    QSignalSpy changed(&group, &UncheckableButtonGroup::currentButtonChanged);

    struct Step
    {
        QAbstractButton* clicked;
        int reported;
        QAbstractButton* checked;
    };
    // Clicking the second button twice reports 2 and then 0, with the default button checked.
    // Clicking the default while it is already checked still reports 0 once.
    const Step steps[] = {
        {first, 1, first}, {second, 2, second}, {second, 0, none},
        {none, 0, none},   {first, 1, first},   {first, 0, none},
    };
    for (const Step& step : steps) {
        // Clearing the spy before each click lets the next check demand exactly one signal per
        // click, rather than a running total.
        changed.clear();
        step.clicked->click();
        ASSERT_EQ(changed.count(), 1) << step.reported;
        EXPECT_EQ(changed.at(0).at(0).toInt(), step.reported);
        EXPECT_TRUE(step.checked->isChecked()) << step.reported;
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
