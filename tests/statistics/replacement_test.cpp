/*
 * Tests the batch heading replacement screen Lexoj41F for authors, subjects, publishers and
 * series. An old heading is typed or picked, a new text is typed or picked, and OK, after a
 * confirmation, renames the heading, recomputes its key and rewrites the matching fields in each
 * linked document; when the new text's key already exists in that role, the old heading is merged
 * into the existing one. The fixture files documents the way a document save does, by setting
 * core's current-value globals and calling the Lier functions. etat() snapshots every table a
 * replacement may touch, to show that refusals, cancels and failures write nothing.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "authorities/lexoj41b.h"
#include "authorities/lexoj41d.h"
#include "authorities/see_reference_ui.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "other_copy.h"
#include "platform/db/database.h"
#include "platform/ui/screens.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"
#include "shell/state.h"
#include "statistics/batch_replacement.h"
#include "statistics/lexoj41.h"
#include "statistics/lexoj41f.h"
#include "statistics/targets.h"

using namespace statistics;
using core::Pad;
using platform::ui::Answer;
using platform::ui::Screens;

namespace {

// Documents are written and filed as the document save leaves them: fixed-width fields,
// headings padded to 70 under their keys.
class ReplacementTest : public testsupport::DbTest {
 protected:
  using Champs = std::initializer_list<std::pair<const char*, QString>>;

  void document(long long no, Champs champs) {
    core::Recordset r = core::OuvrirPourAjout("Livre");
    r.addNew();
    r.setField("No_int_livre", no);
    // Each field is padded to its column width from tableInfo, so the stored rows match what a
    // document save writes; the title is fixed at 60.
    r.setField("titre", Pad(QStringLiteral("Titre %1").arg(no), 60));
    const auto& info = core::db().tableInfo("Livre");
    for (const auto& [champ, valeur] : champs) r.setField(champ, Pad(valeur, info.columns[info.column(champ)].width));
    r.update();
    // The Lier functions below file under the document in IndiceTravail, so it is set before any
    // of them.
    core::IndiceTravail = no;
    core::TitreCourant = core::CalculerComp(QStringLiteral("Titre %1").arg(no), 30, 1);
    // Looks a field up among the given pairs and yields an empty string when it is absent, so
    // slots that are not given are never filed.
    const auto val = [&](const char* c) {
      for (const auto& [champ, valeur] : champs)
        if (QString::fromUtf8(champ) == QString::fromUtf8(c)) return valeur;
      return QString();
    };
    // Author slots 1 to 5 are each filed together with the role from the matching CodeAuteur
    // field.
    for (int n = 1; n <= 5; ++n) {
      const QString a = val(QStringLiteral("Auteur%1").arg(n).toUtf8().constData());
      if (!a.isEmpty()) auteur(a, val(QStringLiteral("CodeAuteur%1").arg(n).toUtf8().constData()));
    }
    core::AuteurCourant = core::CalculerComp(val("Auteur1"), 20, 0);
    // The subject column names are used exactly as the table spells them, including the lower-case
    // "matière2".
    for (const char* m : {"Matière1", "matière2", "Matière3", "Matière4"})
      if (!val(m).isEmpty()) {
        core::MatiereCourante = Pad(val(m), 70);
        core::MatCompCourant = core::CalculerComp(val(m), 20, 0);
        // "M" files a subject heading; the see-reference tests use "R" instead.
        core::CodeMRCourant = "M";
        core::LierMatiereDocument();
      }
    for (const char* e : {"editeur", "Editeur2"})
      if (!val(e).isEmpty()) {
        core::EditeurCourant = Pad(val(e), 70);
        core::EditeurCompCourant = core::CalculerComp(val(e), 20, 0);
        core::LierEditeurDocument();
      }
    if (!val("Collection").isEmpty()) {
      core::CollectionCourante = Pad(val("Collection"), 70);
      core::CollecCompCourant = core::CalculerComp(val("Collection"), 20, 0);
      core::NumCollecCourant = Pad("", 10);
      core::LierCollectionDocument();
    }
  }
  // Files document IndiceTravail under an author heading.
  long long auteur(const QString& nom, const QString& role) {
    core::AuteurCourant = Pad(nom, 70);
    core::AuteurCompCourant = core::CalculerComp(nom, 20, 0);
    core::CodauteurCourant = role;
    core::CodeARCourant = "A";
    return core::LierAuteurDocument();
  }
  void autreTitre(long long no, const QString& nom, const QString& role) {
    // The other title is created for document no with sequence 0, then the author is filed under
    // it with the given role, which the replacement tests then find.
    core::IndiceTravail = no;
    core::NoSeqTitre = 0;
    core::TitreCourant = "Autre titre";
    core::AuteurCourant = Pad(nom, 70);
    core::CodauteurCourant = role;
    core::CreerAutreTitre();
    core::TitreCourant = "AUTRE TITRE";
    auteur(nom, role);
  }
  QString champ(long long no, const char* c) {
    // Returns the stored value, padding included, so checks compare against Pad of the expected
    // width.
    return core::db().scalar(QStringLiteral("SELECT \"%1\" FROM Livre WHERE No_int_livre = ?").arg(c), {no}).toString();
  }
  // Each row is turned into one "a|b|c" line, so whole tables compare as string lists.
  QStringList table(const QString& sql) {
    core::Recordset r = core::db().query(sql);
    QStringList out;
    for (int i = 0; i < r.count(); ++i, r.moveNext()) {
      QStringList l;
      for (int c = 0; c < r.fieldCount(); ++c) l << r.field(c).toString();
      out << l.join('|');
    }
    return out;
  }
  // Everything a replacement may touch.
  QStringList etat() {
    QStringList out;
    for (const char* t : {"Livre", "Autre_titre", "Auteur", "Matière", "Editeur", "Collection", "cllau", "cllma",
                          "clled", "cllco", "cllar", "cllmr", "Paramètres"})
      out << table(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
    return out;
  }
  long long numero(const char* table, const char* col, const char* texteCol, const QString& texte) {
    // Headings are stored padded to 70, so the text is padded before the lookup.
    return core::db()
        .scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?").arg(col, table, texteCol), {Pad(texte, 70)})
        .toLongLong();
  }

  // The screen, with the kind ticked and the two boxes filled as typing would.
  Lexoj41F* ecran(TypeVedette type) {
    auto* f = Screens::get<Lexoj41F>();
    // Any type other than the first three selects the series button.
    QRadioButton* o = type == TypeVedette::Auteur     ? f->Ch_auteur
                      : type == TypeVedette::Matiere  ? f->ch_sujet
                      : type == TypeVedette::Editeur  ? f->ch_editeur
                                                      : f->Ch_collection;
    // click() rather than setChecked, so the screen's click handler runs for the chosen kind.
    o->click();
    return f;
  }
  // Drops the old box's list down and picks the line that starts with `debut`.
  void choisir(authorities::ListeVedettes* box, const QString& texte, const QString& debut) {
    // Dropping the list down loads the lines for the typed text; they are then searched for the
    // line that starts with debut.
    box->setEditText(texte);
    box->showPopup();
    box->hidePopup();
    for (int i = 0; i < box->count(); ++i)
      if (box->itemText(i).startsWith(debut)) {
        box->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt only emits on user choice, so it is
        // emitted here to run the screen's pick handler.
        emit box->activated(i);
        return;
      }
    ADD_FAILURE() << "no line " << debut.toStdString();
  }
  void ok(Lexoj41F* f) {
    dialogs.answer(Answer::Ok);
    f->OK_Click();
  }
};

TEST_F(ReplacementTest, AuthorPickedByRoleChangesOnlyThatRoleInDocumentsAndOtherTitles) {
  // Document 1 has Dupont both as author and as translator; document 2 only as translator;
  // document 3 gets him through its other titles below.
  document(1, {{"Auteur1", "DUPONT, Jean"}, {"CodeAuteur1", "A"}, {"Auteur2", "DUPONT, Jean"}, {"CodeAuteur2", "T"}});
  document(2, {{"Auteur1", "MARTIN, Luc"}, {"CodeAuteur1", "A"}, {"Auteur2", "DUPONT, Jean"}, {"CodeAuteur2", "T"}});
  document(3, {{"Auteur1", "MARTIN, Luc"}, {"CodeAuteur1", "A"}});
  autreTitre(3, "DUPONT, Jean", "T");
  autreTitre(3, "DUPONT, Jean", "A");
  // Only the translator heading has role 'T'; its number must stay the same after the rename.
  const long long traducteur =
      core::db().scalar("SELECT No_int_auteur FROM Auteur WHERE Codauteur = 'T'").toLongLong();
  const QStringList liens = table("SELECT * FROM cllau ORDER BY rowid");

  core::Langue = "1";
  auto* f = ecran(TypeVedette::Auteur);
  // A list line is the name padded to 50, three spaces and the role label, French here because
  // Langue is "1".
  choisir(f->ValRecherche, "DUPONT", Pad("DUPONT, Jean", 50) + "   Traducteur");
  f->ValModification->setEditText("DURAND, Paul");
  ok(f);
  EXPECT_EQ(dialogs.beeps, 2);
  EXPECT_EQ(dialogs.messages().first(),
            "Voulez-vous réellement remplacer DUPONT, Jean par DURAND, Paul dans tous les documents");
  // Three documents: 1 and 2 through their Auteur2 fields, 3 through its other title.
  EXPECT_EQ(f->Message->text(), " 3 documents");
  EXPECT_EQ(core::IndiceTravail, 3);
  // After success the old-value box is emptied and its list cleared.
  EXPECT_TRUE(f->ValRecherche->currentText().isEmpty());
  EXPECT_EQ(f->ValRecherche->count(), 0);

  // The same name in the author role is left alone; only the translator slots change.
  EXPECT_EQ(champ(1, "Auteur1"), Pad("DUPONT, Jean", 50));
  EXPECT_EQ(champ(1, "Auteur2"), Pad("DURAND, Paul", 50));
  EXPECT_EQ(champ(2, "Auteur2"), Pad("DURAND, Paul", 50));
  EXPECT_EQ(table("SELECT auteur, CodeAuteur FROM Autre_titre ORDER BY No_seq_titre"),
            (QStringList{Pad("DURAND, Paul", 70) + "|T", Pad("DUPONT, Jean", 70) + "|A"}));
  // The translator heading renamed and rekeyed; the author heading and every link stay.
  EXPECT_EQ(table("SELECT No_int_auteur, auteur, auteurcomp, Codauteur FROM Auteur ORDER BY No_int_auteur"),
            (QStringList{"1|" + Pad("DUPONT, Jean", 70) + "|" + core::CalculerComp("DUPONT, Jean", 20, 0) + "|A",
                         QStringLiteral("%1|").arg(traducteur) + Pad("DURAND, Paul", 70) + "|" +
                             core::CalculerComp("DURAND, Paul", 20, 0) + "|T",
                         "3|" + Pad("MARTIN, Luc", 70) + "|" + core::CalculerComp("MARTIN, Luc", 20, 0) + "|A"}));
  // The links are unchanged because the renamed heading keeps its number.
  EXPECT_EQ(table("SELECT * FROM cllau ORDER BY rowid"), liens);
}

TEST_F(ReplacementTest, TypedAuthorReadsTheWholeRoleLabel) {
  // "Author of Introduction" runs past character 73: cut there it would read as "Author".
  document(1, {{"Auteur1", "LEBLANC, Anne"}, {"CodeAuteur1", "A"}, {"Auteur2", "LEBLANC, Anne"}, {"CodeAuteur2", "P"}});
  auto* f = ecran(TypeVedette::Auteur);
  f->ValRecherche->setEditText(Pad("LEBLANC, Anne", 50) + "   Author of Introduction");
  f->ValModification->setEditText("LEBLANC, Anne-Marie");
  ok(f);
  EXPECT_EQ(f->Message->text(), " 1 document");
  EXPECT_EQ(champ(1, "Auteur1"), Pad("LEBLANC, Anne", 50));
  EXPECT_EQ(champ(1, "Auteur2"), Pad("LEBLANC, Anne-Marie", 50));
  EXPECT_EQ(table("SELECT Codauteur FROM Auteur WHERE auteur = 'LEBLANC, Anne'"), QStringList{"A"});
}

TEST_F(ReplacementTest, SubjectFirstWholeOthersOnTheirFirstThirtyCharacters) {
  // Matière1 is 70 wide and the other subject slots 30, so ROMAN is matched in full in the first
  // and on its first thirty characters in the others.
  document(1, {{"Matière1", "ROMAN"}, {"Matière3", "ROMAN"}, {"Matière4", "POESIE"}});
  document(2, {{"Matière1", "HISTOIRE"}, {"matière2", "ROMAN"}});
  auto* f = ecran(TypeVedette::Matiere);
  f->ValRecherche->setEditText("ROMAN");
  f->ValModification->setEditText("ROMAN POLICIER");
  ok(f);
  EXPECT_EQ(f->Message->text(), " 2 documents");
  EXPECT_EQ(champ(1, "Matière1"), Pad("ROMAN POLICIER", 70));
  EXPECT_EQ(champ(1, "Matière3"), Pad("ROMAN POLICIER", 30));
  EXPECT_EQ(champ(1, "Matière4"), Pad("POESIE", 30));
  EXPECT_EQ(champ(2, "matière2"), Pad("ROMAN POLICIER", 30));

  // A new subject too long for a 30-character slot it must fill changes nothing.
  const QStringList avant = etat();
  f->ValRecherche->setEditText("ROMAN POLICIER");
  f->ValModification->setEditText("ROMAN POLICIER ET D'ESPIONNAGE EUROPEEN");
  ok(f);
  EXPECT_EQ(dialogs.lastMessage(), "The new text is longer than 30 characters: nothing was replaced.");
  EXPECT_EQ(dialogs.log.last().icon, platform::ui::Icon::Critical);
  EXPECT_EQ(etat(), avant);
}

TEST_F(ReplacementTest, PublisherInBothFieldsCountsOneDocument) {
  // Document 1 carries Gallimard in both fields yet counts once in the total of two.
  document(1, {{"editeur", "Gallimard"}, {"Editeur2", "Gallimard"}});
  document(2, {{"editeur", "Seuil"}, {"Editeur2", "Gallimard"}});
  auto* f = ecran(TypeVedette::Editeur);
  f->ValRecherche->setEditText("Gallimard");
  f->ValModification->setEditText("Editions Gallimard");
  ok(f);
  // The question quotes both headings without their padding.
  EXPECT_EQ(dialogs.messages().first(), "Do you really want to replace Gallimard by Editions Gallimard in all documents");
  EXPECT_EQ(f->Message->text(), " 2 documents");  // four link rows, two documents
  // Both publisher fields are 40 wide.
  EXPECT_EQ(champ(1, "editeur"), Pad("Editions Gallimard", 40));
  EXPECT_EQ(champ(1, "Editeur2"), Pad("Editions Gallimard", 40));
  EXPECT_EQ(champ(2, "editeur"), Pad("Seuil", 40));
  EXPECT_EQ(champ(2, "Editeur2"), Pad("Editions Gallimard", 40));
  EXPECT_EQ(table("SELECT count(*) FROM clled"), QStringList{"4"});

  const QStringList avant = etat();
  f->ValRecherche->setEditText("Editions Gallimard");
  // 41 characters, one over the 40-wide field, so the replacement is refused and etat is
  // unchanged.
  f->ValModification->setEditText(QString(41, 'G'));
  ok(f);
  EXPECT_EQ(dialogs.lastMessage(), "The new text is longer than 40 characters: nothing was replaced.");
  EXPECT_EQ(etat(), avant);
}

TEST_F(ReplacementTest, SeriesStartingWithAnArticleIsFoundAndRekeyed) {
  // The series starts with the article "Les"; it is still found, and its key is computed again
  // from the new text.
  document(1, {{"Collection", "Les Cahiers rouges"}});
  auto* f = ecran(TypeVedette::Collection);
  f->ValRecherche->setEditText("Les Cahiers rouges");
  f->ValModification->setEditText("Les Cahiers verts");
  ok(f);
  EXPECT_EQ(f->Message->text(), " 1 document");
  // The document's series field is 59 wide, the heading itself 70.
  EXPECT_EQ(champ(1, "Collection"), Pad("Les Cahiers verts", 59));
  EXPECT_EQ(table("SELECT Collection, collec_comp FROM Collection"),
            QStringList{Pad("Les Cahiers verts", 70) + "|" + core::CalculerComp("Les Cahiers verts", 20, 0)});
}

TEST_F(ReplacementTest, RefusalsAndCancelChangeNothing) {
  document(1, {{"Auteur1", "DUPONT, Jean"}, {"CodeAuteur1", "A"}, {"editeur", "Seuil"}});
  // A see reference "DUPOND, J." is filed for heading 1, so a later step can pick a reference line
  // as the old value.
  core::IndiceTravail = 1;
  core::AuteurCourant = Pad("DUPOND, J.", 70);
  core::AuteurCompCourant = core::CalculerComp("DUPOND, J.", 20, 0);
  core::CodauteurCourant = "A";
  core::CodeARCourant = "R";
  core::CreerAuteurRenvoi();
  const QStringList avant = etat();
  core::Langue = "1";
  auto* f = ecran(TypeVedette::Auteur);

  // Cancel at the question.
  f->ValRecherche->setEditText(Pad("DUPONT, Jean", 50) + "   Auteur");
  f->ValModification->setEditText("X");
  dialogs.answer(Answer::Cancel);
  f->OK_Click();
  EXPECT_EQ(etat(), avant);

  // A blank new text.
  f->ValModification->setEditText("   ");
  ok(f);
  EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Le nouveau texte est vide : rien n'a été remplacé."));
  EXPECT_EQ(etat(), avant);

  // A see-reference line as the old value is no heading.
  choisir(f->ValRecherche, "DUPOND", "DUPOND, J.");
  f->ValModification->setEditText("DURAND, Paul");
  ok(f);
  EXPECT_EQ(etat(), avant);

  // Nothing under that name.
  f->ValRecherche->setEditText(Pad("ZOLA, Emile", 50) + "   Auteur");
  f->ValModification->setEditText("DURAND, Paul");
  ok(f);
  EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8("Pas d'auteur trouvé à ce nom !!"));
  EXPECT_EQ(etat(), avant);
}

TEST_F(ReplacementTest, NewTextOfAnExistingHeadingMergesLinksAndSeeReferences) {
  document(1, {{"Auteur1", "HUGO, Victor"}, {"CodeAuteur1", "A"}});
  // Documents 2 and 3 carry "HUGO, V.", which is renamed to the existing "HUGO, Victor".
  document(2, {{"Auteur1", "HUGO, V."}, {"CodeAuteur1", "A"}});
  document(3, {{"Auteur1", "HUGO, Victor"}, {"CodeAuteur1", "A"}, {"Auteur2", "HUGO, V."}, {"CodeAuteur2", "A"}});
  const long long victor = numero("Auteur", "No_int_auteur", "auteur", "HUGO, Victor");
  const long long v = numero("Auteur", "No_int_auteur", "auteur", "HUGO, V.");
  // The see reference is filed on the "HUGO, V." heading, so after the merge it must point to
  // Victor.
  core::IndiceTravail = v;
  core::AuteurCourant = Pad("HUGO, V.-M.", 70);
  core::AuteurCompCourant = core::CalculerComp("HUGO, V.-M.", 20, 0);
  core::CodauteurCourant = "A";
  core::CodeARCourant = "R";
  const long long renvoi = core::CreerAuteurRenvoi();

  auto* f = ecran(TypeVedette::Auteur);
  choisir(f->ValRecherche, "HUGO, V", Pad("HUGO, V.", 50));
  choisir(f->ValModification, "HUGO, V", Pad("HUGO, Victor", 50));
  ok(f);
  // Two documents changed: 2, and 3 through its Auteur2, while document 1 already had Victor.
  EXPECT_EQ(f->Message->text(), " 2 documents");
  EXPECT_EQ(champ(2, "Auteur1"), Pad("HUGO, Victor", 50));
  EXPECT_EQ(champ(3, "Auteur2"), Pad("HUGO, Victor", 50));
  // The merged heading is deleted, every link moves to Victor's number and the see reference now
  // points there.
  EXPECT_EQ(table(QStringLiteral("SELECT count(*) FROM Auteur WHERE No_int_auteur = %1").arg(v)), QStringList{"0"});
  EXPECT_EQ(table("SELECT no_auteur, no_livre FROM cllau ORDER BY no_livre"),
            (QStringList{QStringLiteral("%1|1").arg(victor), QStringLiteral("%1|2").arg(victor),
                         QStringLiteral("%1|3").arg(victor)}));
  EXPECT_EQ(table("SELECT no_auteur_Renvoi, no_auteur_destination FROM cllar"),
            QStringList{QStringLiteral("%1|%2").arg(renvoi).arg(victor)});
}

// A new text typed in another spelling of an existing heading's key (and role) merges into
// that heading, whose text the documents then carry; the question names it. A heading of the
// key in another role is not merged into.
TEST_F(ReplacementTest, ANewTextOfAnExistingKeyMergesIntoThatHeadingAndTheQuestionNamesIt) {
  const struct {
    TypeVedette type;
    // The document column, the old heading, the existing heading, the typed new text with the same
    // key, and where the heading's number and text are stored.
    const char *colonne, *ancien, *existant, *tape, *table, *colNumero, *colTexte;
  } cas[] = {
      {TypeVedette::Auteur, "Auteur1", "Camus, Albert", "éluard, Paul", "ELUARD, PAUL", "Auteur", "No_int_auteur",
       "auteur"},
      {TypeVedette::Matiere, "Matière1", "Poésie", "Poésie française", "POESIE FRANCAISE", "Matière", "No_int_mat",
       "vedette"},
      {TypeVedette::Editeur, "editeur", "Seuil", "Éditions du Seuil", "editions du seuil", "Editeur", "No_int_editeur",
       "editeur"},
  };
  long long no = 0;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.ancien);
    const bool auteur = c.type == TypeVedette::Auteur;
    const QString existant = QString::fromUtf8(c.existant);
    // Numbers keep counting across cases, so the documents of each case never collide with the
    // earlier ones.
    const long long premier = ++no, second = ++no;
    document(premier, {{c.colonne, QString::fromUtf8(c.ancien)}, {"CodeAuteur1", "A"}});
    document(second, {{c.colonne, existant}, {"CodeAuteur1", "A"}});
    if (auteur) {
      // The same name as translator: another heading, not to be merged into.
      document(++no, {{"Auteur1", "Stendhal"}, {"CodeAuteur1", "A"}, {"Auteur2", "ELUARD, Paul"}, {"CodeAuteur2", "T"}});
    }
    const long long cible = numero(c.table, c.colNumero, c.colTexte, existant);

    dialogs.clear();
    auto* f = ecran(c.type);
    f->ValRecherche->setEditText(QString::fromUtf8(c.ancien));
    f->ValModification->setEditText(QString::fromUtf8(c.tape));
    // The author is picked from the list so its role is known, and only the heading with that role
    // is replaced.
    if (auteur) choisir(f->ValRecherche, "Camus", Pad("Camus, Albert", 50));
    ok(f);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().front(),
              QStringLiteral("Do you really want to replace %1 by %2 in all documents").arg(c.ancien, existant));
    EXPECT_EQ(f->Message->text(), " 1 document");
    EXPECT_EQ(core::Trim(champ(premier, c.colonne)), existant);
    // One heading of the key in that role, holding both documents.
    const auto compte = [](const QString& sql, const QVariantList& p) { return core::db().scalar(sql, p).toInt(); };
    const char* colCle = auteur ? "auteurcomp" : c.type == TypeVedette::Matiere ? "MATCOMP" : "editeurcomp";
    EXPECT_EQ(compte(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(c.table, colCle),
                     {core::CalculerComp(existant, 20, 0)}),
              auteur ? 2 : 1);
    const char* liens = auteur ? "cllau" : c.type == TypeVedette::Matiere ? "cllma" : "clled";
    const char* lien = auteur ? "no_auteur" : c.type == TypeVedette::Matiere ? "no_mat" : "No_editeur";
    EXPECT_EQ(compte(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(liens, lien), {cible}), 2);
  }
}

// The headings are read inside the replacement's transaction: what another copy did while
// the question was up decides, a heading of the new text made meanwhile is merged into, a
// heading deleted meanwhile is not found and nothing is written.
TEST_F(ReplacementTest, WhatAnotherCopyDidWhileTheQuestionWasUpDecides) {
  document(1, {{"editeur", "Seuil"}});
  testsupport::DialogsWithOtherCopy d;
  d.onUnexpected = [](const QString& what) { ADD_FAILURE() << "unexpected " << what.toStdString(); };
  platform::ui::setDialogs(&d);
  // Opens a second connection to the same file and writes through it, as another copy of the
  // program would.
  auto autreCopie = [this](const QString& sql, const QVariantList& p) {
    auto autre = platform::db::Database::open(dataPath(QStringLiteral("Lexora.mdb")));
    autre->exec(sql, p);
  };
  auto* f = ecran(TypeVedette::Editeur);

  d.atQuestion = [&] {
    // While the question is up, the other copy creates a publisher with the new text's key; the
    // replacement reads headings inside its transaction, so it merges into number 99.
    autreCopie("INSERT INTO Editeur (No_int_editeur, editeur, editeurcomp) VALUES (99, ?, ?)",
               {Pad("Editions du Seuil", 70), core::CalculerComp("Editions du Seuil", 20, 0)});
  };
  f->ValRecherche->setEditText("Seuil");
  f->ValModification->setEditText("Editions du Seuil");
  d.answer(Answer::Ok);
  f->OK_Click();
  EXPECT_EQ(f->Message->text(), " 1 document");
  EXPECT_EQ(table("SELECT No_int_editeur FROM Editeur"), QStringList{"99"});
  EXPECT_EQ(table("SELECT No_editeur, no_livre FROM clled"), QStringList{"99|1"});

  QStringList apres;
  d.atQuestion = [&] {
    // Now the other copy deletes every publisher and link during the question, so the old heading
    // is not found; apres holds the state after those deletes, which must be all that changed.
    autreCopie("DELETE FROM Editeur", {});
    autreCopie("DELETE FROM clled", {});
    apres = etat();
  };
  f->ValRecherche->setEditText("Editions du Seuil");
  f->ValModification->setEditText("Seuil");
  d.answer(Answer::Ok);
  f->OK_Click();
  // The fixture's dialogs are put back before the checks.
  platform::ui::setDialogs(&dialogs);
  EXPECT_EQ(d.lastMessage(), "No publisher found with this name !!");
  EXPECT_EQ(etat(), apres);
}

TEST_F(ReplacementTest, AFailureMidwayLeavesEveryTableAsItWas) {
  document(1, {{"Collection", "Folio"}});
  document(2, {{"Collection", "Folio"}});
  // The trigger aborts the update of document 2 only, after document 1's change, so the check
  // shows that the first write is undone too.
  core::db().exec("CREATE TEMP TRIGGER panne BEFORE UPDATE ON Livre WHEN NEW.No_int_livre = 2 "
                  "BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
  const QStringList avant = etat();
  auto* f = ecran(TypeVedette::Collection);
  f->ValRecherche->setEditText("Folio");
  f->ValModification->setEditText("Folio junior");
  ok(f);
  // Two beeps and the question, then the error reported: four log entries.
  EXPECT_EQ(dialogs.log.size(), 4);  // two beeps and the question, then the error reported

  EXPECT_EQ(etat(), avant);
  // After the failure the count stays empty and the old value stays in its box, so the same
  // replacement can be tried again.
  EXPECT_TRUE(f->Message->text().isEmpty());
  EXPECT_EQ(f->ValRecherche->currentText(), "Folio");
  EXPECT_FALSE(Screens::isLoaded<shell::PatienceFrm>());
}

TEST_F(ReplacementTest, HeadingWithoutDocumentsIsRenamedAndSaysSo) {
  core::EditeurCourant = Pad("Minuit", 70);
  core::EditeurCompCourant = core::CalculerComp("Minuit", 20, 0);
  // A publisher heading with no document filed under it.
  core::CreerEditeur(1);
  core::Langue = "3";
  auto* f = ecran(TypeVedette::Editeur);
  f->ValRecherche->setEditText("Minuit");
  f->ValModification->setEditText("Editions de Minuit");
  // The heading is renamed even so, and the English message, since Langue is "3", says that no
  // document was found.
  ok(f);
  EXPECT_EQ(dialogs.lastMessage(), "No document found for this publisher !!");
  EXPECT_EQ(table("SELECT editeur FROM Editeur"), QStringList{Pad("Editions de Minuit", 70)});
}

TEST_F(ReplacementTest, ListsLoadOnceAtTheCompletionLengthAndShowRoleLabels) {
  for (long long no = 1; no <= 3; ++no)
    document(no, {{"Auteur1", QStringLiteral("BERNARD, Claude %1").arg(no)}, {"CodeAuteur1", no == 2 ? "I" : "A"}});
  core::Langue = "1";
  // Nbrechcar is 6, so "BERNA" (5 characters) loads nothing and "BERNAR" (6) loads the three
  // headings.
  ASSERT_EQ(core::Nbrechcar, 6);
  auto* f = ecran(TypeVedette::Auteur);
  f->ValRecherche->setEditText("BERNA");
  EXPECT_EQ(f->ValRecherche->count(), 0);
  f->ValRecherche->setEditText("BERNAR");
  ASSERT_EQ(f->ValRecherche->count(), 3);
  // The line for the author with code "I" shows the label "Illustrateur", after the name padded to
  // 50.
  EXPECT_TRUE(f->ValRecherche->findText(Pad("BERNARD, Claude 2", 50) + "   Illustrateur") >= 0);
  EXPECT_EQ(f->NbreValRech->text(), " 3");
  EXPECT_EQ(EtatListeAuteurs, 1);
  // Longer keys keep the loaded list; under two characters the count and the flags go.
  core::db().exec("DELETE FROM Auteur");
  f->ValRecherche->setEditText("BERNARD, C");
  EXPECT_EQ(f->ValRecherche->count(), 3);
  // One character clears the count and resets EtatListeAuteurs to 0.
  f->ValRecherche->setEditText("B");
  EXPECT_TRUE(f->NbreValRech->text().isEmpty());
  EXPECT_EQ(EtatListeAuteurs, 0);
  // A drop-down under three characters does nothing.
  f->ValModification->setEditText("BE");
  f->ValModification_DropDown();
  EXPECT_EQ(f->ValModification->count(), 0);
}

TEST_F(ReplacementTest, PickingASeeReferenceAsTheNewValueTakesItsAcceptedHeading) {
  document(1, {{"Matière1", "CHATS"}});
  // FELINS DOMESTIQUES is filed as a see reference ("R") to the CHATS heading.
  core::IndiceTravail = numero("Matière", "No_int_mat", "vedette", "CHATS");
  core::MatiereCourante = Pad("FELINS DOMESTIQUES", 70);
  core::MatCompCourant = core::CalculerComp("FELINS DOMESTIQUES", 20, 0);
  core::CodeMRCourant = "R";
  core::CreerMatiereRenvoi();
  auto* f = ecran(TypeVedette::Matiere);
  choisir(f->ValModification, "FELINS", "FELINS DOMESTIQUES");
  // Picking the reference puts the accepted heading, padded to 70, in the box in place of the
  // reference.
  EXPECT_EQ(f->ValModification->currentText(), Pad("CHATS", 70));
}

TEST_F(ReplacementTest, BackMenuAndWindowFrame) {
  shell::InitFaite = QStringLiteral("O");
  shell::EtatMotPasse = QStringLiteral("O");
  // The menu is loaded and hidden, as it is while this screen is open.
  Screens::show<Lexoj41>()->hide();
  Screens::show<Lexoj41F>()->close();  // the frame does what Back does
  EXPECT_FALSE(Screens::isLoaded<Lexoj41F>());
  ASSERT_TRUE(Screens::isLoaded<Lexoj41>());
  EXPECT_TRUE(Screens::get<Lexoj41>()->isVisible());
  Screens::get<Lexoj41>()->hide();
  // MenuGeneral unloads both the screen and the menu, and loads the main window.
  Screens::show<Lexoj41F>()->MenuGeneral_Click();
  EXPECT_FALSE(Screens::isLoaded<Lexoj41F>());
  EXPECT_FALSE(Screens::isLoaded<Lexoj41>());
  EXPECT_TRUE(Screens::isLoaded<shell::Lexora40>());
  // This fixture has no TearDown of its own, so the globals set above are cleared here.
  shell::InitFaite.clear();
  shell::EtatMotPasse.clear();
}

TEST_F(ReplacementTest, MenuOpensTheDeweyMediaAndReplacementScreensAndGetsThemBack) {
  shell::InitFaite = QStringLiteral("O");
  shell::EtatMotPasse = QStringLiteral("O");
  DefinirCibleGestion(CibleGestion::DeweyLivre, [] { Screens::showModal<authorities::Lexoj41b>(); });
  DefinirCibleGestion(CibleGestion::DeweyAudiovisuel, [] { Screens::showModal<authorities::Lexoj41c>(); });
  DefinirCibleGestion(CibleGestion::Supports, [] { Screens::showModal<authorities::Lexoj41D>(); });
  DefinirCibleGestion(CibleGestion::ModificationsEnSerie, [] { Screens::show<Lexoj41F>(); });
  QStringList vus;
  // The driver records each modal screen's title and rejects it at once, as the window frame
  // would.
  Screens::setModalDriver([&](QWidget* w) {
    vus << w->windowTitle();
    auto* d = qobject_cast<QDialog*>(w);
    ASSERT_NE(d, nullptr);
    d->reject();  // the window frame
  });
  auto* menu = Screens::show<Lexoj41>();
  for (CibleGestion c : {CibleGestion::DeweyLivre, CibleGestion::DeweyAudiovisuel, CibleGestion::Supports}) {
    ASSERT_TRUE(menu->option(c)->isEnabled());
    menu->option(c)->setChecked(true);
    menu->Command3D2_Click();
    EXPECT_FALSE(menu->option(c)->isChecked());
  }
  EXPECT_EQ(vus, (QStringList{"Book Dewey", "Audiovisual Dewey", "Media codes Management"}));
  EXPECT_FALSE(Screens::isLoaded<authorities::Lexoj41b>());
  EXPECT_FALSE(Screens::isLoaded<authorities::Lexoj41D>());

  // Batch edits open without a modal loop: the menu is hidden until Retour shows it again with the
  // tick cleared.
  menu->option(CibleGestion::ModificationsEnSerie)->setChecked(true);
  menu->Command3D2_Click();
  EXPECT_FALSE(menu->isVisible());
  ASSERT_TRUE(Screens::isLoaded<Lexoj41F>());
  EXPECT_EQ(Screens::get<Lexoj41F>()->windowTitle(), "Edit in series on documents");
  Screens::get<Lexoj41F>()->Retour_Click();
  EXPECT_TRUE(menu->isVisible());
  EXPECT_FALSE(menu->option(CibleGestion::ModificationsEnSerie)->isChecked());

  // The targets registered here are emptied because this fixture does not empty them on teardown.
  for (CibleGestion c : {CibleGestion::DeweyLivre, CibleGestion::DeweyAudiovisuel, CibleGestion::Supports,
                         CibleGestion::ModificationsEnSerie})
    DefinirCibleGestion(c, {});
  shell::InitFaite.clear();
  shell::EtatMotPasse.clear();
}

}  // namespace
