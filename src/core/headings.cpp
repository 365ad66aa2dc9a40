/*
 * Runs the searches, existence probes, creations and deletions on the heading and code tables. Key
 * searches build a WHERE clause (exact key, prefix range or no condition), put their rows into the
 * shared ResultatA and leave it on its first row. List searches also copy display lines into
 * ListeAffichage or ListeCodes from index 1, stop at the capacity and tell the user. Creations
 * bind the current-value globals into insert statements prepared once per function, and deletions
 * go through SupprimerPremier, which sets NbTrouves. The 70-character fillers read whatever an
 * earlier search left in ResultatA, so a search must come first.
 */
#include "core/headings.h"

#include <QVariantList>
#include <algorithm>
#include <functional>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/dewey.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/collation.h"
#include "platform/ui/dialogs.h"

namespace core {

using platform::db::Shape;
using platform::db::Statement;
using platform::db::Transaction;
using Mode = platform::db::Recordset::Mode;

namespace {

// Adds "col >= ? AND col < ?" for the keys that begin with `prefix` (nothing when the
// prefix is empty: every row). A range, so the index serves it and "%" or "_" stay plain.
void ajouterPrefixe(QString& where, QVariantList& params, const QString& col, const QString& prefix) {
  // An empty prefix adds no condition at all, so the caller's WHERE stays as it was and may stay
  // empty.
  if (prefix.isEmpty()) return;
  if (!where.isEmpty()) where += QStringLiteral(" AND ");
  where += col + QStringLiteral(" >= ?");
  params << prefix;
  // When prefixUpperBound gives no bound, only the lower limit is added and every key from the
  // prefix upward matches.
  if (const auto borne = platform::db::prefixUpperBound(prefix)) {
    where += QStringLiteral(" AND ") + col + QStringLiteral(" < ?");
    params << *borne;
  }
}

// Rows of a heading table by key: the first 20 characters exactly, else a prefix of n.
void parCle(const QString& table, const QString& col, const QString& cle, int n, bool exact,
            const QString& extra = {}, const QVariantList& extraParams = {}) {
  // Three cases: exact compares the first 20 characters; a positive n adds a prefix range on the
  // first n; n of 0 or less adds no key condition. The extra condition is joined with AND in every
  // case.
  QString where;
  QVariantList params;
  if (exact) {
    where = col + QStringLiteral(" = ?");
    params << Left(cle, 20);
  } else if (n > 0) {
    ajouterPrefixe(where, params, col, Left(cle, n));
  }
  if (!extra.isEmpty()) {
    where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + extra;
    params += extraParams;
  }
  // Ordered by the key column and opened as a Dynaset, so the rows stay editable. The rows replace
  // whatever ResultatA held before.
  ResultatA = db().select(table, where, params, col, Mode::Dynaset);
}

// Moves to the first row only when there is one, so an empty result is never positioned.
int compter(Recordset& r, int& count) {
  count = r.count();
  if (count > 0) r.moveFirst();
  return count;
}

int rechercherDewey(const QString& table, const QString& cle, int n, int& count) {
  // Both the exact and the prefix comparison use the computed Dewey key, never the raw text.
  const QString k = CalculerCleDewey(cle);
  QString where;
  QVariantList params;
  if (n == 9) {
    where = QStringLiteral("\"Dewey\" = ?");
    params << k;
  } else if (n > 0) {
    // A prefix never runs past the text given: "12" with n = 3 is the prefix "12".
    ajouterPrefixe(where, params, QStringLiteral("\"Dewey\""), k.left(std::min<qsizetype>(n, cle.size())));
  }
  // A read-only snapshot ordered by key. An n of 0 or less gives no condition and loads the whole
  // table.
  ResultatA = db().select(table, where, params, QStringLiteral("\"Dewey\""), Mode::Snapshot);
  const int lignes = ResultatA.count();
  count = std::min(lignes, kCapaciteListe);
  // The list is filled from index 1 while the record set counts from 0, hence moveTo(i - 1).
  // Example: with 3 rows, ListeCodes[1..3] receives rows 0..2.
  for (int i = 1; i <= count; ++i) {
    ResultatA.moveTo(i - 1);
    ListeCodes[i] = Pad(ResultatA.str(QStringLiteral("Dewey")), 9) + ResultatA.str(QStringLiteral("Libelle"));
  }
  // The loop leaves the cursor on the last line written; this puts ResultatA back on the first
  // row, as every search does.
  if (lignes > 0) ResultatA.moveFirst();
  if (lignes > kCapaciteListe) SignalerListeTronquee(kCapaciteListe);
  return count;
}

// Every row of a code table by code, each made into a display line; stops at the capacity.
int listerCodes(const QString& table, const QString& col, int& count, const std::function<QString()>& ligne) {
  // No condition: every row, sorted by the code column.
  ResultatA = db().select(table, {}, {}, col, Mode::Snapshot);
  const int lignes = ResultatA.count();
  count = std::min(lignes, kCapaciteListe);
  for (int i = 1; i <= count; ++i) {
    ResultatA.moveTo(i - 1);
    // The lambda reads the current row of ResultatA, so it only works right after the moveTo
    // above.
    ListeAffichage[i] = ligne();
  }
  if (lignes > 0) ResultatA.moveFirst();
  if (lignes > kCapaciteListe) SignalerListeTronquee(kCapaciteListe);
  return count;
}

long long creerDewey(bool livre, long long& numero) {
  // The number taken from the counter and the inserted row are committed together.
  Transaction t(db());
  const long long n = PrendreNumero(livre ? QStringLiteral("Dewey") : QStringLiteral("Dewey_d"));
  AjouterDewey(livre, n);
  t.commit();
  numero = n;
  return n;
}

int supprimerParNumero(const QString& table, const QString& col, long long numero) {
  // Only the first matching row goes; NbTrouves still counts all the matches.
  return SupprimerPremier(table, col + QStringLiteral(" = ?"), {numero});
}

int remplirListe70(const QString& champ, int count) {
  // IndiceTravail doubles as the line counter and holds the result. Example: count 3 with 2 rows
  // gives 2 lines; count 0 returns 0 with IndiceTravail at 0.
  IndiceTravail = 0;
  const int lignes = std::min(count, ResultatA.count());
  if (lignes <= 0) return 0;
  ResultatA.moveFirst();
  // Capped by the caller's count, the rows present and the list capacity. The cursor moves only
  // from the second line on, so the first line is the first row.
  for (int i = 1; i <= lignes && i <= kCapaciteListe; ++i) {
    if (i > 1) ResultatA.moveNext();
    ++IndiceTravail;
    ListeAffichage[i] = Pad(ResultatA.str(champ), 70);
  }
  if (lignes > kCapaciteListe) SignalerListeTronquee(kCapaciteListe);
  return int(IndiceTravail);
}

}  // namespace

QString FormeCodeGenre(const QString& saisie) {
  // Mode 2 leaves digits alone: the number padding of heading keys would turn every code
  // of one or two digits into "000".
  return CalculerComp(Pad(saisie, 3), 3, 2);
}

void SignalerListeTronquee(int capacite) {
  platform::ui::dialogs().message(
      FrEn(QStringLiteral("Liste limitée aux %1 premières lignes : il en existe d'autres.").arg(capacite),
           QStringLiteral("List limited to the first %1 lines: there are more.").arg(capacite)),
      platform::ui::Icon::Information);
}

int RechercherAuteurs(const QString& cle, const QString& role, int n, int& count) {
  if (n == 21)
    parCle(QStringLiteral("Auteur"), QStringLiteral("\"auteurcomp\""), cle, n, true, QStringLiteral("\"Codauteur\" = ?"),
           {role.left(1)});
  else
    parCle(QStringLiteral("Auteur"), QStringLiteral("\"auteurcomp\""), cle, n, n == 20);
  return compter(ResultatA, count);
}

int RechercherMatieres(const QString& cle, int n, int& count) {
  parCle(QStringLiteral("Matière"), QStringLiteral("\"MATCOMP\""), cle, n, n == 20);
  return compter(ResultatA, count);
}

int RechercherEditeurs(const QString& cle, int n, int& count) {
  parCle(QStringLiteral("Editeur"), QStringLiteral("\"editeurcomp\""), cle, n, n == 20);
  return compter(ResultatA, count);
}

int RechercherCollections(const QString& cle, int n, int& count) {
  parCle(QStringLiteral("Collection"), QStringLiteral("\"collec_comp\""), cle, n, n == 20);
  return compter(ResultatA, count);
}

int RechercherDeweyLivre(const QString& cle, int n, int& count) {
  return rechercherDewey(QStringLiteral("classif"), cle, n, count);
}

int RechercherDeweyAudiovisuel(const QString& cle, int n, int& count) {
  return rechercherDewey(QStringLiteral("classifd"), cle, n, count);
}

int RechercherGenres(const QString& code, int& count) {
  if (code == QLatin1String("*"))
    return listerCodes(QStringLiteral("Genre"), QStringLiteral("\"codegenre\""), count, [] {
      return Pad(ResultatA.str(QStringLiteral("codegenre")), 3) + ResultatA.str(QStringLiteral("Libelle"));
    });
  // A single code: no ordering and no list lines, only the rows in ResultatA.
  ResultatA = db().select(QStringLiteral("Genre"), QStringLiteral("\"codegenre\" = ?"), {Pad(code, 3)}, {},
                          Mode::Snapshot);
  return compter(ResultatA, count);
}

namespace {

// Whether the probe finds a row for `valeur`: one indexed look-up, no record set.
template <class Valeur>
bool existe(const Shape& forme, const Valeur& valeur) {
  Statement q(db(), forme);
  // The statement is bound to the probed value; a first step that yields a row means the row
  // exists.
  return q.bind(1, valeur).step();
}

Shape sonde(const char* table, const char* colonne) {
  return Shape::select(QString::fromUtf8(table), {"rowid"}, {colonne}, nullptr, 1);
}

}  // namespace

bool GenreExiste(const QString& code) {
  // The probe statement's shape is built once, on the first call, and then reused.
  static const Shape forme = sonde("Genre", "codegenre");
  return existe(forme, Pad(code, 3));
}

bool AuteurExiste(long long numero) {
  static const Shape forme = sonde("Auteur", "No_int_auteur");
  return existe(forme, numero);
}

bool MatiereExiste(long long numero) {
  static const Shape forme = sonde("Matière", "No_int_mat");
  return existe(forme, numero);
}

bool CollectionExiste(long long numero) {
  static const Shape forme = sonde("Collection", "No_int_collec");
  return existe(forme, numero);
}

bool EditeurExiste(long long numero) {
  static const Shape forme = sonde("Editeur", "No_int_editeur");
  return existe(forme, numero);
}

int RechercherSupports(const QString& code, int& count) {
  if (code == QLatin1String("*"))
    return listerCodes(QStringLiteral("Support"), QStringLiteral("\"codesupport\""), count, [] {
      return ResultatA.str(QStringLiteral("codesupport")) + ResultatA.str(QStringLiteral("Libelle"));
    });
  // Unlike class codes, the media code is compared as given, without padding.
  ResultatA = db().select(QStringLiteral("Support"), QStringLiteral("\"codesupport\" = ?"), {code}, {},
                          Mode::Snapshot);
  return compter(ResultatA, count);
}

int RechercherLocalisations(const QString& cle, int n, int& count) {
  if (cle == QLatin1String("*"))
    return listerCodes(QStringLiteral("Localisation"), QStringLiteral("\"Lieustock\""), count, [] {
      return Pad(ResultatA.str(QStringLiteral("Lieustock")), 15) + ResultatA.str(QStringLiteral("Libelle"));
    });
  QString where;
  QVariantList params;
  if (n == 15) {
    where = QStringLiteral("\"Lieustock\" = ?");
    params << Left(cle, 15);
  } else if (n > 0) {
    ajouterPrefixe(where, params, QStringLiteral("\"Lieustock\""), Left(cle, n));
  }
  ResultatA = db().select(QStringLiteral("Localisation"), where, params, QStringLiteral("\"Lieustock\""),
                          Mode::Snapshot);
  compter(ResultatA, count);
  // The search matched only the first 15 characters, so each hit is checked against the whole key.
  // Example: a 17-character key finds rows by its first 15, but no stored code equals all 17, so
  // NouveauNumero stays unchanged. With several equal hits the last one wins.
  if (n == 15 && count > 0) {
    for (int i = 0; i < count; ++i) {
      ResultatA.moveTo(i);
      if (MemeTexte(ResultatA.str(QStringLiteral("Lieustock")), cle))
        NouveauNumero = ResultatA.number(QStringLiteral("no_int_lieu"));
    }
    // The check loop moved the cursor; this restores the first-row position callers expect.
    ResultatA.moveFirst();
  }
  return count;
}

bool MemeTexte(const QString& a, const QString& b) {
  // Only spaces are trimmed, and only at the end. Example: "ABC  " and "ABC" are equal; " ABC" and
  // "ABC" are not, nor are "abc" and "ABC".
  qsizetype na = a.size(), nb = b.size();
  while (na > 0 && a[na - 1] == QLatin1Char(' ')) --na;
  while (nb > 0 && b[nb - 1] == QLatin1Char(' ')) --nb;
  return QStringView(a).left(na) == QStringView(b).left(nb);
}

Recordset OuvrirPourAjout(const QString& table) { return db().forAdding(table); }

int SupprimerPremier(const QString& table, const QString& where, const QVariantList& params,
                     const QString& orderBy) {
  Recordset r = db().select(table, where, params, orderBy);
  // orderBy decides which row counts as first; without it, the database's own order decides.
  NbTrouves = r.count();
  if (NbTrouves > 0) {
    r.moveFirst();
    r.deleteCurrent();
  }
  return NbTrouves;
}

void AjouterLigne(const QString& table, std::initializer_list<std::pair<const char*, QVariant>> champs) {
  Recordset r = OuvrirPourAjout(table);
  // Fields are set by name on the empty record set, and update writes the row.
  r.addNew();
  for (const auto& [champ, valeur] : champs) r.setField(QString::fromUtf8(champ), valeur);
  r.update();
}

void CreerAuteur(long long numero) {
  static const Shape forme =
      Shape::insert(QStringLiteral("Auteur"), {"auteur", "auteurcomp", "Codauteur", "CodeAR", "No_int_auteur"});
  // Bind positions follow the column order of the shape: text, key, role, accepted or rejected
  // code, number.
  Statement(db(), forme)
      .bind(1, AuteurCourant)
      .bind(2, AuteurCompCourant)
      .bind(3, CodauteurCourant)
      .bind(4, CodeARCourant)
      .bind(5, numero)
      .run();
}

void CreerMatiere(long long numero) {
  static const Shape forme = Shape::insert(QStringLiteral("Matière"), {"vedette", "MATCOMP", "CodeMR", "No_int_mat"});
  Statement(db(), forme).bind(1, MatiereCourante).bind(2, MatCompCourant).bind(3, CodeMRCourant).bind(4, numero).run();
}

void CreerEditeur(long long numero) {
  static const Shape forme = Shape::insert(QStringLiteral("Editeur"), {"editeur", "editeurcomp", "No_int_editeur"});
  Statement(db(), forme).bind(1, EditeurCourant).bind(2, EditeurCompCourant).bind(3, numero).run();
}

void CreerCollection(long long numero) {
  static const Shape forme =
      Shape::insert(QStringLiteral("Collection"), {"Collection", "collec_comp", "No_int_collec"});
  Statement(db(), forme).bind(1, CollectionCourante).bind(2, CollecCompCourant).bind(3, numero).run();
}

void CreerGenre() {
  static const Shape forme = Shape::insert(QStringLiteral("Genre"), {"codegenre", "Libelle"});
  Statement(db(), forme).bind(1, CodeGenreCourant).bind(2, LibelleGenreCourant).run();
}

void CreerLocalisation(long long numero) {
  static const Shape forme = Shape::insert(QStringLiteral("Localisation"), {"Lieustock", "no_int_lieu", "Libelle"});
  Statement(db(), forme).bind(1, LieustockCourant).bind(2, numero).bind(3, LibelleLieuCourant).run();
}

void AjouterDewey(bool livre, long long numero) {
  static const Shape livres = Shape::insert(QStringLiteral("classif"), {"Dewey", "Libelle", "No_int_dewey"});
  static const Shape autres = Shape::insert(QStringLiteral("classifd"), {"Dewey", "Libelle", "No_int_dewey"});
  // The key is recomputed from DeweyCourant here, so the caller may pass the entry as typed.
  Statement(db(), livre ? livres : autres)
      .bind(1, CalculerCleDewey(DeweyCourant))
      .bind(2, isBlank(LibelleDeweyCourant) ? QStringLiteral(" ") : LibelleDeweyCourant)
      .bind(3, numero)
      .run();
}

long long CreerDeweyLivre(long long& numero) { return creerDewey(true, numero); }

long long CreerDeweyAudiovisuel(long long& numero) { return creerDewey(false, numero); }

int SupprimerAuteur(long long numero) {
  return supprimerParNumero(QStringLiteral("Auteur"), QStringLiteral("\"No_int_auteur\""), numero);
}

int SupprimerMatiere(long long numero) {
  return supprimerParNumero(QStringLiteral("Matière"), QStringLiteral("\"No_int_mat\""), numero);
}

int SupprimerEditeur(long long numero) {
  return supprimerParNumero(QStringLiteral("Editeur"), QStringLiteral("\"No_int_editeur\""), numero);
}

int SupprimerCollection(long long numero) {
  return supprimerParNumero(QStringLiteral("Collection"), QStringLiteral("\"No_int_collec\""), numero);
}

int RemplirListeEditeurs(int count) { return remplirListe70(QStringLiteral("editeur"), count); }

int RemplirListeCollections(int count) { return remplirListe70(QStringLiteral("Collection"), count); }

int ChargerSupports() {
  // The stored count nb_support only says how many codes were created; the rows of Support
  // are what there is to load.
  Recordset r = db().openTable(QStringLiteral("Support"));
  const int lignes = r.count();
  NbSupportsCharges = std::min(lignes, kCapaciteSupports);
  // NbSupportsCharges is already 0 by then, so an empty table leaves the count at zero.
  if (lignes == 0) return 0;
  r.moveFirst();
  for (int i = 1; i <= NbSupportsCharges; ++i) {
    if (i > 1) r.moveNext();
    // TableSupports is also filled from index 1, in the order the table returns its rows.
    TableSupports[i] = r.str(QStringLiteral("codesupport")) + QLatin1Char(' ') + r.str(QStringLiteral("Libelle"));
  }
  // The warning comes after the load, so the first kCapaciteSupports rows are kept.
  if (lignes > kCapaciteSupports) SignalerListeTronquee(kCapaciteSupports);
  return NbSupportsCharges;
}

}  // namespace core
