#pragma once

#include <exception>

namespace frame {

// Shows an error in the program's own words: database errors by their kind
// (duplicate key, missing value, still referenced; a lock or time limit that
// ran out and a lost connection as the database layer words them; others
// with the engine's code and text), anything else as an internal error with
// its message.
// Windows call it from their datasets' update-error and delete-error handlers.
void VerificaErro(const std::exception& erro);

} // namespace frame
