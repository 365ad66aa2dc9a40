/*
 * Checks the catalogue rebuild from every side: the heading, loan and reservation steps refilling
 * their tables from the Livre documents, the saving and restoring of see-references around the
 * author and subject steps, a failing or refused step, the setting aside of indexes, kept sort
 * keys, the rebuild screen and its gauges, and the byte layout of the see-reference save file.
 * RebuildTest gives the helpers: documents and members are written straight into the tables, and
 * results are read back as '|'-joined row strings so whole tables compare as string lists. Hooks
 * such as CrochetReconstruction are set inside a test and cleared in TearDown, so no test inherits
 * another's hook. KeyUpgradeTest builds on it to check the one-time remaking of stored sort keys
 * when the catalogue's user_version is older than core::kVersionCles, including at start-up and
 * with a second connection holding the write lock.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "authorities/see_reference_maintenance.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "generator.h"
#include "maintenance/lxrecons.h"
#include "maintenance/rebuild.h"
#include "maintenance/see_reference_file.h"
#include "platform/runtime_error.h"
#include "platform/ui/screens.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"
#include "shell/state.h"
#include "shell/targets.h"

using namespace maintenance;
using authorities::TypeRenvoi;
using core::db;
using E = EtapeReconstruction;

namespace {

// Fixture for the rebuild tests: each test works on the fixture's own catalogue in a temporary
// directory, and the helpers return rows as strings so expectations can be written as string
// lists.
class RebuildTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The separator is appended here so that file names can be joined to the data directory
    // without one.
    core::RepertoireDonnees = dir.path() + QDir::separator();
  }
  // Puts every global switch a test may change back to its default (no hook, no screen action,
  // indexes set aside), so that the next test starts from the normal rebuild.
  void TearDown() override {
    CrochetReconstruction = {};
    DefinirReconstruction({});
    IndexesMisDeCote = true;
    core::RepertoireDonnees.clear();
    DbTest::TearDown();
  }

  // Adds a document through a recordset opened for adding; fields not given keep the table's
  // defaults.
  static void livre(long long no, std::initializer_list<std::pair<const char*, QVariant>> champs) {
    core::Recordset r = core::OuvrirPourAjout(QStringLiteral("Livre"));
    r.addNew();
    r.setField(QStringLiteral("No_int_livre"), no);
    for (const auto& [c, v] : champs) r.setField(QString::fromUtf8(c), v);
    r.update();
    // Raises the "live" counter only when this number is larger. After adding 1, 3 and then 4, it
    // holds 4, which is the last number the document pass runs to.
    if (no > core::TableParametres.number(QStringLiteral("live"))) core::EcrireParametre(QStringLiteral("live"), no);
  }
  // Adds a member with preset loan and reservation counts, so that a test can check that the steps
  // recount them.
  static void adherent(long long no, int emprunts, int reservations) {
    core::AjouterLigne(QStringLiteral("adher"),
                       {{"no_int_adher", no}, {"NbDocEmprunt", emprunts}, {"NbDocReserv", reservations}});
    // The counter is set to this member's number each time rather than raised, so callers add
    // members in increasing order.
    core::EcrireParametre(QStringLiteral("Adher"), no);
  }
  // First column of the first row, as a long long; used for COUNT(*) checks.
  static long long n(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p).toLongLong(); }
  // Each row becomes one string of its right-trimmed fields joined by '|', so a null or empty
  // field shows as nothing between two bars.
  static QStringList colonne(const QString& sql, const QVariantList& p = {}) {
    QStringList r;
    core::Recordset q = db().query(sql, p);
    for (int i = 0; i < q.count(); ++i) {
      q.moveTo(i);
      QStringList champs;
      for (int c = 0; c < q.fieldCount(); ++c) champs << core::RTrim(q.field(c).toString());
      r << champs.join(QLatin1Char('|'));
    }
    return r;
  }
  static long long parametre(const char* champ) {
    // The parameters recordset is moved back to its first row before the read, so the value comes
    // from that row wherever an earlier read left it.
    core::TableParametres.moveFirst();
    return core::TableParametres.number(QString::fromUtf8(champ));
  }
  // An accepted author's see-from forms, as they come back after a rebuild.
  static QStringList renvoisVers(const QString& vedette, TypeRenvoi type = TypeRenvoi::Auteur) {
    // One slot more than the references per line, because ChargerRenvoisVers fills from index 1;
    // slot 0 is never read below.
    std::array<QString, authorities::kNbRenvoisParLigne + 1> ligne;
    const long long no = type == TypeRenvoi::Auteur ? authorities::TrouverAuteurAccepte(vedette)
                                                    : authorities::TrouverMatiereAcceptee(vedette);
    QStringList r;
    const int nb = authorities::ChargerRenvoisVers(type, no, ligne);
    // Only the first 70 characters are kept and trimmed, so padding added when a form is stored
    // does not enter the comparison.
    for (int i = 1; i <= nb; ++i) r << core::RTrim(ligne[i].left(70));
    return r;
  }
  // Creates one see-from form under the accepted heading found by its text, and fails the test,
  // quoting the text, unless the result is Cree.
  static long long renvoi(TypeRenvoi type, const QString& vedette, const QString& texte) {
    const long long no = type == TypeRenvoi::Auteur ? authorities::TrouverAuteurAccepte(vedette)
                                                    : authorities::TrouverMatiereAcceptee(vedette);
    long long r = 0;
    EXPECT_EQ(authorities::CreerRenvoiVers(type, no, texte, r), authorities::CreationRenvoi::Cree) << texte.toStdString();
    return r;
  }

  // Every table, index and trigger with its stored text (the pages they sit on aside), and
  // the connection's settings a step changes for its length.
  static QStringList schema() {
    // Ordered by type and name so that two snapshots compare line by line. Adding mmap_size and
    // cache_size catches a step that leaves these connection settings changed.
    return colonne("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY type, name") +
           colonne("PRAGMA mmap_size") + colonne("PRAGMA cache_size");
  }
  // Every row of every table, in row order, with each value's type (Null apart from empty).
  static QStringList lignes() {
    // Skips virtual tables, such as the word index, and SQLite's own tables, whose rows follow the
    // other tables.
    QStringList r;
    for (const QString& table : colonne("SELECT name FROM sqlite_schema WHERE type = 'table' AND sql NOT LIKE "
                                        "'CREATE VIRTUAL%' AND name NOT LIKE 'sqlite%' ORDER BY name")) {
      // A table that has an index whose origin is its primary key is read without the rowid
      // column; any other table has its rowid in front, so renumbered rows show up.
      const bool sansRowid = n("SELECT COUNT(*) FROM pragma_index_list(?) WHERE origin = 'pk'", {table}) > 0;
      core::Recordset q = db().query(QStringLiteral("SELECT %1* FROM %2 ORDER BY 1")
                                         .arg(sansRowid ? QString() : QStringLiteral("rowid, "),
                                              platform::db::quoteIdent(table)));
      for (int i = 0; i < q.count(); ++i) {
        q.moveTo(i);
        QStringList champs{table};
        // Each value carries its QVariant type name, so an integer 1 and a text "1" give different
        // strings, and null is marked apart from an empty string.
        for (int c = 0; c < q.fieldCount(); ++c)
          champs << (q.field(c).isNull() ? QStringLiteral("<null>")
                                         : QString::fromLatin1(q.field(c).typeName()) + QLatin1Char(':') +
                                               q.field(c).toString());
        r << champs.join(QLatin1Char('|'));
      }
    }
    return r;
  }

  // Every row after `reconstruire` ran on the catalogue, given false, then on the catalogue
  // as it was before, given true; the catalogue is open again afterwards.
  std::array<QStringList, 2> deuxFois(const std::function<void(bool)>& reconstruire) {
    // Runs the rebuild twice on the same starting file: first on the catalogue itself, then on a
    // restored copy of it, so both results start from identical bytes.
    const QString fichier = dataPath(QStringLiteral("Lexora.mdb"));
    const QString copie = dataPath(QStringLiteral("Avant.mdb"));
    // The database is closed before the copy so the copied file is complete and no connection
    // keeps it open.
    core::FermerBase();
    EXPECT_TRUE(QFile::copy(fichier, copie));
    std::array<QStringList, 2> r;
    for (const bool variante : {false, true}) {
      if (variante) {
        // The file changed by the first run is removed first, because QFile::copy does not replace
        // an existing file.
        EXPECT_TRUE(QFile::remove(fichier) && QFile::copy(copie, fichier));
      }
      core::OuvrirBase();
      core::LireParametres();
      reconstruire(variante);
      // The bool indexes the array, so the run given false lands in r[0] and the run given true in
      // r[1].
      r[variante] = lignes();
      core::FermerBase();
    }
    // The catalogue is opened again so that the caller can still query it after the two runs.
    core::OuvrirBase();
    core::LireParametres();
    return r;
  }
  // Compares row by row instead of whole lists, so a failure names the first row that differs
  // instead of printing both tables.
  static void memesLignes(const QStringList& a, const QStringList& b) {
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "row " << i;
  }

  // Three documents and a gap: a book, a video with another title, a sound recording.
  void catalogue() {
    // Document 1 has a subtitle, a main and a second author, a publisher with a collection and
    // number, two subjects, a one-digit class code and a blank owner field.
    livre(1, {{"titre", "Le jardin"}, {"Stitre1", "Potager"}, {"Auteur1", "Martin, Paul"}, {"CodeAuteur1", "A"},
              {"Auteur2", "Durand, Ann"}, {"CodeAuteur2", "T"}, {"editeur", "Galax"}, {"Collection", "Poche"},
              {"numcollec", "12"}, {"Matière1", "Jardins"}, {"matière2", "Botanique"}, {"codegenre", "1"},
              {"Dewey", "635"}, {"Lieustock", "RAY1"}, {"Don", " "}, {"support", "L"}, {"Emprunteur", 0}});
    // Document 3 is a video with a second publisher and an owner; number 2 is left out, so the
    // steps must cope with a gap.
    livre(3, {{"titre", "Les oiseaux"}, {"Auteur1", "Bernard, Luc"}, {"CodeAuteur1", "A"}, {"editeur", "Vox"},
              {"Editeur2", "Galax"}, {"Matière1", "Oiseaux"}, {"codegenre", "ROM"}, {"Dewey", "598"},
              {"Lieustock", "VID"}, {"Don", "M"}, {"support", "V"}, {"Emprunteur", 0}});
    // An other title of document 3, with its own author; the steps file it under document 3 with
    // No_aut_titre 1.
    core::AjouterLigne(QStringLiteral("Autre_titre"), {{"No_int_aut_titre", 1},
                                                       {"no_livre", 3},
                                                       {"No_seq_titre", 1},
                                                       {"titre", "Les canards"},
                                                       {"auteur", "Petit, Eve"},
                                                       {"CodeAuteur", "A"}});
    // Document 4 is a sound recording that shares its author and place with document 1.
    livre(4, {{"titre", "Chants"}, {"Auteur1", "Martin, Paul"}, {"CodeAuteur1", "A"}, {"Dewey", "780"},
              {"Lieustock", "RAY1"}, {"support", "D"}, {"Don", "B"}, {"Emprunteur", 0}});
  }
};

// Runs the first ten steps on the small catalogue and checks each refilled table in turn.
TEST_F(RebuildTest, HeadingStepsRefillTheirTablesFromTheDocumentsInNumberOrder) {
  catalogue();
  // Stale rows the rebuild must replace, a class code with its label, places with labels.
  core::AjouterLigne(QStringLiteral("Auteur"), {{"No_int_auteur", 40}, {"auteur", "Vieux"}, {"CodeAR", "A"}});
  // Counter 40 next to the stale author 40, so the expected value 4 shows the author step resets
  // the counter from the rows it writes.
  core::EcrireParametre(QStringLiteral("no_auteur"), 40);
  core::AjouterLigne(QStringLiteral("Genre"), {{"codegenre", "ROM"}, {"Libelle", "Romans"}});
  core::AjouterLigne(QStringLiteral("Localisation"), {{"no_int_lieu", 7}, {"Lieustock", "VID"}, {"Libelle", "Vidéos"}});
  // A place that no document uses; it must be gone after the step.
  core::AjouterLigne(QStringLiteral("Localisation"), {{"no_int_lieu", 8}, {"Lieustock", "OLD"}, {"Libelle", "Vide"}});
  // A title row for document 9, which does not exist, so the title step must empty the table
  // before filling it.
  core::AjouterLigne(QStringLiteral("cllti"), {{"titre", "PERIME"}, {"Adrliv", 9}});

  // Every step must report Faite; a step stopped by a question or refused would fail here before
  // the table checks.
  for (int e = 1; e <= 10; ++e) ASSERT_EQ(ReconstruireEtape(EtapeReconstruction(e)), IssueEtape::Faite);

  // The expected rows show the title index keys: "Le jardin" is filed as JARDIN, the subtitle row
  // gets code S and NoStit 1, and the other title gets code A with its own author and No_aut_titre
  // 1.
  EXPECT_EQ(colonne("SELECT titre, auteur, codetit, NoStit, Adrliv, No_aut_titre FROM cllti ORDER BY Adrliv, codetit, NoStit"),
            (QStringList{"JARDIN|MARTIN, PAUL||0|1|", "POTAGER|MARTIN, PAUL|S|1|1|", "OISEAUX|BERNARD, LUC||0|3|",
                         "CANARDS|PETIT, EVE|A|0|3|1", "CHANTS|MARTIN, PAUL||0|4|"}));
  EXPECT_EQ(n("SELECT COUNT(*) FROM Autre_titre"), 1);
  // Numbered again from 1 in order of first appearance; the other title's author is kept.
  EXPECT_EQ(colonne("SELECT No_int_auteur, auteur, Codauteur FROM Auteur ORDER BY No_int_auteur"),
            (QStringList{"1|Martin, Paul|A", "2|Durand, Ann|T", "3|Bernard, Luc|A", "4|Petit, Eve|A"}));
  EXPECT_EQ(parametre("no_auteur"), 4);
  // Author 1 is filed under both documents 1 and 4, each time with the key of that document's
  // title.
  EXPECT_EQ(colonne("SELECT no_auteur, no_livre, titrecomp FROM cllau ORDER BY no_livre, no_auteur"),
            (QStringList{"1|1|JARDIN", "2|1|JARDIN", "3|3|OISEAUX", "4|3|CANARDS", "1|4|CHANTS"}));
  EXPECT_EQ(colonne("SELECT No_int_editeur, editeur FROM Editeur ORDER BY 1"), (QStringList{"1|Galax", "2|Vox"}));
  // Three publisher filings: document 1 under Galax, and document 3 under both Vox and Galax.
  EXPECT_EQ(n("SELECT COUNT(*) FROM clled"), 3);
  EXPECT_EQ(colonne("SELECT No_collec, no_livre, Num_collec FROM cllco"), (QStringList{"1|1|12"}));
  EXPECT_EQ(colonne("SELECT No_int_mat, vedette, CodeMR FROM \"Matière\" ORDER BY 1"),
            (QStringList{"1|Jardins|M", "2|Botanique|M", "3|Oiseaux|M"}));
  // One or two digits stay a code of their own, not "000"; a known code keeps its label.
  EXPECT_EQ(colonne("SELECT codegenre, no_livre FROM cllcg ORDER BY no_livre"), (QStringList{"1|1", "ROM|3"}));
  // Code "1" comes back as a Genre row with an empty label, while ROM keeps the label "Romans"
  // that was added beforehand.
  EXPECT_EQ(colonne("SELECT codegenre, Libelle FROM Genre ORDER BY codegenre"), (QStringList{"1|", "ROM|Romans"}));
  // Books under the book table only, the other media under the audiovisual one.
  EXPECT_EQ(colonne("SELECT c.Dewey, l.no_livre FROM cllrf l JOIN classif c ON c.No_int_dewey = l.No_dewey"),
            (QStringList{"635|1"}));
  // Documents 3 (video) and 4 (sound) are filed in the audiovisual classification; only document
  // 1, a book, is in the book one.
  EXPECT_EQ(colonne("SELECT c.Dewey, l.no_livre FROM cldrf l JOIN classifd c ON c.No_int_dewey = l.No_dewey "
                    "ORDER BY l.no_livre"),
            (QStringList{"598|3", "780|4"}));
  // Places renumbered from 1, an unused one gone, a typed label back on its code.
  EXPECT_EQ(colonne("SELECT no_int_lieu, Lieustock, Libelle FROM Localisation ORDER BY 1"),
            (QStringList{"1|RAY1|", "2|VID|Vidéos"}));
  // The place counter becomes 2, the number of places still in use, down from the numbers 7 and 8
  // given beforehand.
  EXPECT_EQ(parametre("No_localisation"), 2);
  // Documents 1 and 4 share place 1 (RAY1) and document 3 is under place 2 (VID).
  EXPECT_EQ(colonne("SELECT No_lieu, no_livre FROM cllst ORDER BY no_livre"), (QStringList{"1|1", "2|3", "1|4"}));
  // Owners of every medium.
  EXPECT_EQ(colonne("SELECT origine, no_livre FROM cllor ORDER BY no_livre"), (QStringList{"M|3", "B|4"}));
  // The word index follows the refilled title index; its triggers are back.
  EXPECT_NO_THROW(db().exec("INSERT INTO cllti_mots(cllti_mots, rank) VALUES ('integrity-check', 1)"));
  // The stale PERIME title was removed from the title table, and the word index no longer finds
  // it.
  EXPECT_EQ(n("SELECT COUNT(*) FROM cllti_mots WHERE cllti_mots MATCH 'PERIME'"), 0);
  EXPECT_EQ(n("SELECT COUNT(*) FROM cllti_mots WHERE cllti_mots MATCH 'POTAGER'"), 1);
  // The three triggers on the title table must be present again after the step, so later edits
  // keep the word index in step with the titles.
  EXPECT_EQ(n("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'cllti'"), 3);
}

// Loans and reservations are rebuilt from the fields of each document, and members' counts are
// worked out again.
TEST_F(RebuildTest, LoansAndReservationsComeBackFromTheDocumentsWithTheirMembers) {
  adherent(1, 5, 5);
  adherent(2, 0, 0);
  adherent(3, 2, 2);  // holds nothing any more
  // Document 1 is lent to member 1 for 21 days and reserved by member 2 and by member 9, who has
  // no row; AdhResa3 0 is an empty slot and gives no reservation.
  livre(1, {{"titre", "Un"}, {"Emprunteur", 1}, {"DatePret", "2026-03-01 10:00:00"}, {"DuréePret", 21},
            {"AdhResa1", 2}, {"DateResa1", "2026-03-02"}, {"AdhResa2", 9}, {"DateResa2", "2026-03-05"},
            {"AdhResa3", 0}});
  // Lent to member 9 for 3 days.
  livre(2, {{"titre", "Deux"}, {"Emprunteur", 9}, {"DatePret", "2026-02-27 16:45:00"}, {"DuréePret", 3}});
  livre(3, {{"titre", "Trois"}, {"Emprunteur", 0}, {"AdhResa1", 1}, {"DateResa1", "2026-01-09"}});

  // Loans before reservations, the order the rebuild screen uses.
  ASSERT_EQ(ReconstruireEtape(E::Prets), IssueEtape::Faite);
  ASSERT_EQ(ReconstruireEtape(E::Reservations), IssueEtape::Faite);

  // The return date is the loan date plus DuréePret days, same hour: 21 days from the 1st gives
  // the 22nd, and 3 days from the 27th of February runs into March and gives the 2nd.
  EXPECT_EQ(colonne("SELECT no_livre, No_adher, date_retour FROM Pret ORDER BY no_livre"),
            (QStringList{"1|1|2026-03-22 10:00:00", "2|9|2026-03-02 16:45:00"}));
  EXPECT_EQ(colonne("SELECT no_livre, No_adher, date_demande FROM reservation ORDER BY no_livre, No_adher"),
            (QStringList{"1|2|2026-03-02", "1|9|2026-03-05", "3|1|2026-01-09"}));
  // A borrower without a member row gets one, and the member counter stays.
  EXPECT_EQ(colonne("SELECT no_int_adher, NbDocEmprunt, NbDocReserv FROM adher ORDER BY 1"),
            (QStringList{"1|1|1", "2|0|1", "3|0|0", "9|1|1"}));
  // Member 9 was added by the steps but the counter stays at 3, the value the last adherent() call
  // wrote.
  EXPECT_EQ(parametre("Adher"), 3);
}

// See-from forms written against heading numbers must still hang on the same heading texts after
// the author step numbers the authors again.
TEST_F(RebuildTest, SeeReferencesSurviveTheAuthorAndSubjectStepsByHeadingNumber) {
  catalogue();
  ASSERT_EQ(ReconstruireEtape(E::Auteurs), IssueEtape::Faite);
  ASSERT_EQ(ReconstruireEtape(E::Matieres), IssueEtape::Faite);
  renvoi(TypeRenvoi::Auteur, "Martin, Paul", "Martin, P.");
  renvoi(TypeRenvoi::Auteur, "Martin, Paul", "Martinus, Paulus");
  // The same form under a second heading must come back under both.
  renvoi(TypeRenvoi::Auteur, "Bernard, Luc", "Martin, P.");  // one form under two headings
  renvoi(TypeRenvoi::Matiere, "Oiseaux", "Ornithologie");
  // Durand and Bernard share the key's first characters with no other heading's forms.
  ASSERT_EQ(ReconstruireEtape(E::Auteurs), IssueEtape::Faite);

  // The forms come back in the order they were created.
  EXPECT_EQ(renvoisVers("Martin, Paul"), (QStringList{"Martin, P.", "Martinus, Paulus"}));
  EXPECT_EQ(renvoisVers("Bernard, Luc"), (QStringList{"Martin, P."}));
  EXPECT_TRUE(renvoisVers("Durand, Ann").isEmpty());
  // Two author rows are of kind R, one for each distinct form: "Martin, P." is counted once even
  // though it is under two headings.
  EXPECT_EQ(n("SELECT COUNT(*) FROM Auteur WHERE CodeAR = 'R'"), 2);
  // Three links, one for each form and heading pair.
  EXPECT_EQ(n("SELECT COUNT(*) FROM cllar"), 3);

  // The file of the last step: four accepted authors in number order, then the subjects'.
  QFile f(CheminSauvRenvois());
  // The save file written by the last author step must still be on disk.
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray octets = f.readAll();
  // One header and four records, one for each accepted author: Martin, Durand, Bernard and Petit.
  ASSERT_EQ(octets.size(), 5 * kLongueurSauvRenvoi);
  // The header holds the count twice in 5-character fields, then spaces up to the 370-byte record
  // length.
  EXPECT_EQ(octets.left(kLongueurSauvRenvoi), "    4    4" + QByteArray(360, ' '));
  // The first record starts right after the header: the heading on 70 bytes, then 30 bytes for
  // each of the ten forms, 70 + 10 × 30 = 370, with unused forms left as spaces.
  EXPECT_EQ(octets.mid(370, 370),
            QByteArray("Martin, Paul").leftJustified(70, ' ') + QByteArray("Martin, P.").leftJustified(30, ' ') +
                QByteArray("Martinus, Paulus").leftJustified(30, ' ') + QByteArray(240, ' '));

  // The subject step saves and restores its own see-references; its table ends with the single
  // subject link.
  ASSERT_EQ(ReconstruireEtape(E::Matieres), IssueEtape::Faite);
  EXPECT_EQ(renvoisVers("Oiseaux", TypeRenvoi::Matiere), (QStringList{"Ornithologie"}));
  EXPECT_EQ(n("SELECT COUNT(*) FROM cllmr"), 1);
}

// A form longer than 30 characters, or a heading with more than ten forms, leads to a question
// first; answering no leaves everything unchanged.
TEST_F(RebuildTest, LongAndSurplusSeeFromsAreAskedAboutAndNoLeavesTheStepUndone) {
  catalogue();
  ASSERT_EQ(ReconstruireEtape(E::Auteurs), IssueEtape::Faite);
  // 45 characters, so the save file's 30-character field would cut 15 of them.
  const QString long45 = QStringLiteral("Martin, Paul Alexandre Jean-Baptiste Marie X");
  renvoi(TypeRenvoi::Auteur, "Martin, Paul", long45);
  // Eleven forms under one heading: one more than the ten a record holds.
  for (int i = 1; i <= 11; ++i) renvoi(TypeRenvoi::Auteur, "Bernard, Luc", QStringLiteral("Forme %1").arg(i));
  const QStringList avant = colonne("SELECT * FROM Auteur ORDER BY No_int_auteur");

  dialogs.answer(platform::ui::Answer::No);
  // The No answer is set beforehand; the step returns Refusee instead of Faite.
  EXPECT_EQ(ReconstruireEtape(E::Auteurs), IssueEtape::Refusee);
  EXPECT_EQ(dialogs.lastMessage(),
            "Rebuilding of authors: 1 cross reference(s) longer than 30 characters will be cut to 30 characters and "
            "1 cross reference(s) past the tenth of a heading will be lost. Rebuild anyway?");
  // The author table is compared in full, showing that the refused step wrote nothing.
  EXPECT_EQ(colonne("SELECT * FROM Auteur ORDER BY No_int_auteur"), avant);

  dialogs.answer(platform::ui::Answer::Yes);
  ASSERT_EQ(ReconstruireEtape(E::Auteurs), IssueEtape::Faite);
  // After Yes, the long form comes back cut to its first 30 characters.
  EXPECT_EQ(renvoisVers("Martin, Paul"), (QStringList{long45.left(30)}));
  // The first ten forms are kept; "Forme 11", the eleventh, is lost.
  EXPECT_EQ(renvoisVers("Bernard, Luc").size(), 10);
  EXPECT_EQ(renvoisVers("Bernard, Luc").last(), "Forme 10");
}

// A step that throws partway through is rolled back, reported once by the screen, and stops the
// remaining ticked steps, while steps already done stay done.
TEST_F(RebuildTest, AFailingStepIsRolledBackReportedAndEndsTheRunKeepingEarlierSteps) {
  catalogue();
  ASSERT_EQ(ReconstruireEtape(E::Auteurs), IssueEtape::Faite);
  renvoi(TypeRenvoi::Auteur, "Martin, Paul", "Martin, P.");
  core::AjouterLigne(QStringLiteral("Localisation"), {{"no_int_lieu", 5}, {"Lieustock", "RAY1"}, {"Libelle", "Rayon"}});
  core::EcrireParametre(QStringLiteral("No_localisation"), 5);
  core::AjouterLigne(QStringLiteral("cllti"), {{"titre", "PERIME"}, {"Adrliv", 9}});
  const QStringList auteurs = colonne("SELECT * FROM Auteur ORDER BY 1");
  const QStringList lieux = colonne("SELECT * FROM Localisation ORDER BY 1");
  const QStringList schemaAvant = schema();

  // The author step fails on the last document, after its save, emptying and most filing.
  CrochetReconstruction = [](E e, long long no) {
    // Throws when the author or place step reaches document 4, the last one, so most of the work
    // has already happened before the failure.
    if ((e == E::Auteurs || e == E::Localisations) && no == 4)
      throw platform::RuntimeError(platform::err::DiskFull, QStringLiteral("Disk full"));
  };
  auto* w = platform::ui::Screens::get<Lxrecons>();
  // The screen's OK button runs the real rebuild through this action.
  DefinirReconstruction([](Lxrecons& l) { ReconstruireIndex(l); });
  w->Form_Load();
  w->Ch_Titre->setChecked(true);
  w->Ch_Auteur->setChecked(true);
  w->Ch_Editeur->setChecked(true);
  // Ticked title, author and publisher steps run in that order; the publisher step never starts.
  w->OK_Click();

  // Exactly one message, the one for the failure.
  EXPECT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().contains(QStringLiteral("Disk full"))) << dialogs.lastMessage().toStdString();
  // The title step, done before the failing one, kept its work: the stale row is gone.
  EXPECT_EQ(n("SELECT COUNT(*) FROM cllti WHERE titre = 'PERIME'"), 0);  // the title step stays done
  EXPECT_EQ(colonne("SELECT * FROM Auteur ORDER BY 1"), auteurs);
  EXPECT_EQ(renvoisVers("Martin, Paul"), (QStringList{"Martin, P."}));
  // The publisher table, empty in this catalogue, stayed empty because its step never ran.
  EXPECT_EQ(n("SELECT COUNT(*) FROM Editeur"), 0);  // not reached
  // Indexes set aside when the step began are back with the same SQL, and the connection settings
  // are as before.
  EXPECT_EQ(schema(), schemaAvant);  // the indexes set aside by the failed step are back

  // The same in a step that counts in memory as well.
  EXPECT_THROW(ReconstruireEtape(E::Localisations), platform::RuntimeError);
  EXPECT_EQ(colonne("SELECT * FROM Localisation ORDER BY 1"), lieux);
  // The place counter, which the step counts in memory, is not written when the step fails.
  EXPECT_EQ(parametre("No_localisation"), 5);
  EXPECT_EQ(schema(), schemaAvant);
}

// The steps set aside the indexes of the tables they refill and make them again: on a
// generated catalogue with other titles, loans, reservations and see-references, every
// table holds the rows the rebuild with its indexes kept row by row gives, and the schema
// is the one before, index for index.
TEST_F(RebuildTest, SettingIndexesAsideChangesNeitherTheRowsNorTheSchema) {
  // A generated catalogue of 300 documents from a fixed seed, so every run gets the same rows.
  benchsupport::Generateur g(300, 0x5EEDull);
  benchsupport::GenererCatalogue(g, 300, false);
  livre(301, {{"titre", "Annexe"}, {"Auteur1", "Martin, Paul"}, {"CodeAuteur1", "A"}, {"Emprunteur", 0}});
  for (long long m = 1; m <= 5; ++m) adherent(m, 0, 0);
  // Lends every tenth document to one of members 1 to 7, going by its number modulo 7, and puts
  // two reservations on every 25th document.
  for (const char* sql :
       {"UPDATE Livre SET Emprunteur = 1 + No_int_livre % 7, DatePret = '2026-02-01 10:00:00', \"DuréePret\" = 21 "
        "WHERE No_int_livre % 10 = 0",
        "UPDATE Livre SET AdhResa1 = 2, DateResa1 = '2026-02-03', AdhResa2 = 3, DateResa2 = '2026-02-04' "
        "WHERE No_int_livre % 25 = 0"})
    db().exec(QString::fromUtf8(sql));
  // Other titles for documents 3, 40 and 41, all with the same author.
  for (long long no : {3, 40, 41}) {
    core::AjouterLigne(QStringLiteral("Autre_titre"), {{"No_int_aut_titre", no},
                                                       {"no_livre", no},
                                                       {"No_seq_titre", 1},
                                                       {"titre", QStringLiteral("Autre titre %1").arg(no)},
                                                       {"auteur", "Petit, Eve"},
                                                       {"CodeAuteur", "A"}});
  }
  // The other-title counter matches the largest number added.
  core::EcrireParametre(QStringLiteral("Autre_titre"), 41);
  // The first accepted author and the first subject by number get one see-from form each, so both
  // save files have something to restore.
  const QString auteur = db().scalar("SELECT auteur FROM Auteur WHERE CodeAR = 'A' ORDER BY No_int_auteur").toString();
  renvoi(TypeRenvoi::Auteur, auteur, "Renvoi d'auteur");
  const QString matiere = db().scalar("SELECT vedette FROM \"Matière\" ORDER BY No_int_mat").toString();
  renvoi(TypeRenvoi::Matiere, matiere, "Renvoi de matière");
  const QStringList schemaAvant = schema();
  // At least three author-filing indexes, so the comparison really covers indexes that were set
  // aside.
  ASSERT_GE(schemaAvant.filter(QStringLiteral("index|ix_cllau_")).size(), 3);

  // rangParRang is the run with indexes kept in place (ecarter false), deCote the run with them
  // set aside; both start from the same file.
  const auto [rangParRang, deCote] = deuxFois([&](bool ecarter) {
    IndexesMisDeCote = ecarter;
    for (int e = 1; e <= kNbEtapesReconstruction; ++e) EXPECT_EQ(ReconstruireEtape(EtapeReconstruction(e)), IssueEtape::Faite);
    // Set back before the schema check, so the rest of the test runs with the default.
    IndexesMisDeCote = true;
    EXPECT_EQ(schema(), schemaAvant);
  });

  // The filing, loan and reservation tables together must hold more than 700 rows, so the row
  // comparison is not trivially passed by near-empty tables.
  EXPECT_GT(rangParRang.filter(QRegularExpression(QStringLiteral("^(cllau|cllti|Pret|reservation|cllar|cllmr)\\|"))).size(), 700);
  memesLignes(deCote, rangParRang);
  // Exactly the three other titles hold the word AUTRE in the word index.
  EXPECT_EQ(n("SELECT COUNT(*) FROM cllti_mots WHERE cllti_mots MATCH 'AUTRE'"), 3);
}

// With MemoireTris keeping sort keys from one step to the next, a document changed between steps
// must still be filed with fresh keys, as it is without memory.
TEST_F(RebuildTest, SortKeysKeptAcrossStepsAreMadeAgainForADocumentChangedBetweenThem) {
  catalogue();
  // Another copy of the program edits documents 1 and 3 between two steps.
  const auto [sansMemoire, avecMemoire] = deuxFois([](bool memoire) {
    // Created only in the run given true, so the first run does without kept keys.
    std::optional<MemoireTris> tris;
    if (memoire) tris.emplace();
    for (int e = 1; e <= kNbEtapesReconstruction; ++e) {
      EXPECT_EQ(ReconstruireEtape(EtapeReconstruction(e)), IssueEtape::Faite);
      // The change is made after the publisher step, so later steps see the new text while the
      // publisher filing keeps the old one.
      if (EtapeReconstruction(e) == E::Editeurs) {
        db().exec("UPDATE Livre SET titre = 'Un autre jardin', Auteur1 = 'Zola, Emile' WHERE No_int_livre = 1");
        db().exec("UPDATE Livre SET titre = 'LES OISEAUX' WHERE No_int_livre = 3");
      }
    }
  });

  // The key expected in the filing tables: author key on 20 characters, title key on 30, each
  // right-trimmed and joined by '|'.
  const auto tri = [](const QString& auteur, const QString& titre) {
    return core::RTrim(core::CalculerComp(auteur, 20, 0)) + '|' + core::RTrim(core::CalculerComp(titre, 30, 1));
  };
  // Document 1 has two subjects, so two subject filing rows, both with the changed author and
  // title.
  EXPECT_EQ(colonne("SELECT auteurcomp, titre FROM cllma WHERE no_livre = 1"),
            QStringList(2, tri("Zola, Emile", "Un autre jardin")));
  EXPECT_EQ(colonne("SELECT auteurcomp, titre FROM clled WHERE no_livre = 1"), QStringList{tri("Martin, Paul", "Le jardin")})
      << "filed before the change";
  // Both runs must give the same rows in every table.
  memesLignes(avecMemoire, sansMemoire);
}

// Steps reported to the gauges, and the screen unticking each box as its step finishes.
TEST_F(RebuildTest, TheScreenRunsTheTickedStepsInOrderUntickingEachAndDrivingTheGauges) {
  catalogue();
  auto* w = platform::ui::Screens::get<Lxrecons>();
  DefinirReconstruction([](Lxrecons& l) { ReconstruireIndex(l); });
  w->Form_Load();
  ASSERT_TRUE(w->Ch_Resa->isEnabled());
  // Records every value given to the step gauge, in order.
  std::vector<int> gauge1;
  JaugesReconstruction j;
  j.etape = [&gauge1](int v) { gauge1.push_back(v); };
  long long max2 = -1, dernier2 = -1;
  j.plage = [&max2](long long m) { max2 = m; };
  j.valeur = [&dernier2](long long v) { dernier2 = v; };
  // Every step is run with the gauge callbacks, giving a list of values to compare.
  for (int e = 1; e <= kNbEtapesReconstruction; ++e) ReconstruireEtape(EtapeReconstruction(e), j);
  // The step gauge receives 12 values over the run, with 8 reported twice.
  EXPECT_EQ(gauge1, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11}));
  EXPECT_EQ(max2, 4);  // the document pass of the last step runs to the last number
  EXPECT_EQ(dernier2, 4);

  // Three boxes ticked on the screen, run through the same action the OK button uses.
  for (QCheckBox* b : {w->Ch_Classement, w->Ch_local, w->Ch_Resa}) b->setChecked(true);
  ReconstruireIndex(*w);
  EXPECT_FALSE(w->Ch_Classement->isChecked());
  EXPECT_FALSE(w->Ch_local->isChecked());
  EXPECT_FALSE(w->Ch_Resa->isChecked());
  // The step gauge ends on 11 and the document gauge on 4, the last document number.
  EXPECT_EQ(w->Gauge1->value(), 11);
  EXPECT_EQ(w->Gauge2->maximum(), 4);
  EXPECT_EQ(w->Gauge2->value(), 4);
}

// ---- The save file's bytes

TEST(SeeReferenceFileTest, HeaderAndRecordsAreFixedWindows1252Bytes) {
  // The count goes right-aligned into two 5-character fields, then 360 spaces make the 370-byte
  // header.
  EXPECT_EQ(EncoderEnteteSauvRenvois(0), "    0    0" + QByteArray(360, ' '));
  EXPECT_EQ(EncoderEnteteSauvRenvois(12), "   12   12" + QByteArray(360, ' '));
  // Five digits fill the field exactly, so the two counts run together with no space.
  EXPECT_EQ(EncoderEnteteSauvRenvois(99999).left(10), "9999999999");

  FicheSauvRenvoi f;
  f.vedette = QStringLiteral("Gérard, Œuf €");
  // Ω has no Windows-1252 byte, so it is written as '?'.
  f.lignes[0] = QStringLiteral("Ωmega");  // no Windows-1252 code
  f.lignes[9] = QString(45, QLatin1Char('x'));
  // The fiche is encoded into its fixed 370-byte form.
  const QByteArray o = EncoderFicheSauvRenvoi(f);
  ASSERT_EQ(o.size(), 370);
  // Œ and € have single bytes in Windows-1252 and keep one byte each, so the 13 characters of the
  // heading take 13 bytes.
  EXPECT_EQ(o.left(13), QByteArray("G\xE9rard, \x8C" "uf \x80"));
  EXPECT_EQ(o.mid(70, 30), QByteArray("?mega").leftJustified(30, ' '));
  // Form 10 sits at 70 + 9 × 30 = 340, and its 45 characters are cut to 30.
  EXPECT_EQ(o.mid(340, 30), QByteArray(30, 'x'));
  const FicheSauvRenvoi lu = DecoderFicheSauvRenvoi(o);
  EXPECT_EQ(core::RTrim(lu.vedette), f.vedette);
  // Decoding gives back the cut text, not the 45 characters that were encoded.
  EXPECT_EQ(lu.lignes[9], QString(30, QLatin1Char('x')));

  // Positions are 370 bytes per record after the header: 89 × 370 = 32930, plus 1 because byte
  // positions start at 1.
  EXPECT_EQ(PositionFicheSauv(89) + 1, 32931);  // byte positions count from 1
  // 30,000,000 × 370 = 11,100,000,000, which needs more than 32 bits.
  EXPECT_EQ(PositionFicheSauv(30000000), 11100000000LL);
}

// A header is read against what the file holds: records missing at the end are counted and a
// partial one is not read.
TEST(SeeReferenceFileTest, AHeaderCountingMoreRecordsThanTheFileHoldsStopsAtItsEnd) {
  struct Cas {
    QByteArray fichier;
    long long fiches, manquantes;
  };
  FicheSauvRenvoi f;
  f.vedette = QStringLiteral("Un");
  const QByteArray fiche = EncoderFicheSauvRenvoi(f);
  // Empty file; zero header; exact file; three announced with two whole and a cut one (2 read, 1
  // missing); one announced with two held (the extra one ignored); a negative count; a bare count
  // with no records.
  const Cas cas[] = {
      {QByteArray(), 0, 0},
      {EncoderEnteteSauvRenvois(0), 0, 0},
      {EncoderEnteteSauvRenvois(2) + fiche + fiche, 2, 0},
      {EncoderEnteteSauvRenvois(3) + fiche + fiche + fiche.left(100), 2, 1},
      {EncoderEnteteSauvRenvois(1) + fiche + fiche, 1, 0},
      {QByteArray("  -4"), 0, 0},
      {QByteArray("99999"), 0, 99999},
  };
  for (const Cas& c : cas) {
    const LectureSauvRenvois l = DecoderSauvRenvois(c.fichier);
    // Each case is tagged with its first ten bytes so a failing case can be told apart.
    EXPECT_EQ(qsizetype(l.fiches.size()), c.fiches) << c.fichier.left(10).toStdString();
    EXPECT_EQ(l.manquantes, c.manquantes) << c.fichier.left(10).toStdString();
  }
}

TEST_F(RebuildTest, ARestoreFromAShortFileRestoresWhatItHoldsAndSaysSo) {
  catalogue();
  ASSERT_EQ(ReconstruireEtape(E::Auteurs), IssueEtape::Faite);
  renvoi(TypeRenvoi::Auteur, "Martin, Paul", "Martin, P.");
  // Another copy of the program cut the file between the save and the restore.
  CrochetReconstruction = [this](E, long long no) {
    // Acts once, at document 1, after the save file has been written and before it is read back.
    if (no != 1) return;
    QFile f(CheminSauvRenvois());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Cuts the file to the header plus one whole record and 10 bytes of the next, so one of the
    // four records is readable.
    f.resize(2 * kLongueurSauvRenvoi + 10);
  };
  // The step still ends as Faite despite the shortened file.
  ASSERT_EQ(ReconstruireEtape(E::Auteurs), IssueEtape::Faite);
  EXPECT_EQ(renvoisVers("Martin, Paul"), (QStringList{"Martin, P."}));
  // Martin, Paul's record was the first, so its form comes back; the message gives the count
  // announced and the count read.
  EXPECT_EQ(dialogs.lastMessage(),
            "The file SavRenv.dat announces 4 records but holds only 1: the cross references of the missing records "
            "were not restored.");
}

// ---- A catalogue whose keys an older program made: every stored key made again once, at
// the first open, under the progress window; safe when a second copy opens it at the same time.

// Every stored key column, with the row it belongs to.
const char* const kCles[] = {
    "SELECT No_int_auteur, auteurcomp FROM Auteur ORDER BY 1",
    "SELECT No_int_mat, MATCOMP FROM \"Matière\" ORDER BY 1",
    "SELECT No_int_editeur, editeurcomp FROM Editeur ORDER BY 1",
    "SELECT No_int_collec, collec_comp FROM Collection ORDER BY 1",
    "SELECT no_int_adher, NomAdherComp, \"Prénom_Comp\" FROM adher ORDER BY 1",
    "SELECT Adrliv, codetit, NoStit, No_aut_titre, titre, auteur FROM cllti ORDER BY 1, 2, 3, 4",
    "SELECT no_auteur, no_livre, titrecomp FROM cllau ORDER BY 1, 2",
    "SELECT no_mat, no_livre, auteurcomp, titre FROM cllma ORDER BY 1, 2",
    "SELECT No_collec, no_livre, auteurcomp, titre FROM cllco ORDER BY 1, 2",
    "SELECT No_editeur, no_livre, auteurcomp, titre FROM clled ORDER BY 1, 2",
    "SELECT codegenre, no_livre, auteurcomp, titre FROM cllcg ORDER BY 1, 2",
    "SELECT No_dewey, no_livre, auteurcomp, titre FROM cllrf ORDER BY 1, 2",
    "SELECT No_dewey, no_livre, auteurcomp, titre FROM cldrf ORDER BY 1, 2",
    "SELECT No_lieu, no_livre, auteurcomp, titre FROM cllst ORDER BY 1, 2",
    "SELECT origine, no_livre, auteurcomp, titre FROM cllor ORDER BY 1, 2",
};

using platform::ui::Screens;

// Keys an older program made, and the first open that makes them again.
class KeyUpgradeTest : public RebuildTest {
 protected:
  // Clears the start-up action and the init flag as well, which the start-up tests set, before the
  // base TearDown.
  void TearDown() override {
    shell::MiseAJourCatalogue = {};
    shell::InitFaite.clear();
    RebuildTest::TearDown();
  }

  // The key version is kept in SQLite's user_version of the catalogue.
  static int version() { return db().scalar(QStringLiteral("PRAGMA user_version")).toInt(); }
  // All stored key columns joined into one string, so the whole set of keys compares in one
  // assertion.
  static QString etat() {
    QStringList r;
    for (const char* sql : kCles) r << colonne(QString::fromUtf8(sql));
    return r.join(QLatin1Char('\n'));
  }

  // Documents whose headings and titles hold letters the older key kept as they were, filed
  // by the rebuild's steps; a member and a see-from heading beside them. Returns the state
  // of every stored key, as the present key makes them.
  QString catalogue() {
    // Headings and titles with À, Œ, Ø, Ł and É, letters whose keys differ between the older key
    // and the present one.
    livre(1, {{"titre", "À la recherche du temps perdu"}, {"Auteur1", "Proust, Marcel"}, {"CodeAuteur1", "A"},
              {"editeur", "Éditions Œdipe"}, {"Collection", "Œuvres"}, {"Matière1", "Roman français"},
              {"codegenre", "R"}, {"Dewey", "843"}, {"Lieustock", "RAY1"}, {"Don", "M"}, {"support", "L"}});
    livre(2, {{"titre", "Œuvres complètes"}, {"Auteur1", "Ørsted, Hans"}, {"CodeAuteur1", "A"},
              {"Matière1", "Łódź"}, {"Dewey", "780"}, {"Lieustock", "VID"}, {"support", "V"}});
    // Another title whose author is not the document's: sorted under that other title.
    core::AjouterLigne(QStringLiteral("Autre_titre"), {{"No_int_aut_titre", 1},
                                                       {"no_livre", 2},
                                                       {"No_seq_titre", 1},
                                                       {"titre", "Être et temps"},
                                                       {"auteur", "Æsop"},
                                                       {"CodeAuteur", "A"}});
    // The first ten steps write every filing table with the present key, giving the state the
    // upgrade must reach.
    for (int e = 1; e <= 10; ++e) EXPECT_EQ(ReconstruireEtape(EtapeReconstruction(e)), IssueEtape::Faite);
    // The member row is added after the steps, with keys computed by hand through CalculerComp.
    core::AjouterLigne(QStringLiteral("adher"), {{"no_int_adher", 1},
                                                 {"NomAdher", "Œhlenschläger"},
                                                 {"Prénomadher", "Ève"},
                                                 {"NomAdherComp", core::CalculerComp(QStringLiteral("Œhlenschläger"), 20, 0)},
                                                 {"Prénom_Comp", core::CalculerComp(QStringLiteral("Ève"), 10, 0)}});
    // Captured before anciennesCles overwrites the keys, to serve as the expected state.
    return etat();
  }

  // What an older program left: keys with Œ, À, Ø, Ł as they were, version 0.
  static void anciennesCles() {
    // Writes key values in the older form, then user_version 0, so both ClesAnciennes and the
    // update see an old catalogue.
    for (const char* sql :
         {"UPDATE Auteur SET auteurcomp = 'ØRSTED, HANS'", "UPDATE \"Matière\" SET MATCOMP = 'ŁÓDŹ' WHERE vedette LIKE 'Ł%'",
          "UPDATE Editeur SET editeurcomp = 'EDITIONS ŒDIPE'", "UPDATE Collection SET collec_comp = 'ŒUVRES'",
          "UPDATE adher SET NomAdherComp = 'ŒHLENSCHLÄGER', \"Prénom_Comp\" = 'ÈVE'",
          "UPDATE cllti SET titre = 'À LA RECHERCHE DU TEMPS PERDU' WHERE Adrliv = 1",
          "UPDATE cllau SET titrecomp = 'ŒUVRES COMPLETES'", "UPDATE cllma SET auteurcomp = 'ØRSTED', titre = 'X'",
          "UPDATE cllco SET titre = 'À LA'", "UPDATE clled SET titre = 'À LA'", "UPDATE cllcg SET titre = 'À LA'",
          "UPDATE cllrf SET titre = 'À LA'", "UPDATE cldrf SET auteurcomp = 'ØRSTED, HANS'",
          "UPDATE cllst SET titre = 'Z'", "UPDATE cllor SET titre = 'À LA'", "PRAGMA user_version = 0"})
      db().exec(QString::fromUtf8(sql));
  }
};

// A catalogue made by this program needs no upgrade, and MettreAJourCles reports that it did
// nothing.
TEST_F(KeyUpgradeTest, TheEmptyDatabaseCarriesThePresentKeyVersion) {
  EXPECT_EQ(version(), core::kVersionCles);
  EXPECT_FALSE(ClesAnciennes());
  EXPECT_FALSE(MettreAJourCles());
}

// The update rewrites every key column back to the present key, leaving headings, filing row
// counts and the schema unchanged.
TEST_F(KeyUpgradeTest, EveryStoredKeyIsMadeAgainOnceAndNothingElseChanges) {
  const QString attendu = catalogue();
  // The sort columns the present key gives; the other title's author sorts under it.
  EXPECT_TRUE(attendu.contains(QStringLiteral("|2|ETRE ET TEMPS")));
  EXPECT_TRUE(attendu.contains(QStringLiteral("1||0||A LA RECHERCHE DU TEMPS PERDU|PROUST, MARCEL")));
  // Author numbers, texts and kinds, filing counts and subject filing documents: what the update
  // must not change.
  const auto autres = [] {
    return db().scalar(QStringLiteral("SELECT group_concat(No_int_auteur || auteur || CodeAR, ';') FROM Auteur"))
               .toString() +
           db().scalar(QStringLiteral("SELECT COUNT(*) FROM cllau")).toString() +
           db().scalar(QStringLiteral("SELECT COUNT(*) FROM cllti")).toString() +
           db().scalar(QStringLiteral("SELECT group_concat(no_livre, ';') FROM cllma")).toString();
  };
  const QString avant = autres();
  // The keys are overwritten after `avant` is taken, so `avant` reflects the catalogue before the
  // overwrite.
  anciennesCles();
  // Confirms that the older keys differ from the present ones, so equality afterwards proves the
  // rewrite.
  ASSERT_NE(etat(), attendu);
  const QStringList schemaAvant = schema();

  // Version 0 is below the present key version.
  ASSERT_TRUE(ClesAnciennes());
  // Returns true because it updated keys.
  EXPECT_TRUE(MettreAJourCles());
  EXPECT_EQ(etat(), attendu);
  EXPECT_EQ(autres(), avant);
  EXPECT_EQ(schema(), schemaAvant);
  EXPECT_EQ(version(), core::kVersionCles);
  // The word index follows the title keys, and keeps none of the old ones' characters.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM cllti_mots WHERE cllti_mots MATCH '\"RECHERCHE\"'").toInt(), 1);
  // The word index's alphabet holds none of the letters the older title keys had.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM cllti_alphabet WHERE c IN ('À', 'Œ')").toInt(), 0);
  EXPECT_NO_THROW(db().exec("INSERT INTO cllti_mots(cllti_mots, rank) VALUES ('integrity-check', 1)"));

  // Done once: a second run finds the version current and touches nothing.
  db().exec("UPDATE Collection SET collec_comp = 'TOUCHE PAS'");
  // The version is now current, so this returns false and rewrites nothing.
  EXPECT_FALSE(MettreAJourCles());
  EXPECT_EQ(db().scalar("SELECT collec_comp FROM Collection").toString(), "TOUCHE PAS");
}

// A catalogue keyed by the version before this one: its title beginning with À filed under
// the L's, a heading whose stored text ends with a direction mark keyed with the mark. The
// start-up's routine keys both again; the stored text stays as it is.
TEST_F(KeyUpgradeTest, ThePreviousVersionsKeysAreMadeAgainAtTheOpen) {
  // Starts from the present keys, then writes the two cases keyed as the version before.
  const QString attendu = catalogue();
  // Ends with U+200E, the left-to-right mark, which the present key leaves out.
  const QString antipodes = QStringLiteral("Antipodes\u200E");
  core::AjouterLigne(QStringLiteral("Editeur"), {{"No_int_editeur", 99},
                                                 {"editeur", antipodes},
                                                 {"editeurcomp", core::Pad(antipodes.toUpper(), 20)}});
  // The title key without its leading À, as the version before filed it under the L's.
  db().exec(QStringLiteral("UPDATE cllti SET titre = ? WHERE Adrliv = 1 AND titre LIKE '%RECHERCHE%'"),
            {core::Pad(QStringLiteral("LA RECHERCHE DU TEMPS PERDU"), 60)});
  // Version 1 is below the present version, so an update is due.
  db().exec("PRAGMA user_version = 1");
  ASSERT_TRUE(ClesAnciennes());

  // The start-up routine runs the same rewrite as MettreAJourCles.
  MettreAJourClesAuDemarrage();
  EXPECT_EQ(version(), core::kVersionCles);
  // The key loses the mark, while the stored heading below keeps it.
  EXPECT_EQ(db().scalar("SELECT editeurcomp FROM Editeur WHERE No_int_editeur = 99").toString(),
            core::Pad(QStringLiteral("ANTIPODES"), 20));
  EXPECT_EQ(db().scalar("SELECT editeur FROM Editeur WHERE No_int_editeur = 99").toString(), antipodes);
  EXPECT_EQ(db().scalar("SELECT titre FROM cllti WHERE Adrliv = 1 AND titre LIKE '%RECHERCHE%'").toString(),
            core::Pad(QStringLiteral("A LA RECHERCHE DU TEMPS PERDU"), 60));
  // Once the added publisher is removed, all keys match the state built at the start.
  db().exec("DELETE FROM Editeur WHERE No_int_editeur = 99");
  EXPECT_EQ(etat(), attendu);
}

// A throw partway through rolls back the whole update: older keys, version 0 and the title table's
// triggers all stay.
TEST_F(KeyUpgradeTest, AFailureLeavesTheOlderKeysAndTheVersionForTheNextOpen) {
  catalogue();
  anciennesCles();
  const QString anciennes = etat();
  // Throws at document 2, after document 1's keys have been made.
  CrochetReconstruction = [](EtapeReconstruction, long long no) {
    if (no == 2) throw platform::RuntimeError(platform::err::DiskIo, QStringLiteral("Disk I/O error"));
  };
  EXPECT_THROW(MettreAJourCles(), platform::RuntimeError);
  EXPECT_EQ(etat(), anciennes);
  // The version is still 0, so the next open tries again.
  EXPECT_EQ(version(), 0);
  // The three title triggers are back after the failure, as after a step that succeeds.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'cllti'").toInt(), 3);
}

// Opening the main window on an older catalogue runs the update once under the progress window,
// and a second start leaves the keys alone.
TEST_F(KeyUpgradeTest, StartUpMakesTheKeysAgainUnderTheProgressWindowOnlyTheFirstTime) {
  const QString attendu = catalogue();
  anciennesCles();
  core::FermerBase();
  // Cleared so that opening the main window opens the catalogue and reads the settings again, as
  // at a real start.
  core::BaseOuverte.clear();
  core::ParametresLus.clear();
  shell::InitFaite.clear();
  // Set to "O" for the start-up path; its meaning is outside these tests.
  shell::EtatMotPasse = QStringLiteral("O");
  // The shell runs this while it opens the catalogue.
  shell::MiseAJourCatalogue = [] { MettreAJourClesAuDemarrage(); };
  bool fenetre = false;
  // Records at every document whether the progress window is loaded and visible, so the check sees
  // its state during the update.
  CrochetReconstruction = [&fenetre](EtapeReconstruction, long long) {
    fenetre = Screens::isLoaded<shell::PatienceFrm>() && Screens::get<shell::PatienceFrm>()->isVisible();
  };

  // Shows the main window, which opens the catalogue, runs the update and finishes its start-up.
  Screens::show<shell::Lexora40>();
  EXPECT_EQ(shell::InitFaite, "O");
  EXPECT_TRUE(fenetre);
  // Closed again once the update is done.
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
  EXPECT_EQ(etat(), attendu);
  EXPECT_EQ(version(), core::kVersionCles);
  EXPECT_TRUE(dialogs.messages().isEmpty());

  // The next start finds the keys current.
  db().exec("UPDATE Collection SET collec_comp = 'TOUCHE PAS'");
  // Unloads every window and clears the state, as for a second start of the program.
  Screens::unloadAll();
  Screens::flushUnloaded();
  core::FermerBase();
  core::BaseOuverte.clear();
  core::ParametresLus.clear();
  shell::InitFaite.clear();
  fenetre = false;
  Screens::show<shell::Lexora40>();
  EXPECT_EQ(shell::InitFaite, "O");
  // The hook never ran, so no document was processed and the window was never needed.
  EXPECT_FALSE(fenetre);
  EXPECT_EQ(db().scalar("SELECT collec_comp FROM Collection").toString(), "TOUCHE PAS");
}

// A second copy opening the same older catalogue makes the keys first and holds the write
// lock past the database's busy time; this one waits for it at start-up, then finds the
// version current (read again under the lock) and changes nothing.
TEST_F(KeyUpgradeTest, ASecondCopyWaitsForTheFirstAndFindsNothingToDo) {
  // Same older catalogue; `anciennes` shows that this connection wrote no key.
  catalogue();
  anciennesCles();
  const QString anciennes = etat();
  // Set by the other thread once its write lock is held, so this side reads the old version before
  // asking for the lock.
  std::promise<void> verrou;
  // A plain SQLite connection on another thread acts as the second copy of the program.
  std::thread autre([path = dataPath(QStringLiteral("Lexora.mdb")).toUtf8(), &verrou] {
    sqlite3* c = nullptr;
    sqlite3_open(path.constData(), &c);
    // BEGIN IMMEDIATE takes the write lock at once; the version is set in that transaction but not
    // yet committed.
    const std::string sql = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(core::kVersionCles) + ";";
    sqlite3_exec(c, sql.c_str(), nullptr, nullptr, nullptr);
    verrou.set_value();
    // Holds the lock for 5.5 seconds before committing.
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    sqlite3_exec(c, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(c);
  });
  // Waits until the other connection holds the lock.
  verrou.get_future().wait();
  // Read before the other copy commits: still the older version.
  EXPECT_TRUE(ClesAnciennes());
  bool fait = false;
  // Set if this side processes any document, which must not happen.
  CrochetReconstruction = [&fait](EtapeReconstruction, long long) { fait = true; };
  // Must wait for the lock instead of failing as busy, then find the version current.
  EXPECT_NO_THROW(MettreAJourClesAuDemarrage());
  autre.join();
  // No document was processed on this side, and the keys keep their old values since the other
  // copy only wrote the version.
  EXPECT_FALSE(fait);
  EXPECT_EQ(etat(), anciennes);
  EXPECT_EQ(version(), core::kVersionCles);
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
}

}  // namespace
