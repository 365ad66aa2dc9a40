/*
 * Builds a reproducible circulation history over the open catalogue in one transaction. Members
 * come from AdherentsDuCatalogue, and one Alea seeded with the same value draws every random
 * choice, so a size and a seed give the same rows. If the Pret table already holds rows, every
 * writing loop is skipped and only the counts are read back. Bar codes of documents on the shelf
 * are collected in both cases. They feed the desk benchmarks, and all the work is committed
 * together at the end.
 */
#include "circulation_generator.h"

#include <QDateTime>
#include <algorithm>

#include "core/comparison_key.h"
#include "core/database.h"
#include "core/settings.h"
#include "core/statistics.h"
#include "core/text.h"
#include "generator.h"
#include "platform/clock/clock.h"
#include "platform/db/transaction.h"

namespace benchsupport {


HistoriqueCirculation GenererCirculation(int documents, int adherents, std::uint64_t graine) {
  HistoriqueCirculation h;
  h.membres = AdherentsDuCatalogue(adherents, graine);
  Alea a(graine);
  auto& base = core::db();
  platform::db::Transaction t(base);
  // Members are drawn as 1 + a.entier(h.adherents), so their ids are taken to run from 1 up to
  // this maximum.
  h.adherents = int(base.scalar(QStringLiteral("SELECT MAX(no_int_adher) FROM adher")).toLongLong());
  // A catalogue whose history another benchmark of the run already made keeps it as it is.
  const bool dejaFait = base.scalar(QStringLiteral("SELECT COUNT(*) FROM Pret")).toLongLong() > 0;
  // The counts are read before any insert, so they describe the history that is already there.
  if (dejaFait) {
    h.pretsEnCours = int(base.scalar(QStringLiteral("SELECT COUNT(*) FROM Pret")).toLongLong());
    h.lignesHistorique = int(base.scalar(QStringLiteral("SELECT COUNT(*) FROM AdherDoc")).toLongLong());
    h.reservations = int(base.scalar(QStringLiteral("SELECT COUNT(*) FROM reservation")).toLongLong());
  }

  // Current loans on about 4% of the documents, a reservation queue on a third of them;
  // history rows: a few loans per member spread over two years.
  const QDateTime maintenant = platform::clock::now();
  // The statements are built once as strings and reused on every loop pass with fresh bindings.
  const QString majLivre = QStringLiteral(
      "UPDATE Livre SET dispo = '2', Emprunteur = ?, DatePret = ?, \"DuréePret\" = 21, TotalPret = ?, NbreResa = ?, "
      "AdhResa1 = ?, DateResa1 = ?, AdhResa2 = ?, DateResa2 = ? WHERE No_int_livre = ?");
  const QString ajoutPret = QStringLiteral("INSERT INTO Pret (no_livre, No_adher, date_retour) VALUES (?, ?, ?)");
  const QString ajoutHist = QStringLiteral("INSERT INTO AdherDoc (Adher, no_livre, Date_Pret) VALUES (?, ?, ?)");
  const QString ajoutResa = QStringLiteral("INSERT INTO reservation (no_livre, No_adher, date_demande) VALUES (?, ?, ?)");
  const QString majAdher = QStringLiteral("UPDATE adher SET NbDocEmprunt = NbDocEmprunt + 1 WHERE no_int_adher = ?");
  // The !dejaFait test in the loop condition ends the loop at once when the history exists,
  // without a separate branch.
  for (int doc = 1; !dejaFait && doc <= documents; ++doc) {
    if (!a.pourcent(4)) continue;
    const int membre = 1 + a.entier(h.adherents);
    const QDateTime pret = maintenant.addSecs(-qint64(a.entier(40 * 24 * 3600)));
    int nb = 0;
    QVariant r1, d1, r2, d2;
    // About a third of the lent documents get a queue of 1 + a.entier(2) members. They are dated
    // one and two days after the loan, so the queue order follows the loan.
    if (a.pourcent(33)) {
      nb = 1 + a.entier(2);
      r1 = 1 + a.entier(h.adherents);
      d1 = pret.addDays(1);
      base.exec(ajoutResa, {doc, r1, d1});
      if (nb == 2) {
        r2 = 1 + a.entier(h.adherents);
        d2 = pret.addDays(2);
        base.exec(ajoutResa, {doc, r2, d2});
      }
      h.reservations += nb;
    }
    // Unused reservation slots get the member id 0. TotalPret is drawn as 1 + a.entier(30).
    base.exec(majLivre, {membre, pret, 1 + a.entier(30), nb, r1.isValid() ? r1 : QVariant(0), d1,
                         r2.isValid() ? r2 : QVariant(0), d2, doc});
    base.exec(ajoutPret, {doc, membre, pret.addDays(21)});
    base.exec(ajoutHist, {membre, doc, pret});
    base.exec(majAdher, {membre});
    ++h.pretsEnCours;
    ++h.lignesHistorique;
  }
  // Six rows per member, for example 60,000 for 10,000 members. They are dated more than 40 days
  // back, so each is older than any current loan drawn above.
  const int historique = dejaFait ? 0 : h.adherents * 6;
  for (int i = 0; i < historique; ++i) {
    base.exec(ajoutHist, {1 + a.entier(h.adherents), 1 + a.entier(documents),
                          maintenant.addSecs(-qint64(40 * 24 * 3600) - qint64(a.entier(700)) * 24 * 3600)});
    ++h.lignesHistorique;
  }

  // Two years of monthly statistics rows per medium, section and a few classes.
  const QString ajoutStat = QStringLiteral(
      "INSERT INTO statistiques (\"année\", mois, support, Fonds, genre_dewey, Nb_Livre, Nb_adh_jeune, Nb_adh_adult, "
      "Nb_adh_collect) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)");
  const QDate jour = maintenant.date();
  // Each month writes 4 media × 2 sections × 6 classes = 48 rows, so 24 months give 1,152 rows.
  // The month is zero-padded, so March becomes "03".
  for (int m = 0; !dejaFait && m < 24; ++m) {
    const QDate mois = jour.addMonths(-m);
    for (const char* support : {"L", "D", "V", "C"})
      for (const char* fonds : {"A", "J"})
        for (const char* classe : {"TTT", "ROM", "BD ", "POL", "843", "940"})
          base.exec(ajoutStat, {QString::number(mois.year()), QStringLiteral("%1").arg(mois.month(), 2, 10, QLatin1Char('0')),
                                QString::fromLatin1(support), QString::fromLatin1(fonds), QString::fromLatin1(classe),
                                a.entier(300)});
  }

  // Bar codes of documents on the shelf, for the loans of the benchmark.
  core::Recordset libres = base.query(
      QStringLiteral("SELECT codbarre FROM Livre WHERE No_int_livre IN (SELECT No_int_livre FROM Livre "
                     "WHERE No_int_livre % 97 = 3) AND dispo = '1'"));
  // Only documents whose number leaves 3 when divided by 97 and that are on the shelf are kept,
  // about one in 97. Their codes are trimmed of padding.
  for (int i = 0; i < libres.count(); ++i) {
    libres.moveTo(i);
    h.codesDisponibles.push_back(core::Trim(libres.str(QStringLiteral("codbarre"))));
  }
  // Nothing is written to the base until this commit.
  t.commit();
  return h;
}

}  // namespace benchsupport
