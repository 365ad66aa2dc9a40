/*
 * Turns the authority rows that a range opener left in ResultatC into display lines in
 * core::ListeAffichage, together with the heading number behind each line. A table description per
 * authority file drives one shared filler. Accepted headings give a padded text line. Rejected
 * forms are resolved through a see-reference query to the first target that still exists. Lines
 * are written from index 1, and numeros is kept aligned by a placeholder at index 0. The filler
 * stops at kCapaciteListe and reports the truncation.
 */
#include "search/authority_browse.h"

#include <algorithm>

#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/database.h"

namespace search {

namespace {

// Names of one authority table and, for authors and subjects, of its see-reference links.
struct Table {
  const char* numero;
  const char* texte;
  // Left null for collections and publishers, so every one of their rows is treated as an accepted
  // heading.
  const char* code = nullptr;        // accepted/rejected marker
  const char* accepte = nullptr;     // value of the marker on an accepted heading
  const char* renvoi = nullptr;      // query: accepted heading text and number of a form
};

// The first link of a form whose target still exists: the text and number of that target.
const Table kAuteurs{"No_int_auteur", "auteur", "CodeAR", "A",
                     "SELECT d.\"auteur\", d.\"No_int_auteur\" FROM \"cllar\" l JOIN \"Auteur\" d "
                     "ON d.\"No_int_auteur\" = l.\"no_auteur_destination\" WHERE l.\"no_auteur_Renvoi\" = ? "
                     "ORDER BY l.rowid LIMIT 1"};
const Table kMatieres{"No_int_mat", "vedette", "CodeMR", "M",
                      "SELECT d.\"vedette\", d.\"No_int_mat\" FROM \"cllmr\" l JOIN \"Matière\" d "
                      "ON d.\"No_int_mat\" = l.\"no_mat_dest\" WHERE l.\"no_mat_Renvoi\" = ? "
                      "ORDER BY l.rowid LIMIT 1"};
const Table kCollections{"No_int_collec", "Collection"};
const Table kEditeurs{"No_int_editeur", "editeur"};

// Reads at most `count` rows, and never more than ResultatC holds (none when it is closed).
// numeros restarts with one placeholder so that numeros[k] matches ListeAffichage[k]. n counts the
// lines actually made, which is fewer than the rows read when forms are dropped, and it overwrites
// `count`.
int charger(const Table& t, int& count, std::vector<long long>& numeros) {
  using core::ResultatC;
  const int lignes = std::min(count, ResultatC.isOpen() ? ResultatC.count() : 0);
  // The author table is recognised by its address, so only kAuteurs lines get the role code as
  // character 71.
  const bool auteur = &t == &kAuteurs;
  const QString voir = core::FrEn(QStringLiteral(" ( Voir "), QStringLiteral("  ( See "));
  const QString colNumero = QString::fromLatin1(t.numero), colTexte = QString::fromLatin1(t.texte);
  numeros.assign(1, 0);
  int n = 0;
  for (int i = 0; i < lignes; ++i) {
    ResultatC.moveTo(i);
    const long long numero = ResultatC.number(colNumero);
    QString ligne;
    long long noLigne = numero;
    if (!t.code || ResultatC.str(QString::fromLatin1(t.code)) == QLatin1String(t.accepte)) {
      ligne = core::Pad(ResultatC.str(colTexte), 70);
      if (auteur) ligne += core::Pad(ResultatC.str(QStringLiteral("Codauteur")), 1);
    } else {
      // One query per rejected form, with the form's number as parameter. The target's number
      // replaces the form's, so picking the line opens the accepted heading.
      platform::db::StatementUse cible(core::db(), QString::fromUtf8(t.renvoi), {numero});
      if (!cible.step()) continue;  // a form whose link or target is gone makes no line
      const QString accepte = platform::db::columnValue(cible.get(), 0).toString();
      noLigne = platform::db::columnValue(cible.get(), 1).toLongLong();
      // The form takes 30 characters, the reference text 8 in either language, the target up to
      // 30, the closing 7 and the number 10: at most 85 characters.
      ligne = core::Pad(ResultatC.str(colTexte), 30) + voir + accepte.left(30) + QStringLiteral(" )     ") +
              core::Str(noLigne).rightJustified(10, QLatin1Char(' '));
    }
    // The check comes before the increment, so exactly kCapaciteListe lines are kept. The
    // truncation is reported only when one more line would have been made.
    if (n == core::kCapaciteListe) {
      core::SignalerListeTronquee(core::kCapaciteListe);
      break;
    }
    ++n;
    core::ListeAffichage[std::size_t(n)] = ligne;
    numeros.push_back(noLigne);
  }
  // When rows were read, the cursor goes back to the first row for the code that reads ResultatC
  // next.
  if (lignes > 0) ResultatC.moveFirst();
  count = n;
  return n;
}

}  // namespace

int ChargerTableauAuteursRenvois(int& count, std::vector<long long>& numeros) {
  return charger(kAuteurs, count, numeros);
}

int ChargerTableauMatieresRenvois(int& count, std::vector<long long>& numeros) {
  return charger(kMatieres, count, numeros);
}

int ChargerTableauCollections(int& count, std::vector<long long>& numeros) {
  return charger(kCollections, count, numeros);
}

int ChargerTableauEditeurs(int& count, std::vector<long long>& numeros) { return charger(kEditeurs, count, numeros); }

}  // namespace search
