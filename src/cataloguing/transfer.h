#pragma once
// Moving a document between the three editor pages (Lexoj11, Lexoj11A, Lexoj11B) and the
// document record core::FicheLivre, and the input checks that come before a save.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace platform::db {
class Recordset;
}

namespace cataloguing {

class PageComplement;

// Columns of a document row, by name (ASCII case ignored, as the record sets name them): the
// row as the file held it, or the values a form would write, in their stored form.
class LigneDocument {
 public:
  // Every column of `r`'s current row.
  static LigneDocument lire(const platform::db::Recordset& r);
  bool contient(const QString& colonne) const;
  QVariant valeur(const QString& colonne) const;  // invalid when the column is absent
  QString str(const QString& colonne) const { return valeur(colonne).toString(); }
  bool isNull(const QString& colonne) const { return valeur(colonne).isNull(); }
  QDate date(const QString& colonne) const;  // Null or absent gives an invalid date
  void fixer(const QString& colonne, const QVariant& v);
  void retirer(const QString& colonne);
  QStringList colonnes() const;  // in the order they were first set
  bool vide() const { return valeurs_.empty(); }

 private:
  int indice(const QString& colonne) const;
  std::vector<std::pair<QString, QVariant>> valeurs_;
};

// True when the document uses the book page: the book option is ticked or a medium of the
// user's is named. Every other document uses the disc/video page.
bool PageLivreEnUsage();
// The second page in use (loaded without being shown when needed).
PageComplement* PageEnUsage();

// Values of the document shown by AfficherDocumentEcran that the editor has no way to show
// (a state, an illustration mark or a medium code it does not know). A save of the same
// document keeps them while the user leaves the matching controls empty. `dispo` is the
// stored state, shown or not: the state the document was opened with (EtatALOuverture).
// `ligne` is the row as the file held it when the editor showed it, and `forme` the columns the
// editor's pages gave then, in their stored form: a save writes a column only where the pages
// now give something else, and compares the file's value with the row's.
struct ValeursNonAffichees {
  long long numero = 0;  // document they belong to; 0 when none is kept
  QString dispo, illustrat, support;
  LigneDocument ligne, forme;
};
inline ValeursNonAffichees ValeursConservees;

// The availability document `numero` had in the file when the editor opened it (shown or
// not); nullopt when the editor holds no document of that number.
std::optional<QString> EtatALOuverture(long long numero);
// Shows availability `dispo` on both second pages, and takes it as the one the document was
// opened with: after another desk changed it, the editor follows the file.
void MontrerEtatDocument(const QString& dispo);
// The text of an availability code in the edition's language; the code itself when the
// editor has no text for it.
QString TexteEtatDocument(const QString& dispo);

// Shows row `l` on the three pages in place of what they show, as AfficherDocumentEcran shows
// a stored document: after another desk changed the document, the pages show the file's
// values merged with the user's own changes. The values kept for the save are the caller's.
void AfficherLigneDocument(const LigneDocument& l);

// Blanks every text field of the record and sets its loan count to 0.
void ViderFicheDocument();
// Copies the editor's controls into core::FicheLivre (expected blank), deriving the medium,
// section, holdings class, availability, role and carrier codes.
void LireEcranDocument();
// In mode "M" fills the editor's controls from core::LivreCourant; in mode "C" prepares an
// empty document (today's acquisition date, the next number, the default state).
void AfficherDocumentEcran();
// Runs the input checks in order; the first that fails tells the user and sets Rejet to 1.
// When all pass the document is saved (EnregistrerDocument) and Rejet is 0 on success, 1
// when the save failed and was rolled back. Returns Rejet.
int ControlerSaisieDocument();

// The picture name kept with a document (NomFichierImage, Livre.Image1) for a chosen file:
// relative to the data directory (core::RepertoireDonnees) when the file lies under it, so
// the data directory can move; else the full path. Empty for a blank name.
QString NomImageDocument(const QString& chemin);
// The full path of a kept picture name: a relative name lies under the data directory.
QString CheminImageDocument(const QString& nom);

// The acquisition date typed in a "dd/mm/yyyy" box: empty (Null) when the box holds no digit,
// an invalid date when the text is not a real date.
struct DateSaisie {
  bool vide = true;
  bool valide = true;
  QString iso;  // "yyyy-MM-dd" when valid and not empty
};
DateSaisie LireDateAcquisition(const QString& texte);

}  // namespace cataloguing
