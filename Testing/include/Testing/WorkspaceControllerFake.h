/*
 * Lets code that needs a document run without a real one. A test fills in the scene and the
 * original file name beforehand, hands the document over, and afterwards reads which progress
 * controllers arrived. Calls outside that use answer in one of two ways: those due to return a
 * reference throw, and the others do nothing or return null, an empty value, false or a failure
 * code.
 */
#pragma once

// A document that records the progress controllers handed to it and offers a scene and an original file
// name; every other part of the document is out of reach of the tests that use it. Users link TirvaneUtil.
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <TirvanePluginsInt/IScene.h>

#include <stdexcept>
#include <vector>

namespace Zelbor {
namespace Testing {

class SceneStub : public Tirvane::IScene
{
public:
    // Asks for the scene rectangle anew on each call, so the background follows any change a test
    // makes to it.
    QRectF GetBackgroundRect() override { return sceneRect(); }
};

class WorkspaceControllerFake : public Tirvane::IWorkspaceController
{
public:
    // In order of arrival, with nulls and repeats kept, so a test can check the number and the
    // order of the calls.
    std::vector<SP<Core::IProgressController>> progressControllers;
    // Not deleted here: whoever sets it keeps the scene alive for as long as GetScene() may be
    // used.
    Tirvane::IScene* scene = nullptr;
    QString originalFileName;

    void SetProgressController(const SP<Core::IProgressController>& controller) override
    {
        progressControllers.push_back(controller);
    }
    Tirvane::IScene* GetScene() const override { return scene; }

    Tirvane::IScalableView* GetView() const override { return nullptr; }
    SP<DovizIded::IDovizIdedDrawer> GetTirvaneDrawer() const override { return nullptr; }
    SP<DovizIded::IDovizIdedUndoBase> GetUndoEngine() const override { return nullptr; }
    SP<RudidUtil::ISerializer> GetSerializeEngine() const override { return nullptr; }
    void RegisterCoreEventHandler(DovizIded::ICoreEventHandler*) override {}
    void UnregisterCoreEventHandler(DovizIded::ICoreEventHandler*) override {}
    void RegisterDrawerEventHandler(DovizIded::IDrawerEventHandler*) override {}
    void UnregisterDrawerEventHandler(DovizIded::IDrawerEventHandler*) override {}
    QString GetFileName() const override { return QString(); }
    QString GetOriginalFileName() const override { return originalFileName; }
    bool HasChanged() const override { return false; }
    // Reports failure because nothing is written; a success code would let the caller go on as if
    // a file existed.
    int SaveOverwrite() override { return SAVE_CORE_FAILURE; }
    int Save(const SaveSettings&) override { return SAVE_CORE_FAILURE; }
    void SendSaveStatistics(const SaveSettings::StatisticsSettings&) override {}
    void SaveSession() override {}
    ioPath GenerateTemporaryFilePath() const override { return ioPath(); }
    SP<Proc::IDataVideo> LoadSelection(const std::string&, bool) override { return nullptr; }
    void SaveSelection(const std::string&, const SP<Proc::IDataVideo>&) const override {}
    // A reference cannot be null and there is no object to refer to, so reaching this ends in an
    // exception.
    const Util::ImageUtils& GetImageUtils() const override { throw Unused(); }
    const Conf::FrameInfo& GetFrameInfo() const override { throw Unused(); }
    QImage GetSnapshot() const override { return QImage(); }
    Core::Property GetFileInfo() const override { return Core::Property(); }
    DovizIded::IStatisticsEventHandler* GetStatisticsEventHandler() const override { return nullptr; }
    SP<DovizIded::IDovizIdedDebugEngine> GetDebugEngine() const override { return nullptr; }
    DovizIded::IDovizIdedIOEngine& GetIOEngine() override { throw Unused(); }
    const DovizIded::IDovizIdedIOEngine& GetIOEngine() const override { throw Unused(); }
    const Tirvane::WorkspaceMetadata& GetMetadataSettings() const override { throw Unused(); }
    Tirvane::WorkspaceMetadata& MetadataSettings() override { throw Unused(); }
    DovizIded::IDovizIdedTrackerEngine& GetTrackerEngine() override { throw Unused(); }

private:
    static std::logic_error Unused() { return std::logic_error("not part of the fake document"); }
};

}  // namespace Testing
}  // namespace Zelbor
