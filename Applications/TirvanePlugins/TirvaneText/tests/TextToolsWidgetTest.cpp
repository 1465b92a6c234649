// The text panel on a real document: its first-start settings and what it keeps, the balloon option,
// tabs and selection, the thickness sliders and the size box, adding texts and balloons, Remove All and
// the handlers without a document. Bus messages are heard as the drawing tool and the window hear them.
#include <TirvaneText/DrawingTool/DrawingToolText.h>
#include <TirvaneText/IObjectsConnectorID.h>
#include <TirvaneText/RudidPlugin.h>
#include <TirvaneText/SceneItems/TextGroupItem.h>
#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/UI/FontFamilyCombobox.h>
#include <TirvaneText/UI/TextEditDialog.h>
#include <TirvaneText/UI/TextToolsWidget.h>
#include <TirvaneText/UI/TextTransformationFrame.h>

#include <TirvaneUtil/DrawingTools/IRequestCurrentDrawingTool.h>
#include <TirvaneUtil/UI/ColorPicker/ColorPickerWidget.h>
#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>
#include <TirvaneUtil/UI/Sliders/LinearConversionSlider.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Utils/Helpers.h>
#include <TirvaneUtil/Utils/SettingsName.h>
#include <TirvaneUtil/Utils/StyleProvider.h>

#include <TirvanePluginsInt/IDrawingTool.h>
#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/GroupInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include "TextDialogWatch.h"

#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QApplication>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

std::shared_ptr<App::ISettingsManager> Preferences()
{
    return qobject_cast<App::Application*>(QCoreApplication::instance())->GetSettingsManager();
}

std::string PanelKey(const char* control)
{
    return RudidUtil::Settings::Name(control, IRestorable::VALUE,
                                     "Zelbor::Tirvane::TirvaneText::TextToolsWidget");
}

void ForgetPanelSettings()
{
    for (const char* control : {"textColorPicker", "outlineColorPicker", "bgColorPicker", "borderColorPicker",
                                "comboBoxFontSize", "figureColorPicker"})
        Preferences()->RemoveKey(PanelKey(control));
}

// Hears what the panel sends to the drawing tool and the window, in order, and answers the request for
// the current drawing tool as the workspace view does.
class TextBusProbe : public QObject, public IRequestCurrentDrawingTool
{
    Q_OBJECT

public:
    explicit TextBusProbe(std::shared_ptr<PaintDrawingTools> registry) : m_registry(std::move(registry))
    {
        using Util::ObjectsConnector;
        namespace Int = TirvaneInt::IObjectsConnectorID;
        namespace Shapes = TirvaneShapes::IObjectsConnectorID;
        ObjectsConnector::registerReceiver(Int::CORE_DRAWER_LOCK, this, "1OnLock(bool)", false);
        ObjectsConnector::registerReceiver(Int::RESET_MODE_ACTIVATED, this,
                                           "1OnResetMode(Tirvane::ResetMode, bool)", false);
        ObjectsConnector::registerReceiver(Int::SET_WORKSPACE_FOCUS, this, "1OnFocus(bool)", false);
        ObjectsConnector::registerReceiver(Int::TRACK_EVENT_STRING, this,
                                           "1OnTrack(const std::string&, const DovizIded::ParamListString&)",
                                           false);
        ObjectsConnector::registerReceiver(IObjectsConnectorID::RESET_ITEM_SELECTION, this,
                                           "1OnResetSelection()", false);
        ObjectsConnector::registerReceiver(Shapes::SHAPE_ITEM_STATE_PREVIEW, this,
                                           "1OnPreview(DovizIded::ShapeInfo)", false);
        ObjectsConnector::registerReceiver(Shapes::SHAPE_ITEM_STATE_CHANGED, this,
                                           "1OnChanged(DovizIded::ShapeInfo)", false);
        ObjectsConnector::registerEmitter(Shapes::SHAPE_CHANGE_CURRENT_ITEM, this,
                                          "2changeCurrentItem(int,int)", false);
        ObjectsConnector::registerReceiver(Int::REQUEST_CURRENT_DRAWING_TOOL, this,
                                           "1OnRequest(IRequestCurrentDrawingTool&)", false);
        ObjectsConnector::registerEmitter(IObjectsConnectorID::TEXT_ITEM_ADD, this,
                                          "2addTextItem(const DovizIded::ShapeInfo&)", false);
    }

    void SetDrawingTool(IDrawingTool&) override {}

    std::vector<std::string> log;
    std::vector<DovizIded::ShapeInfo> previews;
    std::vector<DovizIded::ShapeInfo> changes;

signals:
    void changeCurrentItem(int tool, int id);
    // A new text, as Add Text sends it.
    void addTextItem(const DovizIded::ShapeInfo& record);

public slots:
    void OnLock(bool on) { log.push_back(on ? "lock" : "unlock"); }
    void OnResetMode(Tirvane::ResetMode mode, bool on)
    {
        log.push_back("reset " + std::to_string(static_cast<int>(mode)) + (on ? " on" : " off"));
    }
    void OnFocus(bool on) { log.push_back(on ? "focus" : "unfocus"); }
    void OnTrack(const std::string& name, const DovizIded::ParamListString&)
    {
        log.push_back("track " + name);
    }
    void OnResetSelection() { log.push_back("resetSelection"); }
    void OnPreview(DovizIded::ShapeInfo record) { previews.push_back(record.Clone()); }
    void OnChanged(DovizIded::ShapeInfo record) { changes.push_back(record.Clone()); }
    void OnRequest(IRequestCurrentDrawingTool& request)
    {
        if (SP<IDrawingTool> tool = m_registry->GetDrawingToolForCurrentPaintMode(true))
            request.SetDrawingTool(*tool);
    }

private:
    std::shared_ptr<PaintDrawingTools> m_registry;
};

class TextToolsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override { ForgetPanelSettings(); }
    void TearDown() override
    {
        m_probe.reset();
        m_panel.reset();
        m_document.reset();
        TextToolsWidget::SetOptionReader(nullptr);
        IPaintToolsRegistrator::s_paintModes.clear();
        IPaintToolsRegistrator::s_cachedPaintModes.clear();
        ForgetPanelSettings();
    }

    // A document, the shown panel bound to it with the text tool active, and the panel's fonts loaded.
    void Open()
    {
        RudidPlugin::RegisterPaintModes();
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(800, 600);
        m_probe = std::make_unique<TextBusProbe>(m_document->registry);
        m_panel = std::make_unique<TextToolsWidget>(m_document->registry);
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->resize(320, 685);
        m_panel->show();
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Text);
        ASSERT_TRUE(Zelbor::Testing::WaitForCondition([this] { return FontBox()->count() > 0; }, 20000));
        Settle();
    }
    static void Settle()
    {
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    template <class T>
    T* Child(const char* name) const
    {
        return m_panel->findChild<T*>(QString::fromLatin1(name));
    }
    FontFamilyCombobox* FontBox() const { return Child<FontFamilyCombobox>("comboBoxFontFamily"); }
    QComboBox* SizeBox() const { return Child<QComboBox>("comboBoxFontSize"); }
    QTabWidget* Tabs() const { return Child<QTabWidget>("tabWidget"); }
    SP<DovizIded::IDovizIdedDrawer> Drawer() const { return m_document->Drawer(); }
    DrawingToolText* Tool() const
    {
        return dynamic_cast<DrawingToolText*>(
            m_document->registry->GetDrawingToolForCurrentPaintMode(true).get());
    }
    // Waits until the drawing tool shows the shape, or no longer shows it.
    bool OnScene(int id, bool shown) const
    {
        // An undone shape keeps its item on the scene, hidden, until a redo shows it again.
        const bool followed = Zelbor::Testing::WaitForCondition(
            [&] {
                ISceneItem* item = Tool() ? Tool()->GetItem(id) : nullptr;
                return (item && item->ToShapeGroup()->GetSettings().saved) == shown;
            },
            5000);
        Settle();
        return followed;
    }
    // Selects a shape as a click on it from another tool does: the tool makes it current, and the window,
    // asked to activate the tool, activates it, which tells the panel.
    void Select(int id)
    {
        // The document's event that shows a new shape reaches the tool on a later turn of the event loop.
        ASSERT_TRUE(OnScene(id, true));
        emit m_probe->changeCurrentItem(DovizIded::IToolsId::Text, id);
        if (Tool())
            Tool()->setActive(true);
        Settle();
        EXPECT_EQ(m_panel->SelectedTextId() == id,
                  Drawer()->GetShape(id, -1)->GetShapeType() == DovizIded::ShapeTypeText);
    }

    // Stores a record as the tools do and returns its id.
    int Store(const DovizIded::ShapeInfoBase& record)
    {
        DovizIded::ShapeInfoBase::Ptr stored;
        Drawer()->StoreShape(DovizIded::ShapeInfo(record), stored);
        const int id = stored->id;
        // The document's event reaches the drawing tool on a later turn of the event loop.
        if (record.GetShapeType() != DovizIded::ShapeTypeGroup) {
            EXPECT_TRUE(
                Zelbor::Testing::WaitForCondition([&] { return Tool() && Tool()->GetItem(id); }, 5000));
        }
        Settle();
        return id;
    }
    static DovizIded::TextInfo Text(double x = 0.3, double y = 0.4)
    {
        DovizIded::TextInfo record(DovizIded::IToolsId::Text);
        record.position.x = x;
        record.position.y = y;
        auto& values = record.RenderingSettings();
        values.text = "Hello";
        values.fontFamily = "Cantarell";
        values.fontSize = 60;
        TextItem::UpdateRendering(values);
        return record;
    }
    static DovizIded::BalloonInfo Balloon(const std::string& preset = "circle")
    {
        DovizIded::BalloonInfo record(DovizIded::IToolsId::Text);
        record.name = preset;
        record.RenderingSettings().relativeWidth = 0.2;
        record.RenderingSettings().relativeHeight = 0.2;
        return record;
    }
    std::vector<DovizIded::ShapeInfo> Shapes(std::int32_t mask) const { return Drawer()->GetShapes(mask); }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    std::unique_ptr<TextBusProbe> m_probe;
    std::unique_ptr<TextToolsWidget> m_panel;
};

TEST_F(TextToolsWidgetTest, AFirstStartGivesOpaqueWhiteTextAndTheSettingsAreKeptAsUnsignedColours)
{
    Open();
    const auto& text = m_panel->TextTemplate().RenderingSettings();
    EXPECT_EQ(text.textColor, Proc::Color(255, 255, 255, 255));
    EXPECT_EQ(text.outlineColor, Proc::Color(0, 0, 0, 255));
    EXPECT_EQ(text.borderColor, Proc::Color(0, 0, 0, 255));
    // The background and border set before loading do not survive it.
    EXPECT_EQ(text.backgroundColor, Proc::Color(0, 0, 0, 0));
    EXPECT_EQ(text.alignment, 1);
    EXPECT_EQ(m_panel->BalloonTemplate().RenderingSettings().color, Proc::Color(255, 255, 255, 255));
    EXPECT_EQ(text.fontFamily, "Cantarell");

    // A colour chosen on the panel is kept for the next start.
    Child<ColorPickerWidgetLabeled>("textColorPicker")->GetColorPicker()->SetColor(QColor(10, 20, 30, 200));
    emit Child<ColorPickerWidgetLabeled>("textColorPicker")
        ->GetColorPicker()
        ->colorChanged(QColor(10, 20, 30, 200));
    m_panel.reset();
    const Proc::Color chosen(10, 20, 30, 200);
    EXPECT_EQ(static_cast<std::uint32_t>(Preferences()->GetInt(PanelKey("textColorPicker"), 0)),
              chosen.rgba());
    EXPECT_EQ(static_cast<std::uint32_t>(Preferences()->GetInt(PanelKey("bgColorPicker"), 1)),
              Proc::Color(0, 0, 0, 0).rgba());
    Preferences()->SetInt(PanelKey("comboBoxFontSize"), 48);
    TextToolsWidget again(m_document->registry);
    EXPECT_EQ(again.TextTemplate().RenderingSettings().textColor, chosen);
    EXPECT_EQ(again.TextTemplate().RenderingSettings().fontSize, 48);
}

// In a 1280-pixel window the panel asks for no more than a quarter of the width: the two colour pickers
// of a row narrow down rather than widen it.
TEST_F(TextToolsWidgetTest, ThePanelAsksForAQuarterOfASmallWindow)
{
    Open();
    EXPECT_LE(m_panel->minimumSizeHint().width(), 320);
    EXPECT_LE(m_panel->sizeHint().width(), 320);
}

TEST_F(TextToolsWidgetTest, TheBalloonOptionShowsAddBalloonAndTheFigureTabStays)
{
    const struct
    {
        const char* label;
        QVariant option;
        bool shown;
    } cases[] = {
        {"absent", QVariant(), false}, {"false", QVariant(false), false}, {"true", QVariant(true), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TextToolsWidget::SetOptionReader([&c](const std::string& name) {
            return name == StyleProvider::TextBalloonsIsEnabled ? c.option : QVariant();
        });
        RudidPlugin::RegisterPaintModes();
        auto document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(200, 100);
        TextToolsWidget panel(document->registry);
        auto* button = panel.findChild<QToolButton*>(QStringLiteral("toolButtonAddBalloon"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(!button->isHidden(), c.shown);
        EXPECT_EQ(panel.findChild<QTabWidget*>(QStringLiteral("tabWidget"))->count(), 2);
    }
}

TEST_F(TextToolsWidgetTest, SelectionSwitchesTabsAndTabSwitchesResetTheSelectionExceptForGroups)
{
    Open();
    const int text = Store(Text());
    const int balloon = Store(Balloon());
    DovizIded::GroupInfo group(DovizIded::IToolsId::Text);
    const int grouped = Store(group);

    // A text selected while the Figure tab is current shows the Text tab without a reset.
    Tabs()->setCurrentIndex(1);
    m_probe->log.clear();
    m_panel->OnShapeItemChanged(text);
    EXPECT_EQ(Tabs()->currentIndex(), 0);
    EXPECT_EQ(m_panel->SelectedTextId(), text);
    EXPECT_EQ(m_panel->CurrentShapeType(), DovizIded::ShapeTypeText);
    EXPECT_TRUE(m_probe->log.empty());

    // A balloon selected: the Figure tab; switching tabs then resets the selection, the text id surviving.
    m_panel->OnShapeItemChanged(balloon);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    Tabs()->setCurrentIndex(0);
    EXPECT_EQ(m_probe->log, std::vector<std::string>{"resetSelection"});
    EXPECT_EQ(m_panel->SelectedTextId(), text);

    // A group selected: switching tabs keeps it.
    m_panel->OnShapeItemChanged(grouped);
    EXPECT_EQ(m_panel->CurrentShapeType(), DovizIded::ShapeTypeGroup);
    m_probe->log.clear();
    Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(m_probe->log.empty());

    // The wheel over the tab bar does nothing.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    EXPECT_TRUE(QApplication::sendEvent(Tabs()->tabBar(), &wheel));
    EXPECT_EQ(Tabs()->currentIndex(), 1);

    // While hidden, a selection only forgets the text and resets the warp.
    m_panel->OnShapeItemChanged(text);
    m_panel->hide();
    m_panel->OnShapeItemChanged(balloon);
    EXPECT_EQ(m_panel->SelectedTextId(), -1);
    EXPECT_EQ(m_panel->CurrentShapeType(), DovizIded::ShapeTypeText);
    m_panel->OnShapeItemChanged(-1);
    EXPECT_EQ(m_panel->CurrentShapeType(), 0);
}

TEST_F(TextToolsWidgetTest, ThicknessSlidersPreviewTheirRangeAndLettingGoStoresTheText)
{
    Open();
    const int text = Store(Text());
    Select(text);
    ASSERT_EQ(m_panel->SelectedTextId(), text);
    const struct
    {
        const char* slider;
        double top;
        double DovizIded::TextInfoDetails::RenderingType::*field;
    } cases[] = {
        {"outlineThicknessSlider", 0.5, &DovizIded::TextInfoDetails::RenderingType::outlineThickness},
        {"borderThicknessSlider", 0.25, &DovizIded::TextInfoDetails::RenderingType::borderThickness}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slider);
        auto* slider = Child<LinearConversionSlider>(c.slider);
        ASSERT_NE(slider, nullptr);
        m_probe->previews.clear();
        m_probe->changes.clear();
        slider->findChild<QSlider*>()->setValue(25);
        ASSERT_EQ(m_probe->previews.size(), 1u);
        EXPECT_DOUBLE_EQ(m_probe->previews.back()->ToTextInfo().RenderingSettings().*c.field, c.top);
        emit slider->valueChangeFinished();
        ASSERT_EQ(m_probe->changes.size(), 1u);
        EXPECT_EQ(m_probe->changes.back()->id, text);
        Settle();
        EXPECT_DOUBLE_EQ(Drawer()->GetShape(text, -1)->ToTextInfo().RenderingSettings().*c.field, c.top);
    }
}

TEST_F(TextToolsWidgetTest, TheSizeBoxPreviewsAcceptedSizesAndStepsBetweenOfferedOnes)
{
    Open();
    const int text = Store(Text());
    m_panel->OnShapeItemChanged(text);
    QLineEdit* edit = SizeBox()->lineEdit();
    QString probe = QStringLiteral("10000");
    int position = 0;
    EXPECT_EQ(edit->validator()->validate(probe, position), QValidator::Invalid);
    probe = QStringLiteral("0");
    EXPECT_NE(edit->validator()->validate(probe, position), QValidator::Acceptable);
    probe = QStringLiteral("9999");
    EXPECT_EQ(edit->validator()->validate(probe, position), QValidator::Acceptable);

    // 9 changes nothing, 10 previews 10, leaving with a text that is no size restores the record's size.
    m_probe->previews.clear();
    edit->setText(QStringLiteral("9"));
    EXPECT_TRUE(m_probe->previews.empty());
    edit->setText(QStringLiteral("10"));
    ASSERT_EQ(m_probe->previews.size(), 1u);
    EXPECT_EQ(m_probe->previews.back()->ToTextInfo().RenderingSettings().fontSize, 10);
    m_panel->OnShapeItemChanged(text);
    EXPECT_EQ(edit->text(), QStringLiteral("60"));
    edit->setText(QStringLiteral("abc"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(SizeBox(), &out);
    EXPECT_EQ(edit->text(), QStringLiteral("60"));

    // Stepping with the keys among the offered sizes.
    const std::set<int>& sizes = FontBox()->CurrentFontSizes();
    ASSERT_GE(sizes.size(), 3u);
    const int largest = *sizes.rbegin();
    const int smallest = *sizes.begin();
    // Two neighbouring offered sizes a and b with room between them, and the size after b.
    auto gap = std::adjacent_find(sizes.begin(), sizes.end(), [](int x, int y) { return y - x > 1; });
    ASSERT_NE(gap, sizes.end());
    ASSERT_NE(std::next(gap, 2), sizes.end());
    const int a = *gap;
    const int afterB = *std::next(gap, 2);
    const struct
    {
        const char* label;
        int from;
        int key;
        QString expected;
    } cases[] = {{"up at the largest", largest, Qt::Key_Up, QString::number(largest + 1)},
                 {"down at the smallest", smallest, Qt::Key_Down, QString::number(smallest)},
                 {"down between a and b", a + 1, Qt::Key_Down, QString::number(a)},
                 {"up between a and b", a + 1, Qt::Key_Up, QString::number(afterB)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        edit->setText(QString::number(c.from));
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier);
        EXPECT_TRUE(QApplication::sendEvent(SizeBox(), &key));
        EXPECT_EQ(SizeBox()->currentText(), c.expected);
    }
}

TEST_F(TextToolsWidgetTest, AddTextMakesAnEmptyStraightTextAtTheVisibleCentreWithTheTemplatesLook)
{
    Open();
    DialogWatch watch;
    DovizIded::TextInfo warped = Text();
    auto& values = warped.RenderingSettings();
    values.deformationType = 3;
    values.deformationStrength = 0.5;
    values.shear = DovizIded::ShearType(1.0, 0.5);
    values.letterAngle = 30;
    values.textColor = Proc::Color(200, 10, 10, 255);
    values.alignment = 2;
    values.fontFamily = "Comfortaa";
    const int selected = Store(warped);
    // The new text as the document holds it while its dialog is open.
    std::vector<DovizIded::ShapeInfo> texts;
    watch.onOpen = [&] { texts = Shapes(DovizIded::ShapeTypeText); };
    for (const bool withSelection : {false, true}) {
        SCOPED_TRACE(withSelection ? "a warped text selected" : "nothing selected");
        m_panel->OnShapeItemChanged(withSelection ? selected : -1);
        const std::size_t before = Shapes(DovizIded::ShapeTypeText).size();
        const DovizIded::TextInfo source = m_panel->TextTemplate();
        QTest::mouseClick(Child<QToolButton>("toolButtonAddText"), Qt::LeftButton);
        ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return watch.opened == (withSelection ? 2 : 1); },
                                                      10000));
        Settle();
        // The dialog closed with nothing typed: the empty text is taken back.
        EXPECT_EQ(Shapes(DovizIded::ShapeTypeText).size(), before);
        ASSERT_EQ(texts.size(), before + 1);
        const DovizIded::TextInfo& added = texts.back()->ToTextInfo();
        const auto& look = added.RenderingSettings();
        const QPointF centre = GetVisibleCenter(m_document->document->GetScene());
        EXPECT_NEAR(added.position.x, centre.x(), 1e-6);
        EXPECT_NEAR(added.position.y, centre.y(), 1e-6);
        EXPECT_TRUE(look.text.empty());
        EXPECT_EQ(look.deformationType, 0);
        EXPECT_DOUBLE_EQ(look.deformationStrength, 0.0);
        EXPECT_DOUBLE_EQ(look.shear.X, 0.0);
        EXPECT_DOUBLE_EQ(look.letterAngle, 0.0);
        EXPECT_EQ(look.fontFamily, source.RenderingSettings().fontFamily);
        EXPECT_EQ(look.textColor, source.RenderingSettings().textColor);
        EXPECT_EQ(look.alignment, source.RenderingSettings().alignment);
    }
}

TEST_F(TextToolsWidgetTest, APresetOverASelectedTextWrapsItAndAnotherPresetRefitsTheBalloon)
{
    Open();
    const int text = Store(Text(0.3, 0.4));
    Select(text);
    const double textOrder = Drawer()->GetShape(text, -1)->stackOrder;
    m_panel->OnAddBalloon(QStringLiteral("heart"));
    Settle();
    std::vector<DovizIded::ShapeInfo> balloons = Shapes(DovizIded::ShapeTypeBalloon);
    ASSERT_EQ(balloons.size(), 1u);
    const DovizIded::BalloonInfo balloon = balloons.front()->ToBalloonInfo();
    EXPECT_EQ(balloon.name, "heart");
    EXPECT_NEAR(balloon.stackOrder, textOrder - 1.0, 1e-6);
    EXPECT_EQ(m_panel->SelectedTextId(), -1);
    EXPECT_GT(balloon.RenderingSettings().relativeWidth, 0.0);
    const DovizIded::TextInfo source = Drawer()->GetShape(text, -1)->ToTextInfo();
    // The balloon fits itself around the text's rectangle, so it is at least as large.
    EXPECT_GE(balloon.RenderingSettings().relativeWidth * 800 + 1e-6, source.RenderingSettings().width);

    // The selected balloon's own preset again sends nothing; another preset changes it in place.
    Select(balloon.id);
    const int steps = Drawer()->GetShapeRevisionCount(balloon.id);
    m_panel->OnAddBalloon(QStringLiteral("heart"));
    Settle();
    EXPECT_EQ(Drawer()->GetShapeRevisionCount(balloon.id), steps);
    m_panel->OnAddBalloon(QStringLiteral("circle"));
    Settle();
    balloons = Shapes(DovizIded::ShapeTypeBalloon);
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons.front()->name, "circle");
    EXPECT_NEAR(balloons.front()->stackOrder, textOrder - 1.0, 1e-6);
}

TEST_F(TextToolsWidgetTest, ANewBalloonAloneOrAroundATextIsOneStepThatOneUndoTakesBack)
{
    Open();
    const int text = Store(Text(0.3, 0.4));
    const SP<DovizIded::IDovizIdedUndoBase> undo = m_document->document->GetUndoEngine();
    for (const bool aroundText : {false, true}) {
        SCOPED_TRACE(aroundText ? "around a text" : "alone");
        if (aroundText)
            Select(text);
        const size_t before = Shapes(DovizIded::ShapeTypeBalloon).size();
        const int position = Drawer()->GetCurrentPosition();
        m_panel->OnAddBalloon(QStringLiteral("ellipse"));
        Settle();
        ASSERT_EQ(Shapes(DovizIded::ShapeTypeBalloon).size(), before + 1);
        EXPECT_EQ(Drawer()->GetCurrentPosition(), position + 1);
        const DovizIded::BalloonInfo added = Shapes(DovizIded::ShapeTypeBalloon).back()->ToBalloonInfo();
        EXPECT_GT(added.RenderingSettings().relativeWidth, 0.0);
        EXPECT_FALSE(added.RenderingSettings().fitToText);
        // Each step waits for the scene to follow the document: a late event would otherwise select the
        // balloon again after the text was selected below.
        ASSERT_TRUE(OnScene(added.id, true));

        undo->Undo();
        Settle();
        EXPECT_EQ(Shapes(DovizIded::ShapeTypeBalloon).size(), before);
        EXPECT_TRUE(undo->CanRedo());
        ASSERT_TRUE(OnScene(added.id, false));
        undo->Redo();
        Settle();
        ASSERT_EQ(Shapes(DovizIded::ShapeTypeBalloon).size(), before + 1);
        ASSERT_TRUE(OnScene(added.id, true));
        EXPECT_TRUE(Shapes(DovizIded::ShapeTypeBalloon).back()->ToBalloonInfo().RenderingSettings() ==
                    added.RenderingSettings());
        EXPECT_FALSE(undo->CanRedo());
    }
}

// A text added from the panel goes above every shape, so that the balloon put around it, one beneath it,
// keeps an order the document stores as it is (orders below the lowest are raised to it when a document
// is read, which put the balloon level with its text, and over it, in a restored session). On the scene
// the text is the topmost item over its own middle: when the balloon is added, after each change of its
// picture, and after undo and redo.
TEST_F(TextToolsWidgetTest, ABalloonAroundANewTextLiesBeneathItWhenAddedReshapedUndoneAndRedone)
{
    Open();
    DialogWatch watch;
    const int older = Store(Text(0.7, 0.7));
    const double olderOrder = Drawer()->GetShape(older, -1)->stackOrder;
    emit m_probe->addTextItem(DovizIded::ShapeInfo(Text(0.3, 0.4)));
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return watch.opened == 1; }, 10000));
    Settle();
    const std::vector<DovizIded::ShapeInfo> texts = Shapes(DovizIded::ShapeTypeText);
    ASSERT_EQ(texts.size(), 2u);
    const int text = texts.back()->id;
    ASSERT_NE(text, older);
    const double textOrder = Drawer()->GetShape(text, -1)->stackOrder;
    EXPECT_DOUBLE_EQ(textOrder, olderOrder + 1.0);

    const auto groupOf = [&](int id) { return dynamic_cast<QGraphicsItem*>(Tool()->GetItem(id)); };
    // The topmost shape group over the text's middle.
    const auto topmostOverText = [&]() -> QGraphicsItem* {
        QGraphicsItem* textGroup = groupOf(text);
        const QPointF middle = textGroup->sceneBoundingRect().center();
        for (QGraphicsItem* item :
             textGroup->scene()->items(middle, Qt::IntersectsItemShape, Qt::DescendingOrder)) {
            for (QGraphicsItem* up = item; up; up = up->parentItem()) {
                if (dynamic_cast<IShapeGroup*>(up) && up->isVisible())
                    return up;
            }
        }
        return nullptr;
    };
    const auto expectBeneath = [&](const char* step, const char* preset) {
        SCOPED_TRACE(step);
        const std::vector<DovizIded::ShapeInfo> balloons = Shapes(DovizIded::ShapeTypeBalloon);
        ASSERT_EQ(balloons.size(), 1u);
        const DovizIded::ShapeInfoBase& balloon = *balloons.front();
        EXPECT_EQ(balloon.name, preset);
        EXPECT_DOUBLE_EQ(balloon.stackOrder, textOrder - 1.0);
        EXPECT_DOUBLE_EQ(DovizIded::ShapeInfoBase::ClampStackOrder(balloon.stackOrder), balloon.stackOrder);
        ASSERT_TRUE(OnScene(balloon.id, true));
        QGraphicsItem* balloonGroup = groupOf(balloon.id);
        ASSERT_NE(balloonGroup, nullptr);
        EXPECT_TRUE(balloonGroup->sceneBoundingRect().contains(groupOf(text)->sceneBoundingRect().center()));
        EXPECT_LT(balloonGroup->zValue(), groupOf(text)->zValue());
        EXPECT_EQ(topmostOverText(), groupOf(text));
    };

    Select(text);
    m_panel->OnAddBalloon(QStringLiteral("heart"));
    Settle();
    expectBeneath("added", "heart");
    const int balloon = Shapes(DovizIded::ShapeTypeBalloon).front()->id;
    Select(balloon);
    m_panel->OnAddBalloon(QStringLiteral("circle"));
    Settle();
    expectBeneath("another picture", "circle");
    const SP<DovizIded::IDovizIdedUndoBase> undo = m_document->document->GetUndoEngine();
    undo->Undo();
    Settle();
    expectBeneath("undone", "heart");
    undo->Redo();
    Settle();
    expectBeneath("redone", "circle");
}

// A new balloon around a text keeps the chosen fill while the text reads on it; where the text would not
// (the first colours of the panel: white text, white balloon) it takes black beneath a light text and
// white beneath a dark one.
TEST_F(TextToolsWidgetTest, ANewBalloonAroundATextTakesAFillTheTextReadsOn)
{
    Open();
    const Proc::Color white(255, 255, 255);
    const Proc::Color black(0, 0, 0);
    const Proc::Color red(200, 40, 40);
    const Proc::Color none(0, 0, 0, 0);
    const struct
    {
        const char* label;
        Proc::Color ink;
        double outline;
        Proc::Color background;
        Proc::Color chosen;
        Proc::Color fill;
    } rows[] = {
        {"white text, white balloon", white, 0.0, none, white, black},
        {"yellow text, white balloon", Proc::Color(255, 230, 40), 0.0, none, white, black},
        {"black text, black balloon", black, 0.0, none, black, white},
        {"red text, white balloon", red, 0.0, none, white, white},
        {"white text, red balloon", white, 0.0, none, red, red},
        {"white text outlined in black, white balloon", white, 0.2, none, white, white},
        {"white text on its own black background, white balloon", white, 0.0, black, white, white},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        emit Child<ColorPickerWidgetLabeled>("figureColorPicker")
            ->GetColorPicker()
            ->colorChanged(QColor(row.chosen.r, row.chosen.g, row.chosen.b, row.chosen.a));
        ASSERT_EQ(m_panel->BalloonTemplate().RenderingSettings().color, row.chosen);
        DovizIded::TextInfo record = Text(0.5, 0.5);
        auto& values = record.RenderingSettings();
        values.textColor = row.ink;
        values.outlineThickness = row.outline;
        values.outlineColor = black;
        values.backgroundColor = row.background;
        Select(Store(record));
        m_panel->OnAddBalloon(QStringLiteral("ellipse"));
        Settle();
        const DovizIded::ShapeInfo balloon = Shapes(DovizIded::ShapeTypeBalloon).back();
        EXPECT_EQ(balloon->ToBalloonInfo().RenderingSettings().color, row.fill);
        ASSERT_TRUE(OnScene(balloon->id, true));
    }
}

TEST_F(TextToolsWidgetTest, TheFigureColourWhileATextIsSelectedSendsTheText)
{
    Open();
    const int text = Store(Text());
    Select(text);
    m_probe->changes.clear();
    emit Child<ColorPickerWidgetLabeled>("figureColorPicker")->GetColorPicker()->colorChanged(Qt::red);
    ASSERT_EQ(m_probe->changes.size(), 1u);
    EXPECT_EQ(m_probe->changes.back()->GetShapeType(), DovizIded::ShapeTypeText);
    EXPECT_EQ(m_panel->BalloonTemplate().RenderingSettings().color, Proc::Color(255, 0, 0, 255));
}

TEST_F(TextToolsWidgetTest, RemoveAllTakesTheToolsShapesInOneStepAndUnlocksOnEveryWayOut)
{
    Open();
    auto* removeAll = Child<QToolButton>("toolButtonRemoveAll");
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Text);
    EXPECT_FALSE(removeAll->isEnabled());

    // Nothing to remove: the usage event still goes.
    const std::string reset = Statistics::NAME_TEXT + Statistics::SUFFIX_RESETED;
    const std::vector<std::string> complete = {"lock",           "reset 1 on",  "focus",
                                               "track " + reset, "reset 1 off", "unlock"};
    m_probe->log.clear();
    m_panel->OnRemoveAllClicked();
    EXPECT_EQ(m_probe->log, complete);

    Store(Text());
    Store(Balloon());
    Store(DovizIded::GroupInfo(DovizIded::IToolsId::Text));
    DovizIded::GroupInfo foreign(DovizIded::IToolsId::Denoise);
    Store(foreign);
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Text);
    EXPECT_TRUE(removeAll->isEnabled());
    m_probe->log.clear();
    QTest::mouseClick(removeAll, Qt::LeftButton);
    Settle();
    EXPECT_EQ(m_probe->log, complete);
    EXPECT_TRUE(Shapes(DovizIded::ShapeTypeText | DovizIded::ShapeTypeBalloon).empty());
    // Another tool's group stays.
    const std::vector<DovizIded::ShapeInfo> groups = Shapes(DovizIded::ShapeTypeGroup);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups.front()->GetCurrentToolID(), DovizIded::IToolsId::Denoise);
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return !removeAll->isEnabled(); }, 3000));
    // One step: one undo brings them all back.
    m_document->document->GetUndoEngine()->Undo();
    Settle();
    EXPECT_EQ(Shapes(DovizIded::ShapeTypeText).size(), 1u);
    EXPECT_EQ(Shapes(DovizIded::ShapeTypeBalloon).size(), 1u);
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return removeAll->isEnabled(); }, 3000));
}

TEST_F(TextToolsWidgetTest, WithoutADocumentTheHandlersDoNothingAndRemoveAllStillUnlocks)
{
    Open();
    m_panel->SetWorkspaceController(std::weak_ptr<IWorkspaceController>());
    m_probe->log.clear();
    EXPECT_NO_THROW(m_panel->OnAddText());
    EXPECT_NO_THROW(m_panel->OnAddBalloon(QStringLiteral("circle")));
    EXPECT_NO_THROW(m_panel->TrackPipetteClicked());
    EXPECT_NO_THROW(m_panel->OnShapeItemChanged(3));
    EXPECT_TRUE(m_probe->log.empty());
    m_panel->OnRemoveAllClicked();
    EXPECT_EQ(m_probe->log,
              (std::vector<std::string>{"lock", "reset 1 on", "focus", "reset 1 off", "unlock"}));
    EXPECT_TRUE(Shapes(DovizIded::ShapeTypeMask::ALL).empty());
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

#include "TextToolsWidgetTest.moc"
