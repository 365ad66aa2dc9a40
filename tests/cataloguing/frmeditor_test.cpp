// The free-text editor and the free-text files: names, the move into place after a save,
// opening in creation and modification, the File, Edit and Text menus, the round trip
// through the RTF files, unreadable files and failed writes.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QFileInfo>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include "cataloguing/free_text.h"
#include "cataloguing/frmeditor.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/state.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/temporary_text.h"
#include "fixture.h"
#include "platform/rtf/rtf.h"
#include "platform/runtime_error.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

using namespace cataloguing;
using platform::ui::Answer;
using platform::ui::Icon;
using platform::ui::Screens;
using Kind = platform::ui::ScriptedDialogs::Request::Kind;

namespace {

QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ecrire(const QString& chemin, const QByteArray& contenu) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

// RTF as a common word processor writes it: font and colour tables, a generator
// destination, paragraph spacing, code-page and Unicode escapes.
const QByteArray kRtfTraitementTexte =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\sa200\\sl276\\slmult1\\qc\\f0\\fs22\\lang12 Caf\\'e9 \\b gras\\b0  et \\cf1 rouge\\cf0\\par\r\n"
    "\\pard\\sa200\\sl276\\slmult1\\f1\\fs28 Deuxi\\u232?me ligne\\par\r\n}\r\n";

class FreeTextTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    core::Langue = QStringLiteral("3");
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    core::RepertoireDonnees = dir.path() + QStringLiteral("/");
    shell::ModeDocument = QStringLiteral("C");
    core::NoLivreCourant = 0;
    EtatTexteLibre = QStringLiteral("0");
    EtatEditeur = 0;
    NomFichierTexte.clear();
    TexteRecherche.clear();
  }
  void TearDown() override {
    shell::ModeDocument.clear();
    DbTest::TearDown();
  }

  // Opens the editor as the main page's "Texte libre" does; `action` drives it while it is
  // shown modally. Returns the editor, still loaded.
  frmEditor* ouvrir(const std::function<void(frmEditor*)>& action = {}) {
    int appels = 0;
    Screens::setModalDriver([&](QWidget* w) {
      ++appels;
      auto* f = qobject_cast<frmEditor*>(w);
      ASSERT_NE(f, nullptr);
      f->show();
      if (action) action(f);
    });
    OuvrirEditeurTexteLibre();
    EXPECT_EQ(appels, 1);
    return Screens::get<frmEditor>();
  }

  void modification(long long no) {
    shell::ModeDocument = QStringLiteral("M");
    core::NoLivreCourant = no;
  }

  static void taper(frmEditor* f, const QString& texte) {
    f->txtEdit->moveCursor(QTextCursor::End);
    f->txtEdit->insertPlainText(texte);
  }

  static void selectionner(frmEditor* f, int debut, int fin) {
    QTextCursor c(f->txtEdit->document());
    c.setPosition(debut);
    c.setPosition(fin, QTextCursor::KeepAnchor);
    f->txtEdit->setTextCursor(c);
  }

  QString plainFile(const QString& nom) { return platform::rtf::plainText(lire(dataPath(nom))); }
};

TEST_F(FreeTextTest, FileNamesAreSixDigitsInTheDataDirectory) {
  const struct {
    long long no;
    const char* nom;
  } cas[] = {{57, "LX000057.RTF"}, {0, "LX000000.RTF"}, {999999, "LX999999.RTF"}, {1234567, "LX1234567.RTF"}};
  for (const auto& c : cas) {
    EXPECT_EQ(NomFichierTexteLibre(c.no), core::RepertoireDonnees + QLatin1String(c.nom)) << c.no;
    EXPECT_TRUE(QDir::isAbsolutePath(NomFichierTexteLibre(c.no)));
  }
  EXPECT_EQ(NoTexteLibre(57), "000057");
}

TEST_F(FreeTextTest, PlacingMovesTheTemporaryTextOverAnyStaleFile) {
  ecrire(NomFichierTexteTemporaire(), "{\\rtf1 nouveau\\par}");
  ecrire(dataPath("LX000058.RTF"), "{\\rtf1 ancien\\par}");
  PlacerTexteLibre(58);
  EXPECT_FALSE(QFile::exists(NomFichierTexteTemporaire()));
  EXPECT_EQ(lire(dataPath("LX000058.RTF")), "{\\rtf1 nouveau\\par}");
}

TEST_F(FreeTextTest, PlacingFailsLoudlyAndKeepsTheTemporaryText) {
  // No temporary text: an error, and nothing is created.
  EXPECT_THROW(PlacerTexteLibre(58), platform::RuntimeError);
  EXPECT_FALSE(QFile::exists(dataPath("LX000058.RTF")));

  ecrire(NomFichierTexteTemporaire(), "{\\rtf1 texte\\par}");
  // A number that is not a document's, and a target that cannot be replaced.
  EXPECT_THROW(PlacerTexteLibre(0), platform::RuntimeError);
  ASSERT_TRUE(QDir(dir.path()).mkdir("LX000059.RTF"));
  try {
    PlacerTexteLibre(59);
    ADD_FAILURE() << "no error";
  } catch (const platform::RuntimeError& e) {
    EXPECT_TRUE(e.text().contains("LX000059.RTF")) << e.text().toStdString();
  }
  EXPECT_EQ(lire(NomFichierTexteTemporaire()), "{\\rtf1 texte\\par}");

  // Put aside, the text leaves the temporary name free for the next document, under a name
  // the clean-up of temporary texts does not take.
  ecrire(dataPath("LX000059-1.RTF"), "{\\rtf1 autre\\par}");
  EXPECT_EQ(MettreDeCoteTexteLibre(59), dataPath("LX000059-2.RTF"));
  EXPECT_FALSE(QFile::exists(NomFichierTexteTemporaire()));
  EXPECT_EQ(lire(dataPath("LX000059-2.RTF")), "{\\rtf1 texte\\par}");
  EXPECT_EQ(lire(dataPath("LX000059-1.RTF")), "{\\rtf1 autre\\par}");
}

TEST_F(FreeTextTest, MenuCaptionsFollowTheEdition) {
  const struct {
    const char* langue;
    QStringList attendu;
  } cas[] = {
      {"1",
       {"&Fichier", "&Sauvegarder", "&Fermer", "&Retour", "&Edition", "&Annuler", "Cou&per", "C&opier", "&Coller",
        "&Texte", "&Police", "&Couleur", "&Alignement", "&Gauche", "&Centré", "&Droite"}},
      {"3",
       {"&File", "&Save", "&Close", "&Quit", "&Edit", "&Undo", "&Cut", "Co&py", "&Paste", "&Text", "&Font", "&Color",
        "&Alignment", "&Left", "&Center", "&Right"}},
  };
  for (const auto& c : cas) {
    core::Langue = QString::fromLatin1(c.langue);
    frmEditor* f = Screens::get<frmEditor>();
    const QStringList vu{f->mnuFile->title(),       f->mnuFileItem[0]->text(), f->mnuFileItem[1]->text(),
                         f->mnuFileItem[3]->text(), f->mnuEdit->title(),       f->mnuEditItem[0]->text(),
                         f->mnuEditItem[1]->text(), f->mnuEditItem[2]->text(), f->mnuEditItem[3]->text(),
                         f->mnuTexte->title(),      f->mnuTexteItem[0]->text(), f->mnuTexteItem[1]->text(),
                         f->mnuTexteItem[2]->text(), f->MnuAlign[0]->text(),   f->MnuAlign[1]->text(),
                         f->MnuAlign[2]->text()};
    EXPECT_EQ(vu, c.attendu) << c.langue;
    EXPECT_TRUE(f->mnuFileItem[2]->isSeparator());
    EXPECT_EQ(f->mnuEditItem[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(f->mnuEditItem[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    Screens::unload<frmEditor>();
    Screens::flushUnloaded();
  }
}

TEST_F(FreeTextTest, NewDocumentTextGoesToTheTemporaryFileThenToItsNumber) {
  const QString temporaire = QFileInfo(NomFichierTexteTemporaire()).fileName();
  frmEditor* f = ouvrir([&](frmEditor* e) {
    EXPECT_EQ(e->windowTitle(), "Free Text New Document ");
    EXPECT_EQ(EtatTexteLibre, "1");
    taper(e, QStringLiteral("Résumé: première ligne"));
    e->mnuFileItem_Click(0);
    EXPECT_FALSE(e->isVisible());
  });
  EXPECT_EQ(EtatTexteLibre, "2");
  EXPECT_EQ(NomFichierTexte, NomFichierTexteTemporaire());
  EXPECT_EQ(plainFile(temporaire), "Résumé: première ligne");
  EXPECT_TRUE(dialogs.log.isEmpty());

  // Reopened: the box holds the text saved, and leaving it unchanged asks nothing.
  ouvrir([&](frmEditor* e) {
    EXPECT_EQ(e->txtEdit->toPlainText(), "Résumé: première ligne");
    e->mnuFileItem_Click(3);
  });
  EXPECT_TRUE(dialogs.log.isEmpty());
  EXPECT_EQ(f->txtEdit->toPlainText(), "Résumé: première ligne");

  PlacerTexteLibre(58);
  EXPECT_EQ(plainFile("LX000058.RTF"), "Résumé: première ligne");
  EXPECT_FALSE(QFile::exists(NomFichierTexteTemporaire()));
}

// Two copies of the program on one data directory: each new document's text stays its own.
TEST_F(FreeTextTest, EachRunningCopyKeepsItsOwnNewDocumentText) {
  const long long autreCopie = getppid();  // a process that runs as long as this test
  const QString sienne = core::NomTexteTemporaire(autreCopie);
  ASSERT_NE(sienne, NomFichierTexteTemporaire());
  for (const QString& nom : {sienne, NomFichierTexteTemporaire()}) {
    EXPECT_EQ(QFileInfo(nom).absolutePath() + '/', core::RepertoireDonnees);
    EXPECT_NE(QFileInfo(nom).fileName(), "LX000000.RTF");
  }
  ecrire(sienne, "{\\rtf1 texte de l'autre copie\\par}");

  frmEditor* f = ouvrir([&](frmEditor* e) {
    EXPECT_TRUE(e->txtEdit->toPlainText().isEmpty());
    taper(e, QStringLiteral("texte de cette copie"));
    e->mnuFileItem_Click(1);
  });
  EXPECT_EQ(EtatTexteLibre, "2");
  EXPECT_EQ(platform::rtf::plainText(lire(sienne)), "texte de l'autre copie");
  PlacerTexteLibre(58);
  EXPECT_EQ(plainFile("LX000058.RTF"), "texte de cette copie");
  EXPECT_FALSE(QFile::exists(NomFichierTexteTemporaire()));
  EXPECT_EQ(platform::rtf::plainText(lire(sienne)), "texte de l'autre copie");
  EXPECT_EQ(f->mnuFileArray.size(), 1u);  // the temporary text is never listed
  EXPECT_TRUE(dialogs.log.isEmpty());
}

TEST_F(FreeTextTest, StartUpRemovesOnlyTheTextsOfCopiesThatAreGone) {
  // A copy that has ended: a child process, waited for.
  const pid_t fini = fork();
  ASSERT_GE(fini, 0);
  if (fini == 0) _exit(0);
  ASSERT_EQ(waitpid(fini, nullptr, 0), fini);

  const QString morte = core::NomTexteTemporaire(fini);
  const QString vivante = core::NomTexteTemporaire(getppid());
  const QString mienne = NomFichierTexteTemporaire();
  // Another machine's copy on a shared directory: its process is not ours to judge.
  const QString ailleurs = dataPath(QStringLiteral("LX000000-autre-poste-%1.RTF").arg(fini));
  const QStringList restent{vivante, mienne, ailleurs, dataPath("LX000057.RTF"), dataPath("LX000000.RTF")};
  for (const QString& nom : restent + QStringList{morte}) ecrire(nom, "{\\rtf1 x\\par}");

  EXPECT_EQ(core::NettoyerTextesTemporaires(core::RepertoireDonnees), 1);
  EXPECT_FALSE(QFile::exists(morte));
  for (const QString& nom : restent) EXPECT_TRUE(QFile::exists(nom)) << nom.toStdString();

  // The end of the program removes this copy's text, and only this copy's.
  core::FermerBase();
  EXPECT_FALSE(QFile::exists(mienne));
  for (const QString& nom : {vivante, ailleurs}) EXPECT_TRUE(QFile::exists(nom)) << nom.toStdString();
}

// Leaving the editor with a text the file does not hold asks whether to save it.
TEST_F(FreeTextTest, LeavingWithAChangedTextAsksWhetherToSaveIt) {
  const QString question = "The free text has been changed. Do you want to save it?";
  const std::function<void(frmEditor*)> sorties[] = {
      [](frmEditor* e) { e->mnuFileItem_Click(3); },
      [](frmEditor* e) { e->close(); },
      [](frmEditor* e) { QTest::keyClick(e, Qt::Key_Escape); },
  };
  for (const auto& sortir : sorties) {
    // Creation: Cancel stays in the editor, No drops the text, Yes writes it.
    dialogs.clear();
    EtatTexteLibre = QStringLiteral("0");
    ouvrir([&](frmEditor* e) {
      taper(e, QStringLiteral("tapé"));
      dialogs.answer(Answer::Cancel);
      sortir(e);
      EXPECT_TRUE(e->isVisible());
      ASSERT_EQ(dialogs.messages(), QStringList{question});
      EXPECT_EQ(dialogs.log.last().icon, Icon::Question);
      EXPECT_EQ(dialogs.log.last().buttons, platform::ui::Buttons::YesNoCancel);
      dialogs.answer(Answer::No);
      sortir(e);
      EXPECT_FALSE(e->isVisible());
    });
    EXPECT_FALSE(QFile::exists(NomFichierTexteTemporaire()));
    EXPECT_EQ(EtatTexteLibre, "1");
    ouvrir([&](frmEditor* e) {
      EXPECT_EQ(e->txtEdit->toPlainText(), "");  // what the (missing) file holds
      taper(e, QStringLiteral("gardé"));
      dialogs.answer(Answer::Yes);
      sortir(e);
      EXPECT_FALSE(e->isVisible());
    });
    EXPECT_EQ(EtatTexteLibre, "2");
    EXPECT_EQ(platform::rtf::plainText(lire(NomFichierTexteTemporaire())), "gardé");
    EXPECT_TRUE(dialogs.allAnswered());
    Screens::unload<frmEditor>();
    Screens::flushUnloaded();
    QFile::remove(NomFichierTexteTemporaire());
  }

  // Modification: No gives back the file's text at the next opening; the file is untouched.
  modification(57);
  ecrire(dataPath("LX000057.RTF"), kRtfTraitementTexte);
  dialogs.clear();
  ouvrir([&](frmEditor* e) {
    taper(e, QStringLiteral(" ajout"));
    dialogs.answer(Answer::No);
    e->mnuFileItem_Click(3);
  });
  EXPECT_EQ(lire(dataPath("LX000057.RTF")), kRtfTraitementTexte);
  frmEditor* f = ouvrir([](frmEditor* e) { e->mnuFileItem_Click(3); });
  EXPECT_EQ(f->txtEdit->toPlainText(), "Café gras et rouge\nDeuxième ligne");
  EXPECT_EQ(dialogs.messages().size(), 1);

  // A format change counts; so does another file's text loaded from the File menu.
  ecrire(dataPath("LX000058.RTF"), "{\\rtf1 texte 58\\par}");
  ouvrir([&](frmEditor* e) {
    selectionner(e, 0, 4);
    e->MnuAlign_Click(2);
    dialogs.answer(Answer::Cancel);
    e->mnuFileItem_Click(3);
    EXPECT_TRUE(e->isVisible());
    e->MnuAlign_Click(1);  // back as it was: nothing to ask
    e->mnuFileItem_Click(3);
    EXPECT_FALSE(e->isVisible());
  });
  EXPECT_EQ(dialogs.messages().size(), 2);
  modification(58);
  ouvrir([](frmEditor* e) { e->mnuFileItem_Click(3); });
  modification(57);
  ouvrir([&](frmEditor* e) {
    e->mnuFileArray_Click(2);
    EXPECT_EQ(e->txtEdit->toPlainText(), "texte 58");
    dialogs.answer(Answer::No);
    e->mnuFileItem_Click(3);
  });
  EXPECT_EQ(dialogs.messages().size(), 3);
  EXPECT_EQ(lire(dataPath("LX000057.RTF")), kRtfTraitementTexte);
  EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(FreeTextTest, QuestionInTheFrenchEditions) {
  core::Langue = QStringLiteral("1");
  ouvrir([&](frmEditor* e) {
    taper(e, QStringLiteral("x"));
    dialogs.answer(Answer::No);
    e->mnuFileItem_Click(3);
  });
  EXPECT_EQ(dialogs.messages(), QStringList{"Le texte libre a été modifié. Voulez-vous l'enregistrer ?"});
  EXPECT_EQ(dialogs.log.last().title, "LEXORA Pro 4.0");
}

TEST_F(FreeTextTest, ModificationOpensTheDocumentsFileAndListsItOnce) {
  core::Langue = QStringLiteral("1");
  modification(57);
  ecrire(dataPath("LX000057.RTF"), kRtfTraitementTexte);
  frmEditor* f = ouvrir([](frmEditor* e) { e->mnuFileItem_Click(3); });
  EXPECT_EQ(f->windowTitle(), "Texte Libre du Document  57");
  EXPECT_EQ(NomFichierTexte, dataPath("LX000057.RTF"));
  EXPECT_EQ(NoTexte, "000057");

  // What a word processor wrote: text, bold, colour, alignment, font and size.
  QTextDocument* doc = f->txtEdit->document();
  EXPECT_EQ(doc->toPlainText(), "Café gras et rouge\nDeuxième ligne");
  const QTextBlock premier = doc->firstBlock();
  EXPECT_EQ(premier.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  QTextCursor c(doc);
  c.setPosition(7);  // inside "gras"
  EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
  c.setPosition(15);  // inside "rouge"
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
  c.setPosition(premier.next().position() + 2);
  EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "Arial");
  EXPECT_EQ(c.charFormat().fontPointSize(), 14);

  // A second opening of the same document's text adds no second entry.
  ouvrir([](frmEditor* e) { e->mnuFileItem_Click(3); });
  ASSERT_EQ(f->mnuFileArray.size(), 2u);
  EXPECT_TRUE(f->mnuFileArray[0]->isVisible());
  EXPECT_EQ(f->mnuFileArray[1]->data().toString(), dataPath("LX000057.RTF"));
  EXPECT_EQ(EtatEditeur, 1);
}

TEST_F(FreeTextTest, ListedFileLoadsIntoTheBoxButSavesToTheCurrentDocument) {
  modification(57);
  ecrire(dataPath("LX000057.RTF"), "{\\rtf1 texte 57\\par}");
  ecrire(dataPath("LX000058.RTF"), "{\\rtf1 texte 58\\par}");
  frmEditor* f = ouvrir([](frmEditor* e) { e->mnuFileItem_Click(3); });
  modification(58);
  ouvrir([](frmEditor* e) { e->mnuFileItem_Click(3); });
  ASSERT_EQ(f->mnuFileArray.size(), 3u);
  EXPECT_EQ(EtatEditeur, 2);

  ouvrir([](frmEditor* e) {
    e->mnuFileArray_Click(1);  // the text of 57
    EXPECT_EQ(e->txtEdit->toPlainText(), "texte 57");
    EXPECT_EQ(e->windowTitle(), "Free Text of Document  58");
    e->mnuFileItem_Click(1);
  });
  EXPECT_EQ(plainFile("LX000058.RTF"), "texte 57");
  EXPECT_EQ(plainFile("LX000057.RTF"), "texte 57");
  EXPECT_EQ(EtatTexteLibre, "0");  // modification: nothing pending
}

TEST_F(FreeTextTest, FormattedTextRoundTripsThroughTheFile) {
  modification(60);
  QByteArray avant;
  ouvrir([&](frmEditor* e) {
    taper(e, QStringLiteral("Titre centré\nTexte en couleur à droite\nfin"));
    selectionner(e, 0, 5);
    QFont police(QStringLiteral("Courier New"), 16);
    police.setBold(true);
    police.setItalic(true);
    police.setUnderline(true);
    dialogs.answerFont(police);
    e->mnuTexteItem_Click(0);
    e->MnuAlign_Click(1);
    selectionner(e, 19, 30);
    dialogs.answerColor(QColor(0, 128, 255));
    e->mnuTexteItem_Click(1);
    e->MnuAlign_Click(2);
    dialogs.answerFont(std::nullopt);  // cancelled: nothing changes
    e->mnuTexteItem_Click(0);
    avant = platform::rtf::toRtf(*e->txtEdit->document());
    e->mnuFileItem_Click(0);
  });
  EXPECT_TRUE(dialogs.allAnswered());
  Screens::unload<frmEditor>();
  Screens::flushUnloaded();

  frmEditor* f = ouvrir([](frmEditor* e) { e->mnuFileItem_Click(3); });
  QTextDocument* doc = f->txtEdit->document();
  EXPECT_EQ(platform::rtf::toRtf(*doc), avant);
  EXPECT_EQ(doc->toPlainText(), "Titre centré\nTexte en couleur à droite\nfin");
  EXPECT_EQ(doc->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(doc->findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  QTextCursor c(doc);
  c.setPosition(2);
  const QTextCharFormat titre = c.charFormat();
  EXPECT_EQ(titre.fontFamilies().toStringList().value(0), "Courier New");
  EXPECT_EQ(titre.fontPointSize(), 16);
  EXPECT_EQ(titre.fontWeight(), QFont::Bold);
  EXPECT_TRUE(titre.fontItalic());
  EXPECT_TRUE(titre.fontUnderline());
  c.setPosition(7);  // after the selection: untouched
  EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
  c.setPosition(25);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(0, 128, 255));
}

TEST_F(FreeTextTest, PasteIsPlainTextAndOnlyTheLastPasteCanBeUndone) {
  QClipboard* presse = QGuiApplication::clipboard();
  ouvrir([&](frmEditor* e) {
    taper(e, QStringLiteral("un deux"));
    // Cut and Copy are offered only over a selection.
    e->mnuEdit_Click();
    EXPECT_FALSE(e->mnuEditItem[1]->isEnabled());
    EXPECT_FALSE(e->mnuEditItem[2]->isEnabled());
    EXPECT_FALSE(e->mnuEditItem[0]->isEnabled());
    selectionner(e, 0, 2);
    e->mnuEdit_Click();
    EXPECT_TRUE(e->mnuEditItem[1]->isEnabled());
    e->mnuEditItem_Click(2);  // copy "un"
    EXPECT_EQ(presse->text(), "un");
    EXPECT_EQ(presse->mimeData()->formats(), QStringList{"text/plain"});

    // Paste then Undo gives back the text, formats included; a second Undo is not offered.
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    selectionner(e, 3, 7);
    e->txtEdit->mergeCurrentCharFormat(gras);
    const QByteArray avant = platform::rtf::toRtf(*e->txtEdit->document());
    e->txtEdit->moveCursor(QTextCursor::End);
    e->mnuEditItem_Click(3);
    EXPECT_EQ(e->txtEdit->toPlainText(), "un deuxun");
    EXPECT_TRUE(e->mnuEditItem[0]->isEnabled());
    taper(e, QStringLiteral(" tapé"));
    e->mnuEditItem_Click(0);
    EXPECT_EQ(platform::rtf::toRtf(*e->txtEdit->document()), avant);
    EXPECT_FALSE(e->mnuEditItem[0]->isEnabled());

    // Cut puts plain text on the clipboard, removes it and takes the undo away.
    presse->setText(QStringLiteral("X\nY"));
    selectionner(e, 0, 0);
    e->mnuEditItem_Click(3);
    EXPECT_EQ(e->txtEdit->toPlainText(), "X\nYun deux");
    selectionner(e, 0, 4);
    e->mnuEditItem_Click(1);
    EXPECT_EQ(presse->text(), "X\nYu");
    EXPECT_EQ(e->txtEdit->toPlainText(), "n deux");
    EXPECT_FALSE(e->mnuEditItem[0]->isEnabled());

    // The box's own paste key goes through the Edit menu: rich text arrives plain, and can
    // be undone.
    e->txtEdit->clear();
    auto* riche = new QMimeData;
    riche->setHtml(QStringLiteral("<b>riche</b>"));
    riche->setText(QStringLiteral("riche"));
    presse->setMimeData(riche);
    e->activateWindow();
    e->txtEdit->setFocus();
    QTest::keyClick(e->txtEdit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->txtEdit->toPlainText(), "riche");
    QTextCursor c(e->txtEdit->document());
    c.setPosition(3);
    EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(e->mnuEditItem[0]->isEnabled());
    QTest::keyClick(e->txtEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e->txtEdit->toPlainText(), "");
    e->mnuFileItem_Click(3);
  });
}

TEST_F(FreeTextTest, QuitAndTheCloseBoxLeaveTheFileAndTheProgramAlone) {
  modification(57);
  ecrire(dataPath("LX000057.RTF"), "{\\rtf1 original\\par}");
  const QByteArray original = lire(dataPath("LX000057.RTF"));
  frmEditor* f = ouvrir([&](frmEditor* e) {
    taper(e, QStringLiteral(" changé"));
    dialogs.answer(Answer::No);
    e->close();  // the window frame's close box
    EXPECT_FALSE(e->isVisible());
  });
  EXPECT_FALSE(dialogs.ended);
  ASSERT_TRUE(Screens::isLoaded<frmEditor>());
  EXPECT_EQ(f->txtEdit->toPlainText(), "original");
  EXPECT_EQ(lire(dataPath("LX000057.RTF")), original);
}

TEST_F(FreeTextTest, UnreadableFileIsReportedAndReplacedOnlyWhenTheUserSaysSo) {
  modification(57);
  // Text after the document's closing brace: a file our reader refuses.
  const QByteArray abime = "{\\rtf1 texte d'un autre programme\\par}}reste";
  ecrire(dataPath("LX000057.RTF"), abime);
  ouvrir([&](frmEditor* e) {
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().contains(dataPath("LX000057.RTF"))) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
    EXPECT_EQ(e->windowTitle(), "Free Text Document  57");  // the caption of a file not loaded
    EXPECT_TRUE(e->mnuFileArray.size() == 1u);
    taper(e, QStringLiteral("nouveau"));

    dialogs.answer(Answer::Cancel);
    e->mnuFileItem_Click(1);
    EXPECT_EQ(dialogs.log.last().icon, Icon::Question);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(lire(dataPath("LX000057.RTF")), abime);

    dialogs.answer(Answer::Ok);
    e->mnuFileItem_Click(0);
    EXPECT_FALSE(e->isVisible());
  });
  EXPECT_TRUE(dialogs.allAnswered());
  EXPECT_EQ(plainFile("LX000057.RTF"), "nouveau");

  // Now readable: saving again asks nothing.
  dialogs.clear();
  ouvrir([](frmEditor* e) { e->mnuFileItem_Click(1); });
  EXPECT_TRUE(dialogs.log.isEmpty());
}

// Two free-text windows on one document: the later save asks before it replaces the text
// the other desk saved meanwhile, and No keeps the window open with the user's text.
TEST_F(FreeTextTest, TextSavedAtAnotherDeskMeanwhileIsReplacedOnlyWhenTheUserSaysSo) {
  modification(57);
  const QString fichier = dataPath("LX000057.RTF");
  ecrire(fichier, "{\\rtf1 texte d'origine\\par}");
  const QByteArray autrePoste = "{\\rtf1 texte de l'autre poste\\par}";
  ouvrir([&](frmEditor* e) {
    taper(e, QStringLiteral(" et le mien"));
    ecrire(fichier, autrePoste);  // the other desk's save

    for (int item : {1, 0}) {
      dialogs.answer(Answer::No);
      e->mnuFileItem_Click(item);
      EXPECT_TRUE(e->isVisible());
      EXPECT_EQ(e->txtEdit->toPlainText(), "texte d'origine et le mien");
      EXPECT_EQ(lire(fichier), autrePoste);
      const auto& q = dialogs.log.last();
      EXPECT_EQ(q.icon, Icon::Question);
      EXPECT_EQ(q.buttons, platform::ui::Buttons::YesNo);
      EXPECT_EQ(q.defaultAnswer, Answer::No);
      EXPECT_TRUE(q.text.contains("Another desk")) << q.text.toStdString();
    }
    // Quit's Yes runs the same save: refused, the window stays.
    dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::No);
    e->mnuFileItem_Click(3);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(lire(fichier), autrePoste);

    dialogs.answer(Answer::Yes);
    e->mnuFileItem_Click(0);
    EXPECT_FALSE(e->isVisible());
  });
  EXPECT_TRUE(dialogs.allAnswered());
  EXPECT_EQ(plainFile("LX000057.RTF"), "texte d'origine et le mien");

  // Our own save is what the file held last: saving again asks nothing. Neither does a file
  // the other desk saved with the very text this window saves.
  dialogs.clear();
  ouvrir([&](frmEditor* e) {
    taper(e, QStringLiteral("!"));
    e->mnuFileItem_Click(0);
    EXPECT_FALSE(e->isVisible());
  });
  ouvrir([&](frmEditor* e) {
    taper(e, QStringLiteral("?"));
    ecrire(fichier, platform::rtf::toRtf(*e->txtEdit->document()));
    e->mnuFileItem_Click(1);
    EXPECT_FALSE(e->isVisible());
  });
  EXPECT_TRUE(dialogs.log.isEmpty());
  EXPECT_EQ(plainFile("LX000057.RTF"), "texte d'origine et le mien!?");

  // A document that had no text when the window opened, and one another desk gave it since.
  modification(58);
  dialogs.clear();
  ouvrir([&](frmEditor* e) {
    e->txtEdit->clear();
    taper(e, QStringLiteral("premier"));
    ecrire(dataPath("LX000058.RTF"), autrePoste);
    dialogs.answer(Answer::No);
    e->mnuFileItem_Click(1);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(lire(dataPath("LX000058.RTF")), autrePoste);
    dialogs.answer(Answer::No);  // Quit: the text is dropped, the file's is shown next time
    e->mnuFileItem_Click(3);
  });
  EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(FreeTextTest, FailedSaveIsReportedAndKeepsTheEditorOpen) {
  const struct {
    const char* cas;
    std::function<void()> preparer;
  } cas[] = {
      {"name is a directory", [] { ASSERT_TRUE(QDir().mkdir(NomFichierTexteTemporaire())); }},
      {"data directory missing", [this] { core::RepertoireDonnees = dir.path() + QStringLiteral("/absent/"); }},
      {"read-only directory",
       [this] {
         ASSERT_TRUE(QDir(dir.path()).mkdir("lecture"));
         QFile::setPermissions(dataPath("lecture"), QFile::ReadOwner | QFile::ExeOwner);
         core::RepertoireDonnees = dataPath("lecture") + QStringLiteral("/");
       }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.cas);
    if (QByteArray(c.cas) == "read-only directory" && geteuid() == 0) continue;  // root writes anyway
    c.preparer();
    dialogs.clear();
    EtatTexteLibre = QStringLiteral("0");
    ouvrir([&](frmEditor* e) {
      taper(e, QStringLiteral("texte à garder"));
      for (int item : {0, 1}) {
        e->mnuFileItem_Click(item);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
        EXPECT_TRUE(dialogs.lastMessage().contains(NomFichierTexte)) << dialogs.lastMessage().toStdString();
      }
      EXPECT_EQ(dialogs.messages().size(), 2);
      EXPECT_EQ(e->txtEdit->toPlainText(), "texte à garder");
      // Quit's Yes meets the same failure: still in the editor. No leaves without the text.
      dialogs.answer(Answer::Yes);
      e->mnuFileItem_Click(3);
      EXPECT_TRUE(e->isVisible());
      EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
      dialogs.answer(Answer::No);
      e->mnuFileItem_Click(3);
      EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(dialogs.allAnswered());
    EXPECT_EQ(EtatTexteLibre, "1");  // nothing written, nothing pending
    EXPECT_FALSE(QFileInfo(NomFichierTexte).isFile());
    QFile::setPermissions(dataPath("lecture"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().rmdir(NomFichierTexteTemporaire());
    core::RepertoireDonnees = dir.path() + QStringLiteral("/");
    Screens::unload<frmEditor>();
    Screens::flushUnloaded();
  }
}

TEST_F(FreeTextTest, FermerEditeurEndsTheProgramOnlyForTheCloseBoxAndSessionEnd) {
  for (int raison : {1, 2, 4}) {
    Screens::get<frmEditor>();
    FermerEditeur(raison);
    EXPECT_FALSE(dialogs.ended) << raison;
    EXPECT_TRUE(Screens::isLoaded<frmEditor>());
  }
  for (int raison : {0, 3}) {
    dialogs.clear();
    Screens::get<frmEditor>();
    FermerEditeur(raison);
    EXPECT_TRUE(dialogs.ended) << raison;
    EXPECT_FALSE(Screens::isLoaded<frmEditor>());
  }
}

TEST_F(FreeTextTest, MainPageButtonOpensTheEditorAndLeavingTheMainPageClosesIt) {
  shell::InitFaite = QStringLiteral("O");
  shell::EtatMotPasse = QStringLiteral("O");
  Lexoj11* page = Screens::show<Lexoj11>();
  ASSERT_TRUE(page->Command3D1->isEnabled());
  int appels = 0;
  Screens::setModalDriver([&](QWidget* w) {
    ++appels;
    EXPECT_NE(qobject_cast<frmEditor*>(w), nullptr);
  });
  page->Command3D1_Click();
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(EtatTexteLibre, "1");
  FermerEcransEditeur();
  EXPECT_FALSE(Screens::isLoaded<frmEditor>());
  shell::InitFaite.clear();
  shell::EtatMotPasse.clear();
}

}  // namespace
