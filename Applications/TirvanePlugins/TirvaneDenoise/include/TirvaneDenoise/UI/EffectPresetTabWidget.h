#pragma once

#include <TirvaneDenoise/TirvaneDenoiseExport.h>

#include <QModelIndex>
#include <QString>
#include <QTabWidget>
#include <QVector>

#include <memory>
#include <vector>

class QAbstractItemModel;
class QVBoxLayout;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDenoise {

class EffectPresetItemWidget;

// The denoise presets as tabs of preset buttons, one tab per group of the preset model. The user's group
// shows "There are no saved presets yet" while it is empty; a new user preset switches to its tab and
// scrolls its button into view.
class TIRVANEDENOISE_EXPORT EffectPresetTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    struct PresetGroup
    {
        QString name;
        bool editable = false;
        QVBoxLayout* layout = nullptr;
        std::vector<EffectPresetItemWidget*> buttons;
    };

    explicit EffectPresetTabWidget(QWidget* parent = nullptr);
    ~EffectPresetTabWidget() override;

    void SetModel(QAbstractItemModel* model);
    const std::vector<std::shared_ptr<PresetGroup>>& GetGroups() const { return m_groups; }
    // Ends the rendering shown by any preset button or slider popup: the document has shown its result.
    void FinishRenderings();

public slots:
    void LoadPresets(const QModelIndex& indexFirst = QModelIndex(),
                     const QModelIndex& indexLast = QModelIndex(),
                     const QVector<int>& roles = QVector<int>());

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void InitGroups();
    void UpdateGroupNames();
    void UpdateTabUI(PresetGroup& group);
    void OnRowsRemoved(const QModelIndex& parent, int first, int last);
    // The document's renderings report to one button from now on: a rendering another button showed is
    // replaced (it stops, or ends unwanted), and its bar goes.
    void LeaveRenderingsBut(EffectPresetItemWidget* reporting);

    QAbstractItemModel* m_model = nullptr;
    std::vector<std::shared_ptr<PresetGroup>> m_groups;
};

}  // namespace TirvaneDenoise
}  // namespace Tirvane
}  // namespace Zelbor
