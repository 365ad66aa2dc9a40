#pragma once
// The ways out of the program.

namespace platform::ui {
class QtDialogs;
}

namespace shell {

// Every way out closes the database first: the close folds the write-ahead log back into
// Lexora.mdb, so once the program has ended that file alone holds the data and can be
// copied. Installs the close before `d`'s end of program, at the end of the event loop and
// on a fatal error (an exception that nothing caught).
void PreparerSortie(platform::ui::QtDialogs& d);

}  // namespace shell
