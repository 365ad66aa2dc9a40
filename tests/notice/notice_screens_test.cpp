// The notice screens driven as a user drives them: moves through the result list and its
// ends, the slider, the header (availability, due date), restricted mode, the presentation
// switch, modification and duplication, the picture and free-text viewers and the borrowers'
// history. Documents are typed in the editor, so every row and link is the save's own.

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScreen>
#include <QScrollArea>

#include "cataloguing/free_text.h"
#include "cataloguing/lexoj11c.h"
#include "core/codes.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "notice/delete.h"
#include "notice/isbd.h"
#include "notice_fixture.h"
#include "notice/lexoj21k.h"
#include "notice/notice.h"
#include "notice/viewers.h"
#include "platform/db/database.h"
#include "platform/runtime_error.h"
#include "search/state.h"
#include "search/listehomonymes.h"
#include "search/rechdoc.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"

using core::Pad;
using notice::Notice;
using notice::NoticeISBD;
using notice::NoticeUtilisateur;
using platform::ui::Answer;
using platform::ui::Icon;
using platform::ui::Screens;

namespace noticetest {

// Reads the first notice text each screen shows: the ISBD label's text, or the grid's second
// column in row 0, which holds the title.
template <class T>
QString texteNotice(T* n);
template <>
QString texteNotice(NoticeISBD* n) {
  return n->ISBD1->text();
}
template <>
QString texteNotice(NoticeUtilisateur* n) {
  return n->Grille1->item(0, 1)->text();
}

// Typed suite that runs the move tests on both notice screens, which share the counters, the
// slider and the move buttons.
template <class T>
class MovesTest : public NoticeTest {};
using Ecrans = ::testing::Types<NoticeISBD, NoticeUtilisateur>;
TYPED_TEST_SUITE(MovesTest, Ecrans);

TYPED_TEST(MovesTest, MovesStopAtTheEndsAndGoBackToTheSearch) {
  // Each save numbers the document from CompteurLivres, so Alpha, Beta and Gamma are 1, 2 and 3.
  // The list {3, 1, 2} opened at position 2 therefore shows document 1.
  for (const char* t : {"Alpha", "Beta", "Gamma"}) this->creer(QString::fromLatin1(t), QStringLiteral("Stendhal"));
  TypeParam* n = this->template ouvrirNotice<TypeParam>({3, 1, 2}, 2);
  // Counters show the position, then the list size; No_doc shows the document number, both with a
  // leading space.
  EXPECT_EQ(n->Compteurs->text(), " 2  /  3");
  EXPECT_EQ(n->No_doc->text(), " 1");
  EXPECT_TRUE(texteNotice(n).startsWith("Alpha"));
  // With more than one document the slider spans exactly the list's positions and sits on the
  // current one.
  EXPECT_EQ(n->Slider1->minimum(), 1);
  EXPECT_EQ(n->Slider1->maximum(), 3);
  EXPECT_EQ(n->Slider1->value(), 2);

  // Next moves to position 3, which holds document 2, and moves the slider along.
  n->Apres_Click();
  EXPECT_EQ(n->Compteurs->text(), " 3  /  3");
  EXPECT_EQ(n->No_doc->text(), " 2");
  EXPECT_EQ(n->Slider1->value(), 3);
  EXPECT_TRUE(texteNotice(n).startsWith("Beta"));

  // The user moving the slider is a move; the notice setting it was not.
  n->Slider1->setValue(1);
  // A setValue from the test acts as a user move: the position becomes 1, showing document 3, with
  // no return to the search.
  EXPECT_EQ(search::PositionListe, 1);
  EXPECT_EQ(n->No_doc->text(), " 3");
  EXPECT_TRUE(texteNotice(n).startsWith("Gamma"));
  EXPECT_EQ(this->recherches, 0);

  // Before the first there is nothing: no wrap, back to the search.
  n->Avant_Click();
  // Going back counts one call of the registered search screen in recherches and unloads the
  // notice.
  EXPECT_EQ(this->recherches, 1);
  EXPECT_FALSE(Screens::isLoaded<TypeParam>());

  // Next from the last position leaves the same way.
  n = this->template ouvrirNotice<TypeParam>({3, 1, 2}, 3);
  n->Apres_Click();
  EXPECT_EQ(this->recherches, 2);
  EXPECT_FALSE(Screens::isLoaded<TypeParam>());
}

// For a list of one the slider runs from 0 to 2 with the current document at 1. Each of the three
// moves (previous, next, slider to 2) therefore leaves the list and returns to the search.
TYPED_TEST(MovesTest, AListOfOneGoesBackToTheSearchOnAnyMove) {
  this->creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    TypeParam* n = this->template ouvrirNotice<TypeParam>({1}, 1);
    EXPECT_EQ(n->Slider1->minimum(), 0);
    EXPECT_EQ(n->Slider1->maximum(), 2);
    EXPECT_EQ(n->Slider1->value(), 1);
    EXPECT_EQ(n->Compteurs->text(), " 1  /  1");
    if (k == 0) n->Avant_Click();
    else if (k == 1) n->Apres_Click();
    else n->Slider1->setValue(2);
    EXPECT_EQ(this->recherches, k + 1);
    EXPECT_FALSE(Screens::isLoaded<TypeParam>());
  }
}

// Header wording for each edition, medium, fonds and availability code. The same document is
// updated in place before each case and checked on both screens.
TEST_F(NoticeTest, AvailabilityAndDueDateInBothEditions) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  struct Cas {
    const char* langue;
    const char* support;
    const char* fonds;
    const char* dispo;
    QVariant datePret;
    int duree;
    const char* disponibilite;
    const char* rentree;
  };
  // The K medium is named through a row of the Support table, and that name heads its case's
  // availability text.
  executer(QStringLiteral("INSERT INTO \"Support\" VALUES ('K', 'Kamishibai')"));
  const QVariant pret(QStringLiteral("2026-03-01 18:45:00"));
  // Code 2 with a loan date shows the return due DuréePret days later, month first in English and
  // day first in French. Code 1 shows no due date even with a loan date. Code 9 with fonds Q
  // leaves a single space.
  const Cas cas[] = {
      {"3", "B", "A", "2", pret, 21, "Book Out", "Previous return the : 03/22/26"},
      {"1", "L", "J", "2", pret, 21, "Livre Sorti", "Rentrée prévue le : 22/03/26"},
      {"3", "B", "A", "2", QVariant(), 21, "Book Out", ""},  // marked out with no loan date
      {"3", "B", "A", "1", pret, 21, "Book Available", ""},  // returned
      {"3", "D", " ", "1", QVariant(), 0, "Disc Available", ""},
      {"1", "V", " ", "3", QVariant(), 0, "Video Interdit de sortie", ""},
      {"3", "K", "Z", "7", QVariant(), 0, "Kamishibai In restoration", ""},
      {"1", "C", "c", "6", QVariant(), 0, "CD-ROM B.C.P. Disponible", ""},
      {"3", "B", "Q", "9", QVariant(), 0, " ", ""},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::string(k.langue) + k.support + k.fonds + k.dispo);
    core::Langue = QString::fromLatin1(k.langue);
    executer(QStringLiteral("UPDATE \"Livre\" SET \"support\" = ?, \"Fonds\" = ?, \"dispo\" = ?, \"DatePret\" = ?, "
                            "\"DuréePret\" = ? WHERE \"No_int_livre\" = 1"),
             {QString::fromLatin1(k.support), QString::fromLatin1(k.fonds), QString::fromLatin1(k.dispo), k.datePret,
              k.duree});
    for (Notice* n : std::initializer_list<Notice*>{ouvrirNotice<NoticeISBD>({1}, 1), ouvrirNotice<NoticeUtilisateur>({1}, 1)}) {
      EXPECT_EQ(n->Disponibilite->text(), QString::fromUtf8(k.disponibilite));
      EXPECT_EQ(n->RentreePrevue->text(), QString::fromUtf8(k.rentree));
    }
    // Unloading makes the next case open fresh screens that read the updated row.
    Screens::unload<NoticeISBD>();
    Screens::unload<NoticeUtilisateur>();
  }
}

// EtatMotPasse N disables every command that modifies, deletes, exports or copies the document on
// both screens. Moves, returns, the presentation switch and the history stay enabled; O enables
// everything.
TEST_F(NoticeTest, RestrictedModeDisablesTheCommandsThatWrite) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  int exports = 0;
  for (const char* etat : {"N", "O"}) {
    SCOPED_TRACE(etat);
    shell::EtatMotPasse = QString::fromLatin1(etat);
    // An export screen is registered in each round, because Export_not is enabled only when one
    // is, as the end of this test shows.
    search::AfficherExport = [&exports](const search::DemandeExport&) { ++exports; };
    const bool actif = QLatin1String(etat) == QLatin1String("O");
    NoticeISBD* i = ouvrirNotice<NoticeISBD>({1}, 1);
    NoticeUtilisateur* u = ouvrirNotice<NoticeUtilisateur>({1}, 1);
    for (QPushButton* b : {(QPushButton*)i->Modifier, i->Supprimer, i->Export_not, i->Duplic, u->Modif, u->Supprimer,
                           u->Export_not, u->Duplic})
      EXPECT_EQ(b->isEnabled(), actif) << b->text().toStdString();
    for (QPushButton* b : {i->Avant, i->Apres, i->Retour, i->RetourListe2, i->PresentationUtil, i->Historique})
      EXPECT_TRUE(b->isEnabled());
    Screens::unload<NoticeISBD>();
    Screens::unload<NoticeUtilisateur>();
  }
  // Export opens the registered screen and remembers which notice opened it.
  search::DemandeExport demande;
  search::AfficherExport = [&](const search::DemandeExport& d) {
    ++exports;
    demande = d;
  };
  NoticeUtilisateur* u = ouvrirNotice<NoticeUtilisateur>({1}, 1);
  u->Export_not_Click();
  EXPECT_EQ(exports, 1);
  // This screen's export sets OrigineExport to 3 before opening the export screen.
  EXPECT_EQ(search::OrigineExport, "3");
  EXPECT_FALSE(u->isVisible());
  // The notice asks for its own document and is shown again on the way back.
  EXPECT_EQ(demande.portee, search::DemandeExport::Portee::Document);
  EXPECT_EQ(demande.noLivre, 1);
  ASSERT_TRUE(demande.retour);
  demande.retour();
  EXPECT_TRUE(u->isVisible());
  // With no export screen registered the command stays disabled.
  Screens::unload<NoticeUtilisateur>();
  search::AfficherExport = {};
  EXPECT_FALSE(ouvrirNotice<NoticeUtilisateur>({1}, 1)->Export_not->isEnabled());
}

// Window titles and button captions follow core::Langue at the moment each screen is opened.
TEST_F(NoticeTest, CaptionsOfBothEditions) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  core::Langue = QStringLiteral("1");
  NoticeISBD* i = ouvrirNotice<NoticeISBD>({1}, 1);
  EXPECT_EQ(i->windowTitle(), "Présentation document au format bibliothèque");
  EXPECT_EQ(QStringList({i->Modifier->text(), i->Multimedia->text(), i->PresentationUtil->text(), i->Retour->text(),
                         i->RetourListe2->text(), i->Supprimer->text(), i->TexteDoc->text(), i->Historique->text()}),
            QStringList({"Modif.", "Image", "Autre Prés", "Retour", "Retour à la liste", "Supp.", "Texte", "Hist."}));
  core::Langue = QStringLiteral("3");
  NoticeUtilisateur* u = ouvrirNotice<NoticeUtilisateur>({1}, 1);
  EXPECT_EQ(u->windowTitle(), "Normal format document presentation");
  EXPECT_EQ(QStringList({u->Modif->text(), u->Multimedia->text(), u->AutrePresentation->text(), u->Retour->text(),
                         u->RetourListe2->text(), u->Supprimer->text(), u->TexteDoc->text(), u->Historique->text()}),
            QStringList({"Edit", "Image", "other Pres", "Back", "Back to the list", "Supp.", "Text", "Hist."}));
  // Opening the user-format screen records 1 as the current presentation.
  EXPECT_EQ(shell::PresentationNormale, 1);
}

TEST_F(NoticeTest, SwitchingPresentationKeepsTheDocumentAndThePosition) {
  for (const char* t : {"Alpha", "Beta"}) creer(QString::fromLatin1(t), QStringLiteral("Stendhal"));
  NoticeISBD* i = ouvrirNotice<NoticeISBD>({1, 2}, 2);
  // Opening the ISBD screen records 0.
  EXPECT_EQ(shell::PresentationNormale, 0);
  // The switch unloads the ISBD screen and shows the user screen on the same document and list
  // position.
  i->PresentationUtil_Click();
  EXPECT_FALSE(Screens::isLoaded<NoticeISBD>());
  NoticeUtilisateur* u = Screens::get<NoticeUtilisateur>();
  EXPECT_TRUE(u->isVisible());
  EXPECT_EQ(u->No_doc->text(), " 2");
  EXPECT_EQ(u->Compteurs->text(), " 2  /  2");
  EXPECT_EQ(shell::PresentationNormale, 1);
  // Column widths are in units of 1/1440 inch and are turned into pixels with the grid's logical
  // DPI, here 2000 and 8500 units.
  const double pixels = u->Grille1->logicalDpiX() / 1440.0;
  EXPECT_EQ(u->Grille1->columnWidth(0), int(2000 * pixels));
  EXPECT_EQ(u->Grille1->columnWidth(1), int(8500 * pixels));
  // The grid selects the title down to the first author.
  const auto zones = u->Grille1->selectedRanges();
  ASSERT_EQ(zones.size(), 1);
  EXPECT_EQ(zones[0].topRow(), 0);
  // A typed document has no subtitle, so the title is row 0 and the first author row 1.
  EXPECT_EQ(zones[0].bottomRow(), 1);
  EXPECT_EQ(zones[0].columnCount(), 2);
  u->AutrePresentation_Click();
  // Switching back keeps the document as well.
  EXPECT_EQ(Screens::get<NoticeISBD>()->No_doc->text(), " 2");
}

TEST_F(NoticeTest, ModifyOpensTheEditorAndItsSaveRebuildsTheNotice) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  NoticeUtilisateur* u = ouvrirNotice<NoticeUtilisateur>({1}, 1);
  // Edit hides the notice and sets modification mode M with choice context 2. It then shows the
  // editor loaded with the document.
  u->Modif_Click();
  EXPECT_FALSE(u->isVisible());
  EXPECT_EQ(shell::ModeDocument, "M");
  EXPECT_EQ(cataloguing::ContexteChoix, 2);
  ASSERT_TRUE(p()->isVisible());
  EXPECT_EQ(p()->Titrepropre->text(), "Alpha");
  // Back without saving: the same notice again.
  p()->Retour_Click();
  EXPECT_TRUE(u->isVisible());

  u->Modif_Click();
  p()->Titrepropre->setText(QStringLiteral("Alpha et Omega"));
  ASSERT_TRUE(enregistrer());
  // After the save the notice screen is shown again with the new title in the grid, padded to 60.
  NoticeUtilisateur* apres = Screens::get<NoticeUtilisateur>();
  EXPECT_TRUE(apres->isVisible());
  EXPECT_EQ(apres->Grille1->item(0, 1)->text(), Pad(QStringLiteral("Alpha et Omega"), 60));
}

TEST_F(NoticeTest, DuplicationToldOnlyWhenTheCopyIsSaved) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  NoticeUtilisateur* u = ouvrirNotice<NoticeUtilisateur>({1}, 1);

  // Cancelling at the confirmation copies nothing, and the dialog stub counts two beeps.
  dialogs.answer(Answer::Cancel);
  u->Duplic_Click();
  EXPECT_EQ(compte(QStringLiteral("Livre")), 1);
  EXPECT_EQ(dialogs.beeps, 2);

  // A save that fails keeps the notice and tells no number.
  cataloguing::CrochetEtapeEnregistrement = [](const QString& e) {
    if (e == QLatin1String("cllti")) throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("disk full"));
  };
  dialogs.clear();
  dialogs.answer(Answer::Ok);
  u->Duplic_Click();
  // The user sees the confirmation and the disk-full message. The document count stays 1, the same
  // notice stays shown and no wait screen is left loaded.
  EXPECT_EQ(dialogs.messages(), (QStringList{"Do you really want to copy the document", "Disk full"}));
  EXPECT_EQ(compte(QStringLiteral("Livre")), 1);
  EXPECT_EQ(Screens::get<NoticeUtilisateur>(), u);
  EXPECT_TRUE(u->isVisible());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());

  cataloguing::CrochetEtapeEnregistrement = {};
  dialogs.clear();
  dialogs.answer(Answer::Ok);
  u->Duplic_Click();
  // The confirmation question is followed by an information message giving the copy's number, 2,
  // the next after the only document.
  ASSERT_EQ(dialogs.log.size(), 4);
  EXPECT_EQ(dialogs.log[2].text, "Do you really want to copy the document");
  EXPECT_EQ(dialogs.log[2].icon, Icon::Question);
  EXPECT_EQ(dialogs.log[3].text, "Document copied at inside number  2");
  EXPECT_EQ(dialogs.log[3].icon, Icon::Information);
  EXPECT_EQ(compte(QStringLiteral("Livre")), 2);
  // The copy is shown in a new notice screen as a list of one.
  NoticeUtilisateur* copie = Screens::get<NoticeUtilisateur>();
  EXPECT_NE(copie, u);
  EXPECT_TRUE(copie->isVisible());
  EXPECT_EQ(copie->No_doc->text(), " 2");
  EXPECT_EQ(copie->Compteurs->text(), " 1  /  1");
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
}

// "Edit" and "Dupl." on the notice of a document another desk deleted meanwhile say so in
// the editors' words, open no editor and copy nothing.
TEST_F(NoticeTest, EditAndCopyOfADocumentDeletedAtAnotherDeskSaySo) {
  const struct {
    const char *langue, *message;
  } cas[] = {
      {"3", "This document was deleted at another desk: nothing was saved."},
      {"1", "Ce document a été supprimé sur un autre poste : rien n'a été enregistré."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.langue);
    const long long no = creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"), c.langue);
    NoticeUtilisateur* u = ouvrirNotice<NoticeUtilisateur>({no}, 1);
    // A second connection to the same database file deletes the row behind the open notice, as
    // another desk would.
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec(QStringLiteral("DELETE FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {no});
    const int documents = compte(QStringLiteral("Livre"));

    dialogs.clear();
    // Edit finds the row gone: one message, the notice stays, no editor is shown.
    u->Modif_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_TRUE(u->isVisible());
    EXPECT_FALSE(Screens::isLoaded<cataloguing::Lexoj11>() && p()->isVisible());

    dialogs.clear();
    dialogs.answer(Answer::Ok);
    // Copy still asks first, then gives the same message and saves no row.
    u->Duplic_Click();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1], QString::fromUtf8(c.message));
    EXPECT_EQ(compte(QStringLiteral("Livre")), documents);
    EXPECT_EQ(Screens::get<NoticeUtilisateur>(), u);
    EXPECT_TRUE(u->isVisible());
    EXPECT_FALSE(Screens::isLoaded<cataloguing::Lexoj11A>());
    EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
    Screens::unload<NoticeUtilisateur>();
  }
}

TEST_F(NoticeTest, PictureViewerAndItsMissingFile) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  NoticeISBD* i = ouvrirNotice<NoticeISBD>({1}, 1);
  // The Image button is disabled while Image1 is empty.
  EXPECT_FALSE(i->Multimedia->isEnabled());
  Screens::unload<NoticeISBD>();

  const QString image = dataPath(QStringLiteral("alpha.png"));
  // A path to a file that does not exist yet still enables the button. The read fails only on
  // click, with the path and the reason in the message.
  executer(QStringLiteral("UPDATE \"Livre\" SET \"Image1\" = ?"), {image});
  i = ouvrirNotice<NoticeISBD>({1}, 1);
  EXPECT_TRUE(i->Multimedia->isEnabled());
  dialogs.answer(Answer::Ok);
  i->Multimedia_Click();
  EXPECT_EQ(dialogs.lastMessage(), "The picture " + image + " could not be read: the file does not exist");
  EXPECT_TRUE(i->isVisible());
  // A failed read leaves the notice visible and loads no viewer.
  EXPECT_FALSE(Screens::isLoaded<notice::Couverture>());

  // A file that is no picture is told as well.
  QFile abime(image);
  ASSERT_TRUE(abime.open(QIODevice::WriteOnly));
  abime.write("not a picture");
  abime.close();
  dialogs.answer(Answer::Ok);
  i->Multimedia_Click();
  EXPECT_TRUE(dialogs.lastMessage().startsWith("The picture " + image + " could not be read: "));
  EXPECT_NE(dialogs.lastMessage(), "The picture " + image + " could not be read: ");
  EXPECT_TRUE(i->isVisible());

  // A valid 8 by 4 PNG opens the viewer: the notice hides and the choice context becomes 30. The
  // window is titled with the document title, and the label holds the picture at its own size.
  QImage(8, 4, QImage::Format_RGB32).save(image, "PNG");
  i->Multimedia_Click();
  EXPECT_FALSE(i->isVisible());
  EXPECT_EQ(cataloguing::ContexteChoix, 30);
  notice::Couverture* c = Screens::get<notice::Couverture>();
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(c->windowTitle(), "Alpha");
  EXPECT_EQ(c->Retour->text(), "back");
  EXPECT_EQ(c->Couverture1->pixmap().size(), QSize(8, 4));
  // Back unloads the viewer and shows the notice again.
  c->Retour_Click();
  EXPECT_FALSE(Screens::isLoaded<notice::Couverture>());
  EXPECT_TRUE(i->isVisible());

  // A picture under the data directory is stored by its name there.
  Screens::unload<NoticeISBD>();
  // With RepertoireDonnees ending in a slash, a bare file name in Image1 is read from that
  // directory.
  core::RepertoireDonnees = QFileInfo(image).absolutePath() + QLatin1Char('/');
  executer(QStringLiteral("UPDATE \"Livre\" SET \"Image1\" = ?"), {QStringLiteral("alpha.png")});
  i = ouvrirNotice<NoticeISBD>({1}, 1);
  i->Multimedia_Click();
  ASSERT_TRUE(Screens::isLoaded<notice::Couverture>());
  EXPECT_EQ(Screens::get<notice::Couverture>()->Couverture1->pixmap().size(), QSize(8, 4));
}

// The viewer opens on the whole picture; one larger than the screen gets the screen, no more.
TEST_F(NoticeTest, PictureViewerOpensSizedToThePictureWithinTheScreen) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  const QString image = dataPath(QStringLiteral("alpha.png"));
  executer(QStringLiteral("UPDATE \"Livre\" SET \"Image1\" = ?"), {image});
  // Each round rewrites the picture file and opens fresh screens.
  for (const QSize taille : {QSize(300, 200), QSize(3000, 2000)}) {
    SCOPED_TRACE(taille.width());
    QImage(taille, QImage::Format_RGB32).save(image, "PNG");
    NoticeISBD* i = ouvrirNotice<NoticeISBD>({1}, 1);
    i->Multimedia_Click();
    notice::Couverture* c = Screens::get<notice::Couverture>();
    ASSERT_TRUE(c->isVisible());
    const QRect ecran = c->screen()->availableGeometry();
    EXPECT_TRUE(ecran.contains(c->geometry())) << c->geometry().x() << "," << c->geometry().y() << " " << c->geometry().width() << "x" << c->geometry().height() << " in " << ecran.width() << "x" << ecran.height();
    const QSize vue = c->findChild<QScrollArea*>()->viewport()->size();
    // A picture under half the screen width must be wholly visible in the viewport. A larger one
    // is only checked to be cut, and in both cases the window stays inside the available screen
    // area.
    if (taille.width() < ecran.width() / 2)
      EXPECT_TRUE(vue.width() >= taille.width() && vue.height() >= taille.height()) << vue.width() << "x" << vue.height();
    else EXPECT_LT(vue.width(), taille.width());
    c->Retour_Click();
    Screens::unload<NoticeISBD>();
    // flushUnloaded completes the unloads so the next round gets new screens rather than reused
    // ones.
    Screens::flushUnloaded();
  }
}

TEST_F(NoticeTest, FreeTextViewerIsReadOnlyAndItsFrameEndsTheProgram) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  // The Text button is disabled while no free-text file exists for document 1.
  EXPECT_FALSE(ouvrirNotice<NoticeISBD>({1}, 1)->TexteDoc->isEnabled());
  Screens::unload<NoticeISBD>();
  QFile f(cataloguing::NomFichierTexteLibre(1));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // An RTF file; the viewer shows its plain text, with the \'e9 escape rendered as é.
  f.write("{\\rtf1\\ansi Une \\'e9dition rare\\par}");
  f.close();
  core::Langue = QStringLiteral("1");
  NoticeISBD* i = ouvrirNotice<NoticeISBD>({1}, 1);
  ASSERT_TRUE(i->TexteDoc->isEnabled());

  QString vu;
  // The modal driver runs while the viewer is shown modally. It reads the text and checks that it
  // is read-only and that item 3 is the French Retour. Choosing that item closes the viewer
  // without ending the program.
  Screens::setModalDriver([&](QWidget* w) {
    auto* v = qobject_cast<notice::frmEditeur2*>(w);
    ASSERT_NE(v, nullptr);
    vu = v->txtEdit->toPlainText();
    EXPECT_TRUE(v->txtEdit->isReadOnly());
    EXPECT_EQ(v->mnuFileItem3->text(), "&Retour");
    v->mnuFileItem_Click(3);
  });
  i->TexteDoc_Click();
  EXPECT_EQ(vu, "Une édition rare");
  EXPECT_FALSE(Screens::get<notice::frmEditeur2>()->isVisible());
  EXPECT_FALSE(dialogs.ended);

  // Closed through its frame: the program ends, as the quit dialog's OK ends it.
  Screens::setModalDriver([](QWidget* w) { w->close(); });
  i->TexteDoc_Click();
  EXPECT_TRUE(dialogs.ended);

  // A text gone since the notice was shown is told; the notice stays.
  dialogs.ended = false;
  QFile::remove(cataloguing::NomFichierTexteLibre(1));
  // The driver fails the test if the viewer opens for a missing file.
  Screens::setModalDriver([](QWidget*) { ADD_FAILURE() << "viewer shown"; });
  dialogs.answer(Answer::Ok);
  i->TexteDoc_Click();
  // The message is in French because core::Langue is 1.
  EXPECT_EQ(dialogs.lastMessage(),
            "Le texte libre " + cataloguing::NomFichierTexteLibre(1) + " n'a pas pu être lu : le fichier n'existe pas");
  EXPECT_TRUE(i->isVisible());
}

TEST_F(NoticeTest, BorrowersHistoryNewestFirstAndMembersWhoLeft) {
  creer(QStringLiteral("Alpha"), QStringLiteral("Stendhal"));
  NoticeISBD* i = ouvrirNotice<NoticeISBD>({1}, 1);
  // With no AdherDoc rows the history is a question saying the document was never out; the Cancel
  // answer closes it.
  dialogs.answer(Answer::Cancel);
  i->Historique_Click();
  ASSERT_EQ(dialogs.log.size(), 1);
  EXPECT_EQ(dialogs.log[0].text, "Document had never taken out");
  EXPECT_EQ(dialogs.log[0].icon, Icon::Question);

  // Names are padded to their field widths, which the history list trims.
  executer(QStringLiteral("INSERT INTO \"adher\" (\"no_int_adher\", \"NomAdher\", \"Prénomadher\") VALUES (5, ?, ?)"),
           {Pad(QStringLiteral("Durand"), 50), Pad(QStringLiteral("Eve"), 30)});
  // Three loans of document 1, one of them by member 99 who has no adher row, plus one of document
  // 2 that the history leaves out.
  executer(QStringLiteral("INSERT INTO \"AdherDoc\" VALUES (5, 1, '2026-01-10 09:00:00'), (99, 1, '2026-02-01 "
                          "11:00:00'), (5, 1, '2025-12-01 10:00:00'), (5, 2, '2026-03-01 10:00:00')"));
  QStringList lignes;
  QString entete;
  // The driver reads the history window's header and rows, then closes it with Back.
  Screens::setModalDriver([&](QWidget* w) {
    auto* k = qobject_cast<notice::Lexoj21K*>(w);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->windowTitle(), "Members History");
    EXPECT_EQ(k->Retour->text(), "Back");
    entete = k->Affiche_doc->text();
    for (int r = 0; r < k->Liste_adherents->count(); ++r) lignes << k->Liste_adherents->item(r)->text();
    k->Retour_Click();
  });
  i->Historique_Click();
  // The header joins the title and the trimmed author with two spaces and By.
  EXPECT_EQ(entete, "Alpha  By Stendhal");
  // Rows come newest first, each a 45-wide name column followed by the date, month first. A member
  // with no adher row shows as its number, the others as Name, Firstname.
  EXPECT_EQ(lignes, (QStringList{Pad(QStringLiteral("99"), 45) + "02/01/2026", Pad(QStringLiteral("Durand, Eve"), 45) + "01/10/2026",
                                 Pad(QStringLiteral("Durand, Eve"), 45) + "12/01/2025"}));
  // NbAdherentsListe counts the rows shown, 3, and both the history window and the wait screen are
  // unloaded afterwards.
  EXPECT_EQ(notice::NbAdherentsListe, 3);
  EXPECT_FALSE(Screens::isLoaded<notice::Lexoj21K>());
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
}

TEST_F(NoticeTest, BackToTheListToTheSearchAndToTheMenu) {
  for (const char* t : {"Alpha", "Beta", "Gamma"}) creer(QString::fromLatin1(t), QStringLiteral("Stendhal"));
  // A hidden result list of three lines acts as the list the notice came from.
  search::ListeHomonymes* liste = Screens::get<search::ListeHomonymes>();
  liste->CSVListeHomo->addItems({"a", "b", "c"});
  liste->hide();
  NoticeISBD* i = ouvrirNotice<NoticeISBD>({1, 2, 3}, 2);
  i->Apres_Click();
  // Back to the list after moving to position 3 shows that same list on row 2, the zero-based row
  // of position 3, and calls no search.
  i->RetourListe2_Click();
  EXPECT_FALSE(Screens::isLoaded<NoticeISBD>());
  EXPECT_EQ(Screens::get<search::ListeHomonymes>(), liste);
  EXPECT_TRUE(liste->isVisible());
  EXPECT_EQ(liste->CSVListeHomo->currentRow(), 2);
  EXPECT_EQ(recherches, 0);

  // A list of one is the search's own: back to it.
  liste->hide();
  // With one document in the list, both Back to the list and Back return to the search instead.
  ouvrirNotice<NoticeUtilisateur>({2}, 1)->RetourListe2_Click();
  EXPECT_EQ(recherches, 1);
  EXPECT_FALSE(liste->isVisible());
  ouvrirNotice<NoticeUtilisateur>({2}, 1)->Retour_Click();
  EXPECT_EQ(recherches, 2);
  EXPECT_FALSE(Screens::isLoaded<NoticeUtilisateur>());

  // The search screen is loaded so the general-menu return can be checked to unload it with the
  // notice and the list, leaving the main menu shown.
  Screens::get<search::Rechdoc>();
  ouvrirNotice<NoticeUtilisateur>({1, 2, 3}, 1)->MenuGeneral_Click();
  EXPECT_FALSE(Screens::isLoaded<NoticeUtilisateur>());
  EXPECT_FALSE(Screens::isLoaded<search::ListeHomonymes>());
  EXPECT_FALSE(Screens::isLoaded<search::Rechdoc>());
  EXPECT_TRUE(Screens::get<shell::Lexora40>()->isVisible());
}

}  // namespace noticetest
