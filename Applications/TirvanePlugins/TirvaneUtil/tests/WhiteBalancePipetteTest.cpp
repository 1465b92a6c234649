/*
 * Drives the white-balance pipette panel with a picked colour and checks the colour texts, the
 * preview picture and the heights it then shows. SetColor makes the panel ask for the document
 * over the bus, where DocumentAnswerer hands out the one it holds or an empty pointer, and the
 * document is rendered through the white-balance effect into the preview label. The effect
 * registration and the screen height source outlast a single widget, so the fixture sets both
 * before it creates one. The height is read through the fixture, which lets a test change it
 * between two colours.
 */
#include <TirvaneUtil/UI/Controls/PreviewLabel.h>
#include <TirvaneUtil/UI/Pipette/EffectPipetteWidgetBase.h>
#include <TirvaneUtil/UI/Pipette/PipetteWidget.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <EditCore/Effects/DeepColorizerSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <ImageQt/Images/ImageUtils.h>
#include <QtBridge/Bus/ObjectsConnector.h>

#include <MediaRuntime/Runtime/CoreManager.h>

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <PictureParams/SettingsEffectWhiteBalance.h>

#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>
#include <mutex>

namespace Zelbor {
namespace Tirvane {
namespace {

// Stands in for the white-balance effect until the runtime has one: it paints the frame in the
// reference colour, so the preview shows which colour reached the effect.
class ReferencePaintingEffect : public Proc::IOneInputEffectVideo
{
public:
    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override { m_settings = Proc::SettingsEffectWhiteBalance(); }
    Core::Property GetStatistic() const override { return Core::Property(std::string()); }
    void SetSettings(const Proc::Settings& settings) override
    {
        // A cast to a reference throws std::bad_cast for settings of another effect, so a wrong
        // package cannot pass unnoticed.
        m_settings = dynamic_cast<const Proc::SettingsEffectWhiteBalance&>(settings);
    }
    const Proc::Settings& GetSettingsBase() const override { return m_settings; }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}
    // The fill replaces the whole frame, so the expected pixels depend on the picked colour and
    // not on the photo.
    void Process(SP<Proc::IDataVideo>& frame) override { frame->Fill(m_settings.Color); }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    Proc::SettingsEffectWhiteBalance m_settings;
    RefCountImpl m_refCount;
};

// SetUp calls this for every test while the registry belongs to the single CoreManager, hence the
// once flag. If the factory already names an implementation for the class, nothing is registered
// and that one is used.
void RegisterReferencePaintingEffect()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        const SP<Proc::EffectRegistry> registry = Core::CoreManager::Instance().GetEffectRegistry();
        if (!Core::CoreManager::Instance()
                 .GetEffectFactory()
                 ->GetImplementationNames(Proc::SettingsEffectWhiteBalance::CLASS_ID)
                 .empty())
            return;
        registry->RegisterOneInputEffect(
            Proc::SettingsEffectWhiteBalance::CLASS_ID, "PIPETTE_TEST_REFERENCE_PAINTER",
            [](const SP<const Proc::IEffectFactory>&, const SP<const Proc::IFactoryDataVideo>&) {
                return SP<Proc::IOneInputEffectVideo>(new ReferencePaintingEffect());
            },
            0);
    });
}

// Answers GET_WORKSPACE_CONTROLLER with the document it holds, as the editing window does.
class DocumentAnswerer : public QObject
{
    Q_OBJECT

public:
    // The leading 1 is the code that Qt's SLOT macro puts before a slot signature, so the string
    // names OnGet.
    DocumentAnswerer()
    {
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::GET_WORKSPACE_CONTROLLER,
                                                 this, "1OnGet(std::weak_ptr<IWorkspaceController>&)");
    }

    std::shared_ptr<IWorkspaceController> document;
    int asked = 0;

public slots:
    // The answer travels back through the reference. The answerer keeps the ownership, and with no
    // document held the caller gets a weak pointer that locks to null.
    void OnGet(std::weak_ptr<IWorkspaceController>& controller)
    {
        ++asked;
        controller = document;
    }
};

class WhiteBalancePipetteTest : public Testing::ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        RegisterReferencePaintingEffect();
        // The lambda reads the member at each call, so a new m_screenHeight counts from the next
        // preview on.
        EffectPipetteWidgetBase::SetScreenHeightSource([this] { return m_screenHeight; });
        m_initializer.type = 1;
        m_initializer.previewPolicy = DovizIded::PreviewPolicy(1, 0, Proc::Color(0, 0, 0, 255), true);
        m_widget.reset(dynamic_cast<EffectPipetteWidgetBase*>(CreatePipetteWidget(m_initializer)));
        ASSERT_NE(m_widget, nullptr);
        m_label = m_widget->findChild<PreviewLabel*>(QStringLiteral("EffectPipetteWidgetBasePreviewLabel"));
        ASSERT_NE(m_label, nullptr);
        // The width fixes the preview's height: 48 * 180 / 64 = 135 for the test document.
        m_label->setFixedWidth(180);
    }

    // The widget goes before the document it previews. The height source is static and its lambda
    // holds this fixture, so it must be cleared before the fixture dies.
    void TearDown() override
    {
        m_widget.reset();
        m_answerer.document.reset();
        EffectPipetteWidgetBase::SetScreenHeightSource(nullptr);
        ProviderFixture::TearDown();
    }

    // A 64 x 48 document, the proportions of 4000 x 3000.
    void OpenDocument()
    {
        m_answerer.document = WorkspaceController::Create(m_provider, ioPath(Image("photo")), std::string());
        ASSERT_NE(m_answerer.document, nullptr);
    }

    QString Text(const char* name) const
    {
        return m_widget->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QImage Preview() const { return m_label->pixmap(Qt::ReturnByValue).toImage(); }

    WorkspaceControllerProvider m_provider{false, nullptr, false};
    DocumentAnswerer m_answerer;
    PipetteWidgetInitializer m_initializer;
    std::unique_ptr<EffectPipetteWidgetBase> m_widget;
    // Owned by m_widget, so it dangles once the widget is reset.
    PreviewLabel* m_label = nullptr;
    // A sixth of 2000 is 333, well above 135, so the screen does not limit the preview unless a
    // test lowers this.
    int m_screenHeight = 2000;
};

TEST_F(WhiteBalancePipetteTest, TheFactoryMakesEachKindOfPanel)
{
    EXPECT_EQ(m_widget->parent(), nullptr);
    EXPECT_EQ(m_widget->objectName(), QStringLiteral("WhiteBalancePipetteWidget"));
    EXPECT_EQ(m_widget->GetPreviewPolicy(), m_initializer.previewPolicy);

    PipetteWidgetInitializer other = m_initializer;
    other.type = 0;
    std::unique_ptr<PipetteWidget> grid(CreatePipetteWidget(other));
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(grid->findChild<QLabel*>(QStringLiteral("PixelGridPipetteWidgetLabel")), nullptr);
    EXPECT_EQ(grid->findChild<PreviewLabel*>(), nullptr);
    // Kinds 0 and 1 exist; a value on either side of them gives null, not a default panel.
    for (int type : {-1, 2, 7}) {
        other.type = type;
        EXPECT_EQ(CreatePipetteWidget(other), nullptr) << type;
    }
}

TEST_F(WhiteBalancePipetteTest, PreviewsTheDocumentBalancedOnThePickedColour)
{
    OpenDocument();
    m_widget->SetColor(QColor(26, 43, 60));
    EXPECT_EQ(Text("hex"), QStringLiteral("#1A2B3C"));
    EXPECT_EQ(Text("red"), QStringLiteral("R:26"));
    EXPECT_EQ(m_answerer.asked, 1);

    EXPECT_EQ(m_label->resizeQuality, 2);
    EXPECT_EQ(m_label->targetWidth, 180);
    EXPECT_EQ(m_label->targetHeight, 135);
    const QImage preview = Preview();
    ASSERT_EQ(preview.size(), QSize(180, 135));
    EXPECT_EQ(preview.pixelColor(0, 0), QColor(26, 43, 60));
    EXPECT_EQ(preview.pixelColor(179, 134), QColor(26, 43, 60));
    EXPECT_EQ(m_label->height(), 135);
    // The panel adds 29 to the preview's height, and equal minimum and maximum pin it at 164.
    EXPECT_EQ(m_widget->minimumHeight(), 135 + 29);
    EXPECT_EQ(m_widget->maximumHeight(), 135 + 29);

    // On a small screen the preview is at most a sixth of its height.
    m_screenHeight = 600;
    // 600 / 6 = 100 is below 135, so the height is cut while the width stays 180, and the panel
    // shrinks to 129.
    m_widget->SetColor(QColor(200, 100, 50));
    EXPECT_EQ(Preview().size(), QSize(180, 100));
    EXPECT_EQ(Preview().pixelColor(90, 50), QColor(200, 100, 50));
    EXPECT_EQ(m_widget->maximumHeight(), 129);
}

TEST_F(WhiteBalancePipetteTest, AFailedRenderKeepsTheLastPreview)
{
    OpenDocument();
    m_widget->SetColor(QColor(26, 43, 60));
    const QImage shown = Preview();
    ASSERT_FALSE(shown.isNull());
    // Lowered before the failing render, so that the sizes have a reason to change while the
    // picture must not.
    m_screenHeight = 600;
    const DovizIded::IEffectSettings::ConstPtr missing(new DovizIded::DeepColorizerSettings());
    EXPECT_NO_THROW(m_widget->MakePreview(DovizIded::EffectsSettings(missing)));
    EXPECT_EQ(Preview(), shown);
    EXPECT_EQ(Text("hex"), QStringLiteral("#1A2B3C"));
    EXPECT_EQ(m_widget->maximumHeight(), 100 + 29) << "the sizes still follow";
}

TEST_F(WhiteBalancePipetteTest, WithoutADocumentOnlyTheColourShows)
{
    const int height = m_widget->maximumHeight();
    m_widget->SetColor(QColor(26, 43, 60));
    EXPECT_EQ(m_answerer.asked, 1);
    EXPECT_EQ(Text("hex"), QStringLiteral("#1A2B3C"));
    EXPECT_TRUE(m_label->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(m_widget->maximumHeight(), height);
    // A rendered preview leaves 2 here, as the test with a document checks.
    EXPECT_EQ(m_label->resizeQuality, 5);
}

// The height is image height * label width / image width, limited to a sixth of the screen.
TEST(EffectPipettePreviewHeightTest, FollowsTheImageProportionsWithinASixthOfTheScreen)
{
    struct Case
    {
        unsigned width;
        unsigned height;
        unsigned label;
        int screen;
        unsigned expected;
    };
    // 3000 * 180 / 4000 = 135 fits under 333 but is cut to 100 on a screen of 600. Flat images and
    // tiny screens still give 1, a zero width gives 0 instead of a division, and a screen of 0
    // sets no limit. The product 100000 * 100000 exceeds 32 bits: divided by 100000 it is exact
    // again, divided by 1 it stops at the largest int.
    const Case cases[] = {
        {4000, 3000, 180, 2000, 135}, {4000, 3000, 180, 600, 100}, {4000, 1, 180, 2000, 1},
        {3000, 4000, 180, 2000, 240}, {0, 3000, 180, 2000, 0},     {100000, 100000, 100000, 1200000, 100000},
        {4000, 3000, 180, 0, 135},    {4000, 3000, 180, 5, 1},     {1, 100000, 100000, 0, 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectPipetteWidgetBase::PreviewHeight(c.width, c.height, c.label, c.screen), c.expected)
            << c.width << "x" << c.height << " on " << c.label << ", screen " << c.screen;
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "WhiteBalancePipetteTest.moc"
