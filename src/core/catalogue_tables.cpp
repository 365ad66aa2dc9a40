/*
 * Holds a static table of every schema table, each with its French and English labels, its rebuild
 * step and its link column; each lookup scans the table in order. The order matters: a step's
 * tables appear in the order the step empties them, and TableLiensEtape returns the first table of
 * a step that has a document column. Entries without a step take the defaults, step 0 and a null
 * column.
 */
#include "core/catalogue_tables.h"

#include "core/settings.h"

namespace core {

namespace {

// For example, step 2 lists Auteur, then its link table cllau (column "no_livre"), then cllar; the
// title index cllti, step 1, names documents through "Adrliv".
constexpr TableCatalogue kTables[] = {
    {"Paramètres", "paramètres", "settings"},
    {"Livre", "documents", "documents"},
    {"cllti", "index des titres", "title index", 1, "Adrliv"},
    {"Auteur", "auteurs", "authors", 2},
    {"cllau", "liens des auteurs", "author links", 2, "no_livre"},
    {"cllar", "renvois d'auteurs", "author see-references", 2},
    {"Editeur", "éditeurs", "publishers", 3},
    {"clled", "liens des éditeurs", "publisher links", 3, "no_livre"},
    {"Collection", "collections", "series", 4},
    {"cllco", "liens des collections", "series links", 4, "no_livre"},
    {"Matière", "matières", "subjects", 5},
    {"cllma", "liens des matières", "subject links", 5, "no_livre"},
    {"cllmr", "renvois de matières", "subject see-references", 5},
    {"genre", "codes de classement", "class codes"},
    {"cllcg", "liens des classements", "class links", 6, "no_livre"},
    {"classif", "Dewey des livres", "book Dewey numbers"},
    {"cllrf", "liens Dewey des livres", "book Dewey links", 7, "no_livre"},
    {"classifd", "Dewey des audiovisuels", "audiovisual Dewey numbers"},
    {"cldrf", "liens Dewey des audiovisuels", "audiovisual Dewey links", 8, "no_livre"},
    {"Localisation", "localisations", "storage places", 9},
    {"cllst", "liens des localisations", "storage place links", 9, "no_livre"},
    {"cllor", "liens des appartenances", "owner links", 10, "no_livre"},
    {"Autre_titre", "autres titres", "other titles"},
    {"adher", "adhérents", "members"},
    {"Pret", "prêts", "loans", 11, "no_livre"},
    {"reservation", "réservations", "reservations", 12, "no_livre"},
    {"AdherDoc", "historique des prêts", "loan history"},
    {"Support", "supports", "media"},
    {"textes", "textes", "free texts"},
    {"statistiques", "statistiques", "statistics"},
    {"stat_fonds", "statistiques du fonds", "holdings statistics"},
    // The word-in-title index and the tables the engine keeps for it.
    {"cllti_mots", "index des mots des titres", "title word index"},
    {"cllti_mots_data", "index des mots des titres", "title word index"},
    {"cllti_mots_idx", "index des mots des titres", "title word index"},
    {"cllti_mots_docsize", "index des mots des titres", "title word index"},
    {"cllti_mots_config", "index des mots des titres", "title word index"},
    {"cllti_alphabet", "caractères des titres", "title characters"},
    {"cllti_positions", "positions dans les titres", "title positions"},
};

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const TableCatalogue> TablesCatalogue() { return kTables; }

const TableCatalogue* TableDuCatalogue(const QString& nom) {
  for (const TableCatalogue& t : kTables)
    if (QString::fromUtf8(t.nom).compare(nom, Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

QString LibelleTable(const QString& nom) {
  const TableCatalogue* t = TableDuCatalogue(nom);
  // A name not in the table comes back as given, so "foo" stays "foo".
  return t ? FrEn(QString::fromUtf8(t->francais), QString::fromUtf8(t->anglais)) : nom;
}

// Step 2 returns cllau, since Auteur has no document column. Step 0, or any number no entry has,
// matches nothing and gets `aucune`, which has empty names, step 0 and a null column.
const TableCatalogue& TableLiensEtape(int etape) {
  for (const TableCatalogue& t : kTables)
    if (t.etape == etape && t.colonneDocument) return t;
  static const TableCatalogue aucune{"", "", ""};
  return aucune;
}

}  // namespace core
