// HDR lighting on a real document with generated stand-in models (the enhancer halves every value, the
// haze detector finds no haze): the click renders off the interface thread as one step of the deep-enhance
// package, the intensity drag repaints that step, cancel returns to the frame before it and apply ends the
// package.
#include "AutoEnhanceTestSupport.h"

#include <TirvaneAdjust/RudidPlugin.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/AutoEnhanceWidget.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/Utils/DocumentWork.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <ImageQt/Images/ImageUtils.h>
#include <MediaCore/Effects/IEffectRegistry.h>
#include <MediaRuntime/Runtime/CoreManager.h>

#include <BaseRuntime/Modules/PluginLoader.h>
#include <PathHelper/ResourcePaths.h>

#include <Testing/EffectLibraries.h>
#include <Testing/StandInModels.h>
#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::DrawerConstants;

constexpr int ENHANCE_PATIENCE_MS = 30000;

// The stand-in models in the edition's model folder; the reason when they cannot be written.
std::string InstallStandInModels()
{
    return Zelbor::Testing::InstallStandInModels(
        QStringLiteral(":/testmodels/make_wrapper_models.py"),
        {{"half_3", "DeepEnhancerJedi"}, {"half_3", "DeepEnhancerSyth"}, {"haze_no", "DeepHazeDetector256"}});
}

// The stock effects and the neural effects, loaded by name into the runtime as the program's runtime loads
// them (the image effects, with the enhancer, are loaded by the tests' environment); the reason when one
// is missing.
std::string RegisterEnhancerEffects()
{
    return Zelbor::Testing::LoadEffectLibraries({"StockFx", "NetFx"});
}

class AutoEnhanceDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(320, 240);
        m_unavailable = RegisterEnhancerEffects();
        if (m_unavailable.empty())
            m_unavailable = InstallStandInModels();
        if (!m_unavailable.empty())
            GTEST_SKIP() << m_unavailable;
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        m_panel.reset(static_cast<AdjustToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->show();
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Adjust);
        m_strip = m_panel->findChild<AutoEnhanceWidget*>("HDRLightingWidget");
        m_original = Picture();
    }
    void TearDown() override
    {
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
    }

    unsigned Steps() const { return m_document->Drawer()->GetStepCount(); }
    QImage Picture() const
    {
        return Util::ImageUtils::FrameToImage(m_document->Drawer()->GetCurrentFrame())
            .convertToFormat(QImage::Format_RGB32);
    }
    int Red() const { return qRed(Picture().pixel(10, 10)); }
    QString Page() const { return m_strip->findChild<QStackedWidget*>()->currentWidget()->objectName(); }
    ClickSlider& Slider() const { return *m_strip->findChild<ClickSlider*>("intensitySlider"); }
    // Drags the intensity slider from where it is to value, one step at a time, and lets it go.
    void DragTo(int value)
    {
        emit Slider().sliderPressedBeforeChanged();
        while (Slider().value() != value)
            Slider().setValue(Slider().value() + (value > Slider().value() ? 1 : -1));
        emit Slider().sliderReleased();
    }
    // The mean distance of the picture's colour channels from the photo as opened.
    double DistanceFromOriginal() const
    {
        const QImage picture = Picture();
        double sum = 0.0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb a = picture.pixel(x, y);
                const QRgb b = m_original.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                       std::abs(qBlue(a) - qBlue(b));
            }
        }
        return sum / (3.0 * picture.width() * picture.height());
    }
    bool Settled(const std::function<bool()>& condition) const
    {
        return Zelbor::Testing::WaitForCondition(
            [&] {
                Settle();
                return condition();
            },
            ENHANCE_PATIENCE_MS);
    }

    EditionScope m_edition;
    std::string m_unavailable;
    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<AdjustToolsWidget> m_panel;
    AutoEnhanceWidget* m_strip = nullptr;
    QImage m_original;
};

TEST_F(AutoEnhanceDocumentTest, LightsAsOneStepRepaintsItAtAnotherIntensityAndCancels)
{
    const int original = Red();
    m_strip->OnClicked();
    ASSERT_TRUE(Settled([&] { return Steps() == 1 && Page() == "magicIntensity"; }))
        << Steps() << " " << Page().toStdString();
    EXPECT_EQ(m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetName(),
              DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_DEEP_ENHANCE);
    EXPECT_EQ(Slider().value(), 70);
    const int lit = Red();
    EXPECT_LT(lit, original);

    // Full strength: the step of the package is painted again, darker.
    DragTo(100);
    ASSERT_TRUE(Settled([&] { return Slider().value() == 100 && Red() < lit; })) << Red() << " " << lit;
    EXPECT_LT(Red(), lit);

    m_strip->OnReset();
    ASSERT_TRUE(Settled([&] { return Page() == "magicButton"; }));
    EXPECT_EQ(Picture(), m_original);
}

// The click returns under the busy cursor while the enhancement renders on the panel's work, and a second
// click (of HDR lighting or of Adjust Automatically) meanwhile starts nothing; once the work has ended the
// strip shows the one step, which one undo takes back to the photo as opened and one redo brings again.
TEST_F(AutoEnhanceDocumentTest, TheClickReturnsWhileTheEnhancementRendersAndItIsOneStep)
{
    m_strip->OnClicked();
    EXPECT_TRUE(m_panel->GetWork().IsBusy());
    EXPECT_TRUE(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor);
    m_strip->OnClicked();
    m_panel->OnAutoAdjustButtonClicked();
    ASSERT_TRUE(Settled([&] { return !m_panel->GetWork().IsBusy(); }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Steps(), 1u);
    EXPECT_EQ(Page(), "magicIntensity");
    EXPECT_EQ(Slider().value(), 70);
    const QImage lit = Picture();
    ASSERT_NE(lit, m_original);

    m_document->document->GetUndoEngine()->Undo();
    ASSERT_TRUE(Settled([&] { return Page() == "magicButton"; })) << Page().toStdString();
    EXPECT_EQ(Picture(), m_original);
    m_document->document->GetUndoEngine()->Redo();
    ASSERT_TRUE(Settled([&] { return Page() == "magicIntensity"; })) << Page().toStdString();
    EXPECT_EQ(Picture(), lit);
    EXPECT_EQ(Steps(), 1u);
}

// Apply keeps the enhancement at the intensity chosen and closes it: the button page comes back over the
// same picture, as one more step; undo brings back the intensity page.
TEST_F(AutoEnhanceDocumentTest, ApplyKeepsTheEnhancedPicture)
{
    m_strip->OnClicked();
    ASSERT_TRUE(Settled([&] { return Steps() == 1 && Page() == "magicIntensity"; }))
        << Steps() << " " << Page().toStdString();
    DragTo(100);
    ASSERT_TRUE(Settled([&] { return Steps() == 2; })) << Steps();
    const QImage lit = Picture();
    ASSERT_NE(lit, m_original);

    m_strip->findChild<QToolButton*>("saveBtn")->click();
    ASSERT_TRUE(Settled([&] { return Steps() == 3 && Page() == "magicButton"; }))
        << Steps() << " " << Page().toStdString();
    EXPECT_EQ(Picture(), lit);

    m_document->document->GetUndoEngine()->Undo();
    ASSERT_TRUE(Settled([&] { return Page() == "magicIntensity"; })) << Page().toStdString();
    EXPECT_EQ(Picture(), lit);
    EXPECT_EQ(Slider().value(), 100);
}

// The intensity is the strength of the enhancement: the further right, the further the picture is from
// the photo as opened.
TEST_F(AutoEnhanceDocumentTest, HigherIntensityEnhancesMore)
{
    m_strip->OnClicked();
    ASSERT_TRUE(Settled([&] { return Steps() == 1 && Page() == "magicIntensity"; }))
        << Steps() << " " << Page().toStdString();
    const double atDefault = DistanceFromOriginal();
    EXPECT_GT(atDefault, 0.0);

    std::map<int, double> distance;
    for (const int intensity : {100, 30, 1}) {
        const double before = DistanceFromOriginal();
        DragTo(intensity);
        ASSERT_TRUE(Settled([&] { return DistanceFromOriginal() != before; })) << "intensity " << intensity;
        distance[intensity] = DistanceFromOriginal();
    }
    EXPECT_GT(distance[100], atDefault);
    EXPECT_GT(distance[100], distance[30]);
    EXPECT_GT(distance[30], distance[1]);
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
