#pragma once
// The reservation and status tests: the desk's catalogue and members, the status and
// reservation screens installed as the program installs them, and a look at a queue as
// stored (slots, count, rows).

#include <vector>

#include "circulation/reservations.h"
#include "circulation/status.h"
#include "desk_fixture.h"

namespace statustest {

using platform::ui::Screens;

class StatusTest : public desktest::DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    circulation::InstallerEcransEtat();
  }
  void TearDown() override {
    circulation::OuvrirEtatDocument = {};
    circulation::OuvrirReservation = {};
    circulation::ChoixEtatDocument = {};
    circulation::ChoixReservationDocument = {};
    DeskTest::TearDown();
  }

  // The queue as stored: NbreResa, the members of slots 1..5 (Null as -1), and the
  // reservation rows of the document in request order.
  struct File {
    long long nombre = 0;
    // std::vector: QList's comparison of two empty lists trips the sanitizer.
    std::vector<long long> places;
    std::vector<long long> lignes;
  };
  File file(long long no) {
    File f;
    core::Recordset r = core::db().query(QStringLiteral("SELECT * FROM Livre WHERE No_int_livre = ?"), {no});
    r.moveFirst();
    f.nombre = r.field(QStringLiteral("NbreResa")).toLongLong();
    for (int k = 1; k <= 5; ++k) {
      const QVariant v = r.field(QStringLiteral("AdhResa%1").arg(k));
      f.places.push_back(v.isNull() ? -1 : v.toLongLong());
    }
    core::Recordset l = core::db().query(
        QStringLiteral("SELECT No_adher FROM reservation WHERE no_livre = ? ORDER BY date_demande, rowid"), {no});
    for (int i = 0; i < l.count(); ++i) {
      l.moveTo(i);
      f.lignes.push_back(l.field(0).toLongLong());
    }
    return f;
  }
  // A document lent (by hand) to member `emprunteur`, so that it can be reserved.
  void preteA(long long no, long long emprunteur) {
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '2', Emprunteur = ?, DatePret = '2026-03-01 10:00:00', "
                                   "\"DuréePret\" = 21 WHERE No_int_livre = ?"),
                    {emprunteur, no});
  }
  // Moves the clock on by `minutes`, so that requests get distinct dates.
  void avancer(int minutes) { platform::clock::setNow(platform::clock::now().addSecs(60 * minutes)); }
  QStringList lignes(QListWidget* l) {
    QStringList s;
    for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
    return s;
  }
};

}  // namespace statustest
