#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <QString>

// Bus channels of the text tool; the values equal the names.
namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace IObjectsConnectorID {

// Kept for the panel's protocol; nothing sends or listens on it.
TIRVANETEXT_EXPORT extern const QString TEXT_ITEM_REMOVED;
// A text group's live preview of its edited record, for the panel. Arguments: const DovizIded::ShapeInfo&.
TIRVANETEXT_EXPORT extern const QString TEXT_ITEM_PREVIEW_TO_TAB;
// A new text record the drawing tool stores and opens for editing. Arguments: const DovizIded::ShapeInfo&.
TIRVANETEXT_EXPORT extern const QString TEXT_ITEM_ADD;
// The drawing tool forgets its current item. No arguments.
TIRVANETEXT_EXPORT extern const QString RESET_ITEM_SELECTION;
// A new text's edit dialog closed: the steps after the one given (the new text and its typing) are one
// change for the user. Arguments: int, the step before the text was added.
TIRVANETEXT_EXPORT extern const QString TEXT_ITEM_TYPED;
// A new text's edit dialog closed with nothing typed: the new text is taken back. Arguments: int, the step
// before the text was added.
TIRVANETEXT_EXPORT extern const QString TEXT_ITEM_LEFT_EMPTY;

}  // namespace IObjectsConnectorID
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
