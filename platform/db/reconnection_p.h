#pragma once

// Internal to the connection, transaction and save source files.

namespace db::detail {

// Whether this thread is running a reconnection's steps (setReconnectStep).
// What they commit is the reconnection's own work, not a save's: it moves
// neither Save::commits nor Transaction::committedAfterLostAnswer.
bool reconnecting();

} // namespace db::detail
