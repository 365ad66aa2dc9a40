// The print dialog through its controls: load, enabling, padding, filters, dispatch, the
// printer choice, errors, and a list printed to a real PDF file read back with poppler.

#include "print_fixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>

#include "../support/pdf_reader.h"
#include "core/headings.h"
#include "platform/runtime_error.h"

namespace printtest {
namespace {

using namespace printing;

TEST_F(PrintTest, LoadingResetsTheFontAndSizeAndSetsTheCaptions) {
  // Non-default font, size and working index are set before the dialog exists, so loading has to
  // reset them.
  NomPolice = QStringLiteral("Arial");
  TaillePolice = QStringLiteral("12");
  core::IndiceTravail = 5;
  francais(true);
  Lexoj31* d = dialogue();
  EXPECT_EQ(NomPolice, QStringLiteral("MS Serif"));
  EXPECT_EQ(TaillePolice, QStringLiteral("10"));
  EXPECT_EQ(d->Polices->currentText(), QStringLiteral("MS Serif"));
  // The size box offers five sizes, with 10 selected.
  EXPECT_EQ(d->Taille_Police->count(), 5);
  EXPECT_EQ(d->Taille_Police->currentText(), QStringLiteral("10"));
  EXPECT_EQ(core::IndiceTravail, 0);
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Edition des documents et adhérents"));
  EXPECT_EQ(d->Option10->text(), QStringLiteral("Numéro interne"));
  for (QRadioButton* o : {d->Ch_doc, d->Option1, d->Listestd, d->toutsupport, d->totalitefonds, d->Imprimante})
    EXPECT_TRUE(o->isChecked());
  d->Taille_Police->setEditText(QStringLiteral("12"));
  // The lost-focus handler copies the edited size into TaillePolice.
  d->Taille_Police_LostFocus();
  EXPECT_EQ(TaillePolice, QStringLiteral("12"));
}

TEST_F(PrintTest, EnablingHandlersKeepTicksAndOkActsOnADisabledOption) {
  document({.titre = QStringLiteral("Seul")});
  Lexoj31* d = dialogue();
  d->Liste_autorite->setChecked(true);
  // The authority list disables Option1 and TxtLibre without unticking Option1.
  d->Liste_autorite_Click();
  EXPECT_FALSE(d->Option1->isEnabled());
  EXPECT_TRUE(d->Option1->isChecked());
  EXPECT_FALSE(d->TxtLibre->isEnabled());
  EXPECT_TRUE(d->Option9->isEnabled());
  // Switching to members disables the media box, and switching back to documents re-enables
  // labels.
  d->ch_adh_Click();
  EXPECT_FALSE(d->Support->isEnabled());
  d->Ch_doc_Click();
  EXPECT_TRUE(d->Etiquettes->isEnabled());
  // The title stays ticked under an authority list: OK prints the title list, without a header.
  d->OK_Click();
  EXPECT_EQ(sans_blancs(trace(*papier)), (QStringList{"L  A   Seul   By Dupont, Jean", "<end>"}));
}

TEST_F(PrintTest, BoundsOfTheBarCodeListAreZeroPaddedWhenLeft) {
  core::Nbzeraut = QStringLiteral("6");
  Lexoj31* d = dialogue();
  d->show();
  d->Debut_lst->setText(QStringLiteral("12"));
  // With another criterion ticked, leaving the start bound changes nothing.
  d->Debut_lst_LostFocus();
  EXPECT_EQ(d->Debut_lst->text(), QStringLiteral("12"));  // another criterion: as typed
  d->Option8->setChecked(true);
  // Each case pads to Nbzeraut digits. For example "12" with "6" gives "000012", a longer entry
  // stays as typed, and an empty entry, a "0" or an empty width leaves the text alone.
  const struct {
    const char* tape;
    const char* nbzeraut;
    const char* resultat;
  } cas[] = {{"12", "6", "000012"}, {"1234567", "6", "1234567"}, {"", "6", ""}, {"12", "0", "12"}, {"12", "", "12"}};
  for (const auto& c : cas) {
    core::Nbzeraut = QString::fromLatin1(c.nbzeraut);
    d->Fin_lst->setText(QString::fromLatin1(c.tape));
    // A real focus-out event reaches the handler through Qt's event dispatch, not through a direct
    // call.
    QFocusEvent sortie(QEvent::FocusOut);
    QCoreApplication::sendEvent(d->Fin_lst, &sortie);
    EXPECT_EQ(d->Fin_lst->text(), QString::fromLatin1(c.resultat)) << c.tape << " " << c.nbzeraut;
  }
}

TEST_F(PrintTest, MediaFilterFromOptionsOrATypedUserMedium) {
  core::AjouterLigne(QStringLiteral("Support"), {{"codesupport", QStringLiteral("K")}, {"Libelle", QStringLiteral("Cassette")}});
  Lexoj31* d = dialogue();
  // The drop-down fills the list from the Support table rows.
  d->Support_DropDown();
  ASSERT_EQ(d->Support->count(), 1);
  EXPECT_EQ(d->Support->itemText(0), QStringLiteral("Cassette"));
  d->disque->setChecked(true);
  d->Support->setEditText(QStringLiteral("Cassette"));
  // Typing a known medium clears every media option.
  d->Support_LostFocus();
  for (QRadioButton* o : {d->livre_livre, d->disque, d->video, d->cdrom, d->toutsupport}) EXPECT_FALSE(o->isChecked());
  d->Option11->setChecked(true);  // the owner list: silent when empty
  d->OK_Click();
  // Filter 5 means the typed medium, carried by its code K.
  EXPECT_EQ(core::FiltreSupport, 5);
  EXPECT_EQ(core::CodeSupportFiltre, QStringLiteral("K"));

  // Erased again: all media, whatever code an earlier run left.
  d->Support->setEditText(QString());
  d->OK_Click();
  EXPECT_EQ(core::FiltreSupport, 0);

  // A misspelt medium gets a message, the filter goes back to all media, and the bounds are
  // emptied.
  d->Support->setEditText(QStringLiteral("Cassete"));
  d->Debut_lst->setText(QStringLiteral("x"));
  d->OK_Click();
  EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("This medium does not exist : Cassete"));
  EXPECT_EQ(core::FiltreSupport, 0);
  EXPECT_TRUE(d->Debut_lst->text().isEmpty());

  d->toutsupport->setChecked(true);  // ticked again, it wins over the typed medium
  d->Support->setEditText(QStringLiteral("Cassette"));
  d->OK_Click();
  EXPECT_EQ(core::FiltreSupport, 0);
  // The adulte option sets the collection filter to 1.
  d->adulte->setChecked(true);
  d->OK_Click();
  EXPECT_EQ(core::FiltreFonds, 1);
}

TEST_F(PrintTest, CancelInThePrinterChoicePrintsNothing) {
  document({.titre = QStringLiteral("Seul")});
  ChoisirImprimante = ChoisirImprimanteParDefaut;
  // The printer choice is answered with no printer, as a cancel would.
  dialogs.answerPrinter(std::nullopt);
  Lexoj31* d = dialogue();
  d->Debut_lst->setText(QStringLiteral("S"));
  d->OK_Click();
  EXPECT_TRUE(dialogs.allAnswered());
  EXPECT_TRUE(dialogs.messages().isEmpty());
  EXPECT_EQ(NoPage, 0);  // the run never started
  // The bounds are emptied even though nothing was printed.
  EXPECT_TRUE(d->Debut_lst->text().isEmpty());
}

// A printer that fails at its first line, as a full disk would.
class PanneSurface : public RecordingSurface {
 protected:
  // Every attempt to draw text throws a DiskFull runtime error.
  void drawText(double, double, const QString&) override {
    throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("disk full"));
  }
};

TEST_F(PrintTest, AnErrorIsReportedTheJobAbortedAndTheBoundsEmptied) {
  document({.titre = QStringLiteral("Seul")});
  auto panne = std::make_shared<PanneSurface>();
  // The printer chooser hands back the failing surface.
  ChoisirImprimante = [panne] { return panne; };
  Lexoj31* d = dialogue();
  d->Debut_lst->setText(QStringLiteral("A"));
  d->Fin_lst->setText(QStringLiteral("Z"));
  d->OK_Click();
  ASSERT_EQ(dialogs.messages().size(), 1);  // through the error routine, not silently
  ASSERT_FALSE(panne->log.isEmpty());
  // The job ends with an abort, and Printer is left null.
  EXPECT_EQ(panne->log.last().kind, Operation::Kind::Abort);
  EXPECT_TRUE(d->Debut_lst->text().isEmpty());
  EXPECT_TRUE(d->Fin_lst->text().isEmpty());
  EXPECT_EQ(Printer, nullptr);
}

TEST_F(PrintTest, APdfFileThatCannotBeWrittenIsReported) {
  document({.titre = QStringLiteral("Seul")});
  ChoisirImprimante = ChoisirImprimanteParDefaut;
  // The PDF path lies in a directory that does not exist.
  dialogs.answerPrinter(dataPath(QStringLiteral("absent/liste.pdf")));
  dialogue()->OK_Click();
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("absent/liste.pdf"))));
}

TEST_F(PrintTest, OkKeysTheBoundsAndDispatchesByCriterion) {
  document({.titre = QStringLiteral("Écume des jours"), .auteur = QStringLiteral("Vian, Boris")});
  document({.titre = QStringLiteral("Zazie"), .auteur = QStringLiteral("Queneau")});
  Lexoj31* d = dialogue();
  d->Option2->setChecked(true);
  // Leading blanks and lower case still find Vian, so the bounds are keyed before the search.
  d->Debut_lst->setText(QStringLiteral("  vian"));
  d->OK_Click();
  const QStringList t = trace(*papier);
  EXPECT_EQ(t[0], QStringLiteral("List by author From   vian"));  // the header shows the bounds as typed
  EXPECT_EQ(compter_(t, QStringLiteral("   L  A   ")), 1);
  EXPECT_TRUE(d->Debut_lst->text().isEmpty());

  // The same criterion under an authority list gives the authority list.
  papier->clear();
  // Keeping the author criterion but ticking the authority list switches the routine OK dispatches
  // to.
  d->Liste_autorite->setChecked(true);
  d->OK_Click();
  EXPECT_EQ(trace(*papier).first(), QStringLiteral("Author Authority List"));
}

TEST_F(PrintTest, ThePreviewsFrameDoesWhatQuitDoes) {
  document({.titre = QStringLiteral("Seul")});
  Lexoj31* d = dialogue();
  d->show();
  d->Ecran->setChecked(true);
  d->Option2->setChecked(true);
  d->OK_Click();
  EXPECT_FALSE(d->isVisible());
  auto* apercu = Screens::get<printing::Lexoj31A>();
  EXPECT_TRUE(apercu->isVisible());
  // The page counter reads current page over page count.
  EXPECT_EQ(apercu->NumeroPage->text(), QStringLiteral("1 / 1"));
  // Closing the preview's frame unloads it and shows the dialog again.
  QCloseEvent fermeture;
  QCoreApplication::sendEvent(apercu, &fermeture);
  EXPECT_FALSE(Screens::isLoaded<printing::Lexoj31A>());
  EXPECT_TRUE(dialogue()->isVisible());
}

TEST_F(PrintTest, RetourShowsTheMainWindowAndTheShellRegistersTheDialog) {
  Lexoj31* d = dialogue();
  // Retour unloads the dialog and loads the main window.
  d->Retour_Click();
  EXPECT_FALSE(Screens::isLoaded<printing::Lexoj31>());
  EXPECT_TRUE(Screens::isLoaded<shell::Lexora40>());
}

TEST_F(PrintTest, AListPrintedToARealPdfFileReadsBackWithItsPagesAndText) {
  // Twenty-five documents fill page 1 with 20 and put 5 on page 2.
  for (int i = 1; i <= 25; ++i)
    document({.titre = QStringLiteral("Document %1").arg(i, 2, 10, QLatin1Char('0')), .auteur = QStringLiteral("Hugo")});
  ChoisirImprimante = ChoisirImprimanteParDefaut;
  const QString pdf = dataPath(QStringLiteral("liste.pdf"));
  dialogs.answerPrinter(pdf);
  francais(true);
  Lexoj31* d = dialogue();
  d->Polices->setEditText(QStringLiteral("DejaVu Sans"));
  // The font is taken from the edited text by the lost-focus handler.
  d->Polices_LostFocus();
  d->OK_Click();
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
  // The page count comes from pdfinfo, so a missing tool fails here with that hint.
  ASSERT_EQ(testsupport::pdfPageCount(pdf), 2) << "pdfinfo (poppler-utils) missing?";
  // The reader gives runs of blanks back as single blanks.
  const QString page1 = testsupport::pdfText(pdf, 1).simplified();
  const QString page2 = testsupport::pdfText(pdf, 2).simplified();
  EXPECT_TRUE(page1.contains(QStringLiteral("Liste par titre")));
  EXPECT_TRUE(page1.contains(QStringLiteral("Imprimé le 14/03/26")));
  EXPECT_TRUE(page1.contains(QStringLiteral("L A Document 01 de Hugo")));
  EXPECT_TRUE(page1.contains(QStringLiteral("Document 20")));
  EXPECT_FALSE(page1.contains(QStringLiteral("Document 21")));
  EXPECT_TRUE(page2.contains(QStringLiteral("Document 21")));
  EXPECT_TRUE(page2.contains(QStringLiteral("Document 25")));
  EXPECT_TRUE(page2.contains(QStringLiteral("Imprimé le 14/03/26 Page 2")));
}

}  // namespace
}  // namespace printtest
