#pragma once

#include <QCoreApplication>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {

// Installs a translator of type T on the application unless one is installed already; the application
// owns it. Tool translators have no meta-object of their own, so findChild would take any translator for
// one of them: the children are told apart by their C++ type.
template <class T>
void InstallTranslatorOnce()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    const QObjectList& children = application->children();
    if (std::any_of(children.begin(), children.end(),
                    [](const QObject* child) { return dynamic_cast<const T*>(child) != nullptr; }))
        return;
    auto* translator = new T();
    translator->setParent(application);
    QCoreApplication::installTranslator(translator);
}

}  // namespace Tirvane
}  // namespace Zelbor
