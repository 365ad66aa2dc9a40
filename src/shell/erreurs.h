#pragma once
// Errors that a handler stops: given to the user instead of ending the program.

namespace shell {

// Makes the common error routine the one that the handlers' traps and the application
// object report to (platform::ui::RoutineErreur), once what the failed action left open is
// rolled back; the program goes on with the next event. Lets the error routine offer the
// repair of a catalogue found damaged, when the program has one (ReparationFichier, to be
// set first): accepted, it runs as soon as the handler that met the error has returned.
void PreparerErreurs();
// Tests: the routine that was there before PreparerErreurs is put back.
void RetirerErreurs();

}  // namespace shell
