#pragma once
// State of a print run, shared by the print dialog, the list printers and the preview. The
// dialog's OK resets the counters before each run; the list printers read the dialog's
// options from its controls (Lexoj31).

#include <QString>
#include <functional>
#include <memory>

#include "platform/print/surface.h"

namespace printing {

inline long long NoPage = 0;       // page number: +1 before each page header
inline long long LignesPage = 0;   // lines counted on the current printer page
inline long long LignesEcran = 0;  // lines counted on the current preview page
inline long long DebutListe = 0;   // first and last entry of the run
inline long long FinListe = 0;
inline long long NoEntree = 0;     // the entry being printed
inline QString TitreListe;         // the list's bare title, which every page header starts from
inline QString LigneListe;         // the title of the last page header, bounds included
inline QString LigneImpression;    // the line ImprimerLigne prints, consumed by it
inline QString NomPolice = QStringLiteral("MS Serif");  // list font, shared with the recall
inline QString TaillePolice = QStringLiteral("10");     // list font size, as typed
inline QString OrigineImpression;  // "1": the preview returns to the print dialog, "2" to the recall
inline int NoEtiquette = 0;        // position of the last card on the label sheet
inline QString NoTexte, NomFichierTexte;  // number and name of the free text being printed

// The printer of the current run; null outside a printer run.
inline platform::print::Surface* Printer = nullptr;
// Asks for the printer of a run (the printer choice; null when the user cancels). Tests
// put a recording surface here.
std::shared_ptr<platform::print::Surface> ChoisirImprimanteParDefaut();
inline std::function<std::shared_ptr<platform::print::Surface>()> ChoisirImprimante = ChoisirImprimanteParDefaut;
// The preview measures with fixed metrics, as the recording surface does (tests).
inline bool ApercuMetriquesFixes = false;
// Shows the recall screen when the preview is closed after a recall run; the recall
// installs it, as this subsystem cannot name its screens.
inline std::function<void()> AfficherRelances;

}  // namespace printing
