/*
 * Opens a list between two bounds through one shared helper. Each opener passes its table, its key
 * column, the rule that turns a bound into a stored key, its order and its destination result.
 * Titles go to ResultatA and every other list to ResultatC, so opening one list in ResultatC
 * replaces whatever list was open there.
 */
#include "core/list_openers.h"

#include <functional>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/dewey.h"
#include "core/headings.h"
#include "core/text.h"

namespace core {
namespace {

using Mode = platform::db::Recordset::Mode;
using Cle = std::function<QString(const QString&)>;

// Defaults replace blank bounds before trimming and keying. For example, a blank lower bound and
// "Dupont" read from the key of "0000" to the key of "Dupont". The column name is pasted into the
// SQL text, while the bounds are passed as parameters.
int ouvrir(Recordset& dest, const QString& table, const QString& colonne, const QString& debut, const QString& fin,
           const Cle& cle, const QString& ordre, int& count) {
  if (isBlank(debut) && isBlank(fin)) {
    dest = db().select(table, {}, {}, ordre, Mode::Snapshot);
  } else {
    const QString bas = cle(Trim(isBlank(debut) ? QStringLiteral("0000") : debut));
    const QString haut = cle(Trim(isBlank(fin) ? QStringLiteral("ZZZZ") : fin));
    dest = db().select(table, colonne + QStringLiteral(" >= ? AND ") + colonne + QStringLiteral(" <= ?"), {bas, haut},
                       ordre, Mode::Snapshot);
  }
  count = dest.count();
  // The cursor moves only when there is a row; an empty result is returned unpositioned with a
  // count of 0.
  if (count > 0) dest.moveFirst();
  return count;
}

// Captures the length and mode by value, so the returned key rule stays valid after this call
// returns.
Cle comp(int longueur, int mode) {
  return [=](const QString& s) { return CalculerComp(s, longueur, mode); };
}

}  // namespace

int OuvrirListeTitres(const QString& debut, const QString& fin, int& count) {
  return ouvrir(ResultatA, QStringLiteral("cllti"), QStringLiteral("\"titre\""), debut, fin, comp(60, 1),
                QStringLiteral("\"titre\""), count);
}

int OuvrirListeAuteurs(const QString& debut, const QString& fin, int& count) {
  return ouvrir(ResultatC, QStringLiteral("Auteur"), QStringLiteral("\"auteurcomp\""), debut, fin, comp(20, 0),
                QStringLiteral("\"auteurcomp\""), count);
}

int OuvrirListeMatieres(const QString& debut, const QString& fin, int& count) {
  return ouvrir(ResultatC, QStringLiteral("Matière"), QStringLiteral("\"MATCOMP\""), debut, fin, comp(20, 0),
                QStringLiteral("\"MATCOMP\""), count);
}

int OuvrirListeEditeurs(const QString& debut, const QString& fin, int& count) {
  return ouvrir(ResultatC, QStringLiteral("Editeur"), QStringLiteral("\"editeurcomp\""), debut, fin, comp(20, 0),
                QStringLiteral("\"editeurcomp\""), count);
}

int OuvrirListeCollections(const QString& debut, const QString& fin, int& count) {
  return ouvrir(ResultatC, QStringLiteral("Collection"), QStringLiteral("\"collec_comp\""), debut, fin, comp(20, 0),
                QStringLiteral("\"collec_comp\""), count);
}

int OuvrirListeGenres(const QString& debut, const QString& fin, int& count) {
  // The stored class-code form itself serves as the bound rule, so bounds are compared in the form
  // IndexerGenreLivre files.
  return ouvrir(ResultatC, QStringLiteral("Genre"), QStringLiteral("\"codegenre\""), debut, fin, FormeCodeGenre,
                QStringLiteral("\"codegenre\""), count);
}

int OuvrirListeDeweyLivre(const QString& debut, const QString& fin, int& count) {
  return ouvrir(ResultatC, QStringLiteral("classif"), QStringLiteral("\"Dewey\""), debut, fin, CalculerCleDewey,
                QStringLiteral("\"Dewey\""), count);
}

int OuvrirListeDeweyAudiovisuel(const QString& debut, const QString& fin, int& count) {
  return ouvrir(ResultatC, QStringLiteral("classifd"), QStringLiteral("\"Dewey\""), debut, fin, CalculerCleDewey,
                QStringLiteral("\"Dewey\""), count);
}

int OuvrirListeProprietaires(const QString& debut, const QString& fin, int& count) {
  // Owner bounds are keyed short (10, plain mode), but the rows come back in author-then-title
  // order.
  return ouvrir(ResultatC, QStringLiteral("cllor"), QStringLiteral("\"origine\""), debut, fin, comp(10, 0),
                QStringLiteral("\"auteurcomp\", \"titre\""), count);
}

}  // namespace core
