#pragma once
// State of the document editor that its pages, the other-titles screen, the free-text
// editor and the save share. The editor's mode is shell::ModeDocument ("C" creation,
// "M" modification); the document being modified is core::NoLivreCourant; the other-title
// sequence number is core::NoSeqTitre and the heading number in hand core::NouveauNumero.

#include <QString>
#include <array>
#include <functional>

#include "authorities/see_reference_requests.h"

namespace cataloguing {

// Notice screen that opened the editor in modification: 1 the ISBD card (NoticeISBD),
// 2 the normal-layout notice (NoticeUtilisateur). The lending desk's title chooser also
// uses it (50 to 54). The editor's pages never change it.
inline int ContexteChoix = 0;

// The notice screens belong to a subsystem above this one, so the program registers how to
// show and hide the notice of origin, given ContexteChoix (2 NoticeUtilisateur, any other
// value NoticeISBD). Unset while the notices are not part of the program.
inline std::function<void(int contexte)> MontrerNoticeOrigine;
inline std::function<void(int contexte)> CacherNoticeOrigine;

// Result of the input checks before a save: 0 saved, 1 refused.
inline int Rejet = 0;

// Free text of the document being edited: "0" none written, "2" written for a document
// not yet created (into this copy's temporary free text). Each load of the main page sets "0".
inline QString EtatTexteLibre = QStringLiteral("0");
// Number of files listed at the foot of the free-text editor's File menu.
inline int EtatEditeur = 0;

// Full name of the document's picture file, saved with the document (first 40 characters).
inline QString NomFichierImage;
// Last full file name chosen in an open-file dialog; blank until the first choice.
inline QString RepertoireFichiers;

// "O" while a notice duplicates its document, "N" otherwise (an editor save sets "N").
inline QString Duplication = QStringLiteral("N");
// Number of the document just saved, as text with its sign blank (duplication message).
inline QString NoLivreCreeTexte;
inline QString NoLivreTexte;

// Working list of other titles, entries 1 to NbAutresTitres. Each entry: action (1:
// " " stored, "A" added, "M" modified, "S" deleted), title (200), role code (1), author (70),
// and for "M" the new title, role code and author after position 272. Emptied by each
// load of the main page and by each save that applies it.
inline constexpr int kCapaciteAutresTitres = 2000;
inline int NbAutresTitres = 0;
inline std::array<QString, kCapaciteAutresTitres + 1> ListeNumerosChoisis;

// See-reference requests of the document being edited: the tables live with the screens
// that fill them (authorities/see_reference_requests.h, entry layout there).
using authorities::kNbLignesAuteurs;
using authorities::kNbLignesMatieres;
using authorities::kNbRenvoisParLigne;
using authorities::RenvoiAuteurDemande;
using authorities::RenvoiMatiereDemande;
using authorities::RenvoisAuteurs;
using authorities::RenvoisMatieres;

}  // namespace cataloguing
