#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneUtil/DrawingTools/IRequestCurrentDrawingTool.h>
#include <TirvaneUtil/UI/Tools/ToolWidget.h>
#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>
#include <TirvanePluginsInt/ResetMode.h>

#include <EditCore/Shapes/Alignment.h>
#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Statistics/ParamListString.h>

#include <QButtonGroup>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace Zelbor {
namespace DovizIded {
class BalloonInfo;
class TextInfo;
}  // namespace DovizIded
namespace Tirvane {

class ToolActivator;

namespace TirvaneText {

class DrawingToolText;
class Ui_TextToolsWidget;

// The text tool's panel. The Text tab adds text areas and edits the font, size, style, alignment,
// colours, outline, border, position and warp of the selected text (or of the next new one); the Figure
// tab adds speech balloons from the gallery and edits the selected balloon's colour and position;
// Remove All deletes the tool's texts and balloons. The panel keeps a text and a balloon record that
// mirror the selected shape and sends them whole to the text drawing tool over the bus: previews while a
// control moves, one state change when the edit ends.
class TIRVANETEXT_EXPORT TextToolsWidget : public QWidget,
                                           public DrawerEventHandlerUI,
                                           public ToolWidget,
                                           public Restorable,
                                           public virtual IWorkspaceUser,
                                           public virtual IRequestCurrentDrawingTool
{
    Q_OBJECT

public:
    // Reads an interface option of the running product; tests replace it before building a panel.
    using OptionReader = std::function<QVariant(const std::string& name)>;
    static void SetOptionReader(OptionReader reader);

    explicit TextToolsWidget(const std::weak_ptr<IPaintTool>& paintTool, QWidget* parent = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~TextToolsWidget() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    void SetDrawingTool(IDrawingTool& tool) override;
    void LoadSettings() override;
    void SaveSettings() const override;

    const DovizIded::TextInfo& TextTemplate() const { return *m_textTemplate; }
    const DovizIded::BalloonInfo& BalloonTemplate() const { return *m_balloonTemplate; }
    int CurrentShapeType() const { return m_currentShapeType; }
    int SelectedTextId() const { return m_selectedTextId; }

    // Handlers of the controls.
    void OnAddText();
    void OnAddBalloon(const QString& preset);
    void OnRemoveAllClicked();
    void EmitTextItemPreview();
    void OnFontFamilyChanged(const QString& family);
    void OnFontStyleChanged();
    void OnAlignmentChanged(int id);
    void OnOutlineWidthChanged();
    void OnBorderWidthChanged();
    void OnFontSizeTextChanged(const QString& text);
    void OnFontSizeEditFinished();
    void OnFontSizePreview();
    void SetNeighbourFontSize(bool up);
    void UpdateFontSizeCombobox();
    void TrackPipetteClicked() const;

signals:
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void itemPreview(DovizIded::ShapeInfo record);
    void itemStateChanged(DovizIded::ShapeInfo record);
    void itemPreviewStart();
    void currentStateChanged();
    void setWorkspaceFocus(bool focus);
    void disableRedo(bool disable);
    void requestDrawingTool(IRequestCurrentDrawingTool& request);
    void setCoreDrawerLock(bool lock);
    void resetModeActivated(Tirvane::ResetMode mode, bool on);
    void addTextItem(const DovizIded::ShapeInfo& record);
    void setShapeAlignment(DovizIded::AlignmentDirection direction, DovizIded::AlignmentValue value);
    void resetSelection();

public slots:
    void OnRequestToolChange();
    // A new text's dialog closed: the text and its typing after step start become one undo step.
    void OnNewTextTyped(int start);
    // A new text's dialog closed with nothing typed: the text (and any steps after start) is undone.
    void OnNewTextLeftEmpty(int start);
    void OnCurrentToolsChanged(int index);
    void OnShapeItemChanged(int index);
    void OnShapeItemPreview(const DovizIded::ShapeInfo& record);
    void OnStatisticError(const std::string& name, const std::string& value);
    void OnItemStateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void HandleUndoInternal(const DrawerEventUndo& event) override;
    void HandleChangeShapeItemInternal(const DrawerEventShapeItem& event) override;

private:
    void Init();
    void ConnectControls();
    void Setup(const DovizIded::TextInfo& record);
    void Setup(const DovizIded::BalloonInfo& record);
    void UpdateRemoveAllState();
    void ShowTab(int index);
    // The records Remove All takes away: the tool's own texts, balloons and groups.
    std::vector<DovizIded::ShapeInfo> RemovableShapes() const;
    // The open document; without one a warning naming the action, and null.
    std::shared_ptr<IWorkspaceController> Document(const char* action) const;
    // Sizes a new balloon around the text area of shape id; false when that text has no scene item.
    bool FitBalloonToText(DovizIded::BalloonInfo& balloon, int textId);

    std::unique_ptr<Ui_TextToolsWidget> m_ui;
    QPointer<ToolActivator> m_modeActivator;
    std::unique_ptr<DovizIded::TextInfo> m_textTemplate;
    std::unique_ptr<DovizIded::BalloonInfo> m_balloonTemplate;
    int m_currentShapeType = 0;
    int m_lastSelectedId = -1;
    int m_selectedTextId = -1;
    int m_lastFontSize = 10;
    bool m_balloonBeingAdded = false;
    bool m_balloonWrapsText = false;
    QPointer<DrawingToolText> m_drawingTool;
    QButtonGroup m_alignmentGroup;
    QButtonGroup* m_horizontalGroup = nullptr;
    QButtonGroup* m_verticalGroup = nullptr;
    std::weak_ptr<IWorkspaceController> m_registeredDocument;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
