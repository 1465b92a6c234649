// The item list: its groups and buttons, the item table behind them, the announcement of a picked item
// and the item descriptions.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/Settings/IRetouchSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/DownloadableRetouchButton.h>
#include <TirvaneRetouch/UI/RetouchList.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <Testing/ToolPanelDocument.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// Builds the retouch list with a probe as its paint tool and checks what the list offers from
// outside: pages, buttons, item values, signals and texts. Initialize creates all of it and passes
// the paint modes to the probe, so most tests need no document; only the one that clicks an item
// attaches one. Items are reached by name, either through FindRetouch or as buttons whose object
// name is the item's name. Item descriptions come from a free function and are tested without the
// list.
class RetouchListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tool = std::make_shared<Testing::PaintToolProbe>();
        m_list = std::make_unique<RetouchList>();
        m_list->Initialize(m_tool);
    }

    // The search is recursive, so it also finds the buttons nested in a downloadable item's
    // widget. Any further push button on a page would upset the counts below.
    QList<QPushButton*> Buttons(int page) const { return m_list->widget(page)->findChildren<QPushButton*>(); }

    std::shared_ptr<Testing::PaintToolProbe> m_tool;
    std::unique_ptr<RetouchList> m_list;
};

TEST_F(RetouchListTest, FourGroupsHoldTheItemsInTableOrder)
{
    const std::vector<std::pair<QString, std::vector<std::string>>> expected = {
        {"Skin", {"skin", "wrinkles", "blemish", "glareRemove", "foundation", "blusher"}},
        {"Eyes", {"redeyes", "eyeWidening", "eyecolor", "eyeShadow", "mascara", "eyebrow"}},
        {"Lips", {"lipstick", "teeth"}},
        {"Other", {"hair", "faceShape", "reshape"}},
    };
    // Stops the test on a wrong count, because the loop indexes both the pages and the expected
    // groups.
    ASSERT_EQ(m_list->count(), 4);
    for (int page = 0; page < 4; ++page) {
        EXPECT_EQ(m_list->itemText(page), expected[page].first);
        const auto buttons = Buttons(page);
        ASSERT_EQ(static_cast<size_t>(buttons.size()), expected[page].second.size()) << page;
        for (int i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->objectName().toStdString(), expected[page].second[i]);
            EXPECT_EQ(buttons[i]->text().toStdString(), expected[page].second[i]);
            // The settings behind a group stand in the same order as its buttons, so one index
            // serves both.
            EXPECT_EQ(m_list->GetGroups()[page].settings[i]->GetName(), expected[page].second[i]);
        }
    }
    std::vector<std::string> downloadable;
    for (auto* button : m_list->findChildren<DownloadableRetouchButton*>())
        downloadable.push_back(button->GetItemButton()->objectName().toStdString());
    // The order follows the pages: one from Skin, two from Eyes, one from Other.
    EXPECT_EQ(downloadable, (std::vector<std::string>{"glareRemove", "redeyes", "eyeWidening", "faceShape"}));
    for (auto* button : m_list->findChildren<DownloadableRetouchButton*>())
        EXPECT_GT(button->sizeHint().height(), 0) << "the item button takes its place in the list";
    // More than the 17 items, since an item may register several modes, such as a brush and an
    // eraser.
    EXPECT_EQ(m_tool->modes.size(), 29u) << "every item hands its paint modes to the paint tool";
}

TEST_F(RetouchListTest, TheItemTableRowByRow)
{
    struct Row
    {
        std::string name;
        int size, softness;
        bool showSoftness;
        int intensity;
        std::pair<int, int> range;
        bool withButton;
        int adjusters;
        Proc::Color color;
        size_t paletteSize;
    };
    // What an item without a colour reports; the rows that use it also expect an empty palette.
    const Proc::Color none(0, 0, 0, 0);
    const std::vector<Row> rows = {
        {"skin", 50, 30, true, 70, {15, 70}, false, 2, none, 0},
        {"blemish", 30, 0, false, 100, {15, 100}, false, 0, none, 0},
        {"glareRemove", 50, 90, false, 100, {15, 100}, false, 0, none, 0},
        {"blusher", 70, 25, true, 30, {15, 100}, false, 3, {251, 194, 208}, 12},
        {"eyeWidening", 40, 20, false, 25, {0, 100}, true, 2, none, 0},
        {"eyecolor", 40, 30, false, 30, {15, 100}, false, 3, {49, 123, 81}, 6},
        {"eyeShadow", 30, 30, true, 35, {15, 100}, false, 3, {255, 228, 225}, 18},
        {"lipstick", 25, 15, true, 50, {15, 100}, false, 3, {251, 165, 160}, 18},
        {"teeth", 20, 25, false, 70, {15, 100}, false, 2, none, 0},
        {"faceShape", 40, 20, false, 30, {0, 100}, true, 2, none, 0},
        {"reshape", 50, 0, false, 30, {15, 100}, false, 2, none, 0},
    };
    for (const Row& row : rows) {
        const RetouchSettingPtr item = m_list->FindRetouch(row.name);
        // Ends the test on an unknown name, as the pointer is dereferenced right after.
        ASSERT_TRUE(item) << row.name;
        EXPECT_EQ(item->GetSize(), row.size) << row.name;
        EXPECT_EQ(item->GetSoftness(), row.softness) << row.name;
        EXPECT_EQ(item->GetShowSoftness(), row.showSoftness) << row.name;
        EXPECT_EQ(item->GetIntensity(), row.intensity) << row.name;
        EXPECT_EQ(item->IntensityWithButton(), row.withButton) << row.name;
        EXPECT_EQ(item->GetAdjustersType(), row.adjusters) << row.name;
        EXPECT_EQ(item->GetColor(), row.color) << row.name;
        ASSERT_EQ(item->GetDefaultColors().size(), row.paletteSize) << row.name;
        // An empty palette has no front element to compare. Otherwise the first entry is the
        // item's initial colour, for the lipstick (251, 165, 160).
        if (row.paletteSize) {
            EXPECT_EQ(item->GetDefaultColors().front(), item->GetColor()) << row.name;
        }
    }
    // The custom colour is kept apart from the palette's initial colour checked above.
    EXPECT_EQ(m_list->FindRetouch("lipstick")->GetCustomColor(), Proc::Color(218, 52, 22));
    // An unknown name gives a null pointer, not an exception.
    EXPECT_FALSE(m_list->FindRetouch("no such item"));
}

TEST_F(RetouchListTest, PressingAnItemAnnouncesItBeforeItIsTracked)
{
    std::vector<std::string> order;
    QObject::connect(m_list.get(), &RetouchList::openRetouchSettings,
                     [&order](RetouchSettingPtr item) { order.push_back("open " + item->GetName()); });
    Zelbor::Testing::ToolPanelDocument document(64, 48);
    m_list->SetWorkspaceController(document.document);
    QPushButton* button = m_list->findChild<QPushButton*>("teeth");
    ASSERT_TRUE(button);
    // A click emits its signals before it returns, so the announcement is already recorded without
    // running an event loop.
    button->click();
    ASSERT_EQ(order, std::vector<std::string>{"open teeth"});
}

TEST_F(RetouchListTest, ActivatingAGroupExpandsIt)
{
    std::vector<std::pair<int, bool>> expanded;
    QObject::connect(m_list.get(), &RetouchList::expandedChanged,
                     [&expanded](int index, bool open) { expanded.emplace_back(index, open); });
    for (int page = 0; page < 4; ++page)
        m_list->setCurrentIndex(page, false);  // every group collapsed
    // Collapsing the groups may itself send the signal, so the record starts afresh here.
    expanded.clear();

    m_list->ActivateGroupForRetouch("mascara");
    // Mascara belongs to Eyes, page 1, and only that page may report a change.
    EXPECT_EQ(expanded, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(m_list->currentIndex(), 1);

    expanded.clear();
    m_list->ActivateGroupForRetouch(std::string());
    // Page 1 is still open from the call before and sends nothing, so the signal marks a change
    // and not a request.
    EXPECT_EQ(expanded, (std::vector<std::pair<int, bool>>{{0, true}, {2, true}, {3, true}}))
        << "every group in turn, Skin first; Eyes was open already";
}

// Makes translated texts recognisable without a translation file: the source text comes back in
// capitals.
class UpperCaseTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* text, const char*, int) const override
    {
        const std::string within(context);
        // The second context is searched for and not compared whole, because Qt uses the class
        // name with its namespaces as the context.
        if (within == "Retouch" || within.find("RetouchList") != std::string::npos)
            return QString::fromUtf8(text).toUpper();
        // A null string tells Qt that this translator has no entry, so other contexts keep their
        // usual text.
        return QString();
    }
};

TEST_F(RetouchListTest, ALanguageChangeRetranslatesWithoutRebuilding)
{
    // Kept to compare addresses later: a rebuilt list would have a different button under the same
    // name.
    QPushButton* skin = m_list->findChild<QPushButton*>("skin");
    UpperCaseTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QEvent change(QEvent::LanguageChange);
    // Sent directly to the list and handled before the call returns, so the checks need no event
    // loop. The event may live on the stack, as sendEvent does not take it over.
    QCoreApplication::sendEvent(m_list.get(), &change);
    EXPECT_EQ(m_list->findChild<QPushButton*>("skin"), skin);
    EXPECT_EQ(skin->text(), "SKIN");
    EXPECT_EQ(m_list->findChild<QPushButton*>("faceShape")->text(), "FACESHAPE");
    EXPECT_EQ(m_list->itemText(2), "LIPS");
    // Removed so that later tests in the same process see the plain texts. The checks above are
    // all non-fatal, so a failing one still gets here.
    QCoreApplication::removeTranslator(&translator);
}

TEST(RetouchToolTipTest, DescriptionsByKey)
{
    // The lookup returns a callable, and the second pair of parentheses produces the text.
    EXPECT_EQ(GetToolTipTextGetter("RedeyeTooltip")(),
              "How to remove the red-eye effect:<br><br>1. Set the brush size to slightly larger than the "
              "pupil.<br>2. Click on the pupil to remove the red-eye effect.");
    EXPECT_EQ(GetToolTipTextGetter("ReshapeTooltip")(), "How to use reshape");
    try {
        // The lookup itself throws, so the mistake shows before any text is asked for.
        GetToolTipTextGetter("SkinTooltip");
        FAIL() << "an unknown key has no description";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()).rfind("tooltip for retouch type must exist!", 0), 0u)
            << error.what();
    }
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
