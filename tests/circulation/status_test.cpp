// The document status screen, a member's loans and reservations, a member's history, and
// the way these screens replace the desk and give it back as it was.

#include <gtest/gtest.h>

#include <QTest>

#include "circulation/lexoj21.h"
#include "circulation/lexoj21d.h"
#include "circulation/lexoj21e.h"
#include "circulation/lexoj21f.h"
#include "circulation/lexoj21i.h"
#include "circulation/lexoj21j.h"
#include "notice/lexoj21k.h"
#include "shell/patiencefrm.h"
#include "status_fixture.h"

namespace statustest {
namespace {

using circulation::Lexoj21E;
using circulation::Lexoj21F;
using circulation::Lexoj21J;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

// Adds members 1 to 3 (bar codes 9001 to 9003) before each test, and offers helpers that open the
// status screen on an entry and that write loan and history rows straight to the database.
class EtatTest : public StatusTest {
 protected:
  void SetUp() override {
    StatusTest::SetUp();
    membre(1, QStringLiteral("Dupont"), QStringLiteral("Anne"), QStringLiteral("9001"));
    membre(2, QStringLiteral("Martin"), QStringLiteral("Bruno"), QStringLiteral("9002"));
    membre(3, QStringLiteral("Petit"), QStringLiteral("Chloé"), QStringLiteral("9003"));
  }
  // Sets `core::Langue` before the screen is shown, so its texts come out in that edition: "3"
  // gives the English texts the tests expect and "1" the French ones. It then types the entry and
  // validates it, and returns the screen still loaded, so the caller must unload it.
  Lexoj21F* etat(const QString& entree, const QString& langue = QStringLiteral("3")) {
    core::Langue = langue;
    auto* f = Screens::show<Lexoj21F>();
    f->CodeBarre->setText(entree);
    f->Entree_Click();
    return f;
  }
  // Writes both sides of a loan: a Pret row with its own return date, and the Livre fields that
  // mark the document lent to `membre` from `date` for 21 days.
  void pret(long long doc, long long membre, const char* date, const char* retour) {
    core::AjouterLigne(QStringLiteral("Pret"), {{"no_livre", doc}, {"No_adher", membre}, {"date_retour", QString::fromUtf8(retour)}});
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '2', Emprunteur = ?, DatePret = ?, \"DuréePret\" = 21 "
                                   "WHERE No_int_livre = ?"),
                    {membre, QString::fromUtf8(date), doc});
  }
  // Each AdherDoc row stands for one past loan; these rows feed both the document's history button
  // and the member's history screen.
  void historique(long long doc, long long membre, const char* date) {
    core::AjouterLigne(QStringLiteral("AdherDoc"), {{"Adher", membre}, {"no_livre", doc}, {"Date_Pret", QString::fromUtf8(date)}});
  }
};

// Each case starts again from document 1 alone, applies its SQL, and compares the five status
// lines in the chosen edition.
TEST_F(EtatTest, DocumentStatusLinesInBothEditions) {
  struct Cas {
    const char* nom;
    const char* sql;  // applied to document 1 ("Titre", "Auteur", bar code 123)
    const char* langue;
    QStringList attendu;  // InfoDoc2, InfoDoc3, InfoPret1, InfoPret2, InfoPret3
  };
  // The author is padded to 50 characters after "By " or "de ", while the title line (InfoDoc1) is
  // padded to 60.
  const QString de = core::Pad(QStringLiteral("Auteur"), 50);
  // In "on loan", the return date 03/22/26 is DatePret 03/01/26 plus DuréePret 21 days. Dates are
  // month first in edition "3" and day first in edition "1" (22/03/26).
  const Cas cas[] = {
      {"never lent", "", "3", {"By " + de, "    No 123", "", "Available", "Total number of loans :  0"}},
      {"never lent fr", "", "1", {"de " + de, "    No 123", "", "Disponible", "Nombre total de prêts :  0"}},
      {"on loan",
       "UPDATE Livre SET dispo = '2', Emprunteur = 1, DatePret = '2026-03-01 10:00:00', \"DuréePret\" = 21, "
       "DernEmprunt = 2, DateDernPret = '2026-02-10 09:00:00', TotalPret = 7",
       "3",
       {"By " + de, "    No 123", "Last borrower : Bruno Martin        the 02/10/26",
        "Loaned at Anne Dupont   the 03/01/26     Back the 03/22/26", "Total number of loans :  7"}},
      {"on loan fr",
       "UPDATE Livre SET dispo = '2', Emprunteur = 1, DatePret = '2026-03-01 10:00:00', \"DuréePret\" = 21, "
       "DernEmprunt = 2, DateDernPret = '2026-02-10 09:00:00', TotalPret = 7",
       "1",
       {"de " + de, "    No 123", "Dernier Emprunteur : Bruno Martin         le 10/02/26",
        "Emprunté par Anne Dupont    le 01/03/26     Retour le 22/03/26", "Nombre total de prêts :  7"}},
      // Members who have left are named by their number.
      {"borrowers who left",
       "UPDATE Livre SET dispo = '2', Emprunteur = 41, DatePret = '2026-03-01 10:00:00', \"DuréePret\" = 21, "
       "DernEmprunt = 42, DateDernPret = '2026-02-10 09:00:00'",
       "3",
       {"By " + de, "    No 123", "Last borrower : 42        the 02/10/26", "Loaned at 41   the 03/01/26     Back the 03/22/26",
        "Total number of loans :  0"}},
      {"may not leave, no bar code", "UPDATE Livre SET dispo = '3', codbarre = NULL, DernEmprunt = 0", "3",
       {"By " + de, "", "", "No take out", "Total number of loans :  0"}},
      {"may not leave fr", "UPDATE Livre SET dispo = '3'", "1",
       {"de " + de, "    No 123", "", "Interdit de sortie", "Nombre total de prêts :  0"}},
      {"other availability", "UPDATE Livre SET dispo = ' '", "3",
       {"By " + de, "    No 123", "", "", "Total number of loans :  0"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Both tables are emptied so that the title lookup of each case finds only the document it has
    // just created.
    core::db().exec(QStringLiteral("DELETE FROM Livre"));
    core::db().exec(QStringLiteral("DELETE FROM cllti"));
    document(1, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("123"));
    // An empty `sql` leaves the document as created, never lent.
    if (*c.sql) core::db().exec(QString::fromUtf8(c.sql));
    // The screen reads other members (the borrower and the last borrower). The check after the
    // lookup shows that the desk's current member stays 3 all the same.
    core::NoAdherentCourant = 3;
    Lexoj21F* f = etat(QStringLiteral("Titre"), QString::fromUtf8(c.langue));
    EXPECT_EQ(f->Message_erreur->text(), "");
    EXPECT_EQ(f->InfoDoc1->text(), core::Pad(QStringLiteral("Titre"), 60));
    EXPECT_EQ((QStringList{f->InfoDoc2->text(), f->InfoDoc3->text(), f->InfoPret1->text(), f->InfoPret2->text(),
                           f->InfoPret3->text()}),
              c.attendu);
    // A successful lookup also clears the entry, ready for the next scan.
    EXPECT_EQ(f->CodeBarre->text(), "");
    EXPECT_EQ(core::NoAdherentCourant, 3);
    // Unloading makes the next case show a fresh screen rather than one left over from the
    // previous case.
    Screens::unload<Lexoj21F>();
  }
}

TEST_F(EtatTest, LookUpsOfTheStatusScreen) {
  document(1, QStringLiteral("Le jardin"), QStringLiteral("A"), QStringLiteral("111"));
  document(2, QStringLiteral("Jardins d'hiver"), QStringLiteral("B"), QStringLiteral("222"));
  document(3, QStringLiteral("Mer"), QStringLiteral("C"), QStringLiteral("333"));
  // Any modal screen fails the test here, because an exact bar code match must show the document
  // without opening the chooser.
  Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "chooser shown"; });
  Lexoj21F* f = etat(QStringLiteral("222"));
  EXPECT_EQ(f->windowTitle(), "Document status");
  EXPECT_EQ(f->Label1->text(), "Nbr or document title");
  EXPECT_EQ(f->InfoDoc1->text().trimmed(), "Jardins d'hiver");
  EXPECT_EQ(f->document(), 2);
  // One title is shown at once; the scanner's carriage return validates as Enter does.
  f->CodeBarre->setText(QStringLiteral("mer"));
  QTest::keyClick(f->CodeBarre, Qt::Key_Return);
  EXPECT_EQ(f->InfoDoc1->text().trimmed(), "Mer");
  // Not found: the message line, the entry cleared, the document last shown kept.
  f->CodeBarre->setText(QStringLiteral("999"));
  f->Entree_Click();
  EXPECT_EQ(f->Message_erreur->text(), "No document with this bar code 999");
  EXPECT_EQ(f->CodeBarre->text(), "");
  // The leading space is not part of the name shown in the message, "Zzz".
  f->CodeBarre->setText(QStringLiteral(" Zzz"));
  f->Entree_Click();
  EXPECT_EQ(f->Message_erreur->text(), "No document with the name Zzz");
  EXPECT_EQ(f->CodeBarre->text(), "");
  EXPECT_EQ(f->document(), 3);
  // Several titles: the chooser in the status context.
  Screens::setModalDriver([](QWidget* w) {
    // The driver stands in for the user of the chooser: it checks that the chooser was opened in
    // the status context, then picks the first of the two titles.
    auto* d = qobject_cast<circulation::Lexoj21D*>(w);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(cataloguing::ContexteChoix, circulation::kChoixEtat);
    ASSERT_EQ(d->ListeDocuments->count(), 2);
    d->ListeDocuments->setCurrentRow(0);  // in title-key order: JARDIN, JARDINS D HIVER
    d->SSCommand1_Click();
  });
  // "jardin" matches both "Le jardin" and "Jardins d'hiver", so the chooser opens.
  f->CodeBarre->setText(QStringLiteral("jardin"));
  f->Entree_Click();
  EXPECT_EQ(f->Message_erreur->text(), "");
  EXPECT_EQ(f->InfoDoc1->text().trimmed(), "Le jardin");
  // Too long a bar code.
  dialogs.answer(Answer::Ok);
  // 21 characters, one more than the 20 allowed.
  f->CodeBarre->setText(QString(21, QLatin1Char('2')));
  f->Entree_Click();
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(dialogs.lastMessage(), "Bar code too long : 20 characters maximum");
  EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
  // The rejected bar code does not replace the document shown, "Le jardin" (number 1).
  EXPECT_EQ(f->document(), 1);
  // Stored text is shown as typed, with no code-page conversion.
  document(4, QStringLiteral("Œuvres – “choisies” à 5 €"), QStringLiteral("Søren"), QStringLiteral("444"));
  f->CodeBarre->setText(QStringLiteral("444"));
  f->Entree_Click();
  EXPECT_EQ(f->InfoDoc1->text(), core::Pad(QStringLiteral("Œuvres – “choisies” à 5 €"), 60));
  EXPECT_EQ(f->InfoDoc2->text(), "By " + core::Pad(QStringLiteral("Søren"), 50));
}

// Each queue line carries its member: after a cancel, the line below cancels its own
// member, and a member who has left can be taken out of the queue.
TEST_F(EtatTest, CancellingFromTheStatusScreen) {
  document(1, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("123"));
  // A document must be lent before it can be reserved; member 3 holds it.
  preteA(1, 3);
  // One day apart, so the three requests get distinct dates (03/15, 03/16, 03/17) and the queue
  // order follows them.
  for (long long m : {1, 2, 3}) {
    avancer(60 * 24);
    circulation::ReserverDocument(1, m);
  }
  // With member 2 gone, its line names it by number ("Reserved by 2").
  core::db().exec(QStringLiteral("DELETE FROM adher WHERE no_int_adher = 2"));
  Lexoj21F* f = etat(QStringLiteral("123"));
  EXPECT_EQ(lignes(f->Liste_reservation), (QStringList{"Reserved by Anne Dupont the 03/15/26", "Reserved by 2 the 03/16/26",
                                                       "Reserved by Chloé Petit the 03/17/26"}));
  EXPECT_EQ(f->Suppr_reservation->text(), "Suppress a reservation");
  // Clearing both the selection and the current row leaves no line chosen, so the click below must
  // change nothing.
  f->Liste_reservation->clearSelection();
  f->Liste_reservation->setCurrentRow(-1);
  f->Suppr_reservation_Click();  // no line selected: nothing
  EXPECT_EQ(file(1).lignes, (std::vector<long long>{1, 2, 3}));
  // Row 1 is member 2, the member who left; cancelling removes that member's row.
  f->Liste_reservation->setCurrentRow(1);
  f->Suppr_reservation_Click();
  EXPECT_EQ(file(1).lignes, (std::vector<long long>{1, 3}));
  EXPECT_EQ(f->Liste_reservation->count(), 2);
  // Row 1 is now Chloé Petit (member 3): the second cancel takes out member 3, the member of the
  // line, and not member 2 again.
  f->Liste_reservation->setCurrentRow(1);
  f->Suppr_reservation_Click();
  EXPECT_EQ(file(1).lignes, (std::vector<long long>{1}));
  // NbreResa follows the rows: three requests minus two cancels gives 1.
  EXPECT_EQ(file(1).nombre, 1);
  EXPECT_EQ(lignes(f->Liste_reservation), QStringList{"Reserved by Anne Dupont the 03/15/26"});
  // Shown again, the queue is what is stored.
  f->CodeBarre->setText(QStringLiteral("123"));
  f->Entree_Click();
  EXPECT_EQ(lignes(f->Liste_reservation), QStringList{"Reserved by Anne Dupont the 03/15/26"});
}

TEST_F(EtatTest, TheHistoryButtonListsTheBorrowers) {
  document(1, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("123"));
  document(2, QStringLiteral("Autre"), QStringLiteral("Auteur"), QStringLiteral("456"));
  Lexoj21F* f = etat(QStringLiteral("123"), QStringLiteral("1"));
  // In the French edition the button reads "Hist.".
  EXPECT_EQ(f->Historique->text(), "Hist.");
  // With no AdherDoc row, the history screen must not open; a question box with OK and Cancel is
  // raised instead.
  Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "history shown"; });
  dialogs.answer(Answer::Ok);
  f->Historique_Click();
  ASSERT_EQ(dialogs.log.size(), 1);
  EXPECT_EQ(dialogs.log[0].text, "Le document n'est jamais sorti !");
  EXPECT_EQ(dialogs.log[0].icon, Icon::Question);
  EXPECT_EQ(dialogs.log[0].buttons, Buttons::OkCancel);

  // Two past loans of document 1 and one of document 2; only document 1's two borrowers must be
  // listed.
  historique(1, 1, "2026-01-05 10:00:00");
  historique(1, 2, "2026-02-05 10:00:00");
  historique(2, 3, "2026-02-06 10:00:00");
  QStringList vues;
  Screens::setModalDriver([&](QWidget* w) {
    auto* k = qobject_cast<notice::Lexoj21K*>(w);
    ASSERT_NE(k, nullptr);
    // The waiting screen is already gone when the history list is shown.
    EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
    vues = lignes(k->Liste_adherents);
    EXPECT_TRUE(testsupport::lignesEntieres(k->Liste_adherents));  // the loan dates whole
    // Closing the history ends the modal run, so `Historique_Click` returns.
    k->Retour_Click();
  });
  f->Historique_Click();
  ASSERT_EQ(vues.size(), 2);
  // Newest first: Martin (02/05) comes before Dupont (01/05), whose French day-first date reads
  // 05/01/2026.
  EXPECT_TRUE(vues[0].startsWith("Martin, Bruno")) << vues[0].toStdString();
  EXPECT_TRUE(vues[1].endsWith("05/01/2026")) << vues[1].toStdString();
  // The status screen stays shown once the history is closed.
  EXPECT_TRUE(f->isVisible());
}

TEST_F(EtatTest, MemberLoansAndReservations) {
  // The fifth argument is the document's type letter, the one that leads each line and is counted
  // in NbEmprunts. The title is longer than the 27 characters kept on a loan line.
  document(1, QStringLiteral("Un titre bien plus long que vingt-sept"), QStringLiteral("Auteur au nom assez long"),
           QStringLiteral("1"), QStringLiteral("B"));
  document(2, QStringLiteral("Disque"), QStringLiteral("Chanteur"), QStringLiteral("2"), QStringLiteral("D"));
  document(4, QStringLiteral("Sans date"), QStringLiteral("X"), QStringLiteral("4"));
  document(5, QStringLiteral("Réservé 1"), QStringLiteral("Y"), QStringLiteral("5"), QStringLiteral("V"));
  document(6, QStringLiteral("Réservé 2"), QStringLiteral("Z"), QStringLiteral("6"), QStringLiteral("C"));
  pret(2, 1, "2026-03-05 10:00:00", "2026-03-26 10:00:00");
  pret(1, 1, "2026-03-01 10:00:00", "2026-03-22 10:00:00");
  // Document 99 has a Pret row but no Livre row, so its line carries only its number and return
  // date.
  pret(99, 1, "2026-03-02 10:00:00", "2026-03-23 10:00:00");  // the document was deleted since
  // This Pret row is for document 4, whose Livre row was never marked lent; the expected list has
  // no line for it.
  core::AjouterLigne(QStringLiteral("Pret"), {{"no_livre", 4}, {"No_adher", 1}, {"date_retour", "2026-03-30 10:00:00"}});
  preteA(5, 2);
  preteA(6, 2);
  // Document 6 is reserved now, and document 5 a day later by member 1 and then member 2. Member
  // 1's lines are therefore dated 03/14 and 03/15.
  circulation::ReserverDocument(6, 1);
  avancer(60 * 24);
  circulation::ReserverDocument(5, 1);
  circulation::ReserverDocument(5, 2);
  circulation::NbPretsLivres = 9;  // the desk's counts are its own

  core::NoAdherentCourant = 1;
  const circulation::ComptesPrets c = circulation::AfficherEtatPretsAdherent();
  EXPECT_EQ(c.livres, 1);
  EXPECT_EQ(c.disques, 1);
  EXPECT_EQ(circulation::NbPretsLivres, 9);
  Lexoj21E* e = Screens::show<Lexoj21E>();
  EXPECT_EQ(e->windowTitle(), "Status of doc. taken out");
  EXPECT_EQ(e->Label1->text(),
            "         Title                                                              Author                 Take out the     Return the");
  EXPECT_EQ(e->Label2->text(),
            "         Title                                                              Author                 Reserved the     ");
  EXPECT_EQ(e->NomAdherent->text(), "Anne Dupont                  Adult member");
  EXPECT_EQ(e->NbEmprunts->text(), "Loaned documents : B  1   D  1   C  0   V  0");
  // The lines come in return-date order (03/22, 03/23, 03/26), not in the order the loans were
  // written. Titles are cut to 27 characters and authors to 18.
  EXPECT_EQ(lignes(e->ListeDocuments),
            (QStringList{"B A Un titre bien plus long que  Auteur au nom asse  03/01/26   03/22/26", "99   03/23/26",
                         "D A " + core::Pad("Disque", 27) + "  " + core::Pad("Chanteur", 18) + "  03/05/26   03/26/26"}));
  // Reservation lines are in request order, with the document's type letter ahead of the title.
  EXPECT_EQ(lignes(e->Liste_reservation),
            (QStringList{"C A " + core::Pad("Réservé 2", 27) + "  " + core::Pad("Z", 18) + "  03/14/26",
                         "V A " + core::Pad("Réservé 1", 27) + "  " + core::Pad("Y", 18) + "  03/15/26"}));

  // Each line cancels the member's reservation of its own document.
  e->Liste_reservation->setCurrentRow(0);
  // Row 0 is document 6: its queue empties, while document 5 keeps members 1 and 2.
  e->Suppr_reservation_Click();
  EXPECT_EQ(file(6).lignes, std::vector<long long>{});
  EXPECT_EQ(file(5).lignes, (std::vector<long long>{1, 2}));
  // Document 5's line is now row 0. Cancelling it takes member 1 out, and member 2 moves up to
  // slot 1 (`places[0]`).
  e->Liste_reservation->setCurrentRow(0);
  e->Suppr_reservation_Click();
  EXPECT_EQ(file(5).lignes, std::vector<long long>{2});
  EXPECT_EQ(file(5).places[0], 2);
  EXPECT_EQ(e->Liste_reservation->count(), 0);

  // French edition.
  Screens::unload<Lexoj21E>();
  // In French the book letter reads L in the counts, and dates are day first.
  core::Langue = QStringLiteral("1");
  circulation::AfficherEtatPretsAdherent();
  e = Screens::show<Lexoj21E>();
  EXPECT_EQ(e->windowTitle(), "Etat des prêts d'un adhérent");
  EXPECT_EQ(e->Label1->text(),
            "         Titre                                                              Auteur                     Prêté le           Retour le");
  EXPECT_EQ(e->Label2->text(),
            "         Titre                                                              Auteur                    Réservé le          ");
  EXPECT_EQ(e->NbEmprunts->text(), "Documents empruntés : L  1   D  1   C  0   V  0");
  EXPECT_EQ(e->Suppr_reservation->text(), "Suppression de réservation");
  EXPECT_EQ(e->ListeDocuments->item(0)->text().right(19), "01/03/26   22/03/26");
}

TEST_F(EtatTest, MemberHistoryNewestFirst) {
  document(1, QStringLiteral("Un titre bien plus long que trente-quatre lettres"), QStringLiteral("Un auteur au nom bien trop long"),
           QStringLiteral("1"), QStringLiteral("B"));
  document(2, QStringLiteral("Disque"), QStringLiteral("Chanteur"), QStringLiteral("2"), QStringLiteral("D"));
  historique(1, 1, "2026-01-05 10:00:00");
  historique(2, 1, "2026-02-01 10:00:00");
  historique(1, 1, "2026-03-01 10:00:00");
  historique(99, 1, "2025-12-01 10:00:00");
  historique(2, 2, "2026-03-02 10:00:00");
  int count = 0;
  // Only member 1's four rows count (member 2's row is left out), and the same number is stored in
  // `core::NbTrouves`.
  EXPECT_EQ(circulation::OuvrirHistoriqueAdherent(1, count), 4);
  EXPECT_EQ(core::NbTrouves, 4);
  circulation::AfficherHistoriqueAdherent();
  Lexoj21J* j = Screens::show<Lexoj21J>();
  EXPECT_EQ(j->windowTitle(), "Take off History");
  EXPECT_EQ(j->SSCommand1->text(), "Back");
  // History lines cut titles to 34 characters and authors to 24, wider than the 27 and 18 of the
  // loans screen.
  const QString un = "B A Un titre bien plus long que trente Un auteur au nom bien tr ";
  const QString deux = "D A " + core::Pad("Disque", 34) + " " + core::Pad("Chanteur", 24) + " ";
  EXPECT_EQ(lignes(j->Liste_documents),
            (QStringList{un + "03/01/2026", deux + "02/01/2026", un + "01/05/2026", "99 12/01/2025"}));
  EXPECT_TRUE(testsupport::lignesEntieres(j->Liste_documents));  // author and date without scrolling
  Screens::unload<Lexoj21J>();
  core::Langue = QStringLiteral("1");
  circulation::OuvrirHistoriqueAdherent(1, count);
  circulation::AfficherHistoriqueAdherent();
  j = Screens::show<Lexoj21J>();
  EXPECT_EQ(j->windowTitle(), "Historique des prêts");
  // In French the newest line ends with the day-first date 01/03/2026.
  EXPECT_EQ(j->Liste_documents->item(0)->text(), un + "01/03/2026");
}

// The status screens replace the desk and give it back with its member, lines and list; the
// reservation screen, modal, reserves for the desk's member.
TEST_F(EtatTest, TheDeskComesBackAsItWas) {
  document(1, QStringLiteral("Titre"), QStringLiteral("Auteur"), QStringLiteral("123"));
  preteA(1, 3);
  // Entering bar code 9001 on the desk opens member 1. The identity line is kept to compare with
  // the desk once each screen hands it back.
  auto* d = guichet();
  saisir(d, QStringLiteral("9001"));
  ASSERT_EQ(circulation::NoAdherentOuvert, 1);
  const QString identite = d->Information1->text();

  // The status button hides the desk and shows the status screen in its place.
  d->Command3D3_Click();
  EXPECT_FALSE(d->isVisible());
  auto* f = Screens::get<Lexoj21F>();
  EXPECT_TRUE(f->isVisible());
  f->CodeBarre->setText(QStringLiteral("123"));
  f->Entree_Click();
  // Going back unloads the status screen and shows the desk again, with its identity line
  // unchanged.
  f->Retour_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj21F>());
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->Information1->text(), identite);

  // The current member is set to 2, but the reservation screen must take member 1, the member open
  // on the desk.
  core::NoAdherentCourant = 2;
  Screens::setModalDriver([&](QWidget* w) {
    auto* i = qobject_cast<circulation::Lexoj21I*>(w);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->adherent(), 1);
    i->Retour_Click();
  });
  // The reservation screen runs modally; the driver closes it, and it is unloaded afterwards.
  d->Command3D4_Click();
  EXPECT_FALSE(Screens::isLoaded<circulation::Lexoj21I>());

  // The desk is hidden by hand, then each screen's back button must show it again with the same
  // member open.
  for (int ecran = 0; ecran < 2; ++ecran) {
    d->hide();
    if (ecran == 0) {
      Screens::show<Lexoj21E>()->Retour_Click();
    } else {
      Screens::show<Lexoj21J>()->SSCommand1_Click();
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->Information1->text(), identite);
    EXPECT_EQ(circulation::NoAdherentOuvert, 1);
  }

  // These screens read other members (the borrower, the queue): the next loan still goes to
  // the member the desk shows.
  document(2, QStringLiteral("Autre"), QStringLiteral("Auteur"), QStringLiteral("456"));
  // Member 2 queues for document 1, so the status screen below reads member 2 as well as borrower
  // 3.
  circulation::ReserverDocument(1, 2);
  d->Command3D3_Click();
  f = Screens::get<Lexoj21F>();
  f->CodeBarre->setText(QStringLiteral("123"));
  f->Entree_Click();
  ASSERT_EQ(f->Liste_reservation->count(), 1);
  f->Retour_Click();
  // Current member 3 is document 1's borrower; the next loan must still go to member 1, the member
  // the desk shows.
  core::NoAdherentCourant = 3;
  preter(d, QStringLiteral("456"));
  EXPECT_EQ(nombre(QStringLiteral("SELECT No_adher FROM Pret WHERE no_livre = 2")), 1);
  EXPECT_EQ(livre(2, "Emprunteur"), "1");
}

}  // namespace
}  // namespace statustest
