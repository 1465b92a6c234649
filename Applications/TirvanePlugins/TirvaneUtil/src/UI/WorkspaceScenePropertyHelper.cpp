/*
 * Keeps the scene colour as a string and emits its signal only when the value differs, so setting
 * the same colour again stays silent.
 */
#include <TirvaneUtil/UI/WorkspaceScenePropertyHelper.h>

namespace Zelbor {
namespace Tirvane {

WorkspaceScenePropertyHelper::WorkspaceScenePropertyHelper(QWidget* parent) : QWidget(parent) {}

WorkspaceScenePropertyHelper::~WorkspaceScenePropertyHelper() = default;

void WorkspaceScenePropertyHelper::setSceneColor(const QString& color)
{
    if (color == m_sceneColor)
        return;
    m_sceneColor = color;
    emit sceneColorSet();
}

}  // namespace Tirvane
}  // namespace Zelbor
