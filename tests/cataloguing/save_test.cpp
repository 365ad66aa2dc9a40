// The document save through the editor: creation, modification and duplication of each
// medium, with every row it files; see-reference requests and other titles applied with it;
// the free text moved into place; and a failure half-way that leaves nothing behind.

#include <QFile>

#include "authorities/see_reference_requests.h"
#include "cataloguing/free_text.h"
#include "cataloguing/lexoj11c.h"
#include "core/comparison_key.h"
#include "core/text.h"
#include "platform/runtime_error.h"
#include "save_fixture.h"
#include "shell/patiencefrm.h"

using namespace cataloguing;
using namespace savetest;
using core::CalculerComp;
using core::Pad;

namespace {

// Turns expected headings into their exact stored forms, padded and keyed, so tests compare whole
// rows as text.
class SaveDocTest : public SaveTest {
 protected:
  // Creates the standard book as document 1 and leaves the editor closed.
  void creerLivre() {
    // An ASSERT_TRUE failure inside this void helper returns only from the helper. The editor is
    // then closed, because a creation leaves it open for the next document.
    ouvrir();
    saisirLivre();
    ASSERT_TRUE(enregistrer());
    FermerEcransEditeur();
  }
  // rowids of a table, to tell a link left alone from one deleted and added again.
  QStringList rowids(const QString& table) {
    return lignes(QStringLiteral("SELECT rowid FROM \"%1\" ORDER BY rowid").arg(table));
  }
  // The main title is filed under a blank codetit with NoStit 0, and each sub-title under S with
  // its slot. The ordering fixes the order the expected lists are written in.
  QStringList index(long long no) {
    return lignes(QStringLiteral("SELECT \"codetit\", \"NoStit\", \"titre\", \"auteur\" FROM \"cllti\" WHERE "
                                 "\"Adrliv\" = ? ORDER BY \"codetit\", \"NoStit\", rowid"),
                  {no});
  }
  // Builds the line index() returns: the title keyed by CalculerComp on 60 with 1, and the author
  // on 20 with 0.
  static QString entree(const char* codetit, const char* noStit, const QString& titre, const QString& auteur) {
    return QStringList{QString::fromLatin1(codetit), QString::fromLatin1(noStit), CalculerComp(titre, 60, 1),
                       CalculerComp(auteur, 20, 0)}
        .join(QLatin1Char('|'));
  }
  // Auteur stores names padded to 70, so the name is padded before the lookup.
  long long numeroAuteur(const QString& nom) {
    return val(QStringLiteral("SELECT \"No_int_auteur\" FROM \"Auteur\" WHERE \"auteur\" = ?"), {Pad(nom, 70)})
        .toLongLong();
  }
  // The column name is pasted into the query; the medium code is bound.
  int statFonds(const char* support, const char* colonne) {
    return val(QStringLiteral("SELECT \"%1\" FROM \"stat_fonds\" WHERE \"support\" = ?").arg(QString::fromLatin1(colonne)),
               {QString::fromLatin1(support)})
        .toInt();
  }
  // These are the nine link tables whose rowids tests compare before and after a save. cllti is
  // checked separately through index(). The list is built once and shared.
  static const QStringList& tablesLiens() {
    static const QStringList t{QStringLiteral("cllau"), QStringLiteral("clled"), QStringLiteral("cllco"),
                               QStringLiteral("cllma"), QStringLiteral("cllcg"), QStringLiteral("cllrf"),
                               QStringLiteral("cldrf"), QStringLiteral("cllst"), QStringLiteral("cllor")};
    return t;
  }
};

const QString kTitre = QStringLiteral("Le Rouge et le Noir");

// ---- Creation

TEST_F(SaveDocTest, NewBookIsFiledUnderEveryHeading) {
  ouvrir();
  Lexoj11* w = p();
  saisirLivre();
  ASSERT_TRUE(enregistrer());

  // Stored text keeps its full padded width: 60 for the title, 50 for the second author, 20 for
  // the bar code.
  EXPECT_EQ(livre(1, "titre"), Pad(kTitre, 60));
  EXPECT_EQ(livre(1, "Auteur2"), Pad(QStringLiteral("Martineau, Henri"), 50));
  // The role typed as "Author of Introduction" is filed as the code P.
  EXPECT_EQ(livre(1, "CodeAuteur2"), "P");
  EXPECT_EQ(livre(1, "codbarre"), Pad(QStringLiteral("42"), 20));
  // support B, Section A, Fonds A and dispo 1 are joined so that one check covers all four.
  EXPECT_EQ(livre(1, "support") + livre(1, "Section") + livre(1, "Fonds") + livre(1, "dispo"), "BAA1");
  // The Dewey number typed as 843.7 loses its point and is padded to 9: "8437" followed by five
  // blanks.
  EXPECT_EQ(livre(1, "Dewey"), "8437     ");
  // Only the first three letters of "ROMRoman" go into the document row.
  EXPECT_EQ(livre(1, "codegenre"), "ROM");
  EXPECT_EQ(livre(1, "Don"), "M");
  EXPECT_EQ(livre(1, "DateAcquis"), "2026-01-02");
  // An empty volume box is stored as ten blanks, not as an empty string.
  EXPECT_EQ(livre(1, "Tome"), core::Space(10));
  // Each of the four loan columns is 0 for a new document.
  EXPECT_EQ(livre(1, "TotalPret") + livre(1, "Emprunteur") + livre(1, "DernEmprunt") + livre(1, "DuréePret"), "0000");

  // The link tables key the title on 30, shorter than the index's 60.
  const QString cle1 = CalculerComp(QStringLiteral("Stendhal"), 20, 0);
  const QString tri = CalculerComp(kTitre, 30, 1);
  // There is one index row for each title, and all three are keyed with the first author even
  // though there are two.
  EXPECT_EQ(index(1), (QStringList{entree(" ", "0", kTitre, QStringLiteral("Stendhal")),
                                   entree("S", "1", QStringLiteral("Chronique de 1830"), QStringLiteral("Stendhal")),
                                   entree("S", "2", QStringLiteral("Roman"), QStringLiteral("Stendhal"))}));
  // Each author is filed with its role code (P and A) and CodeAR A. Ordering by name keeps the
  // list stable.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"auteur\", \"auteurcomp\", \"Codauteur\", \"CodeAR\" FROM \"Auteur\" ORDER BY 1")),
            (QStringList{Pad(QStringLiteral("Martineau, Henri"), 70) + "|" +
                             CalculerComp(QStringLiteral("Martineau, Henri"), 20, 0) + "|P|A",
                         Pad(QStringLiteral("Stendhal"), 70) + "|" + cle1 + "|A|A"}));
  // Both author links carry the same title key and document number.
  EXPECT_EQ(lignes(QStringLiteral("SELECT DISTINCT \"titrecomp\", \"no_livre\" FROM \"cllau\"")),
            QStringList{tri + "|1"});
  EXPECT_EQ(compte(QStringLiteral("cllau")), 2);
  // Every other link sorts by the first author's key and the title's key.
  for (const char* t : {"clled", "cllco", "cllma", "cllcg", "cllrf", "cllst", "cllor"}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(lignes(QStringLiteral("SELECT DISTINCT \"auteurcomp\", \"titre\", \"no_livre\" FROM \"%1\"").arg(QString::fromLatin1(t))),
              QStringList{cle1 + "|" + tri + "|1"});
  }
  // Each publisher is filed once, keeping the case it was typed in.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"editeur\" FROM \"Editeur\" ORDER BY 1")),
            (QStringList{Pad(QStringLiteral("Gallimard"), 70), Pad(QStringLiteral("LA DECOUVERTE"), 70)}));
  EXPECT_EQ(compte(QStringLiteral("clled")), 2);
  // The series number is kept on the link, padded to 10.
  EXPECT_EQ(lignes(QStringLiteral("SELECT c.\"Collection\", l.\"Num_collec\" FROM \"cllco\" l JOIN \"Collection\" c ON "
                                  "c.\"No_int_collec\" = l.\"No_collec\"")),
            QStringList{Pad(QStringLiteral("Folio classique"), 70) + "|" + Pad(QStringLiteral("3886"), 10)});
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"vedette\", \"CodeMR\" FROM \"Matière\" ORDER BY 1")),
            (QStringList{Pad(QStringLiteral("Restauration"), 70) + "|M", Pad(QStringLiteral("Roman psychologique"), 70) + "|M"}));
  EXPECT_EQ(compte(QStringLiteral("cllma")), 2);
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"codegenre\", \"Libelle\" FROM \"Genre\"")), QStringList{"ROM|Roman"});
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"codegenre\" FROM \"cllcg\"")), QStringList{"ROM"});
  EXPECT_EQ(lignes(QStringLiteral("SELECT d.\"Dewey\" FROM \"cllrf\" l JOIN \"classif\" d ON d.\"No_int_dewey\" = "
                                  "l.\"No_dewey\"")),
            QStringList{"8437     "});
  // A book files nothing in cldrf; the next test shows the other media using it.
  EXPECT_EQ(compte(QStringLiteral("cldrf")), 0);
  EXPECT_EQ(lignes(QStringLiteral("SELECT p.\"Lieustock\", p.\"no_int_lieu\" FROM \"cllst\" l JOIN \"Localisation\" p ON "
                                  "p.\"no_int_lieu\" = l.\"No_lieu\"")),
            QStringList{Pad(QStringLiteral("R1"), 15) + "|1"});  // place codes are filed on 15
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"origine\" FROM \"cllor\"")), QStringList{"M"});
  // With the young box left unchecked, the book counts once in nb_livre_adulte for medium B.
  EXPECT_EQ(statFonds("B", "nb_livre_adulte"), 1);
  // After the first document, the document, place and class-code counters of Paramètres each read
  // 1.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"live\", \"No_localisation\", \"No_codegenre\" FROM \"Paramètres\"")),
            QStringList{"1|1|1"});

  // The editor starts again, empty, for the next document: the same pages, loaded again.
  ASSERT_EQ(p(), w);
  EXPECT_TRUE(p()->isVisible());
  EXPECT_EQ(p()->Titrepropre->text(), "");
  // The label already shows the next number, 2, for the next creation.
  EXPECT_EQ(p()->No_inventaire->text(), "N°  2");
  // The progress window is unloaded once the save ends.
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  EXPECT_TRUE(notices.isEmpty());
  // NoLivreCurrent is left at the number just created, 1.
  EXPECT_EQ(core::NoLivreCourant, 1);
}

TEST_F(SaveDocTest, DiscVideoAndCdRomUseTheAudiovisualDeweyTableAndNoOwner) {
  struct Cas {
    int option;  // 1 disc, 2 video, 3 CD-ROM
    const char* support;
  };
  // Each medium is created in turn, so the document numbers follow the loop: 1, 2, 3.
  const Cas cas[] = {{1, "D"}, {2, "V"}, {3, "C"}};
  long long no = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.support);
    ++no;
    ouvrir();
    p()->Titrepropre->setText(QStringLiteral("Concerto"));
    auteur(1, QStringLiteral("Vivaldi, Antonio"), QStringLiteral("Composer"));
    // Slot 0 stays empty so that the array is indexed by option directly.
    QRadioButton* options[] = {nullptr, p()->Disque, p()->Video, p()->CDROM};
    options[c.option]->setChecked(true);
    p()->Jeune->setChecked(true);
    // These media take their Dewey number from the Lexoj11B page.
    b()->Dewey2->setTexte(QStringLiteral("780.9"));
    b()->TypeDisque->setTexte(QStringLiteral("Compact Disc"));
    a()->Propriete_autre->setChecked(true);  // typed on the book page, which this medium does not use
    // The gift mark typed on the book page is dropped: Don is stored as one blank.
    a()->Don->setText(QStringLiteral("X"));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(livre(no, "support"), c.support);
    // The Fonds code is the medium code in lower case, so D gives d.
    EXPECT_EQ(livre(no, "Fonds"), QString::fromLatin1(c.support).toLower());
    EXPECT_EQ(livre(no, "Mention"), "2");
    EXPECT_EQ(livre(no, "Don"), " ");
    // "Composer" is filed as role C.
    EXPECT_EQ(livre(no, "CodeAuteur1"), "C");
    // Each of these documents gets its own cldrf link.
    EXPECT_EQ(compte(QStringLiteral("cldrf"), QStringLiteral("\"no_livre\" = ?"), {no}), 1);
    EXPECT_EQ(statFonds(c.support, "nb_livre_jeune"), 1);
    FermerEcransEditeur();
  }
  // All three media typed 780.9, so they share one classifd row, while classif, cllrf and cllor
  // stay empty.
  EXPECT_EQ(compte(QStringLiteral("classifd")), 1);
  EXPECT_EQ(compte(QStringLiteral("classif")) + compte(QStringLiteral("cllrf")) + compte(QStringLiteral("cllor")), 0);
}

TEST_F(SaveDocTest, AnonymousWorkIsFiledUnderTheAuthorA) {
  ouvrir();
  p()->Titrepropre->setText(QStringLiteral("La Chanson de Roland"));
  auteur(1, QStringLiteral("A"), QStringLiteral("Author"));
  p()->Editeur->setTexte(QStringLiteral("Gallimard"));
  ASSERT_TRUE(enregistrer());
  // A single letter A is filed as an ordinary author heading, and its key sorts the publisher
  // link.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"auteur\" FROM \"Auteur\"")), QStringList{Pad(QStringLiteral("A"), 70)});
  EXPECT_EQ(val(QStringLiteral("SELECT \"auteurcomp\" FROM \"clled\"")).toString(), CalculerComp(QStringLiteral("A"), 20, 0));
}

// ---- Modification

TEST_F(SaveDocTest, ChangingTheSecondSubtitleMovesOnlyItsIndexEntry) {
  creerLivre();
  // Link and index rowids are taken before the modification so they can be compared after it.
  std::map<QString, QStringList> avant;
  for (const QString& t : tablesLiens()) avant[t] = rowids(t);
  const QStringList indexAvant = rowids(QStringLiteral("cllti"));

  // The context is set as the notice would leave it; the save passes it on to the notice display,
  // recorded below as 2.
  ContexteChoix = 2;
  modifier(1);
  p()->Stitre2->setText(QStringLiteral("Roman (nouvelle édition)"));
  ASSERT_TRUE(enregistrer());

  EXPECT_EQ(index(1), (QStringList{entree(" ", "0", kTitre, QStringLiteral("Stendhal")),
                                   entree("S", "1", QStringLiteral("Chronique de 1830"), QStringLiteral("Stendhal")),
                                   entree("S", "2", QStringLiteral("Roman (nouvelle édition)"), QStringLiteral("Stendhal"))}));
  // The main title's and the first sub-title's entries were not touched.
  const QStringList indexApres = rowids(QStringLiteral("cllti"));
  // Three rows with the first two rowids still present: only the second sub-title's row was
  // replaced.
  EXPECT_EQ(indexApres.size(), 3);
  EXPECT_TRUE(indexApres.contains(indexAvant[0]));
  EXPECT_TRUE(indexApres.contains(indexAvant[1]));
  // No heading changed, so no link table changed a rowid.
  for (const QString& t : tablesLiens()) EXPECT_EQ(rowids(t), avant[t]) << t.toStdString();
  EXPECT_EQ(notices, QList<int>{2});
  // A modification closes the editor, unlike a creation, which reloads it.
  EXPECT_FALSE(Screens::isLoaded<Lexoj11>());
  // The number is right-aligned on five characters.
  EXPECT_EQ(NoLivreTexte, "    1");
}

TEST_F(SaveDocTest, ChangingTheFirstAuthorReplacesItsLinkAndRekeysTheTitleEntries) {
  creerLivre();
  const long long stendhal = numeroAuteur(QStringLiteral("Stendhal"));
  modifier(1);
  auteur(1, QStringLiteral("Beyle, Henri"), QStringLiteral("Author"));
  ASSERT_TRUE(enregistrer());
  // The old author is used by no other document, so both the heading and its link go.
  EXPECT_EQ(compte(QStringLiteral("Auteur"), QStringLiteral("\"No_int_auteur\" = ?"), {stendhal}), 0);
  EXPECT_EQ(compte(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\" = ?"), {stendhal}), 0);
  EXPECT_EQ(compte(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\" = ?"), {numeroAuteur(QStringLiteral("Beyle, Henri"))}),
            1);
  // Every index row is rekeyed with the new first author.
  EXPECT_EQ(index(1), (QStringList{entree(" ", "0", kTitre, QStringLiteral("Beyle, Henri")),
                                   entree("S", "1", QStringLiteral("Chronique de 1830"), QStringLiteral("Beyle, Henri")),
                                   entree("S", "2", QStringLiteral("Roman"), QStringLiteral("Beyle, Henri"))}));
}

TEST_F(SaveDocTest, HeadingsMovedBetweenSlotsOrSharedWithAnotherDocumentAreKept) {
  creerLivre();
  // Document 2 shares the first author and the second publisher with document 1.
  ouvrir();
  p()->Titrepropre->setText(QStringLiteral("Armance"));
  auteur(1, QStringLiteral("Stendhal"), QStringLiteral("Author"));
  p()->Editeur->setTexte(QStringLiteral("LA DECOUVERTE"));
  ASSERT_TRUE(enregistrer());
  FermerEcransEditeur();
  const long long stendhal = numeroAuteur(QStringLiteral("Stendhal"));
  const long long martineau = numeroAuteur(QStringLiteral("Martineau, Henri"));

  // Document 1: the two authors swap slots, the two subjects too, the publishers are replaced.
  modifier(1);
  auteur(1, QStringLiteral("Martineau, Henri"), QStringLiteral("Author of Introduction"));
  auteur(2, QStringLiteral("Stendhal"), QStringLiteral("Author"));
  p()->Matiere1->setTexte(QStringLiteral("Restauration"));
  p()->Matiere2->setTexte(QStringLiteral("Roman psychologique"));
  p()->Editeur->setTexte(QStringLiteral("Seuil"));
  p()->Editeur2->setTexte(QString());
  ASSERT_TRUE(enregistrer());

  // The numbers are unchanged: a heading that moves between slots is kept, not filed anew.
  EXPECT_EQ(numeroAuteur(QStringLiteral("Stendhal")), stendhal);
  EXPECT_EQ(numeroAuteur(QStringLiteral("Martineau, Henri")), martineau);
  EXPECT_EQ(compte(QStringLiteral("cllau"), QStringLiteral("\"no_livre\" = 1")), 2);
  EXPECT_EQ(compte(QStringLiteral("Matière")), 2);
  EXPECT_EQ(compte(QStringLiteral("cllma"), QStringLiteral("\"no_livre\" = 1")), 2);
  // A publisher beginning with an article is found again and unlinked; document 2 keeps it.
  EXPECT_EQ(compte(QStringLiteral("Editeur"), QStringLiteral("\"editeur\" = 'Gallimard'")), 0);
  EXPECT_EQ(compte(QStringLiteral("Editeur"), QStringLiteral("\"editeur\" = 'LA DECOUVERTE'")), 1);
  // Document 1 keeps one publisher link, to the new publisher, and document 2 keeps its own.
  EXPECT_EQ(compte(QStringLiteral("clled"), QStringLiteral("\"no_livre\" = 1")), 1);
  EXPECT_EQ(compte(QStringLiteral("clled"), QStringLiteral("\"no_livre\" = 2")), 1);

  // Once no document uses it, the heading goes.
  modifier(2);
  p()->Editeur->setTexte(QString());
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(compte(QStringLiteral("Editeur"), QStringLiteral("\"editeur\" = 'LA DECOUVERTE'")), 0);
}

TEST_F(SaveDocTest, ClassCodeDeweyPlaceOwnerAndSeriesNumberChangeOnTheirOwn) {
  creerLivre();
  const QStringList serie = rowids(QStringLiteral("cllco"));
  modifier(1);
  // Emptying the class code removes the link but keeps the Genre row.
  a()->CodeGenre->setTexte(QString());
  a()->Dewey1->setTexte(QStringLiteral("843.9"));
  a()->Localisation->setTexte(QStringLiteral("R2"));
  // Switching the owner to the library removes the cllor row and leaves Don blank.
  a()->Propriete_Bib->setChecked(true);
  p()->NumCollection->setText(QStringLiteral("3887"));
  ASSERT_TRUE(enregistrer());

  EXPECT_EQ(compte(QStringLiteral("cllcg")), 0);
  EXPECT_EQ(compte(QStringLiteral("Genre")), 1);  // class codes are kept in their table
  EXPECT_EQ(lignes(QStringLiteral("SELECT d.\"Dewey\" FROM \"cllrf\" l JOIN \"classif\" d ON d.\"No_int_dewey\" = "
                                  "l.\"No_dewey\"")),
            QStringList{"8439     "});
  EXPECT_EQ(lignes(QStringLiteral("SELECT p.\"Lieustock\" FROM \"cllst\" l JOIN \"Localisation\" p ON "
                                  "p.\"no_int_lieu\" = l.\"No_lieu\"")),
            QStringList{Pad(QStringLiteral("R2"), 15)});
  EXPECT_EQ(compte(QStringLiteral("cllor")), 0);
  EXPECT_EQ(livre(1, "Don"), " ");
  // The series number alone leaves the link as it was.
  EXPECT_EQ(livre(1, "numcollec"), Pad(QStringLiteral("3887"), 10));
  EXPECT_EQ(rowids(QStringLiteral("cllco")), serie);
  // The link still holds 3886 while the document row holds 3887.
  EXPECT_EQ(val(QStringLiteral("SELECT \"Num_collec\" FROM \"cllco\"")).toString(), Pad(QStringLiteral("3886"), 10));

  // Saving again without a change moves nothing: the Dewey key of the row is the link's key.
  std::map<QString, QStringList> avant;
  for (const QString& t : tablesLiens()) avant[t] = rowids(t);
  modifier(1);
  ASSERT_TRUE(enregistrer());
  // An unchanged save keeps every link rowid.
  for (const QString& t : tablesLiens()) EXPECT_EQ(rowids(t), avant[t]) << t.toStdString();
}

TEST_F(SaveDocTest, ModificationLeavesTheLoanColumnsAlone) {
  creerLivre();
  // Loan and reservation columns are set directly in SQL, with dispo 2, as an ongoing loan would
  // leave them.
  core::db().exec(QStringLiteral(
      "UPDATE \"Livre\" SET \"Emprunteur\" = 12, \"DatePret\" = '2026-03-01 09:00:00', \"DuréePret\" = 14, "
      "\"TotalPret\" = 3, \"DernEmprunt\" = 7, \"DateDernPret\" = '2026-01-05', \"NbreResa\" = 1, \"AdhResa1\" = 9, "
      "\"DateResa1\" = '2026-03-02', \"dispo\" = '2'"));
  const QString colonnes = QStringLiteral(
      "SELECT \"Emprunteur\", \"DatePret\", \"DuréePret\", \"TotalPret\", \"DernEmprunt\", \"DateDernPret\", "
      "\"NbreResa\", \"AdhResa1\", \"DateResa1\", \"dispo\" FROM \"Livre\"");
  const QStringList avant = lignes(colonnes);
  modifier(1);
  // The editor shows that state as "Out" when it opens the document.
  EXPECT_EQ(a()->Etat->currentText(), "Out");
  p()->Titrepropre->setText(QStringLiteral("Le Rouge et le Noir (suite)"));
  ASSERT_TRUE(enregistrer());
  // The modification writes the title but none of the loan columns.
  EXPECT_EQ(lignes(colonnes), avant);
  EXPECT_EQ(livre(1, "titre"), Pad(QStringLiteral("Le Rouge et le Noir (suite)"), 60));
}

TEST_F(SaveDocTest, ChangingTheMediumMovesTheDeweyLinkAndTheHoldingsCount) {
  creerLivre();
  modifier(1);
  // Switching to disc carries the book's Dewey number into the disc page's box.
  p()->Disque->setChecked(true);
  EXPECT_EQ(core::Trim(b()->Dewey2->currentText()), "843.7");
  ASSERT_TRUE(enregistrer());
  // The Dewey link moves from cllrf to cldrf/classifd, and the count moves from B to D.
  EXPECT_EQ(compte(QStringLiteral("cllrf")), 0);
  EXPECT_EQ(lignes(QStringLiteral("SELECT d.\"Dewey\" FROM \"cldrf\" l JOIN \"classifd\" d ON d.\"No_int_dewey\" = "
                                  "l.\"No_dewey\"")),
            QStringList{"8437     "});
  EXPECT_EQ(statFonds("B", "nb_livre_adulte"), 0);
  EXPECT_EQ(statFonds("D", "nb_livre_adulte"), 1);
  EXPECT_EQ(compte(QStringLiteral("cllor")), 0);  // a disc has no owner
}

TEST_F(SaveDocTest, ApostrophesAccentsAndTrailingBlanksFileAndUnfile) {
  // Edition 1 takes the role as "Auteur".
  ouvrir("1");
  // Trailing blanks, apostrophes and accented capitals are typed to exercise quoting and trimming.
  p()->Titrepropre->setText(QStringLiteral("L'Été   "));
  auteur(1, QStringLiteral("D'Ormesson, Jean   "), QStringLiteral("Auteur"));
  p()->Editeur->setTexte(QStringLiteral("Éditions de l'Aube"));
  p()->Collection->setTexte(QStringLiteral("Poésie d'été"));
  p()->Matiere3->setTexte(QStringLiteral("Élève   "));
  a()->CodeGenre->setTexte(QStringLiteral("étéÉtés"));
  a()->Localisation->setTexte(QStringLiteral("É'1"));
  ASSERT_TRUE(enregistrer());
  // "étéÉtés" gives the code ETE (three letters, accents dropped, upper case), while the label
  // keeps "Étés".
  EXPECT_EQ(livre(1, "codegenre"), "ETE");
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"codegenre\", \"Libelle\" FROM \"Genre\"")), QStringList{"ETE|Étés"});
  // Trailing blanks are trimmed before filing, so the bare name finds author 1.
  EXPECT_EQ(numeroAuteur(QStringLiteral("D'Ormesson, Jean")), 1);
  // Each heading typed once gives exactly one link.
  for (const char* t : {"cllau", "clled", "cllco", "cllma", "cllcg", "cllst"}) EXPECT_EQ(compte(QString::fromLatin1(t)), 1) << t;
  EXPECT_EQ(index(1), QStringList{entree(" ", "0", QStringLiteral("L'Été"), QStringLiteral("D'Ormesson, Jean"))});

  FermerEcransEditeur();
  modifier(1, "1");
  // The editor shows the headings with their padding trimmed.
  EXPECT_EQ(p()->Auteur1->currentText(), "D'Ormesson, Jean");
  EXPECT_EQ(p()->Matiere3->currentText(), "Élève");
  ASSERT_TRUE(enregistrer());  // shown trimmed, saved again: the same headings
  // Still one author, one subject and one publisher: nothing was duplicated.
  EXPECT_EQ(compte(QStringLiteral("Auteur")) + compte(QStringLiteral("Matière")) + compte(QStringLiteral("Editeur")), 3);
  modifier(1, "1");
  // Every heading that is replaced or emptied, and used by no other document, is removed.
  auteur(1, QStringLiteral("Camus, Albert"), QStringLiteral("Auteur"));
  p()->Editeur->setTexte(QStringLiteral("Gallimard"));
  p()->Collection->setTexte(QString());
  p()->Matiere3->setTexte(QString());
  a()->Localisation->setTexte(QString());
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"auteur\" FROM \"Auteur\"")), QStringList{Pad(QStringLiteral("Camus, Albert"), 70)});
  EXPECT_EQ(compte(QStringLiteral("Matière")) + compte(QStringLiteral("Collection")) + compte(QStringLiteral("cllst")), 0);
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"editeur\" FROM \"Editeur\"")), QStringList{Pad(QStringLiteral("Gallimard"), 70)});
}

// ---- See-reference requests and other titles

TEST_F(SaveDocTest, SeeReferenceRequestsApplyToTheHeadingsTheSaveFiled) {
  ouvrir();
  saisirLivre();
  // The first index is the author slot, as the request on the empty slot 3 below shows.
  RenvoisAuteurs[1][1] = authorities::EntreeDemandeRenvoi(QStringLiteral("Beyle, Henri"));
  RenvoisAuteurs[3][1] = authorities::EntreeDemandeRenvoi(QStringLiteral("Nobody"));  // a blank author line
  RenvoisMatieres[2][1] = authorities::EntreeDemandeRenvoi(QStringLiteral("Seconde Restauration"));
  ASSERT_TRUE(enregistrer());
  const long long stendhal = numeroAuteur(QStringLiteral("Stendhal"));
  const long long beyle = numeroAuteur(QStringLiteral("Beyle, Henri"));
  // The see-from name is filed with CodeAR R and a blank role.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"CodeAR\", \"Codauteur\" FROM \"Auteur\" WHERE \"No_int_auteur\" = ?"), {beyle}),
            QStringList{"R| "});
  // cllar links the see-from author to the heading it points to.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"no_auteur_Renvoi\", \"no_auteur_destination\" FROM \"cllar\"")),
            QStringList{QStringLiteral("%1|%2").arg(beyle).arg(stendhal)});
  // A request on an empty author slot files nothing.
  EXPECT_EQ(compte(QStringLiteral("Auteur"), QStringLiteral("\"auteur\" = 'Nobody'")), 0);
  // The request on subject slot 2 gives one cllmr link.
  EXPECT_EQ(compte(QStringLiteral("cllmr")), 1);

  // Deleting it in a later save removes the link and the see-from heading with it.
  modifier(1);
  // The existing entry, with its number, is wrapped in a delete request.
  RenvoisAuteurs[1][1] =
      authorities::EntreeRenvoiASupprimer(authorities::EntreeRenvoiExistant(QStringLiteral("Beyle, Henri"), beyle));
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(compte(QStringLiteral("cllar")), 0);
  // The see-from heading is removed along with the link.
  EXPECT_EQ(compte(QStringLiteral("Auteur"), QStringLiteral("\"No_int_auteur\" = ?"), {beyle}), 0);
}

TEST_F(SaveDocTest, OtherTitlesAreAddedModifiedAndDeletedWithTheirIndexAndAuthors) {
  ouvrir();
  saisirLivre();
  // Tells the save how many entries of ListeNumerosChoisis to read; the save puts it back to 0.
  NbAutresTitres = 2;
  // The letter gives the action, used below as A to add, M to modify and S to delete, followed by
  // the title, the role and the author.
  ListeNumerosChoisis[1] = EntreeAutreTitre(QLatin1Char('A'), QStringLiteral("Armance"), QStringLiteral("A"),
                                            QStringLiteral("Stendhal"));
  ListeNumerosChoisis[2] = EntreeAutreTitre(QLatin1Char('A'), QStringLiteral("Vanina Vanini"), QStringLiteral("T"),
                                            QStringLiteral("Dupont, Marie"));
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(NbAutresTitres, 0);
  // Other titles are padded to 200 and numbered in sequence.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"No_seq_titre\", \"titre\", \"CodeAuteur\", \"no_livre\" FROM \"Autre_titre\" "
                                  "ORDER BY 1")),
            (QStringList{"1|" + Pad(QStringLiteral("Armance"), 200) + "|A|1",
                         "2|" + Pad(QStringLiteral("Vanina Vanini"), 200) + "|T|1"}));
  // Each other title gets an index row under codetit A that points at it.
  EXPECT_EQ(compte(QStringLiteral("cllti"), QStringLiteral("\"codetit\" = 'A' AND \"No_aut_titre\" IS NOT NULL")), 2);
  const long long stendhal = numeroAuteur(QStringLiteral("Stendhal"));
  const long long dupont = numeroAuteur(QStringLiteral("Dupont, Marie"));
  EXPECT_EQ(compte(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\" = ?"), {stendhal}), 1);  // one link for both uses
  EXPECT_EQ(compte(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\" = ?"), {dupont}), 1);

  // The next document, saved without opening the other titles, gets none.
  p()->Titrepropre->setText(QStringLiteral("Lucien Leuwen"));
  auteur(1, QStringLiteral("Stendhal"), QStringLiteral("Author"));
  // The editor stayed open after the creation, so this is the next document.
  ASSERT_TRUE(enregistrer());
  EXPECT_EQ(compte(QStringLiteral("Autre_titre"), QStringLiteral("\"no_livre\" = 2")), 0);

  // Armance modified, Vanina Vanini deleted.
  modifier(1);
  NbAutresTitres = 2;
  // An M entry is followed by the new title padded to 200, the new role, and the new author padded
  // to 70.
  ListeNumerosChoisis[1] = EntreeAutreTitre(QLatin1Char('M'), QStringLiteral("Armance"), QStringLiteral("A"),
                                            QStringLiteral("Stendhal")) +
                           Pad(QStringLiteral("Armance ou quelques scènes"), 200) + QStringLiteral("A") +
                           Pad(QStringLiteral("Stendhal"), 70);
  ListeNumerosChoisis[2] = EntreeAutreTitre(QLatin1Char('S'), QStringLiteral("Vanina Vanini"), QStringLiteral("T"),
                                            QStringLiteral("Dupont, Marie"));
  ASSERT_TRUE(enregistrer());
  // The modified title is a new row, numbered 3, not an update of row 1.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"No_seq_titre\", \"titre\" FROM \"Autre_titre\" WHERE \"no_livre\" = 1")),
            QStringList{"3|" + Pad(QStringLiteral("Armance ou quelques scènes"), 200)});
  // Its index row is rekeyed, and the deleted title's index row is gone.
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"titre\" FROM \"cllti\" WHERE \"codetit\" = 'A'")),
            QStringList{CalculerComp(QStringLiteral("Armance ou quelques scènes"), 60, 1)});
  // Stendhal stays linked as the main author; the deleted title's author goes.
  EXPECT_EQ(compte(QStringLiteral("cllau"), QStringLiteral("\"no_auteur\" = ? AND \"no_livre\" = 1"), {stendhal}), 1);
  // The author of the deleted title is used nowhere else, so the heading goes.
  EXPECT_EQ(compte(QStringLiteral("Auteur"), QStringLiteral("\"No_int_auteur\" = ?"), {dupont}), 0);
}

// ---- Duplication and free text

TEST_F(SaveDocTest, DuplicateGetsANewNumberNoBarCodeTheOtherTitlesAndNoFreeText) {
  ouvrir();
  saisirLivre();
  a()->Etat->setTexte(QStringLiteral("No take out"));
  NbAutresTitres = 1;
  ListeNumerosChoisis[1] = EntreeAutreTitre(QLatin1Char('A'), QStringLiteral("Armance"), QStringLiteral("A"),
                                            QStringLiteral("Stendhal"));
  ASSERT_TRUE(enregistrer());
  FermerEcransEditeur();
  // An empty free-text file for document 1, which the copy must not receive.
  QFile texte(NomFichierTexteLibre(1));
  ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
  texte.close();

  // What the notice's duplicate command does.
  ContexteChoix = 2;
  core::NoLivreCourant = 1;
  // Loads document 1 as the current one; with Duplication O and mode C, the save then files a
  // copy.
  core::LireFicheLivre();
  Duplication = QStringLiteral("O");
  shell::ModeDocument = QStringLiteral("C");
  // Called directly, without the editor, which is closed at this point.
  ASSERT_TRUE(EnregistrerDocument());

  EXPECT_EQ(core::NoLivreCourant, 2);
  // The new number is kept on two characters.
  EXPECT_EQ(NoLivreCreeTexte, " 2");
  // The copy gets a blank bar code, and its dispo is 1 although the original was saved as "No take
  // out".
  EXPECT_EQ(livre(2, "codbarre"), core::Space(20));
  EXPECT_EQ(livre(2, "dispo"), "1");
  for (const char* col : {"titre", "Auteur2", "Collection", "Dewey", "Don", "DateAcquis"})
    EXPECT_EQ(livre(2, col), livre(1, col)) << col;
  EXPECT_EQ(lignes(QStringLiteral("SELECT \"titre\" FROM \"Autre_titre\" WHERE \"no_livre\" = 2")),
            QStringList{Pad(QStringLiteral("Armance"), 200)});
  // The index has four rows: the main title, two sub-titles and the other title.
  EXPECT_EQ(index(2).size(), 4);
  // Each link table holds as many rows for the copy as for the original.
  for (const QString& t : tablesLiens()) {
    EXPECT_EQ(compte(t, QStringLiteral("\"no_livre\" = 2")), compte(t, QStringLiteral("\"no_livre\" = 1"))) << t.toStdString();
  }
  EXPECT_EQ(statFonds("B", "nb_livre_adulte"), 2);
  EXPECT_FALSE(QFile::exists(NomFichierTexteLibre(2)));
  EXPECT_EQ(notices, QList<int>{2});
  EXPECT_FALSE(Screens::isLoaded<Lexoj11>());
  // The save leaves the mode and the duplication flag as they were.
  EXPECT_EQ(shell::ModeDocument, "C");
  EXPECT_EQ(Duplication, "O");
}

TEST_F(SaveDocTest, FreeTextOfANewDocumentIsMovedToItsNumber) {
  ouvrir();
  saisirLivre();
  // A temporary free-text file with EtatTexteLibre 2 makes the save move it into place.
  QFile temp(NomFichierTexteTemporaire());
  ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
  temp.write("{\\rtf1 Bonjour}");
  temp.close();
  EtatTexteLibre = QStringLiteral("2");
  ASSERT_TRUE(enregistrer());
  // The file is moved, not copied, to a name built from the new number padded to six:
  // LX000001.RTF.
  EXPECT_FALSE(QFile::exists(NomFichierTexteTemporaire()));
  QFile texte(dataPath(QStringLiteral("LX000001.RTF")));
  ASSERT_TRUE(texte.open(QIODevice::ReadOnly));
  EXPECT_EQ(texte.readAll(), "{\\rtf1 Bonjour}");
  // The free-text state returns to 0 after the move.
  EXPECT_EQ(EtatTexteLibre, "0");
}

// ---- Failure

TEST_F(SaveDocTest, FailureHalfWayLeavesEveryTableAsItWasAndTheEditorOpen) {
  creerLivre();
  // Each named step is made to fail in turn, from the Livre row through to the commit itself.
  for (const char* etape : {"Livre", "cllti", "auteurs", "matieres", "genre", "dewey", "lieu", "origine",
                            "stat_fonds", "renvois", "autres titres", "vedettes", "commit"}) {
    SCOPED_TRACE(etape);
    // Cleared on each pass so that only this pass's message is checked.
    dialogs.clear();
    ouvrir();
    saisirLivre();
    // A new bar code, class code, place and Dewey number give each step rows to write.
    a()->CodeBarre->setText(QStringLiteral("43"));
    a()->CodeGenre->setTexte(QStringLiteral("POEPoésie"));
    a()->Localisation->setTexte(QStringLiteral("R9"));
    a()->Dewey1->setTexte(QStringLiteral("841"));
    RenvoisAuteurs[1][1] = authorities::EntreeDemandeRenvoi(QStringLiteral("Beyle, Henri"));
    NbAutresTitres = 1;
    ListeNumerosChoisis[1] = EntreeAutreTitre(QLatin1Char('A'), QStringLiteral("Armance"), QStringLiteral("A"),
                                              QStringLiteral("Dupont, Marie"));
    QFile temp(NomFichierTexteTemporaire());
    ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
    temp.close();
    EtatTexteLibre = QStringLiteral("2");
    // The snapshot is taken after typing and before the save; the dump must match it exactly after
    // the failure.
    const QString avant = dump();
    // A failed save must not advance the document counter.
    const long long compteur = core::CompteurLivres;
    // Throws a disk-full error when the save reaches the chosen step.
    CrochetEtapeEnregistrement = [etape](const QString& e) {
      if (e == QLatin1String(etape)) throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("disk full"));
    };
    Lexoj11* w = p();

    // The failure surfaces through Rejet, not as an exception reaching the test.
    EXPECT_FALSE(enregistrer());
    EXPECT_EQ(dump(), avant);
    // The error reaches the user as a single message, "Disk full".
    EXPECT_EQ(dialogs.messages(), QStringList{"Disk full"});
    // The temporary free text stays in place, no file is made for number 2, and its state stays 2.
    EXPECT_TRUE(QFile::exists(NomFichierTexteTemporaire()));
    EXPECT_FALSE(QFile::exists(dataPath(QStringLiteral("LX000002.RTF"))));
    EXPECT_EQ(EtatTexteLibre, "2");
    // The editor stays open with what was typed, and the other titles are still pending.
    EXPECT_EQ(p(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Titrepropre->text(), kTitre);
    EXPECT_EQ(NbAutresTitres, 1);
    EXPECT_EQ(core::CompteurLivres, compteur);
    EXPECT_EQ(core::NoLivreCourant, 1);
    EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
    CrochetEtapeEnregistrement = {};
    FermerEcransEditeur();
  }

  // The same input saved once the failure is gone takes the next number, not a later one.
  ouvrir();
  saisirLivre();
  a()->CodeBarre->setText(QStringLiteral("43"));
  QFile temp(NomFichierTexteTemporaire());
  ASSERT_TRUE(temp.open(QIODevice::WriteOnly));
  temp.close();
  EtatTexteLibre = QStringLiteral("2");
  ASSERT_TRUE(enregistrer());
  // Number 2 is the one used, so no failed pass consumed a number.
  EXPECT_EQ(compte(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = 2")), 1);
  EXPECT_TRUE(QFile::exists(dataPath(QStringLiteral("LX000002.RTF"))));
}

// Whatever stops a save half-way, its progress window goes with it: the window stays on
// top of everything and has no close button.
TEST_F(SaveDocTest, SaveStoppedHalfWayLeavesNoProgressWindow) {
  // Not a RuntimeError, so it is not turned into a message; EXPECT_THROW shows that it reaches the
  // test.
  struct Panne {};
  for (const char* mode : {"C", "M"}) {
    SCOPED_TRACE(mode);
    // Creation uses a fresh editor; modification first creates document 1 and then opens it.
    if (*mode == 'C') ouvrir();
    else {
      creerLivre();
      modifier(1);
    }
    saisirLivre();
    a()->CodeBarre->setText(QStringLiteral("77"));
    const QString avant = dump();
    bool vu = false;
    // vu records that the progress window was loaded at some step, so its absence afterwards shows
    // the save removed it.
    CrochetEtapeEnregistrement = [&vu](const QString& e) {
      vu = vu || Screens::isLoaded<shell::PatienceFrm>();
      if (e == QLatin1String("matieres")) throw Panne{};
    };
    EXPECT_THROW(enregistrer(), Panne);
    EXPECT_TRUE(vu);
    EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
    // Even an exception that escapes the save leaves the database as it was.
    EXPECT_EQ(dump(), avant);
    CrochetEtapeEnregistrement = {};
    FermerEcransEditeur();
  }
}

TEST_F(SaveDocTest, FailedModificationKeepsTheStoredDocumentAndItsLinks) {
  creerLivre();
  const QString avant = dump();
  modifier(1);
  // The lieu step comes after the author, subject and Dewey steps in the order walked above, so
  // all of those changes must be undone.
  auteur(1, QStringLiteral("Beyle, Henri"), QStringLiteral("Author"));
  p()->Matiere1->setTexte(QStringLiteral("Ambition"));
  p()->Disque->setChecked(true);
  CrochetEtapeEnregistrement = [](const QString& e) {
    if (e == QLatin1String("lieu")) throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("disk full"));
  };
  Lexoj11* w = p();
  EXPECT_FALSE(enregistrer());
  EXPECT_EQ(dump(), avant);
  EXPECT_EQ(p(), w);
  // The editor keeps the typed value after the failure.
  EXPECT_EQ(w->Auteur1->currentText(), "Beyle, Henri");
  // No notice is shown when the save fails.
  EXPECT_TRUE(notices.isEmpty());
  // The current document is read again as it is stored.
  EXPECT_EQ(core::LivreCourant.str(QStringLiteral("support")), "B");
  EXPECT_EQ(core::NoLivreCourant, 1);
}

}  // namespace
