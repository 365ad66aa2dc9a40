// The frame of the lists: page headers, the printer's line writer, the free text, the
// document entry and the document read of the number lists.

#include "print_fixture.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include "platform/print/printer_surface.h"
#include "platform/rtf/rtf.h"

namespace printtest {
namespace {

using namespace printing;

// French mode with a start bound set turns the bare title into "Liste par auteur depuis Ma", which
// is written back into LigneListe and printed as the first of exactly two text operations.
TEST_F(PrintTest, PrinterHeaderCentresTheTitleAndSetsTheDateFromTheRightEdge) {
  francais(true);
  dialogue()->Debut_lst->setText(QStringLiteral("Ma"));
  NoPage = 1;
  LigneListe = QStringLiteral("Liste par auteur");
  ImprimerEntetePage();
  const QString titre = QStringLiteral("Liste par auteur depuis Ma");
  EXPECT_EQ(LigneListe, titre);
  ASSERT_EQ(papier->log.size(), 2);
  const Operation& t = papier->log[0];
  EXPECT_EQ(t.text, titre);
  EXPECT_TRUE(t.bold);
  EXPECT_DOUBLE_EQ(t.size, 14);
  EXPECT_DOUBLE_EQ(t.y, 200);  // after an empty line
  // The title is centred: its 26 characters plus 20, times 140, give 6440 twips, so it starts 3220
  // twips left of the middle of the page.
  EXPECT_DOUBLE_EQ(t.x, papier->ScaleWidth() / 2 - (titre.size() + 20) * 140 / 2.0);
  const Operation& d = papier->log[1];
  // The date line is not bold and uses size 10, but the next check shows that its position is
  // still computed with the 14-point title width.
  EXPECT_EQ(d.text, QStringLiteral("Imprimé le 14/03/26     Page  1"));
  EXPECT_FALSE(d.bold);
  EXPECT_DOUBLE_EQ(d.size, 10);
  // The date line's 31 characters plus 20, times 140, give 7140 twips, so it ends flush with the
  // right edge of the page.
  EXPECT_DOUBLE_EQ(d.x, papier->ScaleWidth() - (d.text.size() + 20) * 140);  // measured in the title font
  // On paper the title sits one 200-twip line down, and the date sits two more 280-twip steps
  // below it.
  EXPECT_DOUBLE_EQ(d.y, 200 + 280 + 280);

  // A second header with only an end bound reads "jusqu'à Zo"; mid(2) skips the first header's two
  // entries, and "<page>" shows that a page break comes before the new header.
  NoPage = 2;
  LigneListe = QStringLiteral("Liste par auteur");
  dialogue()->Debut_lst->clear();
  dialogue()->Fin_lst->setText(QStringLiteral("Zo"));
  ImprimerEntetePage();
  EXPECT_EQ(trace(*papier).mid(2),
            (QStringList{"<page>", "Liste par auteur jusqu'à Zo", "Imprimé le 14/03/26     Page  2"}));
}

// On the screen the header starts at y 0 with no blank line, and the title is centred on its bare
// 13 characters with no extra 20.
TEST_F(PrintTest, PreviewHeaderHasNoEmptyLinesAndEnglishDates) {
  versEcran();
  NoPage = 1;
  LigneListe = QStringLiteral("List by title");
  ImprimerEntetePage();
  const auto s = ecran();
  ASSERT_EQ(s->log.size(), 2);
  EXPECT_DOUBLE_EQ(s->log[0].y, 0);
  EXPECT_DOUBLE_EQ(s->log[0].x, s->ScaleWidth() / 2 - 13 * 140 / 2.0);
  EXPECT_EQ(s->log[1].text, QStringLiteral("Printed the 03/14/26     Page  1"));
  // "Printed the 03/14/26     Page  1" is 32 characters, so it starts 32 × 140 twips left of the
  // right edge.
  EXPECT_DOUBLE_EQ(s->log[1].x, s->ScaleWidth() - 32 * 140);
  EXPECT_DOUBLE_EQ(s->log[1].y, 280);
  EXPECT_TRUE(papier->log.isEmpty());
}

// Each header writes two texts, so t[2] is the second title; it must carry " From A" once, not
// twice.
TEST_F(PrintTest, EveryPageHeaderStartsFromTheBareTitle) {
  dialogue()->Debut_lst->setText(QStringLiteral("A"));
  NouvelleEntete(QStringLiteral("List by title"));
  NouvelleEntete();
  const QStringList t = textes(*papier);
  EXPECT_EQ(t[0], QStringLiteral("List by title From A"));
  EXPECT_EQ(t[2], QStringLiteral("List by title From A"));
}

// Each line as "x text" from a recording.
QStringList lignesPlacees(const RecordingSurface& s) {
  QStringList r;
  for (const Operation& op : s.log)
    if (op.kind == Operation::Kind::Text) r << QStringLiteral("%1 %2").arg(op.x).arg(op.text);
  return r;
}

TEST_F(PrintTest, LineWriterGoesOnInIndentedLinesAndLosesNothing) {
  // Twenty characters of 100 twips make the 2000 twips of this page; further lines start
  // at 567 and hold fourteen.
  auto etroit = std::make_shared<RecordingSurface>(RecordingSurface::Metrics::Fixed, 2000, 15000);
  Printer = etroit.get();
  // A cut needs the text to be strictly narrower than the room left, so a line exactly 2000 twips
  // wide still goes on. Blanks leading the first line are kept, while further lines are
  // left-trimmed. A word longer than a line is cut inside the word, and an empty line prints
  // nothing.
  const struct {
    const char* ligne;
    QStringList imprime;
  } cas[] = {
      {"short", {"0 short"}},
      {"aaaa bbbb cccc dddd eeee", {"0 aaaa bbbb cccc dddd", "567 eeee"}},
      {"aaaa bbbb cccc ddddd", {"0 aaaa bbbb cccc", "567 ddddd"}},  // as wide as the page: goes on
      {"   SERIE : Folio   DEWEY : 843", {"0    SERIE : Folio", "567 DEWEY : 843"}},
      {"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH",
       {"0 abcdefghijklmnopqrs", "567 tuvwxyz0123456", "567 789ABCDEFGH"}},  // no blank: cut in the word
      {"", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ligne);
    etroit->clear();
    etroit->CurrentY = 0;
    LignesPage = 0;
    LigneImpression = QString::fromLatin1(c.ligne);
    ImprimerLigne();
    // ImprimerLigne consumes LigneImpression, leaving it empty after each call.
    EXPECT_TRUE(LigneImpression.isEmpty());
    EXPECT_EQ(lignesPlacees(*etroit), c.imprime);
    // Even an empty line advances one 200-twip line, so at least one line is counted for CurrentY.
    const qsizetype n = std::max<qsizetype>(1, c.imprime.size());
    EXPECT_DOUBLE_EQ(etroit->CurrentY, 200 * n);
    EXPECT_EQ(LignesPage, n - 1);  // further lines count on their page
  }
}

// The cuts on the printer, measured with its real font, are the ones found by measuring
// every beginning with the font's metrics, blank after blank then character after character.
TEST(CouperTexte, PrinterCutsAreThoseOfEveryBeginningMeasured) {
  QTemporaryDir dir;
  // A PDF printer in a temporary folder gives a real printer surface with a real font, without
  // needing a device.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(dir.filePath(QStringLiteral("mesure.pdf")));
  platform::print::PrinterSurface s(std::move(printer));
  // This is the reference cutter that CouperTexte must match. The first line gets largeur and
  // every later line gets suite.
  const auto coupes = [](const QFontMetricsF& m, const QString& texte, double largeur, double suite) {
    QStringList lignes;
    QString reste = texte;
    double l = largeur;
    // The loop runs until the rest is strictly narrower than the room it has; an exact fit still
    // gets a cut.
    while (!(m.horizontalAdvance(reste) < l)) {
      qsizetype coupe = -1;
      // The cut goes at the last blank whose prefix still fits, skipping prefixes that are only
      // blanks; the scan stops at the first prefix that does not fit.
      for (qsizetype i = reste.indexOf(QLatin1Char(' ')); i >= 0; i = reste.indexOf(QLatin1Char(' '), i + 1)) {
        if (!(m.horizontalAdvance(reste.left(i)) < l)) break;
        if (!core::isBlank(reste.left(i))) coupe = i;
      }
      // When no blank gives a cut, the text is cut character by character, keeping at least one
      // character. It is moved one more step so that a surrogate pair is never split.
      if (coupe < 0) {
        coupe = 1;
        while (coupe < reste.size() && m.horizontalAdvance(reste.left(coupe + 1)) < l) ++coupe;
        if (coupe < reste.size() && reste.at(coupe - 1).isHighSurrogate()) ++coupe;
      }
      // The cut line loses its trailing blanks and the rest loses its leading blanks; a rest made
      // only of blanks ends the cutting.
      lignes << core::RTrim(reste.left(coupe));
      reste = core::LTrim(reste.mid(coupe));
      if (reste.isEmpty()) return lignes;
      l = suite;
    }
    lignes << reste;
    return lignes;
  };
  // The texts cover accents, typographic punctuation, runs of blanks, one very long word, ligature
  // pairs, kerning pairs and characters outside the basic plane.
  const QString textes[] = {
      QStringLiteral("L  A   Histoire de la littérature française contemporaine, des origines à nos jours   de "
                     "Lagarde-Michard, André    (Local. Réserve)    (Ident. 0000000012345)"),
      QStringLiteral("   COLLECTION : Bibliothèque de la Pléiade poche   EDITEUR : Éditions Gallimard et associés réunis"
                     "   , Le Livre de Poche   CLT : LIT   DEWEY : 843.914 000"),
      QStringLiteral("Œuvres complètes : Ægidius, Straße, Ångström, çà et là, « guillemets », l’œil – fin… WAVE AV To Ta"),
      QStringLiteral("Anticonstitutionnellementanticonstitutionnellementanticonstitutionnellementanticonstitutionnellement"
                     "anticonstitutionnellement fin"),
      QStringLiteral("      blancs devant, puis des mots      séparés    par   plusieurs    blancs      jusqu'au bout  "),
      QStringLiteral("Ligatures officielles : affiner, efflorescence, ffi ffl fi fl, kafkaïen, suffixe, fjord, fœtus"),
      QStringLiteral("Latin-1 seul : affiner ffi fl, « AV » WAVE To Ta Yo, çà et là, Straße\u00a0: Ångström ×÷ ¿¡  "),
      QStringLiteral("𝔐athématiques 𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐𝔐 et suite"),
  };
  // Lines measured word by word, then whole.
  for (const auto& [mots, gras] : {std::pair{true, false}, {true, true}, {false, false}, {false, true}}) {
    s.FontName = QStringLiteral("MS Serif");
    s.FontSize = gras ? 14 : 10;
    s.FontBold = gras;
    s.shapeWordsApart(mots);
    EXPECT_EQ(s.wordsShapedApart(), mots);
    QFont f(s.FontName);
    // The reference font is sized as FontSize × 20, matching the twips the surface measures in.
    f.setPixelSize(qRound(s.FontSize * 20));
    f.setBold(gras);
    const QFontMetricsF m(f);
    for (const QString& t : textes) {
      for (const double largeur : {s.ScaleWidth(), s.ScaleWidth() / 2, 1500.0}) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(mots).arg(gras).arg(largeur).arg(t).toStdString());
        // The surface's width must equal the metrics' advance exactly, not just approximately,
        // since the cuts compare widths at their edges.
        EXPECT_EQ(s.TextWidth(t), m.horizontalAdvance(t));
        const QStringList attendu = coupes(m, t, largeur, largeur - kRetraitSuite / 2);
        EXPECT_EQ(CouperTexte(s, t, largeur, largeur - kRetraitSuite / 2), attendu);
        // Every width below 5000 must force at least one cut, so the cutting path is really
        // exercised.
        EXPECT_GT(attendu.size(), largeur < 5000 ? 1 : 0);
      }
    }
  }
}

TEST_F(PrintTest, AFurtherLineOnANewPageComesAfterThePageHeader) {
  // A page of four lines of size 10; the header takes the top of each page.
  auto court = std::make_shared<RecordingSurface>(RecordingSurface::Metrics::Fixed, 2000, 2000);
  Printer = court.get();
  NouvelleEntete(QStringLiteral("List"));
  court->FontSize = 10;
  // With 200-twip lines on a 2000-twip page, CurrentY 1700 leaves room for one line only.
  court->CurrentY = 1700;  // room for one line
  LignesPage = 12;
  LigneImpression = QStringLiteral("aaaa bbbb cccc dddd eeee");
  ImprimerLigne();
  EXPECT_EQ(trace(*court), (QStringList{"List", "Printed the 03/14/26     Page  1", "aaaa bbbb cccc dddd", "<page>",
                                        "List", "Printed the 03/14/26     Page  2", "eeee"}));
  EXPECT_EQ(NoPage, 2);
  EXPECT_EQ(court->pages.size(), 2);
  // The continuation keeps the 567-twip indent on the new page, below the new header.
  EXPECT_EQ(court->log.last().x, 567);
  EXPECT_EQ(court->log.last().size, 10);  // the list's font again after the header's
  EXPECT_EQ(LignesPage, 1);

  // A run without page headers goes on at the top of the next page.
  court->clear();
  court->CurrentY = 1700;
  // NoPage 0 means no header is printed, so the continuation follows the page break directly.
  NoPage = 0;
  LigneImpression = QStringLiteral("aaaa bbbb cccc dddd eeee");
  ImprimerLigne();
  EXPECT_EQ(trace(*court), (QStringList{"aaaa bbbb cccc dddd", "<page>", "eeee"}));
}

// The free text is read from an RTF file named after the current document number, here
// LX000007.RTF.
TEST_F(PrintTest, FreeTextPrintsItsParagraphsAndCountsThem) {
  core::NoLivreCourant = 7;
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("Premier paragraphe\nSecond\nTroisième"));
  QFile f(dataPath(QStringLiteral("LX000007.RTF")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(platform::rtf::toRtf(doc));
  f.close();

  ImprimerTexteLibre();
  // On paper a blank line " " comes before the paragraphs but is not counted; only the three
  // paragraphs count in LignesPage.
  EXPECT_EQ(textes(*papier), (QStringList{" ", "Premier paragraphe", "Second", "Troisième"}));
  EXPECT_EQ(LignesPage, 3);
  EXPECT_EQ(NomFichierTexte, dataPath(QStringLiteral("LX000007.RTF")));

  versEcran();
  // On the screen no blank line comes first, and the lines count in LignesEcran instead.
  ImprimerTexteLibre();
  EXPECT_EQ(textes(*ecran()), (QStringList{"Premier paragraphe", "Second", "Troisième"}));
  EXPECT_EQ(LignesEcran, 3);

  core::NoLivreCourant = 8;  // no file: nothing printed, nothing counted
  ImprimerTexteLibre();
  EXPECT_EQ(LignesEcran, 3);
  EXPECT_EQ(ecran()->log.size(), 3);
}

TEST_F(PrintTest, DocumentEntryLinesInBothEditions) {
  const long long no = document({.titre = QStringLiteral("Le Rouge et le Noir"), .auteur = QStringLiteral("Stendhal"),
                                 .codbarre = QStringLiteral("0042")});
  champs(no, {{"Collection", core::Pad(QStringLiteral("Folio classique"), 59)},  // padded: no blanks kept
              {"Ext_collec", QStringLiteral("poche")},
              {"editeur", QStringLiteral("Gallimard   ")},
              {"Editeur2", QStringLiteral("Poche")},
              {"codegenre", QStringLiteral("ROM")},
              {"Dewey", QStringLiteral("843914   ")},
              {"Lieustock", QStringLiteral("S1   ")}});
  core::NoLivreCourant = no;
  QString titre, auteur;
  int count = 0, exclu = 0;
  // A found document returns 1, and it is not excluded, since there is no support filter.
  ASSERT_EQ(LireLigneDocument(titre, auteur, count, exclu), 1);
  EXPECT_EQ(core::Trim(titre), QStringLiteral("Le Rouge et le Noir"));
  EXPECT_EQ(exclu, 0);

  francais(true);
  ImprimerNoticeListe();
  // In French the barcode prints as "NO 0042" and the place as "(Local. S1)". Dewey 843914 shows
  // as "843.914", and the padded collection is trimmed.
  EXPECT_EQ(textes(*papier),
            (QStringList{" ", "L  A  NO 0042  Le Rouge et le Noir   de Stendhal    (Local. S1)",
                         "   COLLECTION : Folio classique poche   EDITEUR : Gallimard   , Poche   CLT : ROM   "
                         "DEWEY : 843.914    "}));
  papier->clear();
  francais(false);
  // A barcode or publisher made only of blanks drops its piece entirely. English labels replace
  // the French ones: "By", "Store." and "CLN".
  champs(no, {{"codbarre", QStringLiteral("    ")}, {"editeur", QStringLiteral(" ")}});
  LireLigneDocument(titre, auteur, count, exclu);
  versEcran();
  ImprimerNoticeListe();
  EXPECT_EQ(textes(*ecran()),
            (QStringList{"L  A  Le Rouge et le Noir   By Stendhal    (Store. S1)",
                         "   COLLECTION : Folio classique poche   , Poche   CLN : ROM   DEWEY : 843.914    "}));
}

// The identifier, the storage place and the Dewey number each stay on one line, whatever
// the width of the page: a piece that does not fit goes whole to the next line.
TEST_F(PrintTest, LineWriterNeverCutsInsideAnIdentifierAPlaceOrADeweyNumber) {
  const long long no = document({.titre = QStringLiteral("Les Misérables"), .auteur = QStringLiteral("Hugo, Victor"),
                                 .codbarre = QStringLiteral("100003")});
  champs(no, {{"Lieustock", QStringLiteral("Salle B 2")}, {"Dewey", QStringLiteral("843914000")}});
  core::NoLivreCourant = no;
  ASSERT_TRUE(LireDocument());
  const QString ligne = QStringLiteral("L  A   Les Misérables   de Hugo, Victor") + PieceLieu() + PieceCodeBarre();
  const QString detail = LigneDetail({});
  const QStringList pieces = {"(Store. Salle B 2)", "(Ident. 100003)", "DEWEY : 843.914 000"};
  // Pieces hold their words together with kBlancLie; replacing it with a plain blank gives the
  // text the pieces should print as.
  const QString tout = QString(ligne + QLatin1Char(' ') + detail).replace(kBlancLie, QLatin1Char(' '));
  for (const QString& p : pieces) ASSERT_TRUE(tout.contains(p)) << p.toStdString();
  // Every width from a page whose further lines just hold the longest piece (19 characters
  // of 100 twips after the indent) to one that holds the whole line.
  for (double largeur = 2600; largeur <= 6000; largeur += 100) {
    SCOPED_TRACE(largeur);
    auto etroit = std::make_shared<RecordingSurface>(RecordingSurface::Metrics::Fixed, largeur, 15000);
    Printer = etroit.get();
    for (const QString& texte : {ligne, detail}) {
      LigneImpression = texte;
      ImprimerLigne();
    }
    const QStringList imprime = textes(*etroit);
    // Linked blanks must be turned into plain blanks before anything is printed.
    for (const QString& l : imprime) EXPECT_FALSE(l.contains(kBlancLie));
    for (const QString& p : pieces)
      EXPECT_TRUE(std::any_of(imprime.begin(), imprime.end(), [&](const QString& l) { return l.contains(p); }))
          << p.toStdString() << " in " << imprime.join(QLatin1Char('|')).toStdString();
    // Nothing lost: the words printed are the words of the two lines.
    EXPECT_EQ(imprime.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts),
              tout.split(QLatin1Char(' '), Qt::SkipEmptyParts));
  }
}

TEST_F(PrintTest, ReadingADocumentThatIsGoneFindsNothing) {
  // A document number with no record returns 0 and resets count to 0 from its earlier 5.
  core::NoLivreCourant = 999;
  QString titre, auteur;
  int count = 5, exclu = 0;
  EXPECT_EQ(LireLigneDocument(titre, auteur, count, exclu), 0);
  EXPECT_EQ(count, 0);
  const long long no = document({.titre = QStringLiteral("Disque"), .support = QStringLiteral("D")});
  core::NoLivreCourant = no;
  // With this filter a document of support "D" is read but marked excluded.
  core::FiltreSupport = 1;  // books only
  LireLigneDocument(titre, auteur, count, exclu);
  EXPECT_EQ(exclu, 1);
}

}  // namespace
}  // namespace printtest
