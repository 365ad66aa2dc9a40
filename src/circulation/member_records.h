#pragma once
// Member rows: creation, modification and deletion as the member form and the member search
// screen make them, and the dates of the member screens, typed and shown in the edition's
// order (day first in French, month first in English), never in the system's.

#include <QDate>
#include <QString>

#include "platform/db/recordset.h"

namespace circulation {

// "C" creation or "M" modification of the member form, set by its opener before it loads.
inline QString ModeAdherent = QStringLiteral("C");

// What the member form holds, as typed. Dates are invalid when their box is blank.
struct FicheAdherent {
  QString type = QStringLiteral("A");  // "A" adult, "J" youth, "C" group
  QString codeBarre, nom, prenom, adresse1, adresse2, codePostal, ville, pays, telephone, fax;
  QString nomRespon, fonctResp, message, ecoleClasse;
  QDate validCotis, dateNaiss, dateCreat;
};

// Copies the form's values into the row being added or edited of `adher`: texts padded and
// cut to their columns, dates only when set, both name keys.
void EcrireChampsAdherent(platform::db::Recordset& adher, const FicheAdherent& fiche);
// The form's values from a member row.
FicheAdherent LireFicheAdherent(const platform::db::Recordset& adher);

// Adds a member from `fiche` with the next number of the counter `Adher`, counters at 0,
// counted in the members row of stat_fonds; all in one transaction. The new member becomes
// current (read into TableAdher). Returns its number.
long long CreerAdherent(const FicheAdherent& fiche);
// What a member's modification did: written, nothing written because the member is gone, or
// nothing written because the fee date was renewed elsewhere (`cotisation`, the file's date,
// invalid when none) while the form changed it too.
struct ResultatModificationAdherent {
  enum class Issue { Modifie, Introuvable, CotisationChangee };
  Issue issue = Issue::Modifie;
  QDate cotisation;
};
// Rewrites member `numero` from `fiche`, both keys recomputed, in one transaction. A change
// between youth and the other types moves the member in stat_fonds. The counts the desk keeps
// are not written; nor is the fee date, which the fee screen sets too, unless the form's date
// differs from `cotisationAffichee` (the one the form showed, invalid when none) and the file
// still holds that one.
ResultatModificationAdherent ModifierAdherent(long long numero, const FicheAdherent& fiche,
                                              const QDate& cotisationAffichee = QDate());
// Why a member cannot be deleted now: gone, or documents still out (their recalls and
// returns rest on the member).
struct RefusSuppressionAdherent {
  bool introuvable = false;
  int enPret = 0;  // current-loan rows of the member
  bool refuse() const { return introuvable || enPret > 0; }
};
// The check a member deletion rests on; the search screen runs it before its question, and
// the deletion runs it again inside its transaction.
RefusSuppressionAdherent VerifierSuppressionAdherent(long long numero);
// Beep and the refusal's message box; nothing when there is no refusal.
void SignalerRefusSuppressionAdherent(const RefusSuppressionAdherent& refus);
// Deletes member `numero` and takes it out of stat_fonds, in one transaction: its
// reservations go too, the queues they held moving up. Its loan history keeps the number.
// Returns the refusal found inside the transaction (nothing is then written).
RefusSuppressionAdherent SupprimerAdherent(long long numero);

// Format of the member screens' dates: "dd/MM/yyyy" in French, "MM/dd/yyyy" in English;
// the short form ("yy") of the fee screen's label.
QString FormatDateAdherent(bool court = false);
// A date as the member screens show it; empty when invalid.
QString AfficherDateAdherent(const QDate& d, bool court = false);

// A date typed in a member screen's box, in the edition's order.
struct DateSaisieAdherent {
  bool vide = true;    // the box holds no digit
  bool valide = true;  // empty, or a real date in the edition's order
  QDate date;
};
DateSaisieAdherent LireDateAdherent(const QString& texte);

// "Date non valide : JJ/MM/AAAA" / "Invalid date : MM/DD/YYYY", shown (critical icon) when a
// member screen refuses a date.
void SignalerDateInvalide();

}  // namespace circulation
