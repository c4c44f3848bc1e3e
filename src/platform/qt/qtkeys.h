// Qt key events as the forms model takes them: the Windows virtual-key code, the shift
// state and the Windows-1252 character the key types.
#pragma once

#include <Qt>

class QKeyEvent;

namespace kv::qtkeys {

// 0 for a key with no virtual-key code here (a national letter: only its character counts).
int virtualKey(int qtKey, Qt::KeyboardModifiers mods);
int shiftState(Qt::KeyboardModifiers mods);
// The character the key types, -1 for none (modifiers alone, function and caret keys, and
// Alt combinations, which are menu keys).
int typedChar(const QKeyEvent& e);

} // namespace kv::qtkeys
