/*
 * Writes and deletes the library's own media and keeps the settings counter nb_support and
 * NbSupports in step, each change inside one transaction.
 */
#include "authorities/media_codes.h"

#include <algorithm>

#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"

namespace authorities {

bool CodeSupportReserve(const QString& code) {
  if (code.size() != 1) return false;
  // Upper-casing makes the lower-case letters reserved too.
  return QStringLiteral("LBDVC").contains(code.at(0).toUpper());
}

bool AjouterSupport() {
  const QString code = core::Left(CodeSupportNouveau, 1);
  if (core::isBlank(code) || CodeSupportReserve(code)) return false;
  platform::db::Transaction t(core::db());
  int count = 0;
  // An existing code returns before anything is written or the transaction is committed.
  if (core::RechercherSupports(code, count) > 0) return false;
  core::AjouterLigne(QStringLiteral("Support"),
                     {{"codesupport", code}, {"Libelle", core::Left(core::LibelleLieuCourant, kLongueurLibelleSupport)}});
  // The new count comes from the stored counter, not from NbSupports.
  const long long n = core::CompteStocke(QStringLiteral("nb_support")) + 1;
  core::EcrireParametre(QStringLiteral("nb_support"), n);
  t.commit();
  core::NouveauNumero = n;
  core::NbSupports = n;
  return true;
}

int SupprimerSupport(const QString& code) {
  const long long avant = core::NbSupports;
  platform::db::Transaction t(core::db());
  try {
    if (core::SupprimerPremier(QStringLiteral("Support"), QStringLiteral("\"codesupport\" = ?"), {code}) > 0) {
      // The result is clamped, so a counter already at 0 stays 0.
      core::NbSupports = std::max(0LL, core::CompteStocke(QStringLiteral("nb_support")) - 1);
      SauverNbSupport();
    }
    t.commit();
  } catch (...) {
    // On any failure NbSupports gets back the value it had before the call, and the exception goes
    // on to the caller.
    core::NbSupports = avant;
    throw;
  }
  return core::NbTrouves;
}

void SauverNbSupport() { core::EcrireParametre(QStringLiteral("nb_support"), core::NbSupports); }

}  // namespace authorities
