// The desk driven as a librarian drives it: cards and names open members, the choosers,
// the entry rules of both fields, the states, the duration box and "FIN".

#include "circulation/lexoj21c.h"
#include "circulation/lexoj21d.h"
#include "circulation/loans.h"
#include "desk_fixture.h"

#include <QLayout>
#include <QTest>

#include "platform/ui/largeur_lignes.h"

using platform::ui::Answer;
using platform::ui::Icon;

namespace desktest {
namespace {

using circulation::Lexoj21C;
using circulation::Lexoj21D;

class Desk : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    membre(1, QStringLiteral("Martin"), QStringLiteral("Anne"), QStringLiteral("12345"));
    membre(2, QStringLiteral("Dupont"), QStringLiteral("Jean"), QStringLiteral("777"), QStringLiteral("C"));
    membre(3, QStringLiteral("Dupont"), QStringLiteral("Marie"), QStringLiteral("778"), QStringLiteral("J"));
    document(10, QStringLiteral("Le rouge et le noir"), QStringLiteral("Stendhal"), QStringLiteral("500"));
    document(11, QStringLiteral("Rouge Brésil"), QStringLiteral("Rufin"), QStringLiteral("501"), QStringLiteral("V"));
    document(12, QStringLiteral("Nadja"), QStringLiteral("Breton"), QStringLiteral("12345"));
  }
};

TEST_F(Desk, CardOpensTheMemberWithItsLinesAndState) {
  core::db().exec(QStringLiteral("UPDATE adher SET NomRespon = 'Lebrun', Message = 'Carte perdue' WHERE no_int_adher = 2"));
  Lexoj21* d = guichet();
  EXPECT_FALSE(d->Cb_Doc->isEnabled());
  EXPECT_TRUE(d->Command3D4->isEnabled());
  saisir(d, QStringLiteral("777"));
  EXPECT_EQ(d->Information1->text(), "Jean Dupont     Responsible : Lebrun");
  EXPECT_EQ(d->Information2->text(), "Loaned documents : B  0   D  0   C  0   V  0");
  EXPECT_EQ(d->Information3->text(), "Carte perdue");
  EXPECT_EQ(circulation::NoAdherentOuvert, 2);
  EXPECT_FALSE(d->Cb_Adher_Doc->isEnabled());
  EXPECT_FALSE(d->Entree1->isEnabled());
  EXPECT_TRUE(d->Cb_Doc->isEnabled());
  EXPECT_TRUE(d->Entree2->isDefault());
  EXPECT_TRUE(d->FinPret->isEnabled());

  // Loans listed in due-date order, counted per medium; "FIN" clears everything.
  d->DureePret2->setText(QStringLiteral("30"));
  preter(d, QStringLiteral("500"));
  d->DureePret2->setText(QStringLiteral("10"));
  preter(d, QStringLiteral("501"));
  d->FinPret_Click();
  EXPECT_TRUE(d->Cb_Adher_Doc->isEnabled());
  EXPECT_FALSE(d->Command3D4->isEnabled());
  EXPECT_EQ(d->ListDocuments->count(), 0);
  EXPECT_TRUE(d->Information1->text().isEmpty());
  EXPECT_EQ(circulation::NoAdherentOuvert, 0);
  saisir(d, QStringLiteral("777"));
  ASSERT_EQ(d->ListDocuments->count(), 2);
  EXPECT_TRUE(d->ListDocuments->item(0)->text().startsWith(QStringLiteral("V A Rouge Brésil")));
  EXPECT_EQ(d->Information2->text(), "Loaned documents : B  1   D  0   C  0   V  1");

  // Another member's counts start from 0; a late fee is only a warning.
  d->FinPret_Click();
  core::db().exec(QStringLiteral("UPDATE adher SET ValidCotis = '2026-03-13' WHERE no_int_adher = 1"));
  saisir(d, QStringLiteral("12345"));
  EXPECT_EQ(d->Information1->text(), "Anne Martin                  Adult member");
  EXPECT_EQ(d->Information2->text(), "Loaned documents : B  0   D  0   C  0   V  0");
  EXPECT_EQ(d->Message_erreur->text(), "Fees in late");
  EXPECT_TRUE(d->Cb_Doc->isEnabled());
}

TEST_F(Desk, FrenchCaptionsAndIdentity) {
  Lexoj21* d = guichet(QStringLiteral("1"));
  EXPECT_EQ(d->Label5->text(), "Prêt => N° ou Nom adhérent");
  EXPECT_EQ(d->Command3D4->text(), "Reserv.");
  EXPECT_EQ(d->Cotis->text(), "Cotis.");
  EXPECT_EQ(d->Label2->text(),
            "         Titre                                                              Auteur                     Prêté le           Retour le");
  saisir(d, QStringLiteral("778"));
  EXPECT_EQ(d->Information1->text(), "Marie Dupont                  Adhérent jeune");
  EXPECT_EQ(d->Information2->text(), "Documents empruntés : L  0   D  0   C  0   V  0");
}

TEST_F(Desk, CodeOfAMemberAndADocumentOpensTheMember) {
  Lexoj21* d = guichet();
  saisir(d, QStringLiteral("12345"));
  EXPECT_EQ(circulation::NoAdherentOuvert, 1);
  EXPECT_EQ(livre(12, "dispo"), "1");
}

TEST_F(Desk, CardHeldBySeveralMembersOpensTheChooser) {
  core::db().exec(QStringLiteral("UPDATE adher SET CodeBarre = '777' WHERE no_int_adher = 3"));
  Lexoj21* d = guichet();
  saisir(d, QStringLiteral("12345"));
  d->FinPret_Click();
  QStringList lignes;
  Screens::setModalDriver([&](QWidget* w) {
    auto* c = qobject_cast<Lexoj21C*>(w);
    ASSERT_NE(c, nullptr);
    for (int i = 0; i < c->ListeAdherents->count(); ++i) lignes << c->ListeAdherents->item(i)->text();
    c->ListeAdherents->setCurrentRow(1);
    c->SSCommand1_Click();
  });
  saisir(d, QStringLiteral("777"));
  EXPECT_EQ(lignes, QStringList({"Dupont, Jean", "Dupont, Marie"}));
  EXPECT_EQ(circulation::NoAdherentOuvert, 3);
  EXPECT_EQ(d->Information1->text(), "Marie Dupont                  Children member");
}

// The member form takes cards with letters: the desk finds them too, typed, in either case,
// or scanned, before it reads the text as a name or a title.
TEST_F(Desk, ACardWithLettersOpensItsMember) {
  membre(4, QStringLiteral("Leroy"), QStringLiteral("Paul"), QStringLiteral("A001"));
  membre(5, QStringLiteral("Roux"), QStringLiteral("Lea"), QStringLiteral("CARTE 12"));
  Lexoj21* d = guichet();
  for (const char* carte : {"A001", "a001 ", "CARTE 12"}) {
    SCOPED_TRACE(carte);
    saisir(d, QString::fromUtf8(carte));
    EXPECT_EQ(circulation::NoAdherentOuvert, QString::fromUtf8(carte).startsWith('C', Qt::CaseInsensitive) ? 5 : 4);
    EXPECT_TRUE(d->Message_erreur->text().isEmpty());
    d->FinPret_Click();
  }
  d->Cb_Adher_Doc->setText(QStringLiteral("A001\r"));
  EXPECT_EQ(circulation::NoAdherentOuvert, 4);
  d->FinPret_Click();
  // Names and titles as before.
  saisir(d, QStringLiteral("mart"));
  EXPECT_EQ(circulation::NoAdherentOuvert, 1);
  d->FinPret_Click();
  saisir(d, QStringLiteral("A002"));
  EXPECT_EQ(circulation::NoAdherentOuvert, 0);
  EXPECT_EQ(d->Message_erreur->text(), "No member or document with this name A002");
}

TEST_F(Desk, NamesOpenMembersOrReturnTitles) {
  Lexoj21* d = guichet();
  // One member.
  saisir(d, QStringLiteral("mart"));
  EXPECT_EQ(circulation::NoAdherentOuvert, 1);
  preter(d, QStringLiteral("500"));
  d->FinPret_Click();

  // Several: the chooser, and homonyms picked there do nothing.
  membre(4, QStringLiteral("Dupont"), QStringLiteral("Marie"), QStringLiteral("779"));
  int vus = 0;
  Screens::setModalDriver([&](QWidget* w) {
    auto* c = qobject_cast<Lexoj21C*>(w);
    ASSERT_NE(c, nullptr);
    ++vus;
    EXPECT_EQ(c->ListeAdherents->count(), 3);
    c->ListeAdherents->setCurrentRow(2);
    c->SSCommand1_Click();
    EXPECT_TRUE(Screens::isLoaded<Lexoj21C>());
    c->SSCommand2_Click();
  });
  saisir(d, QStringLiteral("Dupont"));
  EXPECT_EQ(vus, 1);
  EXPECT_EQ(circulation::NoAdherentOuvert, 0);

  // No member: the title is returned.
  Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "chooser shown"; });
  saisir(d, QStringLiteral("le rouge et"));
  EXPECT_EQ(d->Message_erreur->text(), "Return of document : OK !!");
  EXPECT_EQ(livre(10, "dispo"), "1");

  // Nothing at all.
  saisir(d, QStringLiteral("Zzz' %_"));
  EXPECT_EQ(d->Message_erreur->text(), "No member or document with this name Zzz' %_");
  EXPECT_TRUE(d->Cb_Adher_Doc->text().isEmpty());
  saisir(d, QStringLiteral("999"));
  EXPECT_EQ(d->Message_erreur->text(), "No member or document for that bar code 999");

  // A name with an empty key finds nothing: no member, and not every title either.
  for (const QString& vide : {QStringLiteral("'''"), QStringLiteral("' '")}) {
    saisir(d, vide);
    EXPECT_EQ(d->Message_erreur->text(), QStringLiteral("No member or document with this name ") + vide);
  }
  EXPECT_EQ(livre(10, "dispo"), "1");
  saisir(d, QStringLiteral("mart"));
  preter(d, QStringLiteral("'''"));
  EXPECT_EQ(d->Message_erreur->text(), "No document with this name '''");
}

TEST_F(Desk, TitleInTheDocumentFieldGoesThroughTheChooser) {
  document(13, QStringLiteral("Rouge et or"), QStringLiteral("Colette"), QStringLiteral("502"), QStringLiteral("D"));
  Lexoj21* d = guichet();
  saisir(d, QStringLiteral("12345"));
  QStringList lignes;
  Screens::setModalDriver([&](QWidget* w) {
    auto* c = qobject_cast<Lexoj21D*>(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(circulation::ContexteChoix, circulation::kChoixPret);
    for (int i = 0; i < c->ListeDocuments->count(); ++i) lignes << c->ListeDocuments->item(i)->text();
    EXPECT_TRUE(testsupport::lignesEntieres(c->ListeDocuments));  // titles and authors whole
    c->ListeDocuments->setCurrentRow(int(lignes.size()) - 1);
    c->SSCommand1_Click();
  });
  preter(d, QStringLiteral("rouge"));
  ASSERT_EQ(lignes.size(), 3);
  // Title on 35, six blanks, author on 25, as stored on their fixed widths.
  auto ligne = [](const char* debut, const QString& titre, const QString& auteur) {
    return QString::fromUtf8(debut) + core::Pad(titre, 35) + core::Space(6) + core::Pad(auteur, 25);
  };
  EXPECT_EQ(lignes[0], ligne("V A ", QStringLiteral("Rouge Brésil"), QStringLiteral("Rufin")));
  EXPECT_EQ(lignes[2], ligne("D A ", QStringLiteral("Rouge et or"), QStringLiteral("Colette")));
  EXPECT_EQ(livre(13, "dispo"), "2");
  EXPECT_EQ(d->ListDocuments->count(), 1);

  // The search filter applies to the chooser's lines.
  core::FiltreSupport = 3;
  lignes.clear();
  preter(d, QStringLiteral("rouge"));
  EXPECT_EQ(lignes, QStringList({ligne("V A ", QStringLiteral("Rouge Brésil"), QStringLiteral("Rufin"))}));

  // One title is lent at once; none is told.
  Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "chooser shown"; });
  preter(d, QStringLiteral("  le rouge et le"));
  EXPECT_EQ(livre(10, "dispo"), "2");
  preter(d, QStringLiteral("Zorro"));
  EXPECT_EQ(d->Message_erreur->text(), "No document with this name Zorro");
}

// A title beginning with À keeps its A; typed with the article, with or without its accent,
// it is offered beside the titles keyed "REBOURS". An article typed before a title keyed
// without one still finds it.
TEST_F(Desk, TitlesTypedWithAnArticleAreFoundBothWays) {
  document(20, QStringLiteral("À rebours"), QStringLiteral("Huysmans"), QStringLiteral("601"));
  document(21, QStringLiteral("Rebours d'hiver"), QStringLiteral("Zola"), QStringLiteral("602"));
  QStringList lignes;
  Screens::setModalDriver([&](QWidget* w) {
    auto* c = qobject_cast<Lexoj21D*>(w);
    ASSERT_NE(c, nullptr);
    lignes.clear();
    for (int i = 0; i < c->ListeDocuments->count(); ++i) lignes << c->ListeDocuments->item(i)->text();
    c->ListeDocuments->setCurrentRow(0);
    c->SSCommand1_Click();
  });
  Lexoj21* d = guichet();
  saisir(d, QStringLiteral("mart"));
  preter(d, QStringLiteral("à reb"));
  ASSERT_EQ(lignes.size(), 2);
  EXPECT_TRUE(lignes[0].contains(QStringLiteral("À rebours"))) << lignes[0].toStdString();
  EXPECT_TRUE(lignes[1].contains(QStringLiteral("Rebours d'hiver"))) << lignes[1].toStdString();
  EXPECT_EQ(livre(20, "dispo"), "2");
  lignes.clear();
  preter(d, QStringLiteral("the nadja"));
  EXPECT_TRUE(lignes.isEmpty()) << "one title: no chooser";
  EXPECT_EQ(livre(12, "dispo"), "2");
  d->FinPret_Click();

  saisir(d, QStringLiteral("a rebours"));
  ASSERT_EQ(lignes.size(), 2);
  EXPECT_TRUE(lignes[0].contains(QStringLiteral("À rebours"))) << lignes[0].toStdString();
  EXPECT_TRUE(lignes[1].contains(QStringLiteral("Rebours d'hiver"))) << lignes[1].toStdString();
  EXPECT_EQ(d->Message_erreur->text(), "Return of document : OK !!");
  EXPECT_EQ(livre(20, "dispo"), "1");
}

TEST_F(Desk, EntryRulesOfBothFields) {
  Lexoj21* d = guichet();
  // Too long a code: critical box, and the entry is used up like any other.
  const QString vingtEtUn(21, QLatin1Char('1'));
  saisir(d, vingtEtUn);
  EXPECT_EQ(dialogs.lastMessage(), "Bar Code too long : 20 characters maximum");
  EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
  EXPECT_TRUE(d->Cb_Adher_Doc->text().isEmpty());
  EXPECT_EQ(dialogs.beeps, 1);
  saisir(d, QStringLiteral("12345"));
  preter(d, QString(14, QLatin1Char('5')));
  EXPECT_EQ(dialogs.lastMessage(), "Bar Code too long : max 13 characters");

  // A leading blank loses nothing; a pasted carriage return validates.
  preter(d, QStringLiteral(" 500"));
  EXPECT_EQ(livre(10, "dispo"), "2");
  d->Cb_Doc->setText(QStringLiteral("501\r"));
  EXPECT_EQ(livre(11, "dispo"), "2");

  // A digit among letters is a name.
  preter(d, QStringLiteral("50 1"));
  EXPECT_EQ(d->Message_erreur->text(), "No document with this name 50 1");
}

// A code refused as too long leaves no earlier result on the line, where it would read as the
// answer for the code just scanned.
TEST_F(Desk, ATooLongCodeLeavesNoEarlierResultOnTheLine) {
  Lexoj21* d = guichet();
  saisir(d, QStringLiteral("999"));
  ASSERT_EQ(d->Message_erreur->text(), "No member or document for that bar code 999");
  saisir(d, QString(21, QLatin1Char('1')));
  EXPECT_EQ(dialogs.lastMessage(), "Bar Code too long : 20 characters maximum");
  EXPECT_EQ(d->Message_erreur->text(), "");

  saisir(d, QStringLiteral("12345"));
  preter(d, QStringLiteral("999"));
  ASSERT_EQ(d->Message_erreur->text(), "No document for that bar code 999");
  preter(d, QString(14, QLatin1Char('5')));
  EXPECT_EQ(dialogs.lastMessage(), "Bar Code too long : max 13 characters");
  EXPECT_EQ(d->Message_erreur->text(), "");
}

TEST_F(Desk, ZeroPaddingOnLeavingAFieldTouchesOnlyShortCodes) {
  core::Nbzeraut = QStringLiteral("8");
  Lexoj21* d = guichet();
  struct Cas {
    const char* saisi;
    const char* attendu;
  } cas[] = {{"123", "00000123"}, {"Martin", "Martin"}, {"123456789", "123456789"}, {" 12", "00000012"}};
  for (const Cas& c : cas) {
    d->Cb_Adher_Doc->setText(QString::fromLatin1(c.saisi));
    d->Cb_Adher_Doc_LostFocus();
    EXPECT_EQ(d->Cb_Adher_Doc->text(), c.attendu);
  }
}

TEST_F(Desk, SeveralDocumentsWithOneBarCodeLendAndReturnNothing) {
  document(14, QStringLiteral("Double"), QStringLiteral("X"), QStringLiteral("500"));
  Lexoj21* d = guichet();
  saisir(d, QStringLiteral("12345"));
  const QString avant = instantane();
  preter(d, QStringLiteral("500"));
  EXPECT_EQ(d->Message_erreur->text(), "Several documents for that bar code 500");
  d->FinPret_Click();
  saisir(d, QStringLiteral("500"));
  EXPECT_EQ(d->Message_erreur->text(), "Several documents for that bar code 500");
  EXPECT_EQ(instantane(), avant);
}

TEST_F(Desk, DurationBoxKeepsTwoCharactersAndSetsTheDefault) {
  Lexoj21* d = guichet();
  EXPECT_EQ(d->DureePret2->text(), "21");
  d->DureePret2->setText(QStringLiteral("145"));
  EXPECT_EQ(dialogs.lastMessage(), "Max duration of loan : 99 days");
  EXPECT_EQ(d->DureePret2->text(), "14");
  d->DureePret2_LostFocus();
  EXPECT_EQ(core::DureePret1, "14");
  EXPECT_EQ(nombre(QStringLiteral("SELECT COUNT(*) FROM \"Paramètres\" WHERE \"DuréePret1\" = '14'")), 0);
}

}  // namespace
}  // namespace desktest

namespace desktest {
namespace {

TEST_F(Desk, TitleChooserReturnsAndStopsAtItsCapacity) {
  // A title found on two documents, the first field idle: the chooser returns the one picked.
  document(15, QStringLiteral("Rouge et or"), QStringLiteral("Colette"), QStringLiteral("502"));
  core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '2', Emprunteur = 1, DatePret = '2026-03-01 09:00:00', "
                                 "\"DuréePret\" = 21 WHERE No_int_livre = 15"));
  Lexoj21* d = guichet();
  Screens::setModalDriver([&](QWidget* w) {
    auto* c = qobject_cast<Lexoj21D*>(w);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(circulation::ContexteChoix, circulation::kChoixRetour);
    c->ListeDocuments->setCurrentRow(1);
    c->SSCommand1_Click();
  });
  saisir(d, QStringLiteral("rouge et"));
  EXPECT_EQ(livre(15, "dispo"), "1");
  EXPECT_EQ(d->Message_erreur->text(), "Return of document : OK !!");

  // More title entries than the list holds: it stops at its capacity and says so.
  {
    platform::db::Transaction t(core::db());
    for (int i = 0; i <= core::kCapaciteListe; ++i)
      core::db().exec(QStringLiteral("INSERT INTO cllti (titre, codetit, NoStit, Adrliv) VALUES ('ZOO', ' ', '0', 12)"));
    t.commit();
  }
  int lignes = 0;
  Screens::setModalDriver([&](QWidget* w) {
    auto* c = qobject_cast<Lexoj21D*>(w);
    ASSERT_NE(c, nullptr);
    lignes = c->ListeDocuments->count();
    c->SSCommand2_Click();
  });
  dialogs.clear();
  saisir(d, QStringLiteral("Zoo"));
  EXPECT_EQ(lignes, core::kCapaciteListe);
  EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(Desk, TheScannersCarriageReturnValidatesAsEnterDoes) {
  Lexoj21* d = guichet();
  QTest::keyClicks(d->Cb_Adher_Doc, QStringLiteral("12345"));
  QTest::keyClick(d->Cb_Adher_Doc, Qt::Key_Return);
  EXPECT_EQ(circulation::NoAdherentOuvert, 1);
  QTest::keyClicks(d->Cb_Doc, QStringLiteral("500"));
  QTest::keyClick(d->Cb_Doc, Qt::Key_Enter);
  EXPECT_EQ(livre(10, "dispo"), "2");
  EXPECT_EQ(d->ListDocuments->count(), 1);
}

// A pasted page of text is quoted on the answer line cut to the window: the desk keeps its
// width and its buttons on the screen, and the line keeps the whole text for its tooltip.
TEST_F(Desk, ALongPastedValueNeverWidensTheWindow) {
  Lexoj21* d = guichet();
  d->layout()->activate();
  // The desk's own captions and buttons set its width; a quoted text never adds to it.
  const int ecran = platform::ui::EcranDisponible(d).width();
  const int minimum = std::max(d->minimumSizeHint().width(), ecran);
  const int souhaitee = std::max(d->sizeHint().width(), ecran);
  const int avant = std::max(d->width(), ecran);
  const struct {
    bool membreOuvert;
    QString colle;
  } cas[] = {
      {false, QString(10000, QLatin1Char('x'))},          // a name: no member, no title
      {false, QStringLiteral("mot ").repeated(2500)},     // words
      {true, QStringLiteral("Zy").repeated(5000)},        // a title in the document box
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.colle.left(2).toStdString());
    if (c.membreOuvert) {
      saisir(d, QStringLiteral("12345"));
      ASSERT_EQ(circulation::NoAdherentOuvert, 1);
      preter(d, c.colle);
    } else {
      d->FinPret_Click();
      saisir(d, c.colle);
    }
    d->layout()->activate();
    QCoreApplication::processEvents();
    ASSERT_TRUE(d->Message_erreur->text().contains(c.colle.left(20)));
    EXPECT_LE(d->minimumSizeHint().width(), minimum);
    EXPECT_LE(d->sizeHint().width(), souhaitee);
    EXPECT_LE(d->minimumWidth(), minimum);
    EXPECT_LE(d->width(), avant);
  }
}

}  // namespace
}  // namespace desktest

namespace desktest {
namespace {

// A scanner types its code and a carriage return into whichever field has the focus.
void scanner(QLineEdit* champ, const QString& code) {
  QTest::keyClicks(champ, code);
  QTest::keyClick(champ, Qt::Key_Return);
}

// After a refused or failed entry, in either field, the desk waits for the next scan with
// both fields empty and the field of its state focused: the next code scanned stands alone
// instead of landing after the last one's text. Every line in the edition's language.
TEST_F(Desk, AfterARefusedOrFailedEntryTheNextScanStandsAlone) {
  const struct {
    const char* langue;
    const char* interdit;
    const char* disponible;
    const char* inconnu;
    const char* tropLong;
  } cas[] = {
      {"1", "Document interdit de sortie", "Document disponible dans la médiathèque",
       "Pas d'adhérent ou de document pour le code barre 999", "Code barre trop long : 20 caractères maximum"},
      {"3", "Document forbidden to take out", "Document available in the Library",
       "No member or document for that bar code 999", "Bar Code too long : 20 characters maximum"},
  };
  core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '3' WHERE No_int_livre = 11"));
  long long no = 20;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.langue);
    // A document of its own for each round: the same member borrowing it again would be asked.
    const QString code = QString::number(++no * 10);
    document(no, QStringLiteral("Aurélien"), QStringLiteral("Aragon"), code);
    Lexoj21* d = guichet(QString::fromLatin1(c.langue));
    d->activateWindow();
    const auto attendCarte = [&] {
      EXPECT_EQ(circulation::NoAdherentOuvert, 0);
      EXPECT_TRUE(d->Cb_Adher_Doc->isEnabled());
      EXPECT_TRUE(d->Cb_Adher_Doc->text().isEmpty());
      EXPECT_EQ(d->focusWidget(), d->Cb_Adher_Doc);
    };
    const auto attendDocument = [&] {
      EXPECT_EQ(circulation::NoAdherentOuvert, 1);
      EXPECT_TRUE(d->Cb_Doc->text().isEmpty());
      EXPECT_EQ(d->focusWidget(), d->Cb_Doc);
    };

    // An engine error while the card opens its member: the error is shown, no line is left.
    core::db().exec(QStringLiteral("ALTER TABLE Pret RENAME TO Pret_ailleurs"));
    dialogs.clear();
    scanner(d->Cb_Adher_Doc, QStringLiteral("12345"));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(d->Information1->text().isEmpty());
    attendCarte();
    core::db().exec(QStringLiteral("ALTER TABLE Pret_ailleurs RENAME TO Pret"));
    scanner(d->Cb_Adher_Doc, QStringLiteral("12345"));
    attendDocument();

    // A refused loan, then a loan the engine fails: the member stays open for the next one.
    scanner(d->Cb_Doc, QStringLiteral("501"));
    EXPECT_EQ(d->Message_erreur->text(), c.interdit);
    attendDocument();
    core::db().exec(QStringLiteral("CREATE TRIGGER panne BEFORE INSERT ON Pret BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    dialogs.clear();
    scanner(d->Cb_Doc, code);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(livre(no, "dispo"), "1");
    attendDocument();
    core::db().exec(QStringLiteral("DROP TRIGGER panne"));
    scanner(d->Cb_Doc, code);
    EXPECT_EQ(livre(no, "dispo"), "2");
    EXPECT_EQ(d->ListDocuments->count(), no - 20);
    d->FinPret_Click();

    // A refused return, an unknown code, a code too long: each time the next card opens.
    scanner(d->Cb_Adher_Doc, QStringLiteral("501"));
    EXPECT_EQ(d->Message_erreur->text(), c.disponible);
    attendCarte();
    scanner(d->Cb_Adher_Doc, QStringLiteral("999"));
    EXPECT_EQ(d->Message_erreur->text(), c.inconnu);
    attendCarte();
    dialogs.clear();
    scanner(d->Cb_Adher_Doc, QString(21, QLatin1Char('4')));
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.tropLong)});
    attendCarte();
    scanner(d->Cb_Adher_Doc, QStringLiteral("12345"));
    attendDocument();

    d->FinPret_Click();
    Screens::unload<Lexoj21>();
  }
}

}  // namespace
}  // namespace desktest
