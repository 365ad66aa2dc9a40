#include "statistics/batch_deletion.h"

#include <QStringList>
#include <algorithm>
#include <set>

#include "core/database.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/text.h"
#include "notice/delete.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "shell/patiencefrm.h"

namespace statistics {

namespace {

// A listed document as a refusal names it: its bar code and its title.
QString designation(long long no) {
  core::Recordset r = core::db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {no}, {},
                                        core::Recordset::Mode::Snapshot);
  if (r.count() == 0) return QStringLiteral("n° ") + QString::number(no);
  r.moveFirst();
  return core::Trim(r.str(QStringLiteral("codbarre"))) + QStringLiteral(" ") + core::Trim(r.str(QStringLiteral("titre")));
}

IssueSuppressionEnSerie supprimer(const std::vector<long long>& numeros, QString& refus) {
  shell::Patience patience(
      core::FrEn(QStringLiteral("    Suppression en cours"), QStringLiteral("    suppress data in files")));
  shell::PatienceFrm* fenetre = patience.fenetre();
  const int n = int(numeros.size());
  fenetre->ProgressBar1->setRange(0, n);
  // A repaint per document would cost more than many deletions: the bar moves by steps.
  const int pas = std::max(1, n / 100);
  IssueSuppressionEnSerie issue;
  platform::db::Transaction t(core::db());
  // Another desk may have lent or deleted a listed document since the question.
  refus = RefusSuppressionEnSerie(numeros);
  if (!refus.isEmpty()) return {};
  for (int k = 0; k < n; ++k) {
    const long long no = numeros[std::size_t(k)];
    const bool existe =
        !core::db().scalar(QStringLiteral("SELECT 1 FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {no}).isNull();
    // A number listed twice is gone at its second turn. A failed deletion throws: the whole
    // batch is rolled back, then the error is said.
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

void SignalerRefusEnSerie(const QString& refus) {
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(refus, platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

QString RefusSuppressionEnSerie(const std::vector<long long>& numeros) {
  QStringList enPret, absents;
  std::set<long long> vus;
  for (long long no : numeros) {
    if (!vus.insert(no).second) continue;
    switch (notice::RefusSuppressionDocument(no)) {
      case notice::RefusSuppression::Aucun: break;
      case notice::RefusSuppression::Introuvable: absents << QStringLiteral("n° ") + QString::number(no); break;
      case notice::RefusSuppression::EnPret: enPret << designation(no); break;
    }
  }
  // A list of up to 2,000 documents: the box names the first ones and counts the others.
  constexpr int kNommes = 30;
  const auto liste = [](QStringList noms) {
    const int autres = int(noms.size()) - kNommes;
    if (autres > 0) {
      noms = noms.mid(0, kNommes);
      noms << core::FrEn(QStringLiteral("... et %1 autres"), QStringLiteral("... and %1 more")).arg(autres);
    }
    return noms.join(QLatin1Char('\n'));
  };
  QString refus;
  if (!enPret.isEmpty())
    refus = core::FrEn(QStringLiteral("Documents en prêt : aucun document n'est supprimé"),
                       QStringLiteral("Documents on loan : no document deleted")) +
            QStringLiteral("\n") + liste(enPret);
  if (!absents.isEmpty()) {
    if (!refus.isEmpty()) refus += QStringLiteral("\n\n");
    refus += core::FrEn(QStringLiteral("Documents supprimés depuis leur ajout à la liste : aucun document n'est supprimé"),
                        QStringLiteral("Documents deleted since they were listed : no document deleted")) +
             QStringLiteral("\n") + liste(absents);
  }
  return refus;
}

IssueSuppressionEnSerie SupprimerDocumentsEnSerie(const std::vector<long long>& numeros) {
  QString refus;
  try {
    IssueSuppressionEnSerie issue = supprimer(numeros, refus);
    // Told once the write lock is let go: a message box must not hold up the other desks.
    if (!refus.isEmpty()) SignalerRefusEnSerie(refus);
    return issue;
  } catch (const platform::RuntimeError& e) {
    // The current document is read again as stored, the rollback having put it back.
    core::runTrapped([] { core::LireFicheLivre(); });
    core::TraiterErreur(e);
  } catch (const std::exception& e) {
    core::runTrapped([] { core::LireFicheLivre(); });
    core::TraiterErreur(e);
  }
  return {};
}

}  // namespace statistics
