#pragma once
// Member rows: creation, modification and deletion as the member form and the member search
// screen make them, and the dates of the member screens, typed and shown in the edition's
// order (day first in French, month first in English), never in the system's.

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "platform/db/field_merge.h"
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

// The columns of a member row the form writes, each in its stored form: texts padded and
// cut to their width, dates as their day (Null for a blank box, which writes nothing). The
// name keys are not among them: each follows its name.
using ColonnesAdherent = std::vector<std::pair<QString, QVariant>>;
ColonnesAdherent ColonnesFiche(const FicheAdherent& fiche);
// The same columns as `adher`'s current row holds them.
QHash<QString, QVariant> LireColonnesAdherent(const platform::db::Recordset& adher);
// A day in the stored form of a date column; Null when invalid.
QVariant DateStockee(const QDate& d);
// The form's value of column `colonne` as its box shows it: a text (the type's letter
// included), or a QDate (invalid when blank).
QVariant ValeurFiche(const FicheAdherent& fiche, const QString& colonne);
// Copies into `vers` the form's value of column `colonne` from `de`.
void CopierChampFiche(const QString& colonne, const FicheAdherent& de, FicheAdherent& vers);

// Copies the form's values into the row being added: texts padded and cut to their columns,
// dates only when set, both name keys.
void EcrireChampsAdherent(platform::db::Recordset& adher, const FicheAdherent& fiche);
// The form's values from a member row.
FicheAdherent LireFicheAdherent(const platform::db::Recordset& adher);

// Adds a member from `fiche` with the next number of the counter `Adher`, counters at 0,
// counted in the members row of stat_fonds; all in one transaction. The new member becomes
// current (read into TableAdher). Returns its number.
long long CreerAdherent(const FicheAdherent& fiche);

// The fields a member form's user changed: those whose stored form differs between the form
// as it opened (`ouverte`) and as it is now (`saisie`); a date box emptied writes nothing.
// Each carries the value the row held when the form opened (`ligneOuverte`, by column).
std::vector<platform::db::ChampEdite> ChampsModifies(const FicheAdherent& ouverte, const FicheAdherent& saisie,
                                                     const QHash<QString, QVariant>& ligneOuverte);
// What a member's modification did: written; nothing written because the member is gone; or
// nothing written because another desk changed meanwhile, to something else, fields the user
// changed too (`conflits`, by column), the row then as the file holds it.
struct ResultatModificationAdherent {
  enum class Issue { Modifie, Supprime, Conflit };
  Issue issue = Issue::Modifie;
  QStringList conflits;
  FicheAdherent fichier;
  QHash<QString, QVariant> ligne;
};
// Writes into member `numero`, in one transaction, the fields of `modifies` (ChampsModifies)
// from `fiche`, once the row read again inside the transaction shows no other desk changed
// them to something else. A name written writes its key; a type written across the youth
// line moves the member in stat_fonds. The counts the desk keeps are never written.
ResultatModificationAdherent ModifierAdherent(long long numero, const FicheAdherent& fiche,
                                              const std::vector<platform::db::ChampEdite>& modifies);
// "This member was deleted at another desk: nothing was saved", in the edition's language.
void SignalerAdherentSupprime();

// The member other than `sauf` who holds card `carte`, as the messages name one; nullopt for
// a blank card or one no other member holds. A save that writes a card reads it inside its
// write transaction: one card opens one member at the desk.
std::optional<QString> AutreDetenteurCarte(const QString& carte, long long sauf);
// Beep and the refusal of card `carte`, which `detenteur` holds.
void SignalerCarteAttribuee(const QString& carte, const QString& detenteur);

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
