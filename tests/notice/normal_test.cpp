// The normal-layout notice: the rows of a book, a disc and a user-medium document as whole
// lists in both editions, the notes split, the two call-number rows, the section row kept
// blank, the final selection, and other titles whose read fails left out.

#include <gtest/gtest.h>

#include "core/database.h"
#include "core/text.h"
#include "notice/normal.h"
#include "platform/runtime_error.h"

using core::Pad;
using notice::AutreTitreNotice;
using notice::ComposerNoticeNormale;
using notice::LigneGrille;
using notice::LigneLivre;
using notice::ReglagesNotice;

namespace {

using Lignes = QVector<LigneGrille>;

// Settings for the French ("1") and English ("3") editions. The two blank fields are the
// call-number options that the last test sets to "1" to change how the Dewey class is written.
const ReglagesNotice kFr{QStringLiteral("1"), QStringLiteral(" "), QStringLiteral(" ")};
const ReglagesNotice kEn{QStringLiteral("3"), QStringLiteral(" "), QStringLiteral(" ")};

// A book (support L) whose fields are padded to the widths the expectations use. Blank padded
// fields such as ExtTitre, Stitre2, Lieu2 or Tome give no row in the expected lists, so only
// filled fields become rows.
LigneLivre livre() {
  return LigneLivre{{"titre", Pad("Œuvres complètes", 60)},
                    {"ExtTitre", Pad("", 60)},
                    {"Ext2_Titre", Pad("", 60)},
                    {"Stitre1", Pad("Poèmes", 60)},
                    {"Stitre2", Pad("", 60)},
                    {"Auteur1", Pad("Rimbaud, Arthur", 50)},
                    {"CodeAuteur1", "A"},
                    {"Auteur2", Pad("Forestier, Louis", 50)},
                    {"CodeAuteur2", "P"},
                    {"Auteur3", Pad("", 50)},
                    {"Mention", "3"},
                    {"Mention_2", " "},
                    {"lieu", Pad("Paris", 20)},
                    {"editeur", Pad("Gallimard", 40)},
                    {"Lieu2", Pad("", 30)},
                    {"Editeur2", Pad("", 40)},
                    {"année", "1999"},
                    {"Ext_année", "     "},
                    {"NBREPAGES", "1234"},
                    {"Ext_Nbpage", Pad("-1250", 10)},
                    {"illustrat", "O"},
                    {"frmat", "18"},
                    {"Collection", Pad("Folio", 59)},
                    {"numcollec", Pad("12", 10)},
                    {"Notes", Pad("Texte établi par L. Forestier, avec une chronologie et une bibliographie détaillée", 100)},
                    {"ISBN", Pad("2070409836", 13)},
                    {"Matière1", Pad("Poésie française", 70)},
                    {"matière2", Pad("", 30)},
                    {"Matière3", Pad("", 30)},
                    {"Matière4", Pad("XIXe siècle", 30)},
                    {"Dewey", "841800   "},
                    {"codegenre", "P  "},
                    {"Cote", "   "},
                    {"CoteNo3", Pad("", 10)},
                    {"Tome", Pad("", 10)},
                    {"Section", "A"},
                    {"Lieustock", "POE  "},
                    {"codbarre", Pad("42", 13)},
                    {"Inventaire", "00012   "},
                    {"Don", "B"},
                    {"support", "L"}};
}

// Provider of other titles that returns none, so the notice holds only the document's own rows.
QVector<AutreTitreNotice> aucun() { return {}; }

TEST(NoticeNormale, FrenchBookRowByRow) {
  // Two other titles. The first gives a Titre and an Auteur row after the document's authors,
  // still padded to 200 and 70. The second has a blank title and is left out whole, its author
  // included.
  const auto autres = [] {
    return QVector<AutreTitreNotice>{{Pad("Une saison en enfer", 200), Pad("Rimbaud, Arthur", 70), "A"},
                                     {Pad("", 200), Pad("Personne", 70), "A"}};
  };
  const auto n = ComposerNoticeNormale(livre(), kFr, autres);
  // Notes of 100 characters are split into two rows of 50, the second under an empty label.
  const QString notes = Pad("Texte établi par L. Forestier, avec une chronologie et une bibliographie détaillée", 100);
  // Traced from livre(): authors are trimmed and labelled by their code (A gives Auteur, P
  // Préfacier), and Mention 3 gives "3 ème". The page extent is appended trimmed (1234 and -1250
  // give 1234-1250), O gives Oui and frmat 18 gives "18 cm". Blank subject headings are dropped,
  // Section A reads Adulte and Don B gives its own wording.
  const Lignes attendu{
      {"Titre", Pad("Œuvres complètes", 60)},
      {"S/Titre", Pad("Poèmes", 60)},
      {"Auteur", "Rimbaud, Arthur"},
      {"Préfacier", "Forestier, Louis"},
      {"Titre", Pad("Une saison en enfer", 200)},
      {"Auteur", Pad("Rimbaud, Arthur", 70)},
      {"Mention d'éd.", "3 ème"},
      {"Lieu d'édition", Pad("Paris", 20)},
      {"Editeur", Pad("Gallimard", 40)},
      {"Année d'éd.", "1999     "},
      {"Nbre de pages", "1234-1250"},
      {"Illustrations", "Oui"},
      {"Format", "18 cm"},
      {"Collection", Pad("Folio", 59)},
      {"Numéro", Pad("12", 10)},
      {"Notes", notes.left(50)},
      {"", notes.mid(50, 50)},
      {"ISBN", Pad("2070409836", 13)},
      {"Vedette matière", "Poésie française"},
      {"Vedette matière", "XIXe siècle"},
      {"Cote", "841.800 RIM"},
      {"Cote", "P  RIM"},
      {"Section", "Adulte"},
      {"Localisation", "POE  "},
      {"Code barre", Pad("42", 13)},
      {"No Inventaire", "00012   "},
      {"Appartient à", "Autre : BDP, ..."},
  };
  // The two Cote rows are Dewey 841800 written 841.800 and codegenre P. Each is followed by RIM,
  // the first author's first three letters in capitals.
  EXPECT_EQ(n.lignes, attendu);
  // derniereSelection is the index of the last selected row: Titre 0, S/Titre 1, Auteur 2.
  EXPECT_EQ(n.derniereSelection, 2);  // the title down to the first author
}

TEST(NoticeNormale, EnglishDiscAndUserMedium) {
  // The book becomes an English disc. Mention now gives the carrier kind, frmat the number of
  // units and NBREPAGES the length, while a null Don or Auteur2 drops its row.
  LigneLivre d = livre();
  d.definir("support", "D");
  d.definir("Mention", "2");
  d.definir("frmat", "2 ");
  d.definir("NBREPAGES", "  74");
  d.definir("Notes", Pad("Live", 100));
  d.definir("Section", "C");
  d.definir("Dewey", "78       ");
  d.definir("codegenre", "   ");
  d.definir("Cote", "MOZ");
  d.definir("Don", QVariant());
  d.definir("Auteur2", QVariant());
  d.definir("CodeAuteur1", "C");
  // For the disc, a "[sound record]" row follows the title, Mention 2 reads Compact Disc, the
  // length gets minutes and the short notes fit one row of 50. The ISBN is labelled Trademark and
  // Section C reads Audience Children. With codegenre blank there is a single Mark row: the first
  // three Dewey characters, a space, and the explicit Cote MOZ in place of the author key.
  const Lignes attendu{
      {"Title", Pad("Œuvres complètes", 60)},
      {"", "[sound record]"},
      {"SubTitle", Pad("Poèmes", 60)},
      {"Composer", "Rimbaud, Arthur"},
      {"Place of public.", Pad("Paris", 20)},
      {"Publisher", Pad("Gallimard", 40)},
      {"Date of public.", "1999     "},
      {"Nbr of units", "2 "},
      {"Type", "Compact Disc"},
      {"Length", "  74 min"},
      {"Collection", Pad("Folio", 59)},
      {"Number", Pad("12", 10)},
      {"Notes", Pad("Live", 50)},
      {"Trademark", Pad("2070409836", 13)},
      {"Subject", "Poésie française"},
      {"Subject", "XIXe siècle"},
      {"Mark", "78  MOZ"},
      {"Audience", "Children"},
      {"Storage place", "POE  "},
      {"Bar code", Pad("42", 13)},
      {"Nb inventory", "00012   "},
  };
  EXPECT_EQ(ComposerNoticeNormale(d, kEn, aucun).lignes, attendu);

  // A user medium is described like a disc; a carrier digit of no kind leaves "Type" empty.
  LigneLivre u = d;
  u.definir("support", "K");
  u.definir("Mention", "9");
  const auto lignes = ComposerNoticeNormale(u, kEn, aucun).lignes;
  EXPECT_TRUE(lignes.contains(LigneGrille{"Type", ""}));
  EXPECT_TRUE(lignes.contains(LigneGrille{"Nbr of units", "2 "}));
  // Unlike D, support K puts no medium row under the title.
  EXPECT_FALSE(lignes.contains(LigneGrille{"", "[sound record]"}));
}

// In these cases D and V insert a bracketed medium row at index 1, pushing S/Titre down, while the
// other supports keep S/Titre there. Only L in French and B in English show frmat as Format "18
// cm"; every other case shows it as a number of units.
TEST(NoticeNormale, MediumRowsOfEachMedium) {
  const struct {
    const char* langue;
    const char* support;
    const char* ligne;  // the row under the title, "" when none
    bool livre;
  } cas[] = {{"1", "D", "[enregistrement sonore]", false}, {"3", "D", "[sound record]", false},
             {"1", "V", "[videogramme]", false},          {"3", "V", "[videotype]", false},
             {"1", "C", "", false},                       {"3", "K", "", false},
             {"1", "L", "", true},                        {"3", "B", "", true}};
  for (const auto& k : cas) {
    SCOPED_TRACE(std::string(k.langue) + k.support);
    LigneLivre l = livre();
    l.definir("support", k.support);
    // Settings are built inline from the case's language, with both call-number options blank.
    const auto lignes = ComposerNoticeNormale(l, {k.langue, " ", " "}, aucun).lignes;
    const QString ligne = QString::fromUtf8(k.ligne);
    const LigneGrille sousTitre{k.langue == QLatin1String("1") ? "S/Titre" : "SubTitle", Pad("Poèmes", 60)};
    const LigneGrille attendue = ligne.isEmpty() ? sousTitre : LigneGrille{"", ligne};
    EXPECT_EQ(lignes.at(1), attendue);
    const bool format = lignes.contains(LigneGrille{k.langue == QLatin1String("1") ? "Format" : "Dimensions", "18 cm"});
    const bool unites = lignes.contains(LigneGrille{k.langue == QLatin1String("1") ? "Nbre d'unités" : "Nbr of units", "18"});
    // Format and units exclude each other: exactly one of the two rows is present in each case.
    EXPECT_EQ(format, k.livre);
    EXPECT_EQ(unites, !k.livre);
  }
}

// The ISBN row's label follows both the medium and the edition. In these cases French gives ISBN
// for L and English gives it for B, other pairings take the mark label, and language 4 takes the
// English Trademark.
TEST(NoticeNormale, LabelsThatDependOnTheEdition) {
  const struct {
    const char* langue;
    const char* support;
    const char* isbn;
  } cas[] = {{"1", "L", "ISBN"}, {"1", "B", "Marque"}, {"1", "D", "Marque"},
             {"3", "B", "ISBN"}, {"3", "L", "Trademark"}, {"4", "V", "Trademark"}};
  for (const auto& k : cas) {
    SCOPED_TRACE(std::string(k.langue) + k.support);
    LigneLivre l = livre();
    l.definir("support", k.support);
    const auto lignes = ComposerNoticeNormale(l, {k.langue, " ", " "}, aucun).lignes;
    EXPECT_TRUE(lignes.contains(LigneGrille{k.isbn, Pad("2070409836", 13)}));
  }
}

// An author of just A counts as none: there is no Auteur row and the selection ends on the title
// (index 0). The call-number key then comes from the title, here ROM from the word after Le.
TEST(NoticeNormale, AnonymousShortNotesBlankSectionAndDeweyForms) {
  LigneLivre l = livre();
  l.definir("Auteur1", Pad("A", 50));
  // Fifty n's padded to 100 leave a blank second half, which makes no continuation row.
  l.definir("Notes", Pad(QString(50, QLatin1Char('n')), 100));
  // A blank Section still yields a Section row, with empty text.
  l.definir("Section", " ");
  l.definir("codegenre", "   ");
  l.definir("titre", Pad("Le Roman de Renart", 60));
  const auto n = ComposerNoticeNormale(l, kFr, aucun);
  EXPECT_EQ(n.derniereSelection, 0);
  EXPECT_FALSE(n.lignes.contains(LigneGrille{"Auteur", "A"}));
  EXPECT_EQ(n.lignes.count(LigneGrille{"", QString(50, QLatin1Char(' '))}), 0);
  EXPECT_TRUE(n.lignes.contains(LigneGrille{"Notes", QString(50, QLatin1Char('n'))}));
  EXPECT_TRUE(n.lignes.contains(LigneGrille{"Section", ""}));
  EXPECT_TRUE(n.lignes.contains(LigneGrille{"Cote", "841.800 ROM"}));  // the title's key

  // With Dewey 843912AB, a second setting of 1 writes no dot and no space. A third setting of 1
  // keeps the dot but puts no space before AB. With both blank, both the dot and the space appear.
  l.definir("Dewey", "843912AB ");
  EXPECT_TRUE(ComposerNoticeNormale(l, {"1", "1", " "}, aucun).lignes.contains(LigneGrille{"Cote", "843912AB  ROM"}));
  EXPECT_TRUE(ComposerNoticeNormale(l, {"1", " ", "1"}, aucun).lignes.contains(LigneGrille{"Cote", "843.912AB  ROM"}));
  EXPECT_TRUE(ComposerNoticeNormale(l, {"1", " ", " "}, aucun).lignes.contains(LigneGrille{"Cote", "843.912 AB  ROM"}));
  // A one-digit Dewey is kept as three characters, 8 and two blanks, before the space and the key,
  // giving "8   ROM".
  l.definir("Dewey", "8        ");
  EXPECT_TRUE(ComposerNoticeNormale(l, kFr, aucun).lignes.contains(LigneGrille{"Cote", "8   ROM"}));
}

// A provider that throws the no-current-record runtime error is absorbed: the notice equals the
// one built with no other titles.
TEST(NoticeNormale, OtherTitlesThatCannotBeReadAreLeftOut) {
  const auto echec = []() -> QVector<AutreTitreNotice> {
    throw platform::RuntimeError(platform::err::NoCurrentRecord, QStringLiteral("No current record"));
  };
  const auto n = ComposerNoticeNormale(livre(), kFr, echec);
  EXPECT_EQ(n.lignes, ComposerNoticeNormale(livre(), kFr, aucun).lignes);
}

}  // namespace
