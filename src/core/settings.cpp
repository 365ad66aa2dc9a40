/*
 * Keeps the settings row of Paramètres. LireParametres copies its columns into global variables,
 * and CreerParametres adds the row when it is missing, seeding each counter from the highest
 * number already used. Counters hand out numbers through SQL statements built per column and
 * cached by name, each touching only the first row by rowid. PrendreNumero either raises the
 * stored counter in one UPDATE ... RETURNING, or, while a BlocNumeros is open, counts on in memory
 * until ecrire stores the last values. EcrireParametre drops the block's cached value for the
 * column it writes, so the next number reads it again.
 */
#include "core/settings.h"

#include <QHash>
#include <stdexcept>

#include "core/database.h"
#include "core/text.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"

namespace core {

// Only codes "1" and "2" are French; any other value, empty included, gives English.
bool Francais() { return Langue == QLatin1String("1") || Langue == QLatin1String("2"); }

QString FrEn(const QString& fr, const QString& en) { return Francais() ? fr : en; }

void LireParametres() {
  Recordset& t = TableParametres;
  t.moveFirst();
  const int n = int(Val(t.field(QStringLiteral("Nbrechcar")).toString()));
  // Only set while still 0, so a value already in memory survives a later read; a stored 0 gives
  // 6.
  if (Nbrechcar == 0) Nbrechcar = n == 0 ? 6 : n;
  VersionDonnees = t.real(QStringLiteral("version"));
  Modulbib1 = t.text(QStringLiteral("Modulbib1"));
  Reseau = t.text(QStringLiteral("Réseau"));
  Langue = t.text(QStringLiteral("Logiciel"));
  Cote_auto = t.text(QStringLiteral("Cote_auto"));
  (void)t.text(QStringLiteral("SuiviAdher"));
  DureePret1 = t.text(QStringLiteral("DuréePret1"));
  // Two spaces mean no duration was set, which falls back to 21 days.
  if (DureePret1 == QLatin1String("  ")) DureePret1 = QStringLiteral("21");
  Nbzeraut = t.text(QStringLiteral("Nbzeraut"));
  CompteurLivres = t.number(QStringLiteral("live"));
  CompteurAuteurs = t.number(QStringLiteral("no_auteur"));
  CompteurGenres = t.number(QStringLiteral("No_codegenre"));
  CompteurLocalisations = t.number(QStringLiteral("No_localisation"));
  NbSupports = t.number(QStringLiteral("nb_support"));
  CompteurDewey = t.number(QStringLiteral("Dewey"));
  CompteurDeweyD = t.number(QStringLiteral("Dewey_d"));
  ParametresLus = QStringLiteral("O");
  CompteurAdherents = t.number(QStringLiteral("Adher"));
  Modulbib2 = t.text(QStringLiteral("Modulbib2"));
  Modulbib3 = t.text(QStringLiteral("Modulbib3"));
}

namespace {

// A counter of a new settings row starts from the rows already numbered: a catalogue that
// lost its settings row (a repair that could not read it) must not number from 1 again.
// On an empty catalogue every counter is 0. Each maximum is read from its unique index.
struct DepartCompteur {
  const char* compteur;
  const char* requete;
};
// PrendreNumero adds one before returning, so the next number follows the highest in use: if the
// highest No_int_livre is 57, `live` starts at 57 and the next document gets 58.
constexpr DepartCompteur kDeparts[] = {
    {"live", R"(SELECT MAX("No_int_livre") FROM "Livre")"},
    {"no_auteur", R"(SELECT MAX("No_int_auteur") FROM "Auteur")"},
    {"no_matière", R"(SELECT MAX("No_int_mat") FROM "Matière")"},
    {"No_editeur", R"(SELECT MAX("No_int_editeur") FROM "Editeur")"},
    {"no_collection", R"(SELECT MAX("No_int_collec") FROM "Collection")"},
    {"Adher", R"(SELECT MAX("no_int_adher") FROM "adher")"},
    {"Autre_titre", R"(SELECT MAX("No_int_aut_titre") FROM "Autre_titre")"},
    {"Dewey", R"(SELECT MAX("No_int_dewey") FROM "classif")"},
    {"Dewey_d", R"(SELECT MAX("No_int_dewey") FROM "classifd")"},
    {"No_localisation", R"(SELECT MAX("no_int_lieu") FROM "Localisation")"},
};

}  // namespace

void CreerParametres() {
  platform::db::Transaction tr(db());
  // Two desks starting together on a catalogue without its row: the one that looked second
  // keeps the row the other made.
  if (!db().scalar(QStringLiteral("SELECT 1 FROM \"Paramètres\" LIMIT 1")).isNull()) {
    tr.commit();
    return;
  }
  Recordset& t = TableParametres;
  const QString blank = QStringLiteral(" ");
  t.addNew();
  for (const DepartCompteur& d : kDeparts)
    t.setField(QString::fromUtf8(d.compteur), db().scalar(QString::fromUtf8(d.requete)).toLongLong());
  t.setField(QStringLiteral("Nbrechcar"), 6);
  t.setField(QStringLiteral("version"), 4);
  for (const char* f : {"Modulbib1", "Modulbib2", "Modulbib3", "Modulbib4", "Modulbib5", "Réseau"})
    t.setField(QString::fromUtf8(f), blank);
  // The edition code comes from Langue, which must be set before this runs.
  t.setField(QStringLiteral("Logiciel"), Langue);
  t.setField(QStringLiteral("Cote_auto"), blank);
  t.setField(QStringLiteral("SuiviAdher"), blank);
  t.setField(QStringLiteral("DuréePret1"), QStringLiteral("21"));
  t.setField(QStringLiteral("Nbzeraut"), blank);
  for (const char* f : {"Long_feuil", "NbEtiq_long", "Marge_haut", "Marge_bas", "TitreMenu", "Larg_Feuil",
                        "NbEtiq_larg", "Marge_gauche", "Marge_droite"})
    t.setField(QString::fromUtf8(f), blank);
  for (int i = 1; i <= 14; ++i) t.setField(QStringLiteral("mtp%1").arg(i), 0);
  for (const char* f : {"Police", "Taille", "Dir_travail"}) t.setField(QString::fromUtf8(f), blank);
  t.setField(QStringLiteral("nb_support"), 0);
  t.setField(QStringLiteral("No_codegenre"), 0);
  t.update();
  tr.commit();
}

namespace {

// The one open block, set by the constructor and cleared by the destructor.
BlocNumeros* blocOuvert = nullptr;

// A counter of the settings row: its column, and the statements that move, read and write it.
struct Compteur {
  // Index of the column in Paramètres; also the key of BlocNumeros::derniers_.
  int colonne = -1;
  platform::db::Shape prendre, lire, ecrire;
};

const Compteur& compteur(const QString& nom) {
  using platform::db::Shape;
  // Built once per name; an unknown name throws before anything is cached.
  static QHash<QString, Compteur> compteurs;
  auto c = compteurs.constFind(nom);
  if (c != compteurs.constEnd()) return *c;
  const platform::db::TableInfo& t = db().tableInfo(QStringLiteral("Paramètres"));
  const int i = t.column(nom);
  if (i < 0)
    throw platform::RuntimeError(platform::err::FieldNotFound, QStringLiteral("Item not found in this collection: ") + nom);
  // The (first) settings row is read and written one column at a time, never whole.
  const QString col = platform::db::quoteIdent(t.columns[i].name);
  // Every statement targets the row with the smallest rowid. For `live`, prendre reads: UPDATE
  // "Paramètres" SET "live" = "live" + 1 WHERE rowid = (SELECT min(rowid) FROM "Paramètres")
  // RETURNING "live".
  const QString ligne = QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM ") + t.quoted + QLatin1Char(')');
  return *compteurs.insert(
      nom, {i,
            Shape::sql(QStringLiteral("UPDATE ") + t.quoted + QStringLiteral(" SET ") + col + QStringLiteral(" = ") + col +
                       QStringLiteral(" + 1") + ligne + QStringLiteral(" RETURNING ") + col),
            Shape::sql(QStringLiteral("SELECT ") + col + QStringLiteral(" FROM ") + t.quoted + ligne),
            Shape::sql(QStringLiteral("UPDATE ") + t.quoted + QStringLiteral(" SET ") + col + QStringLiteral(" = ?") +
                       ligne)});
}

// The counter's value as stored (after the raise, for `prendre`); errors as reading it whole.
long long valeurCompteur(const platform::db::Shape& forme, const QString& nom) {
  platform::db::Statement q(db(), forme);
  // No row, for example an empty settings table, gives NoCurrentRecord; a Null counter gives
  // InvalidUseOfNull.
  if (!q.step()) throw platform::RuntimeError(platform::err::NoCurrentRecord, QStringLiteral("No current record"));
  if (q.isNull(0))
    throw platform::RuntimeError(platform::err::InvalidUseOfNull, QStringLiteral("Invalid use of Null: ") + nom);
  return q.integer(0);
}

}  // namespace

// Both checks throw before blocOuvert is set, so a failed construction leaves no block open.
BlocNumeros::BlocNumeros() : profondeur_(db().transactionDepth()) {
  if (profondeur_ == 0) throw std::logic_error("a block of numbers must be taken inside a write transaction");
  if (blocOuvert) throw std::logic_error("one block of numbers at a time");
  blocOuvert = this;
}

BlocNumeros::~BlocNumeros() { blocOuvert = nullptr; }

void BlocNumeros::ecrire() {
  const platform::db::TableInfo& t = db().tableInfo(QStringLiteral("Paramètres"));
  for (auto i = derniers_.constBegin(); i != derniers_.constEnd(); ++i)
    platform::db::Statement(db(), compteur(t.columns[i.key()].name).ecrire).bind(1, i.value()).run();
  // Cleared, so a second call writes nothing and later numbers read the stored counter again.
  derniers_.clear();
}

long long PrendreNumero(const QString& counter) {
  if (db().transactionDepth() == 0)
    throw std::logic_error("a new number must be taken inside the transaction of its row");
  const Compteur& c = compteur(counter);
  long long n = 0;
  // The block counts only at its own transaction depth or deeper; otherwise the stored counter is
  // raised directly.
  if (blocOuvert && db().transactionDepth() >= blocOuvert->profondeur_) {
    auto dernier = blocOuvert->derniers_.find(c.colonne);
    if (dernier == blocOuvert->derniers_.end())
      dernier = blocOuvert->derniers_.insert(c.colonne, valeurCompteur(c.lire, counter));
    n = ++*dernier;
  } else {
    n = valeurCompteur(c.prendre, counter);
  }
  // Only these four in-memory copies follow the number taken here; others such as CompteurAuteurs
  // are not updated.
  if (counter == QLatin1String("live")) CompteurLivres = n;
  else if (counter == QLatin1String("No_localisation")) CompteurLocalisations = n;
  else if (counter == QLatin1String("Dewey")) CompteurDewey = n;
  else if (counter == QLatin1String("Dewey_d")) CompteurDeweyD = n;
  return n;
}

void EcrireParametre(const QString& field, const QVariant& value) {
  Recordset& t = TableParametres;
  t.moveFirst();
  t.edit();
  t.setField(field, value);
  t.update();
  // A counter set while a block counts it on: the block reads it again at its next number.
  if (blocOuvert) blocOuvert->derniers_.remove(db().tableInfo(QStringLiteral("Paramètres")).column(field));
}

long long CompteStocke(const QString& field) {
  TableParametres.moveFirst();
  return TableParametres.number(field);
}

}  // namespace core
