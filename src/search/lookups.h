#pragma once
// Look-ups the searches share: the title index by key prefix and by a word anywhere in the
// key, documents by number range and by bar code, the documents of a Dewey entry or a class
// code, and the exact-match routines that pick, among the rows of the last heading search in
// ResultatA, the one whose text is the value picked from a completion list.
//
// Each search leaves its rows in a core scratch result and returns its row count (also in
// the by-reference argument).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

#include "core/typed_headings.h"

namespace search {

// Title-index rows (cllti) whose key begins with one of `debuts` (trimmed keys, as
// core::ClesDebutTitre gives them for a typed title; an empty one begins every key), each row
// once, in key order, in ResultatA. ListeCodes entries 1.. get each row's document number (at
// most the list's capacity); with one row NoLivreCourant is its document.
int RechercherTitre(const QStringList& debuts, int& count);
// Title-index rows whose key holds `cle` anywhere, in key order, in ResultatA. Numbers
// match with or without their leading zeros, as the stored keys pad some of them.
int RechercherTitreContenant(const QString& cle, int& count);

// A title-index row as a result list shows it: its document, the columns the media and
// audience filter reads, and its list line (the title, sub-title or other title of the entry
// with its author, see LigneListeTrouves).
struct LigneTitre {
  long long document = 0;  // Adrliv
  bool existe = false;     // the document is still there (else no line)
  QString support, section, texte;
};
// The rows RechercherTitre and RechercherTitreContenant find, in the same order, each read
// with its document's and other title's columns in one statement, without a result set.
std::vector<LigneTitre> LignesTitres(const QStringList& debuts);
std::vector<LigneTitre> LignesTitresContenant(const QString& cle);
// The same for the title-index rows `c` meeting `condition` (SQL with ? for `params`).
std::vector<LigneTitre> LireLignesTitres(const QString& condition, const QVariantList& params);
// The SQL condition on the title key column `colonne` (quoted as SQL wants it) that the keys
// beginning with one of `debuts` meet, as ranges the key's index serves, with its parameters;
// an empty condition when one of them is empty.
struct ConditionDebuts {
  QString sql;
  QVariantList params;
};
ConditionDebuts ConditionDebutsTitre(const QString& colonne, const QStringList& debuts);
// A key with the leading zeros of its numbers dropped ("DE 01789" -> "DE 1789").
QString FormeSansZeros(const QString& cle);
// Documents numbered from `a` to `b` (numbers as text), in number order, in ResultatA.
int RechercherLivresEntreNumeros(const QString& a, const QString& b, int& count);
// Documents with this bar code, in LivreCourant; with one, NoLivreCourant is its number.
int RechercherLivreCodeBarre(const QString& code, int& count);
// Link rows of a book / audiovisual Dewey entry and of a class code, by sort author and
// title, in ResultatA.
int OuvrirLiensDeweyLivre(long long numero, int& count);
int OuvrirLiensDeweyAudiovisuel(long long numero, int& count);
int OuvrirLiensGenre(const QString& code, int& count);

// The documents linked to author heading `numero`, as core::OuvrirLiensAuteur lists its
// links (by sort title, then in the order the links were made), read from the links' index
// alone, without a result set.
std::vector<long long> DocumentsAuteur(long long numero);

// Every class code by label in ResultatA; ListeAffichage 1..count := the label blank-filled
// to 30 (the class-code completion lines). IndiceTravail := count.
int ChargerTableauGenres(int& count);

// Among the first `count` rows of ResultatA, the first whose field, blank-filled and cut to
// the routine's width, equals `valeur` (letter case and blanks count: a value typed without
// the blanks of its completion line finds nothing). `resultat` gets its number (code), or 0 ("   ") when none does; also returned.
long long TrouverNoAuteur(const QString& valeur, long long& resultat, int count);      // auteur, 50
long long TrouverNoMatiere(const QString& valeur, long long& resultat, int count);     // vedette, 70
long long TrouverNoEditeur(const QString& valeur, long long& resultat, int count);     // editeur, 70
long long TrouverNoCollection(const QString& valeur, long long& resultat, int count);  // Collection, 70
long long TrouverNoDewey(const QString& valeur, long long& resultat, int count);       // classif Dewey, 9
long long TrouverNoDewey2(const QString& valeur, long long& resultat, int count);      // classifd Dewey, 9
QString TrouverCodeGenre(const QString& valeur, QString& resultat, int count);         // Genre Libelle, 30

// The headings a value typed into a heading criterion, rather than picked from its
// completion list, names (core/typed_headings.h): the headings whose key is the value's, or
// when none has it, those whose key begins with it.
using core::ChercherVedettesTapees;
using core::SorteVedette;
using core::VedettesTapees;

// The Dewey key of a value picked from a Dewey completion list, by the Dewey format:
// characters 1-9 (as typed), 1-3 and 5-10 (AAA.BBBCCC), or 1-3, 5-7 and 9-11 (AAA.BBB CCC).
QString CleDeweyChoisie(const QString& valeur);
// The key a typed Dewey value searches the Dewey table with, while it is being completed.
QString CleDeweySaisie(const QString& valeur);
// A Dewey completion line from a stored 9-character key and its label, in the Dewey format.
QString LigneDewey(const QString& cle, const QString& libelle);

}  // namespace search
