#pragma once
// State of the run that the shell sets up and the other screens read.

#include <QString>

namespace shell {

inline QString InitFaite;            // "O" once the one-time start-up has run
inline QString RepertoireDemarrage;  // current directory at start-up; default of the file dialogs
inline QString VersionLogiciel;
inline QString NomLogiciel;   // product name used in captions
inline QString TitreFenetre;  // caption of the main window
inline QString EtatMotPasse;  // "O" full access, "N" restricted, blank not yet decided
inline int PresentationNormale = 1;  // notice layout: 1 normal layout
inline long long NoEnregistrement = 1;  // record number of the random-access files
inline QString DepuisGestion;  // "O" while the management menu is open
inline QString ModeDocument;   // editor mode: "C" creation

// Sets the version and the product titles for the edition code.
void DefinirNomLogiciel();

}  // namespace shell
