// The recall of late documents: which loans are late at a fixed clock, and what each of the
// five outputs holds (the recording surface for the preview and the printer, the recorded
// puts of the workbook and the letters, the text file's bytes), real workbook and letter
// files, and the recall screen's controls, questions and returns.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include "circulation/lexoj21g.h"
#include "circulation/recalls.h"
#include "desk_fixture.h"
#include "platform/files/cp1252.h"
#include "platform/office/office.h"
#include "platform/print/recording_surface.h"
#include "platform/rtf/rtf.h"
#include "platform/runtime_error.h"
#include "printing/lexoj31.h"
#include "printing/lexoj31a.h"
#include "printing/state.h"
#include "shell/state.h"

namespace {

using circulation::Lexoj21G;
using platform::office::RecordingOutput;
using platform::print::Operation;
using platform::print::RecordingSurface;
using platform::ui::Answer;
using platform::ui::Screens;

class RecallTest : public desktest::DeskTest {
 protected:
  // DeskTest::SetUp runs first so that dir exists before RepertoireDonnees is built from it; the
  // trailing slash matters because file names are appended straight onto it, as with
  // "Lexorium.txt" in the output-option test.
  void SetUp() override {
    DeskTest::SetUp();
    core::RepertoireDonnees = dir.path() + QLatin1Char('/');
    core::TitreMessages = QStringLiteral("LEXORA");
    printing::ApercuMetriquesFixes = true;
    printing::NomPolice = QStringLiteral("MS Serif");
    printing::TaillePolice = QStringLiteral("10");
    // The printer choice and both output factories hand back the fixture's own recorders, so a
    // test can still read what a run wrote after the screen has unloaded. The lambdas capture this
    // and read papier when called, so reassigning papier in a test is enough.
    papier = std::make_shared<RecordingSurface>();
    printing::ChoisirImprimante = [this] { return papier; };
    classeur = std::make_shared<RecordingOutput>();
    lettres = std::make_shared<RecordingOutput>();
    circulation::CreerClasseur = [this] { return classeur; };
    circulation::CreerLettres = [this] { return lettres; };
    circulation::InstallerRelances();
    // "O" is the case where a printer run just closes the recall screen; "N" brings the
    // circulation desk back, as the return test shows.
    shell::DepuisGestion = QStringLiteral("O");
    // Run on 14 March 2026 at 10:30.
    platform::clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 30)));
  }
  // Puts back the default printer choice, the real workbook and letter writers and an empty recall
  // display, so no lambda that captured this fixture outlives it. DeskTest::TearDown comes last,
  // after the globals are restored.
  void TearDown() override {
    printing::ChoisirImprimante = printing::ChoisirImprimanteParDefaut;
    printing::ApercuMetriquesFixes = false;
    printing::AfficherRelances = {};
    circulation::CreerClasseur = [] {
      return std::shared_ptr<platform::office::Output>(platform::office::makeWorkbookWriter());
    };
    circulation::CreerLettres = [] {
      return std::shared_ptr<platform::office::Output>(platform::office::makeLetterWriter());
    };
    shell::DepuisGestion.clear();
    DeskTest::TearDown();
  }

  // Member fields as the member form writes them: blank-padded to their widths.
  void adresse(long long no, const QString& a1, const QString& a2, const QString& cp, const QString& ville,
               const QString& respon = {}, const QString& ecole = {}) {
    // Widths are 30, 30, 15, 30, 30 and 25, as stored by the member form; the text, workbook and
    // letter tests expect every output to strip these blanks again.
    core::db().exec(QStringLiteral("UPDATE adher SET Adresse1 = ?, Adresse2 = ?, CodePostal = ?, Ville = ?, "
                                   "NomRespon = ?, Ecole_classe = ? WHERE no_int_adher = ?"),
                    {core::Pad(a1, 30), core::Pad(a2, 30), core::Pad(cp, 15), core::Pad(ville, 30), core::Pad(respon, 30),
                     core::Pad(ecole, 25), no});
  }
  // A loan as the desk writes it: the document's circulation fields and its Pret row.
  void pret(long long doc, long long membre, const QDateTime& le, int jours = 21) {
    // Due instant is the loan instant plus jours days. For example le(2, 1) with the default 21
    // days gives date_retour 22 February 10:00. The Livre row and the Pret row are kept in step,
    // so tests can break one side, as the skipped-loans test does.
    core::db().exec(QStringLiteral("UPDATE Livre SET dispo = '2', Emprunteur = ?, DatePret = ?, \"DuréePret\" = ? "
                                   "WHERE No_int_livre = ?"),
                    {membre, le, jours, doc});
    core::db().exec(QStringLiteral("INSERT INTO Pret (no_livre, No_adher, date_retour) VALUES (?, ?, ?)"),
                    {doc, membre, le.addDays(jours)});
  }
  // Every test date falls in 2026, at 10:00 unless an hour is given, matching the fixed clock set
  // up in SetUp.
  static QDateTime le(int mois, int jour, int heure = 10, int minute = 0) {
    return QDateTime(QDate(2026, mois, jour), QTime(heure, minute));
  }

  // Three members in name order Bernard, Durand, Martin: Bernard's one loan is not late,
  // Durand (young, school and guardian given) has two late loans, one without a bar code,
  // Martin one late and one not.
  void catalogue() {
    membre(1, QStringLiteral("Martin"), QStringLiteral("Zoé"), QStringLiteral("111"));
    membre(2, QStringLiteral("Durand"), QStringLiteral("Éric"), QStringLiteral("222"), QStringLiteral("J"));
    membre(3, QStringLiteral("Bernard"), QStringLiteral("Luc"), QStringLiteral("333"));
    adresse(1, QStringLiteral("3 rue des Lilas"), QString(), QStringLiteral("75011"), QStringLiteral("Paris"));
    adresse(2, QStringLiteral("8 place Verte"), QStringLiteral("Bât. B"), QStringLiteral("69002"), QStringLiteral("Lyon"),
            QStringLiteral("Mme Durand"), QStringLiteral("CM2 Jaurès"));
    adresse(3, QStringLiteral("1 quai Sud"), QString(), QStringLiteral("13001"), QStringLiteral("Marseille"));
    document(1, QStringLiteral("Le petit prince"), QStringLiteral("Saint-Exupéry"), QStringLiteral("1001"));
    document(2, QStringLiteral("Les misérables"), QStringLiteral("Hugo"), QStringLiteral("1002"), QStringLiteral("D"));
    document(3, QStringLiteral("Candide"), QStringLiteral("Voltaire"), QString());
    document(4, QStringLiteral("Germinal"), QStringLiteral("Zola"), QStringLiteral("1004"));
    document(5, QStringLiteral("Nana"), QStringLiteral("Zola"), QStringLiteral("1005"));
    pret(1, 1, le(2, 1));           // due 22 February: late
    pret(5, 1, le(3, 10));          // due 31 March
    pret(3, 2, le(2, 10, 9));       // due 3 March: late
    pret(2, 2, le(1, 20, 14, 5));   // due 10 February: late, so first
    pret(4, 3, le(3, 1, 11));       // due 22 March
  }

  // The language is set before the screen is shown because loading reads it for the captions: "1"
  // gives the French captions and "3", the default, the English ones.
  Lexoj21G* ecran(const QString& langue = QStringLiteral("3")) {
    core::Langue = langue;
    return Screens::show<Lexoj21G>();
  }
  static QString lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("<none>");
  }
  // Text, position and font of every text drawn, and the page breaks, one line each.
  static QStringList trace(const RecordingSurface& s) {
    QStringList r;
    for (const Operation& op : s.log) {
      if (op.kind == Operation::Kind::NewPage) r << QStringLiteral("<page>");
      if (op.kind != Operation::Kind::Text) continue;
      r << QStringLiteral("%1|%2|%3|%4%5").arg(op.text).arg(op.x).arg(op.y).arg(op.size).arg(op.bold ? "b" : "");
    }
    return r;
  }

  std::shared_ptr<RecordingSurface> papier;
  std::shared_ptr<RecordingOutput> classeur, lettres;
};

// A list of texts as one line each, for readable failures.
std::string lignes(const QStringList& l) { return l.join(QLatin1Char('\n')).toStdString(); }

// ---- Which loans are late.

TEST_F(RecallTest, ALoanIsLateFromTheMinuteAfterItsDueInstant) {
  membre(1, QStringLiteral("Martin"), QStringLiteral("Zoé"), QStringLiteral("111"));
  document(1, QStringLiteral("Candide"), QStringLiteral("Voltaire"), QStringLiteral("1001"));
  pret(1, 1, le(3, 1, 10));  // due 22 March at 10:00
  const struct {
    QDateTime maintenant;
    long long retards;
  } cas[] = {{le(3, 22, 9, 59), 0}, {le(3, 22, 10, 0), 0}, {le(3, 22, 10, 1), 1}, {le(4, 30), 1}};
  for (const auto& c : cas) {
    platform::clock::setNow(c.maintenant);
    // ImprimerRelances returns the number of late loans it wrote, so the count can be checked
    // without parsing the text.
    circulation::TexteRelances sortie(QStringLiteral(";"));
    EXPECT_EQ(circulation::ImprimerRelances(sortie), c.retards) << c.maintenant.toString().toStdString();
  }
}

TEST_F(RecallTest, LoansWithoutADocumentOrALoanDateAreSkipped) {
  membre(1, QStringLiteral("Martin"), QStringLiteral("Zoé"), QStringLiteral("111"));
  document(1, QStringLiteral("Candide"), QStringLiteral("Voltaire"), QStringLiteral("1001"));
  document(2, QStringLiteral("Nana"), QStringLiteral("Zola"), QStringLiteral("1002"));
  document(3, QStringLiteral("Germinal"), QStringLiteral("Zola"), QStringLiteral("1003"));
  pret(1, 1, le(1, 5));
  pret(2, 1, le(1, 5));
  pret(3, 1, le(1, 5));
  // Both Pret rows stay in place: one loan loses its document and the other its loan date, so only
  // Germinal is still counted and written.
  core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre = 1"));
  core::db().exec(QStringLiteral("UPDATE Livre SET DatePret = NULL WHERE No_int_livre = 2"));
  circulation::TexteRelances sortie(QStringLiteral(";"));
  EXPECT_EQ(circulation::ImprimerRelances(sortie), 1);
  EXPECT_TRUE(QString::fromLatin1(sortie.octets()).contains(QStringLiteral("Germinal")));
  EXPECT_FALSE(QString::fromLatin1(sortie.octets()).contains(QStringLiteral("Nana")));
}

// ---- Text file.

// A name with a letter Windows-1252 lacks keeps it as its base letter, not as "?".
TEST_F(RecallTest, TextFileWritesAMissingLetterAsItsBaseLetter) {
  // ř and Ł are not in Windows-1252 and fall back to r and L, while á is kept as is. A member line
  // also starts with the first name, then the surname.
  membre(1, QStringLiteral("Dvořák"), QStringLiteral("Łucja"), QStringLiteral("111"));
  document(1, QStringLiteral("Candide"), QStringLiteral("Voltaire"), QStringLiteral("1001"));
  pret(1, 1, le(1, 5));
  circulation::TexteRelances sortie(QStringLiteral(";"));
  ASSERT_EQ(circulation::ImprimerRelances(sortie), 1);
  EXPECT_TRUE(sortie.octets().startsWith(platform::files::toCp1252(QStringLiteral("Lucja;Dvorák;"))))
      << sortie.octets().left(40).toStdString();
}

TEST_F(RecallTest, TextFileHoldsWindows1252LinesWithCrLfAndATrailingSeparatorOnMemberLines) {
  catalogue();
  // "Tab" names the tab character as the field separator; the saved-file test shows that "," is
  // used as it stands.
  circulation::TexteRelances sortie(QStringLiteral("Tab"));
  circulation::ImprimerRelances(sortie);
  // Fields without the blanks that pad them in the member and document records.
  const QString attendu = QStringLiteral(
      "Éric\tDurand\t8 place Verte\tBât. B\t69002\tLyon\tMme Durand\tCM2 Jaurès\t\r\n"
      "D\tA\t02/10/26\tLes misérables\tHugo\t1002\r\n"
      "L\tA\t03/03/26\tCandide\tVoltaire\t\r\n"
      "Zoé\tMartin\t3 rue des Lilas\t\t75011\tParis\t\t\t\r\n"
      "L\tA\t02/22/26\tLe petit prince\tSaint-Exupéry\t1001\r\n");
  EXPECT_EQ(sortie.octets(), platform::files::toCp1252(attendu));
  // É occurs only in Éric and is written as one Windows-1252 byte rather than as a multi-byte
  // sequence.
  EXPECT_EQ(sortie.octets().count('\xC9'), 1);  // É, one byte
  // A loan line: six fields, five tabs.
  const QByteArray pretLigne = sortie.octets().split('\n').at(1);
  EXPECT_EQ(pretLigne.count('\t'), 5);
}

// ---- Workbook.

TEST_F(RecallTest, WorkbookRowsPutEachNonBlankValueTrimmed) {
  catalogue();
  // Rows run on across members, so the counter is reset to 0 here and the first member takes row
  // 1.
  circulation::NoLigneFichier = 0;
  circulation::ClasseurRelances sortie(*classeur);
  circulation::ImprimerRelances(sortie);
  QStringList cellules;
  for (const auto& c : classeur->cells) cellules << QStringLiteral("%1,%2=%3").arg(c.row).arg(c.column).arg(c.value);
  // The member row puts the surname before the first name, unlike the text file, and its third
  // column holds the letter given to membre(): "J" for Durand, "A" for Martin, who was given none.
  // Columns that are blank after trimming get no put at all, such as Martin's column 5 and
  // Candide's column 6.
  const QStringList attendu = {
      "1,1=Durand", "1,2=Éric", "1,3=J", "1,4=8 place Verte",
      "1,5=Bât. B", "1,6=69002", "1,7=Lyon", "1,8=Mme Durand",
      "1,9=CM2 Jaurès",
      "2,1=D", "2,2=A", "2,3=02/10/26", "2,4=Les misérables", "2,5=Hugo",
      "2,6=1002",
      // No bar code: its cell stays empty.
      "3,1=L", "3,2=A", "3,3=03/03/26", "3,4=Candide", "3,5=Voltaire",
      // Blank Adresse2, guardian and school are not put.
      "4,1=Martin", "4,2=Zoé", "4,3=A", "4,4=3 rue des Lilas",
      "4,6=75011", "4,7=Paris",
      "5,1=L", "5,2=A", "5,3=02/22/26", "5,4=Le petit prince", "5,5=Saint-Exupéry",
      "5,6=1001"};
  EXPECT_EQ(cellules, attendu);
}

// ---- Letters.

TEST_F(RecallTest, LettersInBothEditions) {
  catalogue();
  // Eight tabs indent every address line, the date and the school line. Inside a letter CR ends a
  // line, LF follows the postal-code line, and "\f" separates the letters of two members.
  const QString t8(8, QLatin1Char('\t'));
  const auto adresses = [&](const QString& aussi) {
    return QStringLiteral("\r\r\r\r\r") + t8 + "Éric  Durand\r" + t8 + QStringLiteral("8 place Verte\r") + t8 +
           QStringLiteral("Bât. B\r") + t8 + QStringLiteral("69002 Lyon\n\r") + aussi;
  };
  // School and guardian share one indented line. Martin has neither, so his address is followed by
  // four bare CRs instead.
  const QString ecole = "\r" + t8 + QStringLiteral("CM2 Jaurès") + t8 + QStringLiteral("Mme Durand\r\r\r");
  // A loan with a bar code ends in "(No : code)" and a CR. Candide has no bar code, so its text
  // stops at "de Voltaire" followed by one blank.
  const QString prets = QStringLiteral("\rLes misérables\rde Hugo (No : ") + QStringLiteral("1002)\r") +
                        "\rCandide\rde Voltaire ";
  // Martin's blank second address line still gives an indented empty line, so the postal-code line
  // keeps its place.
  const QString martin = QStringLiteral("\r\r\r\r\r") + t8 + "Zoé  Martin\r" + t8 + QStringLiteral("3 rue des Lilas\r") +
                         t8 + "\r" + t8 + QStringLiteral("75011 Paris\n\r\r\r\r");
  const QString petitPrince = QStringLiteral("\rLe petit prince\rde Saint-Exupéry (No : ") + QStringLiteral("1001)\r");

  // The French body dates the letter day first; the English one writes the month name, as in
  // "March/14/26".
  const QString corpsFr = t8 + "Le 14/03/26\r\r\rObjet : Retard\r\rMadame, Monsieur\r" +
                          "\rNous vous informons que vous auriez du rendre les documents suivants que vous aviez "
                          "emprunté," +
                          "\ret nous vous remercions d'y remédier le plus rapidement possible : \r";
  const QString corpsEn = t8 + "March/14/26\r\r\rObject : Recall\r\rSir,\r" +
                          "\rWe inform you that the following loaned documents might have been returned, and we "
                          "thank you " +
                          "\rto remedy to that situation as soon as possible : \r";
  for (const bool fr : {true, false}) {
    core::Langue = fr ? QStringLiteral("1") : QStringLiteral("3");
    const QString corps = fr ? corpsFr : corpsEn;
    // A fresh recorder and NoPage reset on every pass keep the French run from adding to the
    // English count of puts and pages.
    lettres = std::make_shared<RecordingOutput>();
    printing::NoPage = 0;
    circulation::LettresRelances sortie(*lettres);
    circulation::ImprimerRelances(sortie);
    // Martin's letter starts on a new page.
    const QString tout = adresses(ecole + corps + prets) + "\f" + martin + corps + petitPrince;
    EXPECT_EQ(sortie.texte(), tout);
    EXPECT_EQ(printing::NoPage, 2);
    // Each put carries the whole text so far: address, body, each loan.
    ASSERT_EQ(lettres->texts.size(), 7);
    EXPECT_EQ(lettres->texts.at(0), adresses(QString()));
    EXPECT_EQ(lettres->texts.at(1), adresses(ecole + corps));
    EXPECT_EQ(lettres->texts.last(), tout);
  }
}

TEST_F(RecallTest, LettersNameTheGuardianOfAGroup) {
  membre(1, QStringLiteral("Club lecture"), QString(), QStringLiteral("111"), QStringLiteral("C"));
  adresse(1, QStringLiteral("2 rue Haute"), QString(), QStringLiteral("33000"), QStringLiteral("Bordeaux"),
          QStringLiteral("M. Petit"), QString());
  document(1, QStringLiteral("Candide"), QStringLiteral("Voltaire"), QString());
  pret(1, 1, le(1, 5));
  circulation::LettresRelances sortie(*lettres);
  circulation::ImprimerRelances(sortie);
  const QString t8(8, QLatin1Char('\t'));
  // A group member with a guardian and no school gets the guardian alone on an indented line
  // between the address and the date.
  EXPECT_TRUE(sortie.texte().contains("\n\r\r" + t8 + QStringLiteral("M. Petit\r\r\r") + t8 + "March/14/26"))
      << sortie.texte().toStdString();
}

// ---- Preview and printer.

TEST_F(RecallTest, PrinterListHeaderMemberAndLoanLines) {
  catalogue();
  for (const bool fr : {false, true}) {
    core::Langue = fr ? QStringLiteral("1") : QStringLiteral("3");
    RecordingSurface s;
    printing::NoPage = 0;
    // LignesPage starts at 100, so the very first line finds the page full and prints the header;
    // after that the variable counts the lines used on the page.
    printing::LignesPage = 100;
    circulation::ListeRelances sortie(s, false);
    circulation::ImprimerRelances(sortie);
    // Title at half the width less half "title + 20 blanks" at 12 bold; the date line at the
    // width less "date + 30 blanks" at 10.
    const QStringList attendu =
        fr ? QStringList{"Relances|3706.5|200|12b", "Imprimé le 14/03/2026     Page  1|4473|680|10", "  |0|880|10",
                         "Éric  Durand|0|1320|12b", "D A 10/02/26 Les misérables   de Hugo|0|1800|10",
                         "L A 03/03/26 Candide   de Voltaire|0|2000|10", "Zoé  Martin|0|2440|12b",
                         "L A 22/02/26 Le petit prince   de Saint-Exupéry|0|2920|10"}
           : QStringList{"Recall|3826.5|200|12b", "Printed the 03/14/2026     Page  1|4373|680|10", "  |0|880|10",
                         "Éric  Durand|0|1320|12b", "D A 02/10/26 Les misérables   By Hugo|0|1800|10",
                         "L A 03/03/26 Candide   By Voltaire|0|2000|10", "Zoé  Martin|0|2440|12b",
                         "L A 02/22/26 Le petit prince   By Saint-Exupéry|0|2920|10"};
    EXPECT_EQ(lignes(trace(s)), lignes(attendu));
    // Header 4, Durand's heading 3, his 2 loans, Martin's heading 3, his 1 loan.
    EXPECT_EQ(printing::LignesPage, 4 + 3 + 2 + 3 + 1);
  }
}

TEST_F(RecallTest, PreviewHeaderIsCentredAndTheDateFlushRight) {
  catalogue();
  RecordingSurface s;
  printing::NoPage = 0;
  printing::LignesPage = 100;
  // true selects the preview layout: its title starts at y 0 and it has no blank line between the
  // date line and the first member.
  circulation::ListeRelances sortie(s, true);
  circulation::ImprimerRelances(sortie);
  const QStringList t = trace(s);
  ASSERT_GE(t.size(), 4);
  // "Recall" at 14 bold is 840 wide; the date line, 34 characters at 10, ends at the edge.
  EXPECT_EQ(lignes(t.mid(0, 3)), lignes({"Recall|4966.5|0|14b", "Printed the 03/14/2026     Page  1|7373|280|10",
                                         "Éric  Durand|0|720|12b"}));
}

TEST_F(RecallTest, PastSixtyLinesANewPageWithItsHeaderComesBeforeTheLoan) {
  membre(1, QStringLiteral("Martin"), QStringLiteral("Zoé"), QStringLiteral("111"));
  // Durand sorts before Martin, so all 55 of his loans come first.
  membre(2, QStringLiteral("Durand"), QStringLiteral("Éric"), QStringLiteral("222"));
  // Header 4 + member 3 + 54 loans = 61 lines: the 55th loan opens page 2; Martin's heading
  // then checks the page again, which has room.
  for (int i = 1; i <= 55; ++i) {
    document(i, QStringLiteral("Titre %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Auteur"), QString::number(i));
    // Loan instants one minute apart make the due order follow the document numbers, Titre 01
    // through Titre 55.
    pret(i, 2, le(1, 1).addSecs(60 * i));
  }
  document(56, QStringLiteral("Zadig"), QStringLiteral("Voltaire"), QStringLiteral("56"));
  pret(56, 1, le(1, 2));
  for (const bool ecranSortie : {false, true}) {
    RecordingSurface s;
    printing::NoPage = 0;
    printing::LignesPage = 100;
    circulation::ListeRelances sortie(s, ecranSortie);
    circulation::ImprimerRelances(sortie);
    QStringList textes = s.texts();
    // The new page repeats the title and the date line with "Page  2"; its position in the text
    // list locates the page break.
    const int page2 = int(textes.indexOf(QStringLiteral("Printed the 03/14/2026     Page  2")));
    ASSERT_GT(page2, 0) << ecranSortie;
    EXPECT_EQ(textes.at(page2 - 1), QStringLiteral("Recall")) << ecranSortie;
    EXPECT_TRUE(textes.at(page2 - 2).endsWith(QStringLiteral("Titre 54   By Auteur"))) << ecranSortie;
    // In the preview the 55th loan follows the date line directly; on paper the blank "  " line
    // comes between them, hence one index further.
    EXPECT_TRUE(textes.at(page2 + (ecranSortie ? 1 : 2)).endsWith(QStringLiteral("Titre 55   By Auteur"))) << ecranSortie;
    // The member heading is not repeated on the new page, and Martin's heading fits on page 2.
    EXPECT_EQ(textes.filter(QStringLiteral("Zoé  Martin")).size(), 1);
    EXPECT_EQ(printing::NoPage, 2);
    if (!ecranSortie) {
      // On paper page 2 is a new page; page 1 is not preceded by one.
      const QStringList t = trace(s);
      // Page 1 starts without a NewPage, so a two-page paper run holds exactly one.
      EXPECT_EQ(t.count(QStringLiteral("<page>")), 1);
      EXPECT_TRUE(t.at(t.indexOf(QStringLiteral("<page>")) + 1).startsWith(QStringLiteral("Recall|")));
    }
  }
}

TEST_F(RecallTest, NoLateLoanPrintsNothing) {
  membre(1, QStringLiteral("Martin"), QStringLiteral("Zoé"), QStringLiteral("111"));
  document(1, QStringLiteral("Candide"), QStringLiteral("Voltaire"), QStringLiteral("1001"));
  pret(1, 1, le(3, 10));
  // The default option is the standard printer list; with nothing late the run draws nothing, yet
  // the screen still unloads.
  Lexoj21G* g = ecran();
  g->Lst_standard->setChecked(true);
  g->Command3D1_Click();
  EXPECT_TRUE(papier->texts().isEmpty());
  EXPECT_FALSE(Screens::isLoaded<Lexoj21G>());
}

// ---- The screen.

TEST_F(RecallTest, LoadSetsTheOriginTheFontsAndTheCaptions) {
  // Loading overrides all three globals whatever they held, forcing the origin to "2" and the font
  // back to MS Serif 10; "1" gives the French captions.
  printing::OrigineImpression = QStringLiteral("1");
  printing::NomPolice = QStringLiteral("Courier");
  printing::TaillePolice = QStringLiteral("12");
  Lexoj21G* g = ecran(QStringLiteral("1"));
  EXPECT_EQ(printing::OrigineImpression, "2");
  EXPECT_EQ(printing::NomPolice, "MS Serif");
  EXPECT_EQ(printing::TaillePolice, "10");
  EXPECT_EQ(g->Polices->currentText(), "MS Serif");
  EXPECT_EQ(g->Taille_Police->currentText(), "10");
  EXPECT_EQ(g->Taille_Police->count(), 5);
  EXPECT_EQ(g->windowTitle(), "Relances");
  EXPECT_EQ(g->Ecran->text(), "Liste écran");
  EXPECT_EQ(g->Word->text(), "Lettres Word");
  EXPECT_EQ(g->Label3->text(), "Séparateur de champ");
  EXPECT_EQ(g->Exec_prog->text(), "Exécuter le programme");
  EXPECT_EQ(g->Command3D2->text(), "Retour");
  EXPECT_TRUE(g->Lst_standard->isChecked());
  EXPECT_FALSE(g->Nom_Fichier->isEnabled());
  EXPECT_TRUE(g->Polices->isEnabled());
  // Leaving the font boxes keeps what they show.
  g->Polices->setEditText(QStringLiteral("Courier"));
  // LostFocus copies the text shown in each font box into the printing globals; a later load
  // resets them again.
  g->Polices_LostFocus();
  g->Taille_Police->setEditText(QStringLiteral("12"));
  g->Taille_Police_LostFocus();
  EXPECT_EQ(printing::NomPolice, "Courier");
  EXPECT_EQ(printing::TaillePolice, "12");
  Screens::unload<Lexoj21G>();
  Screens::flushUnloaded();
  ecran(QStringLiteral("3"));
  EXPECT_EQ(printing::NomPolice, "MS Serif");
  EXPECT_EQ(Screens::get<Lexoj21G>()->windowTitle(), "Recall");
}

TEST_F(RecallTest, EachOutputOptionSetsTheOtherControls) {
  Lexoj21G* g = ecran();
  const QString texte = core::RepertoireDonnees + QStringLiteral("Lexorium.txt");
  // The cases run in this order on one screen, so each row's expectations follow the previous
  // click. Only the text option gets a full path under the data directory; the workbook and letter
  // options get bare file names.
  const struct {
    QRadioButton* option;
    void (Lexoj21G::*clic)();
    QString fichier;  // null: disabled and left as it was
    bool label2, separateur, programme, polices;
  } cas[] = {
      {g->Lst_Excel, &Lexoj21G::Lst_Excel_Click, QStringLiteral("Lexorium.xlsx"), true, false, true, false},
      {g->Word, &Lexoj21G::Word_Click, QStringLiteral("Lexorium.rtf"), false, false, true, false},
      {g->Lst_Ascii, &Lexoj21G::Lst_Ascii_Click, texte, true, true, false, false},
      {g->Lst_standard, &Lexoj21G::Lst_standard_Click, QString(), false, false, false, true},
      {g->Ecran, &Lexoj21G::Ecran_Click, QString(), false, false, false, true},
  };
  for (const auto& c : cas) {
    c.option->setChecked(true);
    (g->*c.clic)();
    SCOPED_TRACE(c.option->text().toStdString());
    EXPECT_EQ(g->Nom_Fichier->isEnabled(), !c.fichier.isNull());
    if (!c.fichier.isNull()) {
      EXPECT_EQ(g->Nom_Fichier->text(), c.fichier);
    }
    EXPECT_EQ(g->Label2->isEnabled(), c.label2);
    EXPECT_EQ(g->Separateur->isEnabled(), c.separateur);
    EXPECT_EQ(g->Label3->isEnabled(), c.separateur);
    EXPECT_EQ(g->Exec_prog->isEnabled(), c.programme);
    EXPECT_EQ(g->Polices->isEnabled(), c.polices);
    EXPECT_EQ(g->Taille_Police->isEnabled(), c.polices);
  }
}

TEST_F(RecallTest, CancelInThePrinterChoicePrintsNothingAndStays) {
  catalogue();
  // A null surface from the printer choice counts as a cancel: nothing is drawn, no message is
  // shown and the screen stays open.
  printing::ChoisirImprimante = [] { return std::shared_ptr<platform::print::Surface>(); };
  Lexoj21G* g = ecran();
  g->Command3D1_Click();
  EXPECT_TRUE(papier->log.isEmpty());
  EXPECT_TRUE(Screens::isLoaded<Lexoj21G>());
  EXPECT_TRUE(dialogs.log.isEmpty());
}

// A printer that fails at its third line.
class ImprimanteEnPanne : public RecordingSurface {
 protected:
  // The first two lines are recorded; the third throws a disk-full RuntimeError before reaching
  // the base class, so the log holds no third line.
  void drawText(double x, double y, const QString& ligne) override {
    if (++lignes_ == 3) throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("Disk full"));
    RecordingSurface::drawText(x, y, ligne);
  }

 private:
  // Counts every drawText call on this surface, whatever text it carries.
  int lignes_ = 0;
};

TEST_F(RecallTest, APrinterErrorAbortsTheJobAndIsReported) {
  catalogue();
  auto panne = std::make_shared<ImprimanteEnPanne>();
  printing::ChoisirImprimante = [panne] { return panne; };
  Lexoj21G* g = ecran();
  g->Command3D1_Click();
  ASSERT_FALSE(panne->log.isEmpty());
  // The job is aborted rather than finished, the error's own text is the only message shown, and
  // the screen stays so the user can try again.
  EXPECT_EQ(panne->log.last().kind, Operation::Kind::Abort);
  EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Disk full")});
  EXPECT_TRUE(Screens::isLoaded<Lexoj21G>());
}

TEST_F(RecallTest, PrinterRunEndsTheJobAndReturnsByWhereItCameFrom) {
  catalogue();
  for (const bool gestion : {true, false}) {
    // A fresh papier on each pass keeps the first pass's log out of the second; the lambda from
    // SetUp picks up the new one.
    shell::DepuisGestion = gestion ? QStringLiteral("O") : QStringLiteral("N");
    papier = std::make_shared<RecordingSurface>();
    Lexoj21G* g = ecran();
    g->Command3D1_Click();
    // The same 8 texts as in the English paper trace.
    EXPECT_EQ(papier->texts().size(), 8);
    ASSERT_FALSE(papier->log.isEmpty());
    EXPECT_EQ(papier->log.last().kind, Operation::Kind::Finish);
    // Three steps although only two members are written: Bernard, with no late loan, still moves
    // the gauge.
    EXPECT_EQ(g->Gauge1->value(), 3);  // one step per member
    EXPECT_FALSE(Screens::isLoaded<Lexoj21G>());
    // From the menu the screen just closes over it; otherwise the desk comes back.
    EXPECT_EQ(Screens::isLoaded<circulation::Lexoj21>(), !gestion);
    // Unloading the desk here keeps the second pass from starting with it already loaded.
    Screens::unload<circulation::Lexoj21>();
    Screens::flushUnloaded();
  }
}

TEST_F(RecallTest, ScreenRunHidesTheRecallAndTheQuitOfThePreviewBringsItBack) {
  catalogue();
  Lexoj21G* g = ecran();
  g->Ecran->setChecked(true);
  g->Ecran_Click();
  g->Command3D1_Click();
  ASSERT_TRUE(Screens::isLoaded<printing::Lexoj31A>());
  auto* apercu = Screens::get<printing::Lexoj31A>();
  EXPECT_TRUE(apercu->isVisible());
  // Seven texts: the paper list's eight less the blank line, which the preview does not draw.
  EXPECT_EQ(apercu->surface().texts().size(), 7);
  EXPECT_EQ(apercu->surface().texts().first(), "Recall");
  EXPECT_FALSE(Screens::isLoaded<Lexoj21G>());
  QWidget* ouvert = nullptr;
  // The modal driver records the widget opened as modal instead of running it, so the reopened
  // recall screen can be checked.
  Screens::setModalDriver([&](QWidget* w) { ouvert = w; });
  apercu->WQuitter_Click();
  EXPECT_FALSE(Screens::isLoaded<printing::Lexoj31A>());
  EXPECT_NE(qobject_cast<Lexoj21G*>(ouvert), nullptr);
  EXPECT_FALSE(Screens::isLoaded<printing::Lexoj31>());
  // Quitting the preview leaves the print origin at the "2" that the recall screen set on load.
  EXPECT_EQ(printing::OrigineImpression, "2");
}

TEST_F(RecallTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
  catalogue();
  const QString chemin = dataPath(QStringLiteral("Lexorium.txt"));
  {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier");
  }
  Lexoj21G* g = ecran();
  g->Lst_Ascii->setChecked(true);
  g->Lst_Ascii_Click();
  // The answer is queued before the click; on No the existing file is left untouched and the
  // screen stays.
  dialogs.answer(Answer::No);
  g->Command3D1_Click();
  EXPECT_EQ(lire(chemin), "earlier");
  EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("already exists")));
  EXPECT_TRUE(Screens::isLoaded<Lexoj21G>());

  dialogs.answer(Answer::Yes);
  // On the second run Yes replaces the file, written with "," as the separator; allAnswered checks
  // that both queued answers were used.
  g->Separateur->setEditText(QStringLiteral(","));
  g->Command3D1_Click();
  EXPECT_TRUE(lire(chemin).startsWith(QString::fromLatin1(platform::files::toCp1252(QStringLiteral("Éric,Durand,")))));
  EXPECT_TRUE(dialogs.allAnswered());
  EXPECT_FALSE(Screens::isLoaded<Lexoj21G>());
}

TEST_F(RecallTest, RealWorkbookAndLetterFilesAreWrittenAndOpenedWhenAsked) {
  catalogue();
  // Real writers replace the fixture's recorders for this test only; TearDown installs them again
  // anyway.
  circulation::CreerClasseur = [] {
    return std::shared_ptr<platform::office::Output>(platform::office::makeWorkbookWriter());
  };
  circulation::CreerLettres = [] {
    return std::shared_ptr<platform::office::Output>(platform::office::makeLetterWriter());
  };
  Lexoj21G* g = ecran(QStringLiteral("1"));
  g->Lst_Excel->setChecked(true);
  g->Lst_Excel_Click();
  g->Command3D1_Click();
  const QString classeurChemin = dataPath(QStringLiteral("Lexorium.xlsx"));
  QFile xlsx(classeurChemin);
  ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
  // An .xlsx workbook is a zip package, whose bytes start with "PK".
  EXPECT_TRUE(xlsx.read(2) == "PK");  // a zip package
  EXPECT_TRUE(dialogs.openedDocuments.isEmpty());  // "run program" was not ticked

  // The workbook run unloaded the screen, so it is shown again before the letter run.
  g = ecran(QStringLiteral("1"));
  g->Word->setChecked(true);
  g->Word_Click();
  g->Exec_prog->setChecked(true);
  g->Command3D1_Click();
  const QString lettresChemin = dataPath(QStringLiteral("Lexorium.rtf"));
  QFile rtf(lettresChemin);
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  const QString texte = platform::rtf::plainText(rtf.readAll());
  // CR ends a paragraph and LF breaks a line: both read back as line ends; tabs stay.
  EXPECT_TRUE(texte.startsWith(QStringLiteral("\n\n\n\n\n\t\t\t\t\t\t\t\tÉric  Durand\n"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("\nObjet : Retard\n\nMadame, Monsieur\n")));
  EXPECT_TRUE(texte.contains(QStringLiteral("\nLe petit prince\nde Saint-Exupéry (No : 1001")));
  EXPECT_EQ(dialogs.openedDocuments, QStringList{QFileInfo(lettresChemin).absoluteFilePath()});
  // After the runs, no file name in the data directory contains ".part".
  EXPECT_FALSE(QDir(dir.path()).entryList(QDir::Files).join(QLatin1Char(' ')).contains(QStringLiteral(".part")));
}

TEST_F(RecallTest, AFailedWriteIsReportedAndLeavesNoFile) {
  catalogue();
  circulation::CreerLettres = [] {
    return std::shared_ptr<platform::office::Output>(platform::office::makeLetterWriter());
  };
  circulation::CreerClasseur = [] {
    return std::shared_ptr<platform::office::Output>(platform::office::makeWorkbookWriter());
  };
  // The directory "absent" is never created, so every write into it fails.
  const QString absent = dataPath(QStringLiteral("absent/Lexorium"));
  const struct {
    QRadioButton* Lexoj21G::*option;
    QString extension;
  } cas[] = {{&Lexoj21G::Word, QStringLiteral(".rtf")},
             {&Lexoj21G::Lst_Excel, QStringLiteral(".xlsx")},
             {&Lexoj21G::Lst_Ascii, QStringLiteral(".txt")}};
  for (const auto& c : cas) {
    Lexoj21G* g = ecran();
    (g->*c.option)->setChecked(true);
    g->Exec_prog->setChecked(true);
    g->Nom_Fichier->setText(absent + c.extension);
    // Clearing the dialogs before each click makes the count of one message refer to this run
    // alone.
    dialogs.clear();
    g->Command3D1_Click();
    SCOPED_TRACE(c.extension.toStdString());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(absent + c.extension));
    EXPECT_TRUE(dialogs.openedDocuments.isEmpty());
    // The screen stays, so the user can name another file.
    EXPECT_TRUE(Screens::isLoaded<Lexoj21G>());
  }
  // None of the three failed writes creates the directory.
  EXPECT_FALSE(QFileInfo::exists(dataPath(QStringLiteral("absent"))));
}

TEST_F(RecallTest, ABlankFileNameIsRefused) {
  catalogue();
  Lexoj21G* g = ecran();
  g->Lst_Excel->setChecked(true);
  g->Lst_Excel_Click();
  // Blanks only count as no file name: one message is shown, nothing is put and the workbook is
  // never opened.
  g->Nom_Fichier->setText(QStringLiteral("   "));
  g->Command3D1_Click();
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(classeur->cells.isEmpty());
  EXPECT_FALSE(classeur->opened);
}

}  // namespace
