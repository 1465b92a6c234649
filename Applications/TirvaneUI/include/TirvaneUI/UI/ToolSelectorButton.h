#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QAbstractButton>
#include <QMimeData>
#include <QPoint>
#include <QPointer>
#include <QToolButton>

namespace Zelbor {
namespace Tirvane {

// The button of one tool in the tool bar. Buttons of the centre row can be dragged to another place.
class TIRVANEUI_EXPORT ToolSelectorButton : public QToolButton
{
    Q_OBJECT

public:
    // What a dragged tool button carries: the button, and where the drop would put it.
    class TIRVANEUI_EXPORT MimeData : public QMimeData
    {
    public:
        static const QString Format;  // "tools/button"

        explicit MimeData(QPointer<QAbstractButton> source);
        ~MimeData() override;

        QStringList formats() const override;
        QPointer<QAbstractButton> GetSourceButton() const;
        QPointer<QWidget> GetDestinationWidget() const;
        // The drop puts the source into the "More" drop-down.
        bool GetInsideMoreContainer() const;
        // Written while the drag moves, on the read-only data of drag events.
        void SetDestinationWidget(QPointer<QWidget> destination) const;
        void SetInsideMoreContainer(bool inside) const;

    private:
        QPointer<QAbstractButton> m_source;
        mutable QPointer<QWidget> m_destination;
        mutable bool m_insideMore = false;
    };

    ToolSelectorButton(QWidget* parent, bool draggable);
    ~ToolSelectorButton() override;

    // Also sets "textLines" to the number of lines of the text, for the style sheets.
    void setText(const QString& text);

    bool IsDraggable() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_pressPosition;
    bool m_draggable;
};

}  // namespace Tirvane
}  // namespace Zelbor
