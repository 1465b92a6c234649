// The automatic path of the face items: detection on demand, the tips, one step per application, and a
// library file that is missing.
#include "FaceDetectionDouble.h"

#include <TirvaneRetouch/Settings/AutomaticallySetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/AutomaticallyWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoGlareRemoveSettings.h>

#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

SP<GlareRemoveSetting> MakeGlareItem()
{
    IRetouchSetting::Initializer initializer{IRetouchNames::GLARE_REMOVE};
    initializer.size = 30;
    initializer.paintModes = {PaintTools::RETOUCH_GLARE_REMOVE};
    return SP<GlareRemoveSetting>(new GlareRemoveSetting(std::move(initializer)));
}

class AutomaticallySettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(320, 200);
        Testing::UseFaceDetectionDouble();
        ASSERT_TRUE(m_libraries.isValid());
        m_model = m_libraries.filePath(QStringLiteral("FaceDetectionDLib.dat")).toStdString();
        QFile file(QString::fromStdString(m_model));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("model");
        file.close();
        m_item = MakeGlareItem();
        m_item->SetWorkspaceController(m_document->document);
    }
    void TearDown() override
    {
        m_item = nullptr;
        FacesCache::Cleanup();
        m_document.reset();
    }

    QToolButton* AutomaticButton() const
    {
        return m_item->GetControlPane()->findChild<QToolButton*>("processAutomaticallyButton");
    }
    // The text the tip shows, empty when it is hidden or missing.
    QString TipText() const
    {
        const QList<DropDownTip*> tips = m_document->view->findChildren<DropDownTip*>();
        if (tips.isEmpty() || !tips.front()->isVisible())
            return QString();
        const QLabel* text = tips.front()->findChild<QLabel*>("textLabel");
        return text ? text->text() : QString();
    }
    bool WaitForDetection() const
    {
        return Zelbor::Testing::WaitForCondition(
            [this] {
                QCoreApplication::processEvents();
                return m_item->GetIsAvailable();
            },
            5000);
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    QTemporaryDir m_libraries;
    std::string m_model;
    SP<GlareRemoveSetting> m_item;
};

TEST_F(AutomaticallySettingTest, ThreeFacesBecomeOneStepOfThreeGlareRemovals)
{
    EXPECT_EQ(m_item->GetDownloadableLibName(), "FaceDetectionDLib");
    EXPECT_TRUE(m_item->IsDownloadable());
    EXPECT_FALSE(AutomaticButton()->isEnabled());
    m_item->SetDownloadedLibPath(m_model);
    EXPECT_TRUE(AutomaticButton()->isEnabled());

    Testing::GetFaceScript().faces = 3;
    const unsigned steps = m_document->Drawer()->GetStepCount();
    AutomaticButton()->click();
    EXPECT_FALSE(m_item->GetIsAvailable());
    EXPECT_EQ(TipText(), "Please wait while faces are being detected.");
    ASSERT_TRUE(WaitForDetection());

    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps + 1);
    const DovizIded::EffectsSettings step = m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    EXPECT_EQ(step.GetPackage().GetName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(step.GetPackage().GetItemName(), IRetouchNames::GLARE_REMOVE);
    ASSERT_EQ(step.GetEffects().size(), 3u);
    for (const auto& effect : step.GetEffects())
        EXPECT_EQ(effect->GetClassId(), Proc::SettingsEffectAutoGlareRemove::CLASS_ID);
    EXPECT_EQ(TipText(), QString());

    // With the faces known the next press applies at once, without waiting.
    AutomaticButton()->click();
    EXPECT_TRUE(m_item->GetIsAvailable());
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps + 2);
    EXPECT_EQ(Testing::GetFaceScript().runs, 1);
}

TEST_F(AutomaticallySettingTest, APhotoWithoutFacesReportsTheFailureAndAddsNoStep)
{
    m_item->SetDownloadedLibPath(m_model);
    Testing::GetFaceScript().faces = 0;
    const unsigned steps = m_document->Drawer()->GetStepCount();
    AutomaticButton()->click();
    ASSERT_TRUE(WaitForDetection());
    EXPECT_EQ(TipText(), "Face recognition failed. Please use the manual mode");
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps);
}

TEST_F(AutomaticallySettingTest, AMissingLibraryDisablesTheAutomaticButton)
{
    m_item->SetDownloadedLibPath(m_model);
    ASSERT_TRUE(AutomaticButton()->isEnabled());
    m_item->SetDownloadedLibPath(m_libraries.filePath(QStringLiteral("missing.dat")).toStdString());
    EXPECT_FALSE(AutomaticButton()->isEnabled());

    // A library gone between the download and the press: nothing runs, the button turns off.
    m_item->SetDownloadedLibPath(m_model);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(m_model)));
    m_item->OnProcessAutomatically();
    EXPECT_FALSE(AutomaticButton()->isEnabled());
    EXPECT_TRUE(m_item->GetIsAvailable());
    EXPECT_EQ(Testing::GetFaceScript().runs, 0);
}

TEST(AutomaticallySettingWithoutDocumentTest, ThePressFailsQuietly)
{
    SP<GlareRemoveSetting> item = MakeGlareItem();
    EXPECT_NO_THROW(item->OnProcessAutomatically());
    EXPECT_TRUE(item->GetIsAvailable());
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
