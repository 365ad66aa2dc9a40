#include "authorities/dewey_creation.h"

#include <QLineEdit>

#include "core/database.h"
#include "core/dewey.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "shell/length_limit.h"

namespace authorities {

std::optional<QString> CreerCodeDewey(TableDewey table, const QString& code, const QString& libelle) {
  // An empty box would pass as "." once the key rule has added its point: test the typed
  // text itself, and never store a blank key.
  if (core::isBlank(code)) return std::nullopt;
  const core::DeweySaisi saisi = core::ValiderDewey(code);
  if (core::isBlank(saisi.cle)) return std::nullopt;
  const bool livre = table == TableDewey::Livre;

  // An error is reported and leaves the dialog open with nothing created or written back.
  std::optional<QString> texte;
  core::runTrapped([&] {
    // Whether the key exists is read with the write lock held: an entry another desk has
    // just added is found, never made twice.
    platform::db::Transaction t(core::db());
    int count = 0;
    if (livre) core::RechercherDeweyLivre(saisi.cle, 9, count);
    else core::RechercherDeweyAudiovisuel(saisi.cle, 9, count);
    if (count > 0) return;

    core::DeweyCourant = saisi.cle;
    // The length rule tests the trimmed label, so blanks around it may still pass the
    // column's width: they are cut here rather than failing the creation.
    core::LibelleDeweyCourant = core::Left(libelle, kLongueurLibelleDewey);
    long long numero = 0;
    if (livre) core::CreerDeweyLivre(numero);
    else core::CreerDeweyAudiovisuel(numero);
    t.commit();
    // The in-memory counter follows the settings counter the number was taken from.
    core::NouveauNumero = numero;
    (livre ? core::CompteurDewey : core::CompteurDeweyD) = numero;
    texte = core::Pad(saisi.affichage, 11) + QLatin1Char(' ') + core::LibelleDeweyCourant;
  });
  return texte;
}

void LimiterLibelle(QLineEdit* box, const QString& messageEn) {
  shell::LimiterSaisie(box, kLongueurLibelleDewey, QStringLiteral("Longueur maximum du libellé atteinte"), messageEn);
}

}  // namespace authorities
