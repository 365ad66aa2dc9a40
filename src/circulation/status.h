#pragma once
// Member loans and loan history, and the fillers of the status screens: the document status
// (Lexoj21F), a member's loans and reservations (Lexoj21E) and a member's history (Lexoj21J).

#include <QString>

#include <vector>

#include "circulation/status_rows.h"
#include "core/database.h"

namespace circulation {

// ResultatB := member's current loans (`Pret`) in due-date order, read-only; count := rows.
int OuvrirPretsAdherent(long long adherent, int& count);
// The member's loan history last read by OuvrirHistoriqueAdherent, newest first.
inline std::vector<LigneDocumentDate> HistoriqueLu;
// HistoriqueLu := member's loan history (`AdherDoc`), newest first; count := rows (also in
// core::NbTrouves).
int OuvrirHistoriqueAdherent(long long adherent, int& count);

// Loans per medium of the member last shown on Lexoj21E. The desk keeps counters of its
// own: this screen never changes what the desk's counts line shows.
struct ComptesPrets {
  int livres = 0, disques = 0, videos = 0, cdrom = 0;
};
inline ComptesPrets ComptesEtat;
// The counts line of Lexoj21E from ComptesEtat ("Documents empruntés : L " ... in French,
// "Loaned documents : B " ... in English), in the layout of the desk's.
QString LigneComptesEtat();

// Fills Lexoj21F from document NoLivreCourant.
void AfficherEtatDocument();
// Fills Lexoj21E from member NoAdherentCourant, its counts line included; counts the loans
// per medium from 0 into ComptesEtat (also returned). The desk's counters are not touched.
ComptesPrets AfficherEtatPretsAdherent();
// Fills Lexoj21J from the rows left by OuvrirHistoriqueAdherent.
void AfficherHistoriqueAdherent();
// An entry of the desk, the status and the reservation screens, trimmed, is a bar code when
// every character is an ASCII digit; anything else is a title.
bool EntreeEstCodeBarre(const QString& entree);
// A bar code longer than `largeur`: beep and the critical box with this text; true when
// refused.
bool RefuserCodeTropLong(const QString& code, int largeur, const QString& fr, const QString& en);
// The same for the 20 characters of the status and reservation screens.
bool RefuserCodeBarreTropLong(const QString& code);

// Installs what the desk's "Etat Doc" and "Reserv." buttons and the title chooser's
// status and reservation contexts open.
void InstallerEcransEtat();

// The look-ups of Lexoj21F from its entry box.
void EtatDocParCodeBarre();
void EtatDocParTitre();

}  // namespace circulation
