#pragma once

#include <TirvaneAutoRestorer/TirvaneAutoRestorerExport.h>

#include <TirvaneUtil/UI/IToolTipProvider.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DocumentBinding.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <BaseRuntime/Events/EventHandlerList.h>

#include <QString>
#include <QWidget>

#include <memory>
#include <set>
#include <string>

namespace Zelbor {
namespace Tirvane {

class DocumentWork;

namespace TirvaneAutoRestorer {

// The restoration tool's panel: "Restore" applies the neural restoration, and, as the two boxes say, the
// colouriser and the automatic improvement, as one step; switching a box after a restoration rebuilds the
// optional steps or returns to the restoration alone. While the models are missing the panel shows their
// download page. The boxes follow the document's steps and are kept between runs. Restorations and switches
// render off the interface thread, one at a time: Restore and the boxes are off meanwhile.
class TIRVANEAUTORESTORER_EXPORT AutoRestorerWidget
    : public QWidget,
      public DrawerEventHandlerUI,
      public ToolWidget,
      public Restorable,
      public virtual IWorkspaceUser,
      public virtual IToolTipProvider,
      public Core::EventHandlerList<DovizIded::IStatisticsEventHandler, Core::SyncExecutePolicy>
{
    Q_OBJECT

public:
    // The optional effects of a restoration, in the order they go into the package.
    enum EffectType : int
    {
        Resizer = 0,
        Restorer = 1,
        Colorizer = 2,
        AutoEnhance = 3,
    };
    using EffectSet = std::set<EffectType>;

    // The longest side a restoration works on without the question, and the resolution above which a
    // large image is restored at 300 dots per inch without it.
    static constexpr int LARGEST_SIDE = 2048;
    static constexpr double HIGH_RESOLUTION = 300.0;

    explicit AutoRestorerWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~AutoRestorerWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

    void LoadSettings() override;
    void SaveSettings() const override;

    QString GetDescription() const override;
    QString GetAnimationPath() const override;
    std::string GetSettingsName() const override;

    // The optional effects the boxes ask for.
    EffectSet GetEffectSet() const;
    // The models folder the neural effects are given (empty until the models are reported present).
    const std::string& GetModelsFolder() const;
    // Builds the restoration package (the size question first when the image is large) and applies it
    // on the work: the call returns while it renders.
    void Restore(const EffectSet& effects);
    // The restoration package for the document's current image, after the size question when the image is
    // large; false (package untouched) without a document or when the question is cancelled.
    bool MakeRestorePackage(const EffectSet& effects, DovizIded::EffectsSettings& package);
    // The position after the latest step that holds a restorer, from the last step down; -1 without one.
    int FindRestorationPosition() const;
    // Rebuilds the optional steps on top of the restoration (on the work), or returns to it when none is
    // asked for.
    void Toggle(const EffectSet& effects);
    // Where the restorations render, off the interface thread.
    DocumentWork& GetWork() const;

signals:
    void setWorkspaceFocus(bool focus);

public slots:
    void OnRequestToolChange();
    void OnCurrentToolsChanged(int index);
    void OnStartDownload();
    void OnDownloadFinish();
    void OnRestore();
    void OnEffectStateChanged(bool checked);

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override;
    void changeEvent(QEvent* event) override;

private:
    std::string CheckBoxKey(const char* objectName) const;

    class Impl;
    std::unique_ptr<Impl> m_impl;
    DocumentBinding m_binding;
};

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
