/*
 * Gives the store base its constructor, which passes on the parent, and its destructor.
 */
#include <SocialUpload/Store/O0AbstractStore.h>

namespace Zelbor {

O0AbstractStore::O0AbstractStore(QObject* parent) : QObject(parent) {}

O0AbstractStore::~O0AbstractStore() = default;

}  // namespace Zelbor
