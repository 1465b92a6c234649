// A panel's tie to its document: the drawer events of exactly the bound document, and the statistics
// handler of that document among the panel's handlers, once, until another document or none is bound.
#include <TirvaneUtil/Workspace/DocumentBinding.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <Testing/WorkspaceControllerFake.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

class CountingStatistics : public DovizIded::IStatisticsEventHandler
{
public:
    void TrackEventString(const std::string&, const DovizIded::ParamListString&) override { ++events; }
    void TrackOnceEventString(const std::string&, const DovizIded::ParamListString&) override {}
    void ResetCache() override {}
    int events = 0;
};

// A document that keeps its drawer listeners and hands out the statistics handler it is given.
class ListenedDocument : public Testing::WorkspaceControllerFake
{
public:
    explicit ListenedDocument(DovizIded::IStatisticsEventHandler* handler) : statistics(handler) {}

    void RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler* listener) override
    {
        listeners.push_back(listener);
    }
    void UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler* listener) override
    {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
    }
    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override { return statistics; }

    DovizIded::IStatisticsEventHandler* statistics;
    std::vector<DovizIded::IDrawerEventHandler*> listeners;
};

struct Panel
{
    // How many times one event reaches the panel's handlers.
    int Reach(const CountingStatistics& handler)
    {
        const int before = handler.events;
        handlers.PerformForEachEventHandler(
            [](DovizIded::IStatisticsEventHandler* h) { h->TrackEventString("event", {}); });
        return handler.events - before;
    }

    DrawerEventHandlerUI listener;
    DocumentBinding::StatisticsHandlers handlers;
    DocumentBinding binding{listener, handlers};
};

TEST(DocumentBindingTest, OnlyTheBoundDocumentIsHeardAndItsHandlerReachedOnce)
{
    CountingStatistics shared;
    CountingStatistics other;
    Panel panel;
    auto first = std::make_shared<ListenedDocument>(&shared);
    auto second = std::make_shared<ListenedDocument>(&shared);
    auto third = std::make_shared<ListenedDocument>(&other);
    DovizIded::IDrawerEventHandler* listener = &panel.listener;
    using Listeners = std::vector<DovizIded::IDrawerEventHandler*>;

    panel.binding.Join(first);
    EXPECT_EQ(first->listeners, Listeners{listener});
    EXPECT_EQ(panel.binding.Document(), first);
    EXPECT_EQ(panel.Reach(shared), 1);

    // Two documents that bring the same handler: it stays, once.
    panel.binding.Join(second);
    EXPECT_TRUE(first->listeners.empty());
    EXPECT_EQ(second->listeners, Listeners{listener});
    EXPECT_EQ(panel.Reach(shared), 1);

    // A document with a handler of its own: the previous one leaves.
    panel.binding.Join(third);
    EXPECT_TRUE(second->listeners.empty());
    EXPECT_EQ(panel.Reach(shared), 0);
    EXPECT_EQ(panel.Reach(other), 1);

    // No document: nothing heard, no handler kept.
    panel.binding.Join(nullptr);
    EXPECT_TRUE(third->listeners.empty());
    EXPECT_EQ(panel.binding.Document(), nullptr);
    EXPECT_EQ(panel.Reach(other), 0);
}

TEST(DocumentBindingTest, LeavingKeepsTheHandlerAndIsHarmlessWithoutADocument)
{
    CountingStatistics shared;
    Panel panel;
    panel.binding.Leave();
    auto document = std::make_shared<ListenedDocument>(&shared);
    panel.binding.Join(document);
    panel.binding.Leave();
    EXPECT_TRUE(document->listeners.empty());
    EXPECT_EQ(panel.binding.Document(), nullptr);
    EXPECT_EQ(panel.Reach(shared), 1) << "the handler goes only when another document is bound";

    // A document that is gone is not asked any more.
    panel.binding.Join(document);
    document.reset();
    panel.binding.Leave();
    panel.binding.Join(nullptr);
    EXPECT_EQ(panel.Reach(shared), 0);

    // A document without a statistics handler is heard all the same.
    auto quiet = std::make_shared<ListenedDocument>(nullptr);
    panel.binding.Join(quiet);
    EXPECT_EQ(quiet->listeners.size(), 1u);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
