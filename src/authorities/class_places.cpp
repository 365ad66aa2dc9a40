#include "authorities/class_places.h"

#include "core/indexing.h"

#include <QLineEdit>
#include <algorithm>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "shell/length_limit.h"

namespace authorities {

using platform::db::Transaction;

bool AjouterGenre(const QString& code, const QString& libelle) {
  if (core::isBlank(code)) return false;
  const long long avant = core::CompteurGenres;
  try {
    // Whether the code exists is read with the write lock held, as is the count.
    Transaction t(core::db());
    int count = 0;
    core::RechercherGenres(code, count);
    if (count > 0) {
      t.commit();  // nothing written: a batch around it goes on whole
      return false;
    }
    core::CodeGenreCourant = code;
    core::LibelleGenreCourant = core::Left(libelle, kLongueurLibelle);
    core::CreerGenre();
    core::CompteurGenres = core::CompteStocke(QStringLiteral("No_codegenre")) + 1;
    EcrireCompteurGenre();
    t.commit();
  } catch (...) {
    core::CompteurGenres = avant;  // the row and the count were rolled back together
    throw;
  }
  return true;
}

long long AjouterLocalisation(const QString& code, const QString& libelle) {
  if (core::isBlank(code)) return 0;
  // The number comes from the settings row itself, in the transaction of the row it keys:
  // an in-memory copy can be stale (the document save numbers places too). Whether the place
  // exists is read there too.
  Transaction t(core::db());
  int count = 0;
  core::RechercherLocalisations(code, kLongueurLieu, count);
  if (count > 0) {
    t.commit();
    return 0;
  }
  const long long numero = core::PrendreNumero(QStringLiteral("No_localisation"));
  core::LieustockCourant = core::Left(code, kLongueurLieu);
  core::LibelleLieuCourant = core::Left(libelle, kLongueurLibelle);
  core::CreerLocalisation(numero);
  t.commit();
  core::NouveauNumero = numero;
  return numero;
}

int SupprimerGenre(const QString& code) {
  const long long avant = core::CompteurGenres;
  try {
    Transaction t(core::db());
    core::Recordset r = core::db().select(QStringLiteral("Genre"), QStringLiteral("\"codegenre\" = ?"), {code});
    core::NbTrouves = r.count();
    if (core::NbTrouves > 0) {
      r.moveFirst();
      r.deleteCurrent();
      core::CompteurGenres = std::max(0LL, core::CompteStocke(QStringLiteral("No_codegenre")) - 1);
      EcrireCompteurGenre();
    }
    t.commit();
  } catch (...) {
    core::CompteurGenres = avant;
    throw;
  }
  return core::NbTrouves;
}

int SupprimerLocalisation(const QString& code) {
  // Place numbers are never reused, so the counter that numbers them stays where it is.
  Transaction t(core::db());
  core::Recordset r = core::db().select(QStringLiteral("Localisation"), QStringLiteral("\"Lieustock\" = ?"), {code});
  core::NbTrouves = r.count();
  if (core::NbTrouves > 0) {
    r.moveFirst();
    r.deleteCurrent();
  }
  t.commit();
  return core::NbTrouves;
}

namespace {

void signalerExistant(const QString& fr, const QString& en) {
  platform::ui::dialogs().message(core::FrEn(fr, en), platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

}  // namespace

void SignalerGenreExistant() {
  signalerExistant(QStringLiteral("Ce code de classement existe déjà"),
                   QStringLiteral("This classification code already exists"));
}

void SignalerLieuExistant() {
  signalerExistant(QStringLiteral("Ce lieu de rangement existe déjà"), QStringLiteral("This storage place already exists"));
}

void SignalerGenreSupprimeAilleurs() {
  core::SignalerSupprimeAilleurs(QStringLiteral("Ce code de classement"), QStringLiteral("This classification code"));
}

void SignalerLieuSupprimeAilleurs() {
  core::SignalerSupprimeAilleurs(QStringLiteral("Ce lieu de rangement"), QStringLiteral("This storage place"));
}

void EcrireCompteurGenre() { core::EcrireParametre(QStringLiteral("No_codegenre"), core::CompteurGenres); }

bool LimiterLongueur(QLineEdit* box, int max, const QString& fr, const QString& en) {
  return shell::LimiterSaisie(box, max, fr, en);
}

}  // namespace authorities
