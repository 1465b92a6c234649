#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {

// A widget that is never shown and only carries the scene colour as the property sceneColor, so that a
// theme's style sheet can set it (qproperty-sceneColor). A new value emits sceneColorSet.
class TIRVANEUTIL_EXPORT WorkspaceScenePropertyHelper : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString sceneColor READ getSceneColor WRITE setSceneColor)

public:
    explicit WorkspaceScenePropertyHelper(QWidget* parent);
    ~WorkspaceScenePropertyHelper() override;

    QString getSceneColor() const { return m_sceneColor; }
    void setSceneColor(const QString& color);

signals:
    void sceneColorSet();

private:
    QString m_sceneColor;
};

}  // namespace Tirvane
}  // namespace Zelbor
