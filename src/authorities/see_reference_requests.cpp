/*
 * Builds and reads the fixed-layout see-reference entries: each builder pads the see-from text to
 * 70 characters with core::Pad, then adds the number field and, for requests, an action letter.
 * Each reader cuts the same positions back out.
 */
#include "authorities/see_reference_requests.h"

#include "core/text.h"

namespace authorities {

using core::Pad;

QString EntreeDemandeRenvoi(const QString& texte) {
  return Pad(texte, kLongueurTexteRenvoi) + core::Space(kLongueurNumeroRenvoi) + QLatin1Char('C');
}

QString EntreeRenvoiExistant(const QString& texte, long long numero) {
  return Pad(texte, kLongueurTexteRenvoi) + core::Str(numero).rightJustified(kLongueurNumeroRenvoi, QLatin1Char(' '));
}

QString EntreeRenvoiASupprimer(const QString& entree) {
  return Pad(entree, kLongueurTexteRenvoi + kLongueurNumeroRenvoi) + QLatin1Char('S');
}

QString TexteEntreeRenvoi(const QString& entree) { return Pad(entree, kLongueurTexteRenvoi); }

QChar ActionEntreeRenvoi(const QString& entree) {
  // Position 81 is index 80, so a stored entry of exactly 80 characters fails the size test and
  // reads as a blank, meaning no action.
  return entree.size() >= kPositionActionRenvoi ? entree.at(kPositionActionRenvoi - 1) : QLatin1Char(' ');
}

long long NumeroEntreeRenvoi(const QString& entree) {
  const QString numero = entree.mid(kLongueurTexteRenvoi, kLongueurNumeroRenvoi);
  return core::isBlank(numero) ? 0 : core::Val(numero);
}

}  // namespace authorities
