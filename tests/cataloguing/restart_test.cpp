// After a new document is saved the editor starts again on the same pages: every control,
// list, option and counter must then be as a first load leaves them.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include "cataloguing/free_text.h"
#include "core/codes.h"
#include "core/settings.h"
#include "save_fixture.h"

using namespace cataloguing;
using namespace savetest;

namespace {

bool dansUneListe(const QWidget* w, const QWidget* page) {
  for (const QObject* o = w->parent(); o && o != page; o = o->parent())
    if (qobject_cast<const QComboBox*>(o)) return true;
  return false;
}

// Every control of a page in creation order, read generically: a control the restart forgets
// shows up here whatever its kind. The inside of a combo box (its line edit, its popup,
// built when first opened) is read through the box.
std::vector<std::string> etat(QWidget* page) {
  std::vector<std::string> out;
  const QWidget* focus = page->focusWidget();
  out.push_back(QStringLiteral("page title=%1 visible=%2 enabled=%3")
                    .arg(page->windowTitle())
                    .arg(page->isVisible())
                    .arg(page->isEnabled())
                    .toStdString());
  int n = 0;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (dansUneListe(w, page)) continue;
    QString l = QStringLiteral("%1 %2 enabled=%3 hidden=%4 focus=%5")
                    .arg(n++)
                    .arg(QString::fromLatin1(w->metaObject()->className()))
                    .arg(w->isEnabled())
                    .arg(w->isHidden())
                    .arg(w == focus);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      l += QStringLiteral(" text=[%1] modified=%2 undo=%3")
               .arg(e->text())
               .arg(e->isModified())
               .arg(e->isUndoAvailable());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      QStringList items;
      for (int i = 0; i < c->count(); ++i) items << c->itemText(i) + QLatin1Char('=') + c->itemData(i).toString();
      l += QStringLiteral(" text=[%1] index=%2 items=[%3]")
               .arg(c->currentText())
               .arg(c->currentIndex())
               .arg(items.join('|'));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      l += QStringLiteral(" text=[%1] checked=%2").arg(b->text()).arg(b->isChecked());
    } else if (auto* lab = qobject_cast<QLabel*>(w)) {
      l += QStringLiteral(" text=[%1] picture=%2").arg(lab->text()).arg(!lab->pixmap().isNull());
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      l += QStringLiteral(" title=[%1]").arg(g->title());
    }
    out.push_back(l.toStdString());
  }
  return out;
}

// The editor's shared state that its load sets.
std::vector<std::string> compteurs() {
  QStringList l{EtatTexteLibre, QString::number(EtatEditeur), QString::number(core::NouveauNumero),
                QString::number(core::NoSeqTitre), QString::number(NbAutresTitres), NomFichierImage,
                shell::ModeDocument, QString::number(ValeursConservees.numero)};
  for (int k = 1; k <= kNbLignesAuteurs; ++k) {
    l << RenvoiAuteurDemande[k];
    for (const QString& e : RenvoisAuteurs[k]) l << e;
  }
  for (int k = 1; k <= kNbLignesMatieres; ++k) {
    l << RenvoiMatiereDemande[k];
    for (const QString& e : RenvoisMatieres[k]) l << e;
  }
  std::vector<std::string> out;
  for (const QString& s : l) out.push_back(s.toStdString());
  return out;
}

class RestartTest : public SaveTest {
 protected:
  struct Instantane {
    std::vector<std::string> principale, livre, disque, etatPartage;
  };
  Instantane instantane() { return {etat(p()), etat(a()), etat(b()), compteurs()}; }
  static void comparer(const std::vector<std::string>& apres, const std::vector<std::string>& neuf, const char* quoi) {
    SCOPED_TRACE(quoi);
    ASSERT_EQ(apres.size(), neuf.size());
    for (std::size_t i = 0; i < apres.size(); ++i) EXPECT_EQ(apres[i], neuf[i]);
  }

  // Everything a librarian can change on the three pages, lists opened included.
  void toutRemplir() {
    saisirLivre();
    auteur(3, QStringLiteral("Hugo, Victor"), QStringLiteral("Author"));
    p()->Matiere3->setTexte(QStringLiteral("Paris"));
    p()->Matiere4->setTexte(QStringLiteral("Ambition"));
    p()->Jeune->setChecked(true);
    p()->Support->setTexte(QStringLiteral("Partition"));  // clears the medium options
    p()->Livre_livre->setChecked(true);
    p()->Support_DropDown();
    p()->Editeur_DropDown();
    p()->Editeur2_DropDown();
    p()->Collection_DropDown();
    p()->TraiterAuteurListe(1);
    p()->TraiterMatiereListe(1);
    p()->CodeAuteur_DropDown(1);
    for (PageComplement* c : {static_cast<PageComplement*>(a()), static_cast<PageComplement*>(b())}) {
      c->CodeGenre_DropDown();
      c->LieuPublication->setText(QStringLiteral("Paris"));
      c->LieuPublication2->setText(QStringLiteral("Genève"));
      c->DatePublication->setText(QStringLiteral("1830"));
      c->NbrePages->setText(QStringLiteral("12"));
      c->Format->setText(QStringLiteral("In"));
      c->Prix->setText(QStringLiteral("9,50"));
      c->Notes->setText(QStringLiteral("Notes"));
      c->Observations->setText(QStringLiteral("Remarques"));
      c->No_inventaire->setText(QStringLiteral("12345678"));
      c->CoteNo3->setText(QStringLiteral("3e"));
      c->Etat->setTexte(QStringLiteral("No take out"));
    }
    a()->Dewey1_DropDown();
    a()->MentionEdition->setText(QStringLiteral("2"));
    a()->Tome->setText(QStringLiteral("II"));
    a()->Duree_pret->setText(QStringLiteral("14"));
    a()->Illustrations_oui->setChecked(true);
    b()->Dewey2->setTexte(QStringLiteral("780"));
    b()->Dewey2_DropDown();
    b()->TypeDisque->setTexte(QStringLiteral("Cassette"));
    b()->Vitesse->setText(QStringLiteral("33"));
    b()->Duree_Pret->setText(QStringLiteral("7"));
    NomFichierImage = QStringLiteral("/images/rouge.bmp");
    EtatTexteLibre = QStringLiteral("2");
    QFile temp(NomFichierTexteTemporaire());
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.close();
    RenvoisAuteurs[1][1] = QStringLiteral("Beyle, Henri");
    RenvoiAuteurDemande[1] = QStringLiteral("1");
  }
};

TEST_F(RestartTest, AfterANewDocumentThePagesAreAsAFirstLoadLeavesThem) {
  for (const char* langue : {"3", "1"}) {
    SCOPED_TRACE(langue);
    // A first document files the headings that the lists of the second one show.
    ouvrir(langue);
    saisirLivre();
    a()->CodeBarre->setText(QString::fromLatin1(langue));
    ASSERT_TRUE(enregistrer());

    Lexoj11* principale = p();
    Lexoj11A* livre = a();
    Lexoj11B* disque = b();
    toutRemplir();
    a()->CodeBarre->setText(QStringLiteral("9") + QString::fromLatin1(langue));
    p()->SuiteDoc_Click();  // the OK of the book page saves
    ASSERT_TRUE(livre->isVisible());
    livre->OK_Click();
    ASSERT_EQ(Rejet, 0) << dialogs.lastMessage().toStdString();
    ASSERT_EQ(Screens::get<Lexoj11>(), principale);  // kept, not rebuilt
    ASSERT_EQ(Screens::get<Lexoj11A>(), livre);
    ASSERT_EQ(Screens::get<Lexoj11B>(), disque);
    // The one thing a first load does not show: the number just saved.
    EXPECT_EQ(principale->DernierEnregistre->text(),
              QStringLiteral("Document N° %1 ").arg(compte(QStringLiteral("Livre"))) +
                  (std::string(langue) == "1" ? QStringLiteral("enregistré") : QStringLiteral("saved")));
    principale->DernierEnregistre->clear();
    const Instantane apres = instantane();

    FermerEcransEditeur();
    Screens::flushUnloaded();
    ouvrir(langue);
    ASSERT_NE(Screens::get<Lexoj11>(), nullptr);
    const Instantane neuf = instantane();
    comparer(apres.principale, neuf.principale, "Lexoj11");
    comparer(apres.livre, neuf.livre, "Lexoj11A");
    comparer(apres.disque, neuf.disque, "Lexoj11B");
    comparer(apres.etatPartage, neuf.etatPartage, "shared state");
    FermerEcransEditeur();
    Screens::flushUnloaded();
  }
}

// A document typed after the restart is saved with its own values, none of the previous one's.
TEST_F(RestartTest, SecondDocumentTypedAfterTheRestartKeepsNothingOfTheFirst) {
  ouvrir();
  toutRemplir();
  ASSERT_TRUE(enregistrer());
  p()->Titrepropre->setText(QStringLiteral("Armance"));
  auteur(1, QStringLiteral("Stendhal"), QStringLiteral("Author"));
  ASSERT_TRUE(enregistrer());
  const QStringList attendu{core::Pad(QStringLiteral("Armance"), 60), core::Space(50), core::Space(40),
                            core::Space(70), core::Space(core::kLargeurCodeBarre), "B", "A", core::Space(3), core::Space(9),
                            core::Space(5), " ", "N", core::Space(255), core::Space(100)};
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"titre\", \"Auteur2\", \"editeur\", \"Matière1\", \"codbarre\", "
                                  "\"support\", \"Section\", \"codegenre\", \"Dewey\", \"Lieustock\", \"Don\", "
                                  "\"illustrat\", \"Image1\", \"Notes\" FROM \"Livre\" WHERE \"No_int_livre\" = 2"))
                .join('\n')
                .toStdString(),
            attendu.join('|').toStdString());
  EXPECT_EQ(compte(QStringLiteral("cllti"), QStringLiteral("\"Adrliv\" = 2")), 1);
  EXPECT_EQ(compte(QStringLiteral("cllau"), QStringLiteral("\"no_livre\" = 2")), 1);
}

// A save made with the mouse on the real OK button says nothing more: the focus the click
// moves, and the pages emptied by the restart, raise no check of the next document.
TEST_F(RestartTest, SavesWithTheMouseSayNothingMore) {
  Lexoj11* principale = ouvrir("1");
  principale->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(principale));
  const auto taper = [](QWidget* w, const QString& texte) {
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
    QTest::keyClicks(w, texte);
  };
  const auto saisir = [&](int i) {
    taper(p()->Titrepropre, QStringLiteral("Titre %1").arg(i));
    taper(p()->Auteur1, QStringLiteral("Auteur %1").arg(i));
    taper(p()->CodeAuteur1, QStringLiteral("Auteur"));
    // The focus is left in the title, in the role or on the second page.
    if (i % 3 == 1) taper(p()->Titrepropre, QStringLiteral("!"));
  };
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    dialogs.clear();
    saisir(i);
    QPushButton* ok = p()->Enregistrer;
    if (i % 3 == 2) {
      p()->SuiteDoc_Click();
      ok = a()->OK;
    }
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(compte(QStringLiteral("Livre")), i);
    EXPECT_EQ(dialogs.messages(), QStringList{});
    EXPECT_TRUE(p()->isVisible());
    EXPECT_TRUE(p()->Titrepropre->text().isEmpty());
  }
}

// After a save the emptied main page says which document was saved, from either page's OK,
// and its OK does nothing until something is typed: a double click on OK saves once.
TEST_F(RestartTest, TheEmptiedPageSaysWhichDocumentWasSavedAndItsOkDoesNothing) {
  const struct {
    const char* langue;
    const char* enregistre;
    const char* auteur;
  } cas[] = {{"3", "saved", "At least 2 characters for the author Please !!"},
             {"1", "enregistré", "2 caractères pour l'auteur SVP !!"}};
  int code = 800;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.langue);
    Lexoj11* principale = ouvrir(c.langue);
    principale->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principale));
    const auto dit = [&](int n) {
      return QStringLiteral("Document N° %1 ").arg(n) + QString::fromUtf8(c.enregistre);
    };

    dialogs.clear();
    const int avant = compte(QStringLiteral("Livre"));
    saisirLivre();
    a()->CodeBarre->setText(QString::number(++code));
    QTest::mouseClick(p()->Enregistrer, Qt::LeftButton);
    QTest::mouseClick(p()->Enregistrer, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(compte(QStringLiteral("Livre")), avant + 1);
    EXPECT_EQ(dialogs.messages(), QStringList{});
    EXPECT_EQ(p()->DernierEnregistre->text(), dit(avant + 1));

    // From the book page's OK.
    saisirLivre();
    a()->CodeBarre->setText(QString::number(++code));
    p()->SuiteDoc_Click();
    QTest::mouseClick(a()->OK, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(compte(QStringLiteral("Livre")), avant + 2);
    EXPECT_TRUE(p()->isVisible());
    EXPECT_FALSE(a()->isVisible());
    EXPECT_EQ(p()->DernierEnregistre->text(), dit(avant + 2));
    p()->Enregistrer_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{});
    EXPECT_EQ(compte(QStringLiteral("Livre")), avant + 2);

    // A page typed on is checked again.
    p()->Titrepropre->setText(QStringLiteral("Armance"));
    p()->Enregistrer_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.auteur)});
    EXPECT_EQ(Rejet, 1);
    FermerEcransEditeur();
    Screens::flushUnloaded();
  }
}

}  // namespace
