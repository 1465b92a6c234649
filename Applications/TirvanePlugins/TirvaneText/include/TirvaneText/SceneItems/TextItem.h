#pragma once

#include <TirvaneText/SceneItems/SceneItem.h>
#include <TirvaneText/TirvaneTextExport.h>

#include <TirvanePluginsInt/ResetMode.h>

#include <EditCore/Shapes/ShapeInfo.h>
#include <EditCore/Shapes/TextInfo.h>

#include <QGraphicsItem>
#include <QObject>
#include <QPainterPath>
#include <QRectF>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

class TextMetrics;

// The drawing of a text record: its text laid out as glyph outlines (TextRenderHelper) in the text
// area's background and border. Editing runs the text edit dialog, whose every change goes out as the
// edited record (itemStateChanged, on SHAPE_ITEM_STATE_CHANGED); the item takes a record only through
// Setup.
class TIRVANETEXT_EXPORT TextItem : public QObject,
                                    public QGraphicsItem,
                                    public SceneItem,
                                    public virtual IGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    using RenderingType = DovizIded::TextInfoDetails::RenderingType;

    // The laid-out text: its outline and the text area's rectangle, with its top-left at (0, 0).
    struct Layout
    {
        QPainterPath path;
        QRectF rect;
    };

    // The scene-item factory's creator for texts; DovizIdedShapeInfoBadCast for another kind of record.
    static ISceneItem* Create(const DovizIded::ShapeInfo& record, ISceneItem* groupItem);

    TextItem(const DovizIded::TextInfo& record, ISceneItem* groupItem, QGraphicsItem* parent = nullptr);
    ~TextItem() override;

    // Lays the values out.
    static Layout UpdateSettings(const RenderingType& values);
    // Sets width and height to the laid-out size (of the placeholder while the text is empty).
    static void UpdateRendering(RenderingType& values);
    // tr("Double click to edit").
    static QString GetDefaultText();
    // The pens of the glyph outline and of the text area's border; below 1e-5 none is drawn.
    static double OutlinePenWidth(const RenderingType& values);
    static double BorderPenWidth(const RenderingType& values);

    // ISceneItem, IGraphicsItem
    QGraphicsItem* GetGraphicsItem() override { return this; }
    const QGraphicsItem* GetGraphicsItem() const override { return this; }
    IGraphicsItem* ToGraphicsItem() override { return this; }
    const IGraphicsItem* ToGraphicsItem() const override { return this; }
    QGraphicsItem* GetGraphics() override { return this; }
    const QGraphicsItem* GetGraphics() const override { return this; }

    // IShapeItem: takes the record (a TextInfo, std::bad_cast otherwise) and lays it out.
    void Setup(const DovizIded::ShapeInfoBase& record) override;
    // A text's size follows its font size: nothing to do.
    void Resize(double) override {}
    const DovizIded::ShapeInfoBase& Settings() const override;
    DovizIded::ShapeInfoBase& Settings();
    const DovizIded::TextInfo& SettingsTyped() const;
    DovizIded::TextInfo& SettingsTyped();

    // The text's fill alpha; lays out again.
    void SetOpacity(int value);
    void SetEnabled(bool on);
    // Lays the own record out again.
    void UpdateSettings();
    // Sets fontSize to fit the record's width and height (same diagonal), then the height to the text's
    // and the width to keep the diagonal.
    void UpdateFontSize();
    TextMetrics& GetMetrics();
    const TextMetrics& GetMetrics() const;

    // Runs the text edit dialog over the text (modal); a rejected dialog restores the text it opened with,
    // unless that was empty (a new text): what was typed then stays.
    // The item may be deleted while the dialog runs (a document reset): the dialog then closes.
    void StartEdit();
    // Sends the record with the text, sized, unless it is the text already.
    void OnTextChanged(const std::string& value);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void itemStateChanged(DovizIded::ShapeInfo record);

public slots:
    void OnResetModeActivated(Tirvane::ResetMode mode, bool on);
    // While the document renders the scene into the photo an empty text draws nothing: its placeholder is
    // a prompt on the screen, never content.
    void OnRenderingStarted(bool started);

private:
    void Relayout();

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
