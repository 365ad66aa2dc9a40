/*
 * Builds the completion lines of the search fields. The core search for the key fills
 * ListeAffichage and ListeNoLivresCritere, and these routines read those shared arrays from 1 up
 * to the line count the filler returns. Authors and subjects pair each line with a heading number
 * and keep see-reference lines unchanged. Dewey entries are queried directly into ResultatA.
 */
#include "search/completion.h"

#include <algorithm>

#include "core/database.h"
#include "core/headings.h"
#include "platform/db/collation.h"
#include "core/role_codes.h"
#include "core/see_references.h"
#include "core/text.h"
#include "search/lookups.h"

namespace search {

using core::Trim;

namespace {

// Line i takes its number from ListeNoLivresCritere[i] through Val. Lines that EstLigneRenvoi
// recognises pass as they are; the others go through ligneAcceptee.
template <class F>
LignesCompletion lignesVedettes(int lignes, F&& ligneAcceptee) {
  LignesCompletion r;
  for (int i = 1; i <= lignes; ++i) {
    const QString& l = core::ListeAffichage[std::size_t(i)];
    r.lignes << (core::EstLigneRenvoi(l) ? l : ligneAcceptee(l));
    r.numeros << QVariant(core::Val(core::ListeNoLivresCritere[std::size_t(i)]));
  }
  return r;
}

QStringList lignes70(int lignes) {
  QStringList r;
  for (int i = 1; i <= lignes; ++i) r << core::ListeAffichage[std::size_t(i)];
  return r;
}

}  // namespace

LignesCompletion LignesAuteurs(const QString& cle) {
  int count = 0;
  // The length passed is that of the trimmed key, not of the key as typed.
  core::RechercherAuteurs(cle, QStringLiteral(" "), int(Trim(cle).size()), count);
  // A zero count returns empty lines at once, without running the filler.
  if (count == 0) return {};
  return lignesVedettes(core::RemplirListeAuteursRenvois(count), [](const QString& l) {
    // From the 70-character layout: the first 50 characters padded to 50, three blanks, then the
    // label of the role code at index 70.
    return core::Pad(l.left(50), 50) + core::Space(3) + core::LibelleFonctionAuteur(l.mid(70, 1));
  });
}

LignesCompletion LignesMatieres(const QString& cle) {
  int count = 0;
  core::RechercherMatieres(cle, int(Trim(cle).size()), count);
  if (count == 0) return {};
  return lignesVedettes(core::RemplirListeMatieresRenvois(count), [](const QString& l) { return l; });
}

QStringList LignesEditeurs(const QString& cle) {
  int count = 0;
  core::RechercherEditeurs(cle, int(Trim(cle).size()), count);
  if (count == 0) return {};
  return lignes70(core::RemplirListeEditeurs(count));
}

QStringList LignesCollections(const QString& cle) {
  int count = 0;
  core::RechercherCollections(cle, int(Trim(cle).size()), count);
  if (count == 0) return {};
  return lignes70(core::RemplirListeCollections(count));
}

LignesCompletion LignesDewey(bool livre, const QString& cle) {
  // The key is the search's own (see CleDeweySaisie), used as it stands: a whole code of 9
  // characters, or the beginning of the codes.
  QString where;
  QVariantList params;
  // Nine characters ask for equality. A shorter non-empty key reads from the key up to
  // prefixUpperBound's bound, when one exists. An empty key adds no condition and reads the whole
  // table.
  if (cle.size() == 9) {
    where = QStringLiteral("\"Dewey\" = ?");
    params << cle;
  } else if (!cle.isEmpty()) {
    where = QStringLiteral("\"Dewey\" >= ?");
    params << cle;
    if (const auto borne = platform::db::prefixUpperBound(cle)) {
      where += QStringLiteral(" AND \"Dewey\" < ?");
      params << *borne;
    }
  }
  core::ResultatA = core::db().select(livre ? QStringLiteral("classif") : QStringLiteral("classifd"), where, params,
                                      QStringLiteral("\"Dewey\""), platform::db::Recordset::Mode::Snapshot);
  const int trouves = core::ResultatA.count();
  // At most kCapaciteListe lines are made. The truncation notice comes after the loop, and only
  // when rows were left out.
  const int lignes = std::min(trouves, core::kCapaciteListe);
  LignesCompletion r;
  for (int i = 0; i < lignes; ++i) {
    core::ResultatA.moveTo(i);
    r.lignes << LigneDewey(core::ResultatA.str(QStringLiteral("Dewey")), core::ResultatA.str(QStringLiteral("Libelle")));
    r.numeros << QVariant(core::ResultatA.number(QStringLiteral("No_int_dewey")));
  }
  if (trouves > 0) core::ResultatA.moveFirst();
  if (trouves > lignes) core::SignalerListeTronquee(core::kCapaciteListe);
  return r;
}

}  // namespace search
