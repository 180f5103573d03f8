#pragma once

namespace app {

// How the program says that an opening waits for another desk or program
// holding the databases (schema::OpeningWait): a line on standard error at
// once and, at a desk, a small window of its own, without buttons, that stays
// drawn until the wait ends. Openings in another thread than the windows'
// say the line alone.
void sayOpeningWaits(bool desk);

} // namespace app
