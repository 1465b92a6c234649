// The tool's English texts for its key-like source texts: given only while the application's interface is
// English, installed once, and installed even when another tool's translator came first.
#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTipProviders.h>
#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTranslator.h>

#include <AppFrame/Application/Application.h>

#include <Testing/InterfaceLocale.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {
namespace {

// Dereferences the cast without a check, so these tests can run only where the process's
// application object is an App::Application.
App::Application& Frame()
{
    return *qobject_cast<App::Application*>(QCoreApplication::instance());
}

using Zelbor::Testing::InterfaceLocale;

// Another tool's translator without a meta-object of its own, as the adjust tool has.
class OtherToolTranslator : public QTranslator
{
public:
    // Counts as a loaded translator, so Qt treats its installation like that of a real one.
    bool isEmpty() const override { return false; }
    // A null string tells Qt that this translator has no answer, so the lookup goes on to the next
    // one installed.
    QString translate(const char*, const char*, const char*, int) const override { return QString(); }
};

class BackgroundRemoveTranslatorTest : public ::testing::Test
{
protected:
    // The look and feel belongs to the application object, which outlives a test, so it is kept
    // here and put back in the destructor even when a test sets it to null.
    BackgroundRemoveTranslatorTest() : m_previous(Frame().GetLookAndFeel()) {}
    ~BackgroundRemoveTranslatorTest() override { Frame().SetLookAndFeel(m_previous); }

    void SetLocale(const std::string& locale)
    {
        Frame().SetLookAndFeel(std::make_shared<InterfaceLocale>(locale));
    }

private:
    std::shared_ptr<App::ILookAndFeelManager> m_previous;
};

struct KeyText
{
    const char* context;
    const char* source;
};

// Each source is paired with the context it is looked up under, because the translator answers to
// the pair and not to the source alone.
const KeyText KEY_TEXTS[] = {
    {"EraseBackgroundTooltip", "How to use the brush:"},
    {"EraseBackgroundTooltip", "How to use the lasso:"},
    {"EraseBackgroundTooltip", "How to use the edges refine:"},
    {"EraseBackgroundTooltip", "How to use the bg remove:"},
    {"QObject", "AutoSegmentation description"},
    {"QObject", "Click \"Next step"},
    {"Zelbor::Tirvane::DownloadableResourceButton", "AutoSegmentationTooltip"},
};

TEST_F(BackgroundRemoveTranslatorTest, KeyTextsReadAsEnglishOnlyInAnEnglishInterface)
{
    // Not installed here: translate() is asked directly, so the application's other translators
    // have no say in the answers.
    BackgroundRemoveTranslator translator;
    SetLocale("en_US");
    for (const KeyText& key : KEY_TEXTS) {
        SCOPED_TRACE(key.source);
        const QString english = translator.translate(key.context, key.source);
        EXPECT_FALSE(english.isEmpty());
        EXPECT_NE(english, QString::fromUtf8(key.source));
        EXPECT_TRUE(translator.translate("SomeOtherContext", key.source).isEmpty());
    }
    // A known context is not enough either: an ordinary text gets an empty answer, and so does a
    // null context.
    EXPECT_TRUE(translator.translate("EraseBackgroundTooltip", "Apply").isEmpty());
    EXPECT_TRUE(translator.translate(nullptr, "How to use the brush:").isEmpty());

    // Another language takes these texts from its own translation.
    SetLocale("de_DE");
    for (const KeyText& key : KEY_TEXTS)
        EXPECT_TRUE(translator.translate(key.context, key.source).isEmpty()) << key.source;
    // Without a look and feel nothing is known of the interface language.
    Frame().SetLookAndFeel(nullptr);
    EXPECT_TRUE(translator.translate(KEY_TEXTS[0].context, KEY_TEXTS[0].source).isEmpty());
}

TEST_F(BackgroundRemoveTranslatorTest, InstalledOnceEvenAfterAnotherToolsTranslator)
{
    auto* other = new OtherToolTranslator();
    other->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(other);
    // The other translator has no meta-object of its own, so a meta-object lookup sees it as a
    // plain QTranslator; dynamic_cast tells the real classes apart.
    const auto installed = [] {
        int count = 0;
        for (QObject* child : QCoreApplication::instance()->children())
            count += dynamic_cast<BackgroundRemoveTranslator*>(child) != nullptr ? 1 : 0;
        return count;
    };
    // The translator may already be installed in this process, so the expected count is 1 when
    // none was there and otherwise the count found before.
    const int before = installed();

    BackgroundRemoveTranslator::Install();
    BackgroundRemoveTranslator::Install();
    EXPECT_EQ(installed(), before == 0 ? 1 : before);

    SetLocale("en_US");
    EXPECT_TRUE(AutoSegmentationToolTipProvider(nullptr).GetDescription().startsWith(
        QStringLiteral("<b>AutoSegmentation</b>")));
    // The installed translator stays in place but gives no text in German, so the key itself comes
    // through as the description.
    SetLocale("de_DE");
    EXPECT_EQ(AutoSegmentationToolTipProvider(nullptr).GetDescription(),
              QStringLiteral("AutoSegmentation description"));
    // The QTranslator destructor also takes it out of the application's list, so later tests don't
    // meet it.
    delete other;
}

}  // namespace
}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
