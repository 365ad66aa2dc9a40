#pragma once
// Errors that no screen traps: the event dispatch gives them to the user instead of ending
// the program.

namespace shell {

// Has the application object (platform::ui::Application) hand every exception that leaves
// an event's handler to the common error routine, once what the failed action left open is
// rolled back; the program goes on with the next event. Lets the error routine offer the
// repair of a catalogue found damaged, when the program has one (ReparationFichier, to be
// set first): accepted, it runs as soon as the handler that met the error has returned.
void PreparerErreurs();
// Tests: the application object lets exceptions go on up again.
void RetirerErreurs();

}  // namespace shell
