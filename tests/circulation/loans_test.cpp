// The loan and the return through the desk: the rows they leave, both questions, the
// refusals, the due instant, the queue, borrowers who left, and a failure at each write.

#include <functional>
#include <utility>

#include "cataloguing/lexoj11.h"
#include "cataloguing/save.h"
#include "cataloguing/state.h"
#include "circulation/loans.h"
#include "circulation/reservations.h"
#include "desk_fixture.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/runtime_error.h"
#include "shell/state.h"

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace desktest {
namespace {

class LoanTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    membre(1, QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("1001"));
    membre(2, QStringLiteral("Durand"), QStringLiteral("Paul"), QStringLiteral("1002"), QStringLiteral("J"));
    document(10, QStringLiteral("Le rouge et le noir"), QStringLiteral("Stendhal"), QStringLiteral("500"));
    document(11, QStringLiteral("Nadja"), QStringLiteral("Breton"), QStringLiteral("501"), QStringLiteral("D"));
  }
  // Yes to the re-loan question when member 1 has had document 10 before.
  void ouiSiDejaPrete() {
    if (nombre(QStringLiteral("SELECT COUNT(*) FROM AdherDoc WHERE Adher = 1 AND no_livre = 10")) > 0)
      dialogs.answer(Answer::Yes);
  }
  // Opens member `carte` at the desk and lends `code` to them.
  Lexoj21* preterA(const QString& carte, const QString& code) {
    Lexoj21* d = guichet();
    saisir(d, carte);
    preter(d, code);
    return d;
  }
  void rendre(const QString& code) {
    Lexoj21* d = guichet();
    if (circulation::NoAdherentOuvert) d->FinPret_Click();
    saisir(d, code);
  }
};

TEST_F(LoanTest, LoanByBarCodeWritesEveryRowAndTheDeskLines) {
  Lexoj21* d = preterA(QStringLiteral("1001"), QStringLiteral("500"));
  EXPECT_EQ(livre(10, "dispo"), "2");
  EXPECT_EQ(nombre(QStringLiteral("SELECT Emprunteur FROM Livre WHERE No_int_livre = 10")), 1);
  EXPECT_EQ(livre(10, "DatePret"), "2026-03-14 10:30:00");
  EXPECT_EQ(nombre(QStringLiteral("SELECT \"DuréePret\" FROM Livre WHERE No_int_livre = 10")), 21);
  EXPECT_EQ(nombre(QStringLiteral("SELECT TotalPret FROM Livre WHERE No_int_livre = 10")), 1);
  EXPECT_EQ(valeur(QStringLiteral("SELECT date_retour FROM Pret WHERE no_livre = 10 AND No_adher = 1")).toString(),
            "2026-04-04 10:30:00");
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM AdherDoc WHERE Adher = 1 AND no_livre = 10")), 1);
  EXPECT_EQ(nombre(QStringLiteral("SELECT NbDocEmprunt FROM adher WHERE no_int_adher = 1")), 1);
  EXPECT_EQ(nombre(QStringLiteral("SELECT Nb_Livre FROM statistiques WHERE \"année\" = '2026' AND mois = '03' AND "
                                  "genre_dewey = 'TTT'")),
            1);
  EXPECT_EQ(nombre(QStringLiteral("SELECT Nb_adh_adult FROM statistiques WHERE \"année\" = 'TTTT'")), 1);
  ASSERT_EQ(d->ListDocuments->count(), 1);
  EXPECT_EQ(d->ListDocuments->item(0)->text(), "L A Le rouge et le noir          Stendhal            03/14/26   04/04/26");
  EXPECT_EQ(d->Information2->text(), "Documents loaned : B  1   D  0   C  0   V  0");
  EXPECT_TRUE(d->Cb_Doc->text().isEmpty());
  EXPECT_TRUE(d->Message_erreur->text().isEmpty());

  // A second loan counts under its medium.
  preter(d, QStringLiteral("501"));
  EXPECT_EQ(d->Information2->text(), "Documents loaned : B  1   D  1   C  0   V  0");
}

TEST_F(LoanTest, ReturnOnTimeOrLateIsDecidedAtTheDueInstant) {
  struct Cas {
    QDateTime quand;
    const char* message;
    int beeps;
  } cas[] = {
      {QDateTime(QDate(2026, 4, 4), QTime(10, 29, 59)), "Return of document : OK !!", 0},
      {QDateTime(QDate(2026, 4, 4), QTime(10, 30, 0)), "Return of document : OK !!", 0},
      {QDateTime(QDate(2026, 4, 4), QTime(10, 30, 1)), "Document returned IN LATE !!", 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quand.toString().toStdString());
    platform::clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 30, 0)));
    ouiSiDejaPrete();
    preterA(QStringLiteral("1001"), QStringLiteral("500"));
    platform::clock::setNow(c.quand);
    const int avant = dialogs.beeps;
    rendre(QStringLiteral("500"));
    Lexoj21* d = guichet();
    EXPECT_EQ(d->Message_erreur->text(), c.message);
    EXPECT_EQ(dialogs.beeps - avant, c.beeps);
    EXPECT_EQ(livre(10, "dispo"), "1");
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM Pret")), 0);
    EXPECT_EQ(nombre(QStringLiteral("SELECT DernEmprunt FROM Livre WHERE No_int_livre = 10")), 1);
    EXPECT_EQ(livre(10, "DateDernPret"), "2026-03-14 10:30:00");
    EXPECT_TRUE(valeur(QStringLiteral("SELECT DatePret FROM Livre WHERE No_int_livre = 10")).isNull());
    EXPECT_EQ(nombre(QStringLiteral("SELECT NbDocEmprunt FROM adher WHERE no_int_adher = 1")), 0);
    EXPECT_EQ(d->Information1->text(), "L A  Le rouge et le noir                   Stendhal            ");
    EXPECT_EQ(d->Information2->text(), "Loaned the 03/14/26 by Martin, Anne     Return the 04/04/26");
    EXPECT_TRUE(d->Cb_Adher_Doc->text().isEmpty());
  }
  // History rows stay; the all-time row is back to nothing on loan.
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM AdherDoc")), 3);
  EXPECT_EQ(nombre(QStringLiteral("SELECT Nb_Livre FROM statistiques WHERE \"année\" = 'TTTT'")), 0);
}

TEST_F(LoanTest, ReloanQuestionAnsweredBothWays) {
  preterA(QStringLiteral("1001"), QStringLiteral("500"));
  rendre(QStringLiteral("500"));
  for (Answer a : {Answer::No, Answer::Yes}) {
    dialogs.answer(a);
    Lexoj21* d = preterA(QStringLiteral("1001"), QStringLiteral("500"));
    const auto& q = dialogs.log.last();
    EXPECT_EQ(q.text, "Document already loaned the 03/14/26 - Loan again ?");
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.buttons, Buttons::YesNo);
    EXPECT_TRUE(q.title.isEmpty());
    EXPECT_EQ(livre(10, "dispo"), a == Answer::Yes ? "2" : "1");
    EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM AdherDoc")), a == Answer::Yes ? 2 : 1);
    d->FinPret_Click();
  }
}

TEST_F(LoanTest, FrenchReloanQuestionAndCountsLine) {
  preterA(QStringLiteral("1001"), QStringLiteral("500"));
  rendre(QStringLiteral("500"));
  dialogs.answer(Answer::Yes);
  core::Langue = QStringLiteral("1");
  Lexoj21* d = guichet(QStringLiteral("1"));
  saisir(d, QStringLiteral("1001"));
  preter(d, QStringLiteral("500"));
  EXPECT_EQ(dialogs.lastMessage(), "Document déjà emprunté par l'adhérent le 14/03/26 - L'emprunte-t-il de nouveau ?");
  EXPECT_EQ(d->Information2->text(), "Documents empruntés : L  1   D  0   C  0   V  0");
}

TEST_F(LoanTest, ReservationQuestionAndTheHeadOfTheQueue) {
  // Member 2 heads the queue of the document, which is on the shelf.
  core::NoLivreCourant = 10;
  core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '2' WHERE No_int_livre = 10"));
  core::NoAdherentCourant = 2;
  circulation::ReserverDocument();
  core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '1' WHERE No_int_livre = 10"));

  // Another member: No leaves everything, Yes lends and keeps the queue.
  const QString avant = instantane();
  dialogs.answer(Answer::No);
  Lexoj21* d = preterA(QStringLiteral("1001"), QStringLiteral("500"));
  const auto& q = dialogs.log.last();
  EXPECT_EQ(q.text, "Document reserved by another member. Do you already want to loan it ?");
  EXPECT_EQ(q.icon, Icon::Information);
  EXPECT_EQ(instantane(), avant);
  dialogs.answer(Answer::Yes);
  preter(d, QStringLiteral("500"));
  EXPECT_EQ(livre(10, "dispo"), "2");
  EXPECT_EQ(nombre(QStringLiteral("SELECT NbreResa FROM Livre WHERE No_int_livre = 10")), 1);
  EXPECT_EQ(nombre(QStringLiteral("SELECT AdhResa1 FROM Livre WHERE No_int_livre = 10")), 2);

  // The return announces the reservation and leaves the queue.
  rendre(QStringLiteral("500"));
  EXPECT_EQ(guichet()->Message_erreur->text(), "Document reserved !!");
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM reservation")), 1);

  // The head borrows: no question, the reservation goes and the queue moves up.
  d = preterA(QStringLiteral("1002"), QStringLiteral("500"));
  EXPECT_EQ(livre(10, "dispo"), "2");
  EXPECT_EQ(nombre(QStringLiteral("SELECT NbreResa FROM Livre WHERE No_int_livre = 10")), 0);
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM reservation")), 0);
}

TEST_F(LoanTest, RefusedLoanKeepsTheHeadsPlace) {
  // Member 1 heads the queue of a document still lent to member 2.
  preterA(QStringLiteral("1002"), QStringLiteral("500"));
  core::NoLivreCourant = 10;
  core::NoAdherentCourant = 1;
  circulation::ReserverDocument();
  guichet()->FinPret_Click();
  const QString avant = instantane();
  Lexoj21* d = preterA(QStringLiteral("1001"), QStringLiteral("500"));
  EXPECT_EQ(d->Message_erreur->text(), "Document already loaned");
  EXPECT_TRUE(d->Cb_Doc->text().isEmpty());
  EXPECT_EQ(instantane(), avant);
  EXPECT_EQ(dialogs.beeps, 0);
}

TEST_F(LoanTest, RefusalsWriteNothing) {
  struct Cas {
    const char* dispo;
    const char* message;
  } cas[] = {{"2", "Document already loaned"}, {"3", "Document forbidden to take out"}, {" ", "Document forbidden to take out"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.dispo);
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = ? WHERE No_int_livre = 10"), {QString::fromLatin1(c.dispo)});
    const QString avant = instantane();
    Lexoj21* d = preterA(QStringLiteral("1001"), QStringLiteral("500"));
    EXPECT_EQ(d->Message_erreur->text(), c.message);
    EXPECT_EQ(instantane(), avant);
    d->FinPret_Click();
  }
  // A return of a document not on loan.
  for (const char* dispo : {"1", "3"}) {
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = ? WHERE No_int_livre = 10"), {QString::fromLatin1(dispo)});
    const QString avant = instantane();
    rendre(QStringLiteral("500"));
    EXPECT_EQ(guichet()->Message_erreur->text(), "Document available in the Library");
    EXPECT_EQ(instantane(), avant);
  }
}

TEST_F(LoanTest, DurationOfTheDeskNotAWholeNumberRefusesTheLoan) {
  for (const char* duree : {"0", "x", "", "-1"}) {
    SCOPED_TRACE(duree);
    Lexoj21* d = guichet();
    saisir(d, QStringLiteral("1001"));
    d->DureePret2->setText(QString::fromLatin1(duree));
    const QString avant = instantane();
    preter(d, QStringLiteral("500"));
    EXPECT_EQ(d->Message_erreur->text(), "Invalid duration of loan : 1 to 99 days");
    EXPECT_EQ(instantane(), avant);
    d->FinPret_Click();
  }
  // The box's value is what a loan stores, whatever DuréeMaxPret holds.
  core::db().exec(QStringLiteral("UPDATE Livre SET \"DuréeMaxPret\" = '30'"));
  Lexoj21* d = guichet();
  saisir(d, QStringLiteral("1001"));
  d->DureePret2->setText(QStringLiteral("7"));
  preter(d, QStringLiteral("500"));
  EXPECT_EQ(nombre(QStringLiteral("SELECT \"DuréePret\" FROM Livre WHERE No_int_livre = 10")), 7);
}

TEST_F(LoanTest, BorrowerWhoLeftOrDocumentLentByHandStillComesBack) {
  preterA(QStringLiteral("1001"), QStringLiteral("500"));
  core::db().exec(QStringLiteral("DELETE FROM adher WHERE no_int_adher = 1"));
  rendre(QStringLiteral("500"));
  Lexoj21* d = guichet();
  EXPECT_EQ(d->Message_erreur->text(), "Return of document : OK !!");
  EXPECT_EQ(d->Information2->text(), "Loaned the 03/14/26 by 1     Return the 04/04/26");
  EXPECT_EQ(livre(10, "dispo"), "1");
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM Pret")), 0);
  EXPECT_EQ(nombre(QStringLiteral("SELECT Nb_Livre FROM statistiques WHERE \"année\" = 'TTTT'")), 0);

  // Set "on loan" in the editor: no borrower, no date.
  core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '2' WHERE No_int_livre = 11"));
  rendre(QStringLiteral("501"));
  EXPECT_EQ(d->Message_erreur->text(), "Return of document : OK !!");
  EXPECT_EQ(livre(11, "dispo"), "1");
  EXPECT_GE(nombre(QStringLiteral("SELECT MIN(Nb_Livre) FROM statistiques")), 0);
}

// A document deleted at another desk between its look-up and the loan or the return: the
// desk says it was not found, and nothing is written.
TEST_F(LoanTest, ADocumentDeletedSinceItsLookUpIsSaidNotFound) {
  const struct {
    bool pret;
    const char* message;
  } cas[] = {{true, "Document not found : loan refused"}, {false, "Document not found : return refused"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.message);
    Lexoj21* d = guichet();
    if (c.pret) saisir(d, QStringLiteral("1001"));
    d->Message_erreur->setText(QStringLiteral("earlier"));
    core::NoLivreCourant = 99;
    const QString avant = instantane();
    EXPECT_FALSE(c.pret ? circulation::EffectuerPret() : circulation::EffectuerRetour());
    EXPECT_EQ(d->Message_erreur->text(), c.message);
    EXPECT_EQ(instantane(), avant);
    if (c.pret) d->FinPret_Click();
  }
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(LoanTest, LoanGoesToTheMemberTheDeskShows) {
  Lexoj21* d = guichet();
  saisir(d, QStringLiteral("1001"));
  // Another screen looked up member 2 meanwhile.
  core::NoAdherentCourant = 2;
  preter(d, QStringLiteral("500"));
  EXPECT_EQ(nombre(QStringLiteral("SELECT Emprunteur FROM Livre WHERE No_int_livre = 10")), 1);

  // The member shown was deleted meanwhile: refused, nothing written, and the desk closes
  // that member and waits for a card.
  core::db().exec(QStringLiteral("DELETE FROM adher WHERE no_int_adher = 1"));
  const QString avant = instantane();
  preter(d, QStringLiteral("501"));
  EXPECT_EQ(d->Message_erreur->text(), "Member not found : loan refused");
  EXPECT_EQ(instantane(), avant);
  EXPECT_EQ(circulation::NoAdherentOuvert, 0);
  EXPECT_TRUE(d->Cb_Adher_Doc->isEnabled());
  EXPECT_FALSE(d->Cb_Doc->isEnabled());
  EXPECT_TRUE(d->Information1->text().isEmpty());
  EXPECT_EQ(d->ListDocuments->count(), 0);
}

// Dialogs that let another desk act on the same file while this one waits for an answer.
class DialoguesPendantQuestion : public platform::ui::ScriptedDialogs {
 public:
  std::function<void()> pendant;
  Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title,
                 std::optional<Answer> defaut) override {
    if (pendant) std::exchange(pendant, nullptr)();
    return ScriptedDialogs::message(text, icon, buttons, title, defaut);
  }
};

// The loan's questions are asked before it holds the write lock: whatever another desk did
// to the document or the member meanwhile, on its own connection, is seen once the answer
// is given, and the loan is refused with nothing written.
TEST_F(LoanTest, ChangeAtAnotherDeskWhileTheQuestionIsOpenRefusesTheLoan) {
  // Member 2 heads the queue of document 10, on the shelf: lending it to member 1 asks
  // "reserved by another member", answered Yes while the other desk acts.
  struct Cas {
    const char* nom;
    std::vector<const char*> autrePoste;  // run on the other connection during the question
    const char* message;
  } cas[] = {
      {"lent to the head of the queue",
       {"UPDATE Livre SET dispo = '2', Emprunteur = 2, DatePret = '2026-03-14 10:29:00', \"DuréePret\" = 21, "
        "NbreResa = 0, AdhResa1 = 0 WHERE No_int_livre = 10",
        "DELETE FROM reservation",
        "INSERT INTO Pret (no_livre, No_adher, date_retour) VALUES (10, 2, '2026-04-04 10:29:00')",
        "UPDATE adher SET NbDocEmprunt = 1 WHERE no_int_adher = 2"},
       "Document already loaned"},
      {"set not to leave", {"UPDATE Livre SET dispo = '3' WHERE No_int_livre = 10"}, "Document forbidden to take out"},
      // The re-loan question would now be asked.
      {"lent to this member and back",
       {"INSERT INTO AdherDoc (Adher, no_livre, Date_Pret) VALUES (1, 10, '2026-03-14 10:29:00')",
        "UPDATE Livre SET TotalPret = 1, DernEmprunt = 1, DateDernPret = '2026-03-14 10:29:00' WHERE No_int_livre = 10"},
       "Document changed at another desk : loan it again"},
      {"member deleted", {"DELETE FROM adher WHERE no_int_adher = 1"}, "Member not found : loan refused"},
  };
  DialoguesPendantQuestion questions;
  platform::ui::setDialogs(&questions);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '2' WHERE No_int_livre = 10"));
    circulation::ReserverDocument(10, 2);
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '1' WHERE No_int_livre = 10"));
    QString apresAutrePoste;
    questions.pendant = [&] {
      auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
      platform::db::Transaction t(*autre);
      for (const char* sql : c.autrePoste) autre->exec(QString::fromUtf8(sql));
      t.commit();
      apresAutrePoste = instantane();
    };
    questions.answer(Answer::Yes);
    Lexoj21* d = preterA(QStringLiteral("1001"), QStringLiteral("500"));
    EXPECT_EQ(questions.lastMessage(), "Document reserved by another member. Do you already want to loan it ?");
    EXPECT_FALSE(questions.pendant);
    EXPECT_EQ(d->Message_erreur->text(), c.message);
    EXPECT_EQ(instantane(), apresAutrePoste);
    EXPECT_EQ(d->ListDocuments->count(), 0);
    EXPECT_TRUE(d->Cb_Doc->text().isEmpty());
    d->FinPret_Click();
    // Back as the case found it.
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '1', Emprunteur = 0, DatePret = NULL, NbreResa = 0, "
                                   "AdhResa1 = 0, TotalPret = 0 WHERE No_int_livre = 10"));
    for (const char* t : {"Pret", "reservation", "adher", "AdherDoc"})
      core::db().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    membre(1, QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("1001"));
    membre(2, QStringLiteral("Durand"), QStringLiteral("Paul"), QStringLiteral("1002"), QStringLiteral("J"));
  }
  platform::ui::setDialogs(&dialogs);
}

// The file itself holds one current loan per document.
TEST_F(LoanTest, TheFileRefusesASecondCurrentLoanOfADocument) {
  preterA(QStringLiteral("1001"), QStringLiteral("500"));
  EXPECT_THROW(core::db().exec(QStringLiteral("INSERT INTO Pret (no_livre, No_adher) VALUES (10, 2)")), platform::RuntimeError);
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM Pret")), 1);
}

// A failure at each write of the loan and of the return leaves every table as it was, and
// the desk reports no success.
TEST_F(LoanTest, FailureAtEachWriteStepChangesNothing) {
  struct Cas {
    QStringList evenements;
    bool pret, retour;
  } cas[] = {
      {{"UPDATE ON Livre"}, true, true},
      {{"INSERT ON Pret"}, true, false},
      {{"DELETE ON Pret"}, false, true},
      {{"INSERT ON AdherDoc"}, true, false},
      {{"UPDATE ON adher"}, true, true},
      {{"INSERT ON statistiques", "UPDATE ON statistiques"}, true, true},
      {{"DELETE ON reservation"}, true, false},
  };
  auto reserverEnTete = [&] {
    // Member 1 heads the queue, so the loan cancels a reservation too.
    if (nombre(QStringLiteral("SELECT COUNT(*) FROM reservation")) > 0) return;
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '2' WHERE No_int_livre = 10"));
    core::NoLivreCourant = 10;
    core::NoAdherentCourant = 1;
    circulation::ReserverDocument();
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '1' WHERE No_int_livre = 10"));
  };
  auto panne = [&](const Cas& c, bool active) {
    for (int i = 0; i < c.evenements.size(); ++i) {
      if (active)
        core::db().exec(QStringLiteral("CREATE TRIGGER panne%1 BEFORE %2 BEGIN SELECT RAISE(ABORT, 'panne'); END")
                            .arg(i)
                            .arg(c.evenements[i]));
      else
        core::db().exec(QStringLiteral("DROP TRIGGER panne%1").arg(i));
    }
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.evenements.join(QLatin1Char(',')).toStdString());
    reserverEnTete();
    if (c.pret) {
      panne(c, true);
      const QString avant = instantane();
      dialogs.clear();
      ouiSiDejaPrete();
      Lexoj21* d = preterA(QStringLiteral("1001"), QStringLiteral("500"));
      EXPECT_EQ(instantane(), avant);
      EXPECT_EQ(d->ListDocuments->count(), 0);
      EXPECT_FALSE(d->Information2->text().startsWith(QStringLiteral("Documents loaned")));
      ASSERT_FALSE(dialogs.log.isEmpty());  // the error is reported
      EXPECT_EQ(dialogs.log.last().buttons, Buttons::Ok);
      d->FinPret_Click();
      panne(c, false);
    }
    if (c.retour) {
      ouiSiDejaPrete();
      preterA(QStringLiteral("1001"), QStringLiteral("500"));
      ASSERT_EQ(livre(10, "dispo"), "2");
      panne(c, true);
      const QString lent = instantane();
      rendre(QStringLiteral("500"));
      EXPECT_EQ(instantane(), lent);
      EXPECT_FALSE(guichet()->Message_erreur->text().contains(QStringLiteral("OK")));
      panne(c, false);
      rendre(QStringLiteral("500"));
      ASSERT_EQ(livre(10, "dispo"), "1");
    }
  }
}

// A cataloguer's save of a document that the desk lends or takes back while her editor is
// open keeps what the desk did: the desk can then return it, lend it again, and does not take
// back twice what came back once.
TEST_F(LoanTest, AnEditorSaveKeepsTheLoanOrTheReturnMadeWhileItWasOpen) {
  struct SansNotice {
    SansNotice() { cataloguing::AfficherNoticeDocument = [](int) {}; }
    ~SansNotice() { cataloguing::AfficherNoticeDocument = {}; }
  } sansNotice;
  const auto ouvrirEditeur = [] {
    cataloguing::FermerEcransEditeur();
    shell::ModeDocument = QStringLiteral("M");
    core::NoLivreCourant = 10;
    cataloguing::Lexoj11* e = Screens::show<cataloguing::Lexoj11>();
    e->codeAuteur(1)->setTexte(QStringLiteral("Author"));
    return e;
  };
  const auto enregistrer = [](cataloguing::Lexoj11* e, const QString& sousTitre) {
    core::NoLivreCourant = 10;
    e->Stitre1->setText(sousTitre);
    e->Enregistrer_Click();
    return cataloguing::Rejet == 0;
  };

  cataloguing::Lexoj11* e = ouvrirEditeur();
  preterA(QStringLiteral("1001"), QStringLiteral("500"));
  ASSERT_TRUE(enregistrer(e, QStringLiteral("Chronique de 1830")));
  EXPECT_EQ(livre(10, "Stitre1").trimmed(), "Chronique de 1830");
  EXPECT_EQ(livre(10, "dispo"), "2");
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM Pret WHERE no_livre = 10 AND No_adher = 1")), 1);
  rendre(QStringLiteral("500"));
  EXPECT_EQ(guichet()->Message_erreur->text(), "Return of document : OK !!");
  EXPECT_EQ(livre(10, "dispo"), "1");
  ouiSiDejaPrete();
  preterA(QStringLiteral("1001"), QStringLiteral("500"));
  EXPECT_TRUE(guichet()->Message_erreur->text().isEmpty());
  EXPECT_EQ(livre(10, "dispo"), "2");

  e = ouvrirEditeur();
  rendre(QStringLiteral("500"));
  EXPECT_EQ(guichet()->Message_erreur->text(), "Return of document : OK !!");
  ASSERT_TRUE(enregistrer(e, QStringLiteral("Roman")));
  EXPECT_EQ(livre(10, "dispo"), "1");
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM Pret")), 0);
  rendre(QStringLiteral("500"));
  EXPECT_EQ(guichet()->Message_erreur->text(), "Document available in the Library");
  EXPECT_EQ(nombre(QStringLiteral("SELECT NbDocEmprunt FROM adher WHERE no_int_adher = 1")), 0);
}

}  // namespace
}  // namespace desktest

// The desk's lists write their days by hand: the same text as Qt's formats, in both
// editions, short and long years, at the edges of the four-digit years.
TEST(JourAfficheTest, WritesTheDayAsQtsFormatDoes) {
  const QString ancienne = core::Langue;
  for (const char* langue : {"1", "3"}) {
    core::Langue = QString::fromLatin1(langue);
    const bool fr = core::Francais();
    for (const QDate d : {QDate(2026, 3, 1), QDate(2026, 12, 31), QDate(2009, 1, 9), QDate(2000, 10, 5), QDate(1000, 1, 1),
                          QDate(999, 12, 31), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(5, 6, 7), QDate(-44, 3, 15)})
      for (const bool longue : {false, true}) {
        const QString format =
            (fr ? QStringLiteral("dd/MM/") : QStringLiteral("MM/dd/")) + (longue ? QStringLiteral("yyyy") : QStringLiteral("yy"));
        EXPECT_EQ(circulation::JourAffiche(d, longue), d.toString(format)) << langue << " " << qPrintable(d.toString());
      }
    EXPECT_EQ(circulation::JourAffiche(QDate(), true), QString());
  }
  core::Langue = ancienne;
}
