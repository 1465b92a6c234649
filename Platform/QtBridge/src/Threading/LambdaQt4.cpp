/*
 * Holds a function in a QObject so that execute() can call it; an empty function is skipped.
 */
#include <QtBridge/Threading/LambdaQt4.h>

namespace Zelbor {
namespace Util {

LambdaQt4::LambdaQt4(std::function<void()> function, QObject* parent)
    : QObject(parent), m_function(std::move(function))
{
}

LambdaQt4::~LambdaQt4() = default;

void LambdaQt4::execute()
{
    if (m_function)
        m_function();
}

}  // namespace Util
}  // namespace Zelbor
