// The reservation queue: slots, NbreResa and the reservation rows stay in step and in
// request order through every sequence of reservations, cancels and loans; refusals and
// failures write nothing; and the reservation screen.

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>

#include "circulation/lexoj21d.h"
#include "circulation/lexoj21f.h"
#include "circulation/lexoj21i.h"
#include "circulation/loans.h"
#include "status_fixture.h"

namespace statustest {
namespace {

using circulation::ResultatReservation;
using platform::ui::Answer;
using platform::ui::Icon;

class ReservationTest : public StatusTest {
 protected:
  void SetUp() override {
    StatusTest::SetUp();
    for (long long m = 1; m <= 7; ++m) membre(m, QStringLiteral("Nom%1").arg(m), QStringLiteral("Prenom%1").arg(m), QString::number(9000 + m));
  }

  // Runs "R<m>" (reserve), "C<m>" (cancel) and "P<m>" (the document comes back, then m
  // borrows it at the desk) on document `doc`, checking after each step that the stored
  // queue is `attendu`, the model of a first-come first-served queue.
  void derouler(long long doc, const QString& sequence) {
    std::vector<long long> attendu;
    QSet<long long> emprunteurs;
    for (const QString& pas : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      SCOPED_TRACE(pas.toStdString());
      const long long m = pas.mid(1).toLongLong();
      avancer(1);
      switch (pas.at(0).toLatin1()) {
        case 'R': {
          const ResultatReservation r = circulation::ReserverDocument(doc, m);
          if (std::find(attendu.begin(), attendu.end(), m) != attendu.end()) {
            EXPECT_EQ(r, ResultatReservation::DejaReserve);
          } else if (attendu.size() == 5) {
            EXPECT_EQ(r, ResultatReservation::FileComplete);
          } else {
            EXPECT_EQ(r, ResultatReservation::Reserve);
            attendu.push_back(m);
          }
          break;
        }
        case 'C': {
          const auto it = std::find(attendu.begin(), attendu.end(), m);
          EXPECT_EQ(circulation::AnnulerReservation(doc, m), it != attendu.end());
          if (it != attendu.end()) attendu.erase(it);
          break;
        }
        case 'P': {
          Screens::get<circulation::Lexoj21>();
          core::NoLivreCourant = doc;
          circulation::EffectuerRetour();
          if (emprunteurs.contains(m)) dialogs.answer(Answer::Yes);                  // re-loan question
          if (!attendu.empty() && attendu.front() != m) dialogs.answer(Answer::Yes);  // reserved by another
          circulation::NoAdherentOuvert = m;
          core::NoLivreCourant = doc;
          EXPECT_TRUE(circulation::EffectuerPret());
          EXPECT_TRUE(dialogs.allAnswered());
          emprunteurs << m;
          if (!attendu.empty() && attendu.front() == m) attendu.erase(attendu.begin());
          break;
        }
      }
      const File f = file(doc);
      EXPECT_EQ(f.nombre, attendu.size());
      EXPECT_EQ(std::vector<long long>(f.places.begin(), f.places.begin() + std::ptrdiff_t(attendu.size())), attendu);
      for (int k = int(attendu.size()); k < 5; ++k) EXPECT_TRUE(f.places[k] == 0 || f.places[k] == -1) << k;
      EXPECT_EQ(f.lignes, attendu);
      // Each slot's date is its member's request date: member and date move together.
      for (std::size_t k = 0; k < attendu.size(); ++k)
        EXPECT_EQ(valeur(QStringLiteral("SELECT DateResa%1 FROM Livre WHERE No_int_livre = ?").arg(k + 1), {doc}),
                  valeur(QStringLiteral("SELECT date_demande FROM reservation WHERE no_livre = ? AND No_adher = ?"),
                         {doc, attendu[k]}))
            << k;
    }
  }
};

TEST_F(ReservationTest, SequencesKeepSlotsCountAndRowsInStepAndInRequestOrder) {
  QStringList sequences = {
      "R1 R2 R3 R4 R5 R6 R7",      // a full queue refuses the sixth
      "R1 R1 R2 R1",               // a member once only
      "C4 R1 C4 C1 C1 R1",         // cancelling what is not there
      "R1 R2 R3 C2 R2 C1 R4",      // a member back after a cancel goes to the end
      "R1 R2 R3 R4 R5 C5 C4 C3 C2 C1 R6",
      "R1 R2 P1 R1",               // the head's own loan consumes its reservation
      "R1 R2 P2 P1 P2",            // a loan by another keeps the queue
      "R1 R2 R3 R4 R5 P3 P1 R6 P2",
      "P1 R2 R3 P4 C3 P2",
  };
  // Every cancel position of a full queue, then the freed place taken again.
  for (int p = 1; p <= 5; ++p) sequences << QStringLiteral("R1 R2 R3 R4 R5 C%1 R6 R%1 R7").arg(p);
  long long doc = 0;
  for (const QString& s : sequences) {
    SCOPED_TRACE(s.toStdString());
    // Circulation columns left Null, as the editor leaves them.
    ++doc;
    document(doc, QStringLiteral("Titre %1").arg(doc), QStringLiteral("Auteur"), QString::number(100 + doc));
    preteA(doc, 7);
    derouler(doc, s);
  }
  // Blank columns read as an empty queue too.
  ++doc;
  document(doc, QStringLiteral("Blanc"), QStringLiteral("Auteur"), QStringLiteral("200"));
  preteA(doc, 7);
  core::db().exec(QStringLiteral("UPDATE Livre SET NbreResa = '', AdhResa1 = '', AdhResa2 = ' ' WHERE No_int_livre = ?"), {doc});
  derouler(doc, QStringLiteral("R1 R2 C1 R3"));
}

TEST_F(ReservationTest, AvailableDocumentsAreRefusedAndDocumentsThatMayNotLeaveAreReserved) {
  document(1, QStringLiteral("Libre"), QStringLiteral("A"), QStringLiteral("1"));
  document(2, QStringLiteral("Exclu"), QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("L"), QStringLiteral("3"));
  const QString avant = instantane();
  EXPECT_EQ(circulation::ReserverDocument(1, 1), ResultatReservation::Disponible);
  EXPECT_EQ(circulation::ReserverDocument(99, 1), ResultatReservation::DocumentInconnu);
  // A member deleted at another desk since they were chosen.
  EXPECT_EQ(circulation::ReserverDocument(2, 99), ResultatReservation::AdherentInconnu);
  EXPECT_EQ(circulation::TexteResultatReservation(ResultatReservation::AdherentInconnu), "Member not found : nothing reserved");
  EXPECT_EQ(instantane(), avant);
  EXPECT_EQ(circulation::ReserverDocument(2, 1), ResultatReservation::Reserve);
  EXPECT_EQ(file(2).lignes, std::vector<long long>{1});
  // The queue's current member reads as NoAdherentCourant when no numbers are given.
  core::NoLivreCourant = 2;
  core::NoAdherentCourant = 3;
  EXPECT_EQ(circulation::ReserverDocument(), ResultatReservation::Reserve);
  EXPECT_TRUE(circulation::AnnulerReservation());
  EXPECT_EQ(file(2).lignes, std::vector<long long>{1});
}

// A failure at any write of a reservation or a cancel leaves every table as it was, and the
// screen reports the error, never a success.
// A document deleted since it was reserved: a cancel deletes the member's first row of it
// and says the member held no slot; the other members' rows stay.
TEST_F(ReservationTest, CancellingOfADocumentThatIsGoneDeletesTheMembersRowOnly) {
  for (const auto& [m, jour] : {std::pair{1, "2026-03-01"}, {1, "2026-03-02"}, {2, "2026-03-01"}})
    core::db().exec(QStringLiteral("INSERT INTO reservation (no_livre, No_adher, date_demande) VALUES (99, ?, ?)"),
                    {m, QString::fromLatin1(jour)});
  EXPECT_FALSE(circulation::AnnulerReservation(99, 1));
  auto r = core::db().query(QStringLiteral("SELECT No_adher, date_demande FROM reservation ORDER BY No_adher"));
  QStringList restes;
  for (int i = 0; i < r.count(); ++i, r.moveNext())
    restes << QStringLiteral("%1 %2").arg(r.number(QStringLiteral("No_adher"))).arg(r.str(QStringLiteral("date_demande")).left(10));
  EXPECT_EQ(restes, (QStringList{"1 2026-03-02", "2 2026-03-01"}));
}

TEST_F(ReservationTest, AFailureAtAnyWriteLeavesEveryTableAsItWas) {
  document(1, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("1"));
  preteA(1, 7);
  ASSERT_EQ(circulation::ReserverDocument(1, 1), ResultatReservation::Reserve);
  ASSERT_EQ(circulation::ReserverDocument(1, 2), ResultatReservation::Reserve);
  Screens::setModalDriver([](QWidget* w) {
    auto* d = qobject_cast<circulation::Lexoj21D*>(w);
    ASSERT_NE(d, nullptr);
    d->ListeDocuments->setCurrentRow(0);
    d->SSCommand1_Click();
  });
  const auto panne = [](const char* ecriture) {
    core::db().exec(QStringLiteral("CREATE TEMP TRIGGER panne BEFORE %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                        .arg(QString::fromUtf8(ecriture)));
  };
  const QString avant = instantane();

  // Reserving from the reservation screen: member 3 picks the title in the chooser.
  circulation::NoAdherentOuvert = 3;
  for (const char* ecriture : {"UPDATE ON Livre", "INSERT ON reservation"}) {
    SCOPED_TRACE(ecriture);
    panne(ecriture);
    auto* i = Screens::show<circulation::Lexoj21I>();
    dialogs.clear();
    i->Codebarre->setText(QStringLiteral("Titre"));
    i->OK_Click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(i->Message_erreur->text().isEmpty());
    EXPECT_EQ(instantane(), avant);
    Screens::unload<circulation::Lexoj21I>();
    core::db().exec(QStringLiteral("DROP TRIGGER panne"));
  }

  // Cancelling member 1 from the status screen.
  for (const char* ecriture : {"DELETE ON reservation", "UPDATE ON Livre"}) {
    SCOPED_TRACE(ecriture);
    panne(ecriture);
    auto* f = Screens::show<circulation::Lexoj21F>();
    f->CodeBarre->setText(QStringLiteral("1"));
    f->Entree_Click();
    ASSERT_EQ(f->Liste_reservation->count(), 2);
    dialogs.clear();
    f->Liste_reservation->setCurrentRow(0);
    f->Suppr_reservation_Click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(f->Liste_reservation->count(), 2);  // the line stays: nothing was cancelled
    EXPECT_EQ(instantane(), avant);
    Screens::unload<circulation::Lexoj21F>();
    core::db().exec(QStringLiteral("DROP TRIGGER panne"));
  }
}

TEST_F(ReservationTest, TheScreenReservesForTheMemberItShowedAtLoad) {
  document(1, QStringLiteral("Œuvres – “choisies” à 5 €"), QStringLiteral("Søren"), QStringLiteral("111"));
  document(2, QStringLiteral("Autre"), QStringLiteral("B"), QStringLiteral("222"));
  preteA(1, 7);
  preteA(2, 7);
  // The desk's open member wins over the current member that other screens changed.
  circulation::NoAdherentOuvert = 2;
  core::NoAdherentCourant = 5;
  auto* i = Screens::show<circulation::Lexoj21I>();
  EXPECT_EQ(i->windowTitle(), "Reservation");
  EXPECT_EQ(i->Label1->text(), "Doc. (Nbr or Title)");
  EXPECT_EQ(i->OK->text(), "Enter");
  EXPECT_EQ(i->Label2->text(), "Prenom2 Nom2                  Adult member");

  // Even a single title goes through the chooser, which reserves and shows the queue.
  int choix = 0;
  Screens::setModalDriver([&](QWidget* w) {
    auto* d = qobject_cast<circulation::Lexoj21D*>(w);
    ASSERT_NE(d, nullptr);
    ++choix;
    EXPECT_EQ(d->ListeDocuments->count(), 1);
    d->ListeDocuments->setCurrentRow(0);
    core::NoAdherentCourant = 6;  // a look-up elsewhere meanwhile
    d->SSCommand1_Click();
  });
  i->Codebarre->setText(QStringLiteral("  Œuvres "));
  i->OK_Click();
  EXPECT_EQ(choix, 1);
  EXPECT_EQ(file(1).lignes, std::vector<long long>{2});
  EXPECT_EQ(i->Message_erreur->text(), "");
  // Stored text as typed, no code-page conversion.
  EXPECT_EQ(i->Message->text(), core::Trim(core::Pad("Œuvres – “choisies” à 5 €", 60)) + " By " + core::Pad("Søren", 50));
  EXPECT_EQ(lignes(i->List1), QStringList{"Reserved by Prenom2 Nom2 the 03/14/26"});

  // Again: refused on the result line.
  i->Codebarre->setText(QStringLiteral("œuvres"));
  i->OK_Click();
  EXPECT_EQ(i->Message_erreur->text(), "Document already reserved by member");
  EXPECT_EQ(file(1).lignes, std::vector<long long>{2});

  // A bar code only shows the queue; the scanner's carriage return validates as Enter does.
  circulation::ReserverDocument(2, 4);
  i->Codebarre->setText(QStringLiteral("222"));
  QTest::keyClick(i->Codebarre, Qt::Key_Return);
  EXPECT_EQ(choix, 2);  // a bar code opens no chooser
  EXPECT_EQ(file(2).lignes, std::vector<long long>{4});
  EXPECT_EQ(lignes(i->List1), QStringList{"Reserved by Prenom4 Nom4 the 03/14/26"});
  EXPECT_EQ(i->Message->text(), "Autre By " + core::Pad("B", 50));

  // Not found: the message line, the entry cleared.
  i->Codebarre->setText(QStringLiteral("333"));
  i->OK_Click();
  EXPECT_EQ(i->Message->text(), "No document with this bar code 333");
  EXPECT_EQ(i->Codebarre->text(), "");
  i->Codebarre->setText(QStringLiteral("Zzz "));
  i->OK_Click();
  EXPECT_EQ(i->Message->text(), "No document with the name Zzz");
  EXPECT_EQ(i->Codebarre->text(), "");

  // Too long a bar code: beep and the critical box.
  dialogs.answer(Answer::Ok);
  i->Codebarre->setText(QString(21, QLatin1Char('1')));
  i->OK_Click();
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(dialogs.lastMessage(), "Bar code too long : 20 characters maximum");
  EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
  EXPECT_EQ(i->Codebarre->text(), QString(21, QLatin1Char('1')));

  i->Retour_Click();
  EXPECT_FALSE(Screens::isLoaded<circulation::Lexoj21I>());
}

// One Enter in the entry box is one look-up: a second pass would open the chooser again and
// answer that the member has already reserved the document.
TEST_F(ReservationTest, OneEnterInTheEntryBoxRunsOneLookUp) {
  document(1, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("111"));
  preteA(1, 7);
  circulation::NoAdherentOuvert = 2;
  auto* i = Screens::show<circulation::Lexoj21I>();
  int choix = 0;
  Screens::setModalDriver([&](QWidget* w) {
    auto* d = qobject_cast<circulation::Lexoj21D*>(w);
    ASSERT_NE(d, nullptr);
    ++choix;
    d->ListeDocuments->setCurrentRow(0);
    d->SSCommand1_Click();
  });
  i->Codebarre->setFocus();
  i->Codebarre->setText(QStringLiteral("Titre"));
  QTest::keyClick(i->Codebarre, Qt::Key_Return);
  EXPECT_EQ(choix, 1);
  EXPECT_EQ(i->Message_erreur->text(), "");
  EXPECT_EQ(file(1).lignes, std::vector<long long>{2});
}

TEST_F(ReservationTest, AFullQueueIsSaidAndFrenchTexts) {
  document(1, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("111"));
  preteA(1, 7);
  for (long long m = 1; m <= 5; ++m) circulation::ReserverDocument(1, m);
  circulation::NoAdherentOuvert = 6;
  core::Langue = QStringLiteral("1");
  auto* i = Screens::show<circulation::Lexoj21I>();
  EXPECT_EQ(i->windowTitle(), "Réservation");
  EXPECT_EQ(i->Label1->text(), "N° ou Titre document");
  EXPECT_EQ(i->Label2->text(), "Prenom6 Nom6                  Adhérent adulte");
  Screens::setModalDriver([](QWidget* w) {
    auto* d = qobject_cast<circulation::Lexoj21D*>(w);
    d->ListeDocuments->setCurrentRow(0);
    d->SSCommand1_Click();
  });
  const QString avant = instantane();
  i->Codebarre->setText(QStringLiteral("Titre"));
  i->OK_Click();
  EXPECT_EQ(instantane(), avant);
  EXPECT_EQ(i->Message_erreur->text(), "File de réservation complète : 5 réservations au maximum");
  EXPECT_EQ(i->List1->count(), 5);
  EXPECT_EQ(i->List1->item(0)->text(), "Réservé par Prenom1 Nom1 le 14/03/26");
  EXPECT_EQ(i->Message->text(), "Titre de " + core::Pad("Auteur", 50));

  // An available document.
  core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '1'"));
  i->Codebarre->setText(QStringLiteral("Titre"));
  i->OK_Click();
  EXPECT_EQ(i->Message_erreur->text(), "Document disponible dans la médiathèque");
  EXPECT_EQ(instantane().size(), avant.size());
}

TEST_F(ReservationTest, WithoutAMemberNothingHappens) {
  document(1, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("111"));
  preteA(1, 7);
  core::NoAdherentCourant = 42;  // no such member
  auto* i = Screens::show<circulation::Lexoj21I>();
  EXPECT_EQ(i->Label2->text(), "No member for the reservation !");
  Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "chooser shown"; });
  for (const char* s : {"Titre", "111"}) {
    i->Codebarre->setText(QString::fromUtf8(s));
    i->OK_Click();
  }
  EXPECT_EQ(i->List1->count(), 0);
  EXPECT_EQ(file(1).lignes, std::vector<long long>{});
}

}  // namespace
}  // namespace statustest
