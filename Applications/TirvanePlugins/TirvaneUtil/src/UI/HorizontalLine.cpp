/*
 * Builds a sunken horizontal separator frame owned by the given parent; the name, read as Latin-1,
 * becomes its object name.
 */
#include <TirvaneUtil/UI/HorizontalLine.h>

#include <QFrame>

namespace Zelbor {
namespace Tirvane {

QFrame* HorizontalLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace Tirvane
}  // namespace Zelbor
