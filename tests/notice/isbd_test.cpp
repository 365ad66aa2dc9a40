// The catalogue card: every block of a book, a disc and a video as whole strings, in both
// editions, with the call-number rules, the three Dewey forms and the guards on Null and
// NUL-filled columns; and the card texts written for the card printer.

#include <gtest/gtest.h>

#include "core/database.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "notice/isbd.h"
#include "notice/notice.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

using notice::ComposerNoticeISBD;
using notice::LigneLivre;
using notice::ReglagesNotice;

namespace {

// In these settings, "1" selects the French wording and "3" the English one. The other two fields
// choose the Dewey form, as the last test shows.
const ReglagesNotice kFr{QStringLiteral("1"), QStringLiteral(" "), QStringLiteral(" ")};
const ReglagesNotice kEn{QStringLiteral("3"), QStringLiteral(" "), QStringLiteral(" ")};

// A book as the editor stores it: every text blank-padded to its width.
LigneLivre livre() {
  using core::Pad;
  // Authors coded A are listed first and those coded T after "trad.". The author coded X appears
  // nowhere on the card. Cote is blank, so the call number is derived from Auteur1.
  return LigneLivre{{"titre", Pad("Le Rouge et le Noir", 60)},
                    {"ExtTitre", Pad("", 60)},
                    {"Ext2_Titre", Pad("", 60)},
                    {"Stitre1", Pad("Chronique de 1830", 60)},
                    {"Stitre2", Pad("", 60)},
                    {"Auteur1", Pad("Dupont, Jean", 50)},
                    {"CodeAuteur1", "A"},
                    {"Auteur2", Pad("Martin, Paul", 50)},
                    {"CodeAuteur2", "A"},
                    {"Auteur3", Pad("Durand, Eve", 50)},
                    {"CodeAuteur3", "T"},
                    {"Auteur4", Pad("Petit, Luc", 50)},
                    {"CodeAuteur4", "T"},
                    {"Auteur5", Pad("Caché, Max", 50)},
                    {"CodeAuteur5", "X"},
                    {"Mention", "2"},
                    {"Mention_2", " "},
                    {"lieu", Pad("Paris", 20)},
                    {"editeur", Pad("Gallimard", 40)},
                    {"Lieu2", Pad("Lyon", 30)},
                    {"Editeur2", Pad("Hachette", 40)},
                    {"année", "1999"},
                    {"Ext_année", "-2000"},
                    {"NBREPAGES", " 123"},
                    {"Ext_Nbpage", Pad("", 10)},
                    {"illustrat", "O"},
                    {"frmat", "24"},
                    {"Collection", Pad("Folio", 59)},
                    {"numcollec", Pad("12", 10)},
                    {"Notes", Pad("Edition revue", 100)},
                    {"ISBN", Pad("2070409836", 13)},
                    {"Matière1", Pad("Roman", 70)},
                    {"matière2", Pad("Histoire", 30)},
                    {"Matière3", Pad("", 30)},
                    {"Matière4", Pad("France", 30)},
                    {"Cote", "   "},
                    {"Ext_Cote2", "     "},
                    {"CoteNo3", Pad("", 10)},
                    {"Dewey", Pad("", 9)},
                    {"codegenre", "R  "},
                    {"Section", "A"},
                    {"Lieustock", "SALLE"},
                    {"codbarre", Pad("42", 13)},
                    {"support", "L"},
                    {"Fonds", "A"}};
}

TEST(CarteISBD, BookInBothEditions) {
  const auto c = ComposerNoticeISBD(livre(), kFr);
  EXPECT_EQ(c.bloc1,
            "Le Rouge et le Noir : Chronique de 1830 / Jean Dupont, Paul Martin ; trad. Eve Durand, Luc Petit. - "
            "2 ème éd. - Paris : Gallimard, Lyon : Hachette, 1999-2000. - 123 p. : ill.; 24 cm. - (Folio, 12)");
  EXPECT_EQ(c.bloc2, "Edition revue. - ISBN 2070409836");
  EXPECT_EQ(c.bloc3, "Roman, Histoire, France");
  // With Dewey blank, classe is the genre code as stored, padding included.
  EXPECT_EQ(c.classe, "R  ");
  // The blank Cote gives way to the first letters of Dupont, in capitals.
  EXPECT_EQ(c.cote, "DUP");
  EXPECT_EQ(c.coteNo3, "");
  EXPECT_EQ(c.section, "A");
  EXPECT_EQ(c.lieu, "SALLE");
  EXPECT_EQ(c.titre, "Le Rouge et le Noir");
  EXPECT_EQ(c.codeBarre, "42");

  LigneLivre l = livre();
  l.definir("support", "B");
  // Support B keeps the book layout. The English edition changes only the translator prefix and
  // the edition suffix.
  const auto e = ComposerNoticeISBD(l, kEn);
  EXPECT_EQ(e.bloc1,
            "Le Rouge et le Noir : Chronique de 1830 / Jean Dupont, Paul Martin ; transl. Eve Durand, Luc Petit. - "
            "2 nd ed. - Paris : Gallimard, Lyon : Hachette, 1999-2000. - 123 p. : ill.; 24 cm. - (Folio, 12)");
}

TEST(CarteISBD, EditionSuffixes) {
  const struct {
    const char* n;
    const char* fr;
    const char* en;
  } cas[] = {{"1", "1 ère éd", "1 st ed"}, {"2", "2 ème éd", "2 nd ed"}, {"3", "3 ème éd", "3 rd ed"},
             {"4", "4 ème éd", "4 th ed"}, {"12", "12 ème éd", "12 th ed"}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.n);
    LigneLivre l = livre();
    // Mention holds the first digit and Mention_2 the second, so "12" is stored as "1" and "2".
    l.definir("Mention", QString::fromLatin1(k.n).left(1));
    l.definir("Mention_2", QString::fromLatin1(k.n).mid(1, 1));
    // French uses "ère" only for 1. English picks its suffix from the whole number: 12 gives "th",
    // while 2 gives "nd".
    EXPECT_TRUE(ComposerNoticeISBD(l, kFr).bloc1.contains(QStringLiteral(". - ") + QString::fromUtf8(k.fr) + ". - Paris"));
    EXPECT_TRUE(ComposerNoticeISBD(l, kEn).bloc1.contains(QStringLiteral(". - ") + QString::fromLatin1(k.en) + ". - Paris"));
  }
}

TEST(CarteISBD, PhysicalDescriptionOfABook) {
  const struct {
    const char* pages;
    const char* ext;
    const char* ill;
    const char* format;
    const char* attendu;
  } cas[] = {
      {"1234", "-1250", "N", "  ", ". - p.1234-1250"},
      {" 123", "", "N", "  ", ". - 123 p."},
      {"    ", "", "O", "24", ". - ill.;  24 cm"},
      {"    ", "", "y", "24", ". - ill.;  24 cm"},
      {"    ", "", "N", "24", ". -  24 cm"},
      {" 123", "", "Y", "21", ". - 123 p. : ill.; 21 cm"},
  };
  // An Ext_Nbpage value switches to the "p.1234-1250" form. O, y and Y all add "ill.", while N
  // does not. Collection is set to Null so that bloc1 ends at the physical description.
  for (const auto& k : cas) {
    SCOPED_TRACE(k.attendu);
    LigneLivre l = livre();
    l.definir("NBREPAGES", k.pages);
    l.definir("Ext_Nbpage", core::Pad(k.ext, 10));
    l.definir("illustrat", k.ill);
    l.definir("frmat", k.format);
    l.definir("Collection", QVariant());
    EXPECT_TRUE(ComposerNoticeISBD(l, kFr).bloc1.endsWith(QString::fromLatin1(k.attendu)));
  }
}

TEST(CarteISBD, PublicationWithoutPublisherAndSeriesWithoutNumber) {
  LigneLivre l = livre();
  for (const char* c : {"lieu", "editeur", "Lieu2", "Editeur2", "NBREPAGES", "frmat"}) l.definir(c, "    ");
  l.definir("illustrat", " ");
  l.definir("numcollec", core::Pad("", 10));
  // With every element blank, the ":" and "," separators stay with nothing around them. A blank
  // series number drops the comma inside the brackets.
  EXPECT_TRUE(ComposerNoticeISBD(l, kFr).bloc1.endsWith(". - 2 ème éd. - : , 1999-2000. - (Folio)"));
}

TEST(CarteISBD, DiscAndVideo) {
  LigneLivre d = livre();
  d.definir("support", "D");
  d.definir("Mention", "2");
  d.definir("frmat", "1 ");
  d.definir("NBREPAGES", "  74");
  d.definir("Collection", QVariant());
  d.definir("Auteur2", QVariant());
  d.definir("Auteur3", QVariant());
  d.definir("Auteur4", QVariant());
  d.definir("CodeAuteur1", "C");
  d.definir("Auteur5", core::Pad("Orchestre de Paris", 50));
  d.definir("CodeAuteur5", "O");
  // A disc puts "[enr. sonore]" after the title and leaves out the edition mention. Code C reads
  // "comp." and code O reads "orch.". Its format reads "1 - d.c.", and the page column becomes
  // minutes.
  EXPECT_EQ(ComposerNoticeISBD(d, kFr).bloc1,
            "Le Rouge et le Noir [enr. sonore] : Chronique de 1830 / comp. Jean Dupont ; orch. Orchestre de Paris. - "
            "Paris : Gallimard, Lyon : Hachette, 1999-2000. 1 - d.c. : (74 min)");
  // For a disc the ISBN loses its label.
  EXPECT_EQ(ComposerNoticeISBD(d, kFr).bloc2, "Edition revue. - 2070409836");

  // The video copies the disc, so its other authors are still Null. With Notes set to Null, bloc2
  // is the bare number.
  LigneLivre v = d;
  v.definir("support", "V");
  v.definir("Mention", "8");
  v.definir("frmat", "  ");
  v.definir("NBREPAGES", "  90");
  v.definir("Notes", QVariant());
  EXPECT_TRUE(ComposerNoticeISBD(v, kEn).bloc1.startsWith("Le Rouge et le Noir [videotype] : "));
  EXPECT_TRUE(ComposerNoticeISBD(v, kEn).bloc1.endsWith("1999-2000. - videoc. : (90 min)"));
  EXPECT_EQ(ComposerNoticeISBD(v, kEn).bloc2, "2070409836");
  v.definir("Mention", "3");
  // The same medium takes different words per edition here: "Tape" in English and "bde" in French.
  EXPECT_TRUE(ComposerNoticeISBD(v, kEn).bloc1.endsWith(". - Tape : (90 min)"));
  EXPECT_TRUE(ComposerNoticeISBD(v, kFr).bloc1.endsWith(". - bde : (90 min)"));
}

TEST(CarteISBD, CdRomAndUserMediumHaveNoSuffixAndNoIsbnLabel) {
  for (const char* support : {"C", "K"}) {
    SCOPED_TRACE(support);
    LigneLivre l = livre();
    l.definir("support", support);
    l.definir("Mention", "6");
    l.definir("frmat", "1 ");
    l.definir("NBREPAGES", "    ");
    l.definir("Stitre1", QVariant());
    for (const char* c : {"Auteur2", "Auteur3", "Auteur4", "Auteur5"}) l.definir(c, QVariant());
    const auto c = ComposerNoticeISBD(l, kEn);
    // These supports add no bracketed type after the title, show no edition mention, and keep the
    // series after "1 -.".
    EXPECT_EQ(c.bloc1, "Le Rouge et le Noir / Jean Dupont. - Paris : Gallimard, Lyon : Hachette, 1999-2000. 1 -. - (Folio, 12)");
    EXPECT_EQ(c.bloc2, "Edition revue. - 2070409836");
  }
}

// With no call number stored, a card shows the author's letters the editor would have proposed,
// particle kept, so the card and the spine label agree.
TEST(CarteISBD, AutomaticCallNumberIsTheEditorsLetters) {
  LigneLivre l = livre();
  l.definir("Auteur1", core::Pad("La Fontaine, Jean de", 50));
  // "La Fontaine" gives LAF: the particle counts and the blank after it is skipped.
  EXPECT_EQ(ComposerNoticeISBD(l, kFr).cote, "LAF");
}

TEST(CarteISBD, AnonymousWorkOpensItsStatementWithTheFirstAuthorShown) {
  LigneLivre l = livre();
  l.definir("titre", core::Pad("Le Petit Prince", 60));
  l.definir("Auteur1", core::Pad("A", 50));
  l.definir("Stitre1", QVariant());
  const auto c = ComposerNoticeISBD(l, kFr);
  // The call number comes from the title and skips the article "Le", which gives PET from "Petit".
  EXPECT_EQ(c.cote, "PET");
  EXPECT_TRUE(c.bloc1.startsWith("Le Petit Prince / Paul Martin ; trad. Eve Durand, Luc Petit. - 2 ème éd"));
  // With only translators after the anonymous author, the statement opens on the prefix.
  l.definir("Auteur2", QVariant());
  EXPECT_TRUE(ComposerNoticeISBD(l, kFr).bloc1.startsWith("Le Petit Prince / trad. Eve Durand, Luc Petit. - "));
}

TEST(CarteISBD, CallNumberBlockAndDeweyForms) {
  LigneLivre l = livre();
  l.definir("Cote", "ROM");
  l.definir("Ext_Cote2", QVariant());
  l.definir("CoteNo3", QString(10, QChar(0)));
  l.definir("Lieustock", " SAL");
  // A Null extension leaves the call number as ROM padded to eight characters. A NUL-filled
  // CoteNo3 and a place with a leading blank both read as empty.
  EXPECT_EQ(ComposerNoticeISBD(l, kFr).cote, "ROM     ");
  EXPECT_EQ(ComposerNoticeISBD(l, kFr).coteNo3, "");
  EXPECT_EQ(ComposerNoticeISBD(l, kFr).lieu, "");
  l.definir("Ext_Cote2", QStringLiteral("ab   "));
  l.definir("CoteNo3", core::Pad("T2", 10));
  EXPECT_EQ(ComposerNoticeISBD(l, kFr).cote, "ROMab   ");
  EXPECT_EQ(ComposerNoticeISBD(l, kFr).coteNo3, core::Pad("T2", 10));
  l.definir("Ext_Cote2", QString(QChar(0)) + "xyz ");
  // An extension whose first character is NUL is dropped as a whole, even though text follows it.
  EXPECT_EQ(ComposerNoticeISBD(l, kFr).cote, "ROM     ");

  l.definir("Dewey", "843912AB ");
  // The second setting keeps the Dewey number as stored. The third setting adds a point after
  // three digits. With neither set, a blank also goes before the letters.
  EXPECT_EQ(ComposerNoticeISBD(l, {"1", "1", " "}).classe, "843912AB ");
  EXPECT_EQ(ComposerNoticeISBD(l, {"1", " ", "1"}).classe, "843.912AB ");
  EXPECT_EQ(ComposerNoticeISBD(l, {"1", " ", " "}).classe, "843.912 AB ");
}

TEST(CarteISBD, NullAndNulFilledColumnsReadAsBlank) {
  LigneLivre l = livre();
  l.definir("Ext2_Titre", QString(60, QChar(0)));
  l.definir("Ext_collec", QVariant());
  l.definir("Stitre1", QVariant());
  l.definir("Matière1", QVariant());
  const auto c = ComposerNoticeISBD(l, kFr);
  // The NUL-filled extension and the Null subtitle both add nothing between the title and the " /
  // ".
  EXPECT_TRUE(c.bloc1.startsWith("Le Rouge et le Noir / Jean Dupont"));
  EXPECT_TRUE(c.bloc1.endsWith("(Folio, 12)"));
  // Every subject slot after the first is preceded by ", ", filled or not before it.
  EXPECT_EQ(c.bloc3, ", Histoire, France");
  // Even an empty row produces the separator that closes the first block.
  EXPECT_EQ(ComposerNoticeISBD(LigneLivre(), kFr).bloc1, ". -");
}

// An element that ends with a full stop is not followed by a second one, a card without an
// author has no empty statement of responsibility, and a series runs into its extension
// without its padding.
TEST(CarteISBD, PunctuationBetweenElements) {
  const struct {
    std::vector<std::pair<const char*, QVariant>> colonnes;
    const char* present;
    const char* absent;
  } cas[] = {
      {{{"frmat", "  "}}, "1999-2000. - 123 p. : ill. - (Folio, 12)", ".."},
      {{{"frmat", "  "}, {"illustrat", "N"}}, "1999-2000. - 123 p. - (Folio, 12)", ".."},
      {{{"Ext_année", "av. J.-C."}}, "1999av. J.-C. - 123 p.", ".."},
      {{{"Auteur1", core::Pad("", 50)}}, "Chronique de 1830 / Paul Martin ; trad. Eve Durand", " /  "},
      {{{"Ext_collec", "junior"}}, "(Folio junior, 12)", "Folio  "},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.present);
    LigneLivre l = livre();
    for (const auto& [colonne, valeur] : k.colonnes) l.definir(colonne, valeur);
    const auto c = ComposerNoticeISBD(l, kFr);
    // The row is printed on failure so the whole first block can be seen.
    EXPECT_TRUE(c.bloc1.contains(QString::fromUtf8(k.present))) << c.bloc1.toStdString();
    EXPECT_FALSE(c.bloc1.contains(QString::fromUtf8(k.absent))) << c.bloc1.toStdString();
  }
  LigneLivre l = livre();
  l.definir("Notes", core::Pad("Edition revue.", 100));
  // The note already ends with a full stop, so the separator follows it without adding another
  // one.
  EXPECT_EQ(ComposerNoticeISBD(l, kFr).bloc2, "Edition revue. - ISBN 2070409836");
  for (const char* c : {"Auteur1", "Auteur2", "Auteur3", "Auteur4", "Auteur5"}) l.definir(c, core::Pad("", 50));
  // With every author blank, the " / " is left out altogether.
  EXPECT_TRUE(ComposerNoticeISBD(l, kFr).bloc1.startsWith("Le Rouge et le Noir : Chronique de 1830. - 2 ème éd"));
  // A series that fills its column goes on into its extension as typed.
  l.definir("Collection", QString(59, QLatin1Char('x')));
  l.definir("Ext_collec", "yz");
  // A padded series keeps one blank before its extension, as "Folio junior" shows. A full column
  // gets none.
  EXPECT_TRUE(ComposerNoticeISBD(l, kFr).bloc1.endsWith(QString(59, QLatin1Char('x')) + "yz, 12)"));
}

// Stored text is shown as typed: no code-page conversion on the way to the card.
TEST(CarteISBD, StoredTextIsShownAsTyped) {
  LigneLivre l = livre();
  l.definir("titre", core::Pad(QStringLiteral("Œuvres complètes – “tome” 2 €"), 60));
  l.definir("Stitre1", QVariant());
  // Characters outside Latin-1 come back unchanged.
  EXPECT_TRUE(ComposerNoticeISBD(l, kFr).bloc1.startsWith(QStringLiteral("Œuvres complètes – “tome” 2 € / ")));
}

// This fixture gives a working database, which is needed because the card printer reads the
// current document from the Livre table.
class CarteISBDEcran : public testsupport::DbTest {};

TEST_F(CarteISBDEcran, CardPrintingFillsTheSharedTextsAndLeavesTheScreenAlone) {
  core::AjouterLigne(QStringLiteral("Livre"), {{"No_int_livre", 7},
                                               {"titre", core::Pad("Candide", 60)},
                                               {"Auteur1", core::Pad("Voltaire", 50)},
                                               {"CodeAuteur1", "A"},
                                               {"codbarre", core::Pad("0099", 13)},
                                               {"support", "L"},
                                               {"Section", "A"}});
  // LireFicheLivre loads document 7 as the current record, and the formatting works from that
  // record.
  core::NoLivreCourant = 7;
  core::LireFicheLivre();
  const int avant = shell::PresentationNormale;
  // The presentation setting is changed for this one call and restored at once, so later tests see
  // the original value.
  shell::PresentationNormale = 9;
  // EtiqTexte7 is preset so the test can show that formatting overwrites it with an empty text.
  notice::EtiqTexte7 = QStringLiteral("old");
  notice::FormaterNoticeISBD();
  shell::PresentationNormale = avant;
  EXPECT_EQ(notice::EtiqTexte6, "Candide / Voltaire");
  EXPECT_EQ(notice::EtiqTexte7, "");
  // With no stored call number, the letters come from Voltaire.
  EXPECT_EQ(notice::EtiqCote, "VOL");
  EXPECT_EQ(notice::EtiqSection, "A");
  EXPECT_EQ(notice::TitreNotice, "Candide");
  // The barcode is handed on without its padding.
  EXPECT_EQ(core::CodeBarreSaisi, "0099");
  // Card printing fills the shared texts without loading the notice screen.
  EXPECT_FALSE(platform::ui::Screens::isLoaded<notice::NoticeISBD>());
}

}  // namespace
