#include "search/completion.h"

#include "core/headings.h"
#include "core/role_codes.h"
#include "core/see_references.h"
#include "core/text.h"
#include "search/lookups.h"

namespace search {

using core::Trim;

namespace {

bool estLigneRenvoi(const QString& ligne) {
  const QString repere = ligne.mid(30, 8);
  return repere == QLatin1String(" ( Voir ") || repere == QLatin1String("  ( See ");
}

template <class F>
LignesCompletion lignesVedettes(int lignes, F&& ligneAcceptee) {
  LignesCompletion r;
  for (int i = 1; i <= lignes; ++i) {
    const QString& l = core::ListeAffichage[std::size_t(i)];
    r.lignes << (estLigneRenvoi(l) ? l : ligneAcceptee(l));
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
  core::RechercherAuteurs(cle, QStringLiteral(" "), int(Trim(cle).size()), count);
  if (count == 0) return {};
  return lignesVedettes(core::RemplirListeAuteursRenvois(count), [](const QString& l) {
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

QStringList LignesDewey(bool livre, const QString& cle) {
  int count = 0;
  const int n = int(cle.size());
  if (livre) core::RechercherDeweyLivre(cle, n, count);
  else core::RechercherDeweyAudiovisuel(cle, n, count);
  QStringList r;
  for (int i = 1; i <= count; ++i) {
    const QString& l = core::ListeCodes[std::size_t(i)];
    r << LigneDewey(l.left(9), l.mid(9));
  }
  return r;
}

}  // namespace search
