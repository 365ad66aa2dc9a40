#include "statistics/batch_deletion.h"

#include <algorithm>

#include "core/database.h"
#include "core/errors.h"
#include "core/settings.h"
#include "notice/delete.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"
#include "platform/ui/screens.h"
#include "shell/patiencefrm.h"

namespace statistics {

namespace {

IssueSuppressionEnSerie supprimer(const std::vector<long long>& numeros) {
  shell::Patience patience(
      core::FrEn(QStringLiteral("    Suppression en cours"), QStringLiteral("    suppress data in files")));
  shell::PatienceFrm* fenetre = patience.fenetre();
  const int n = int(numeros.size());
  fenetre->ProgressBar1->setRange(0, n);
  // A repaint per document would cost more than many deletions: the bar moves by steps.
  const int pas = std::max(1, n / 100);
  IssueSuppressionEnSerie issue;
  platform::db::Transaction t(core::db());
  for (int k = 0; k < n; ++k) {
    const long long no = numeros[std::size_t(k)];
    const bool existe =
        !core::db().scalar(QStringLiteral("SELECT 1 FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {no}).isNull();
    // The deletion reports its own error and undoes its part; the batch then undoes the rest.
    if (existe) {
      if (!notice::SupprimerDocument(no, false)) return {};
      ++issue.supprimes;
    }
    if ((k + 1) % pas == 0 || k + 1 == n) fenetre->Avancer(k + 1);
  }
  t.commit();
  issue.reussi = true;
  return issue;
}

}  // namespace

IssueSuppressionEnSerie SupprimerDocumentsEnSerie(const std::vector<long long>& numeros) {
  try {
    return supprimer(numeros);
  } catch (const platform::RuntimeError& e) {
    core::TraiterErreur(e);
  } catch (const std::exception& e) {
    core::TraiterErreur(e);
  }
  return {};
}

}  // namespace statistics
