// A name typed in the editor joins the heading that has its comparison key: one heading of
// that key (and, for an author, that role) gives the box its form and the document is filed
// under it; several of that key drop the box's list and ask the user to pick one.

#include <QAbstractItemView>
#include <functional>

#include "cataloguing/heading_lists.h"
#include "cataloguing/lexoj11c.h"
#include "core/comparison_key.h"
#include "core/see_references.h"
#include "core/text.h"
#include "platform/db/transaction.h"
#include "save_fixture.h"

using namespace cataloguing;
using namespace savetest;
using core::CalculerComp;
using core::Pad;

namespace {

// One kind of heading box of the main page, where its headings and the document keep it.
struct Sorte {
  const char* nom;
  std::function<ListeDeroulante*(Lexoj11*)> box;
  const char *table, *texte, *cle, *colonneLivre, *liens, *lienVedette, *numero;
};

const Sorte kAuteur{"author", [](Lexoj11* p) { return p->Auteur1; }, "Auteur", "auteur", "auteurcomp", "Auteur1",
                    "cllau", "no_auteur", "No_int_auteur"};
const Sorte kEditeur{"publisher", [](Lexoj11* p) { return p->Editeur; }, "Editeur", "editeur", "editeurcomp",
                     "editeur", "clled", "No_editeur", "No_int_editeur"};
const Sorte kCollection{"series", [](Lexoj11* p) { return p->Collection; }, "Collection", "Collection",
                        "collec_comp", "Collection", "cllco", "No_collec", "No_int_collec"};
const Sorte kMatiere{"subject", [](Lexoj11* p) { return p->Matiere1; }, "Matière", "vedette", "MATCOMP", "Matière1",
                     "cllma", "no_mat", "No_int_mat"};

class TypedHeadingTest : public SaveTest {
 protected:
  // Types a new document titled `titre` with `valeur` in the box of `s` (the author's role
  // "Author"), and clicks OK. True when it was saved.
  bool saisir(const Sorte& s, const QString& titre, const QString& valeur) {
    p()->Titrepropre->setText(titre);
    auteur(1, QStringLiteral("Stendhal"), QStringLiteral("Author"));
    s.box(p())->setTexte(valeur);
    return enregistrer();
  }
  // The heading rows of `s` whose key is that of `valeur`, as "number|text" (text trimmed).
  QStringList vedettes(const Sorte& s, const QString& valeur) {
    QStringList r = lignes(QStringLiteral("SELECT \"%1\", \"%2\" FROM \"%3\" WHERE \"%4\" = ? ORDER BY rowid")
                               .arg(QString::fromUtf8(s.numero), QString::fromUtf8(s.texte),
                                    QString::fromUtf8(s.table), QString::fromUtf8(s.cle)),
                           {CalculerComp(valeur, 20, 0)});
    for (QString& l : r) l = core::Trim(l);
    return r;
  }
  QString colonne(long long no, const Sorte& s) { return core::Trim(livre(no, s.colonneLivre)); }
  QStringList documentsDe(const Sorte& s, long long vedette) {
    return lignes(QStringLiteral("SELECT \"no_livre\" FROM \"%1\" WHERE \"%2\" = ? ORDER BY \"no_livre\"")
                      .arg(QString::fromUtf8(s.liens), QString::fromUtf8(s.lienVedette)),
                  {vedette});
  }
  // An accepted heading (of the role "A" for an author).
  void ajouterVedette(const Sorte& s, long long numero, const QString& texte) {
    const QByteArray table(s.table);
    const QString codes = table == "Auteur"    ? QStringLiteral(", \"Codauteur\", \"CodeAR\") VALUES (?, ?, ?, 'A', 'A')")
                          : table == "Matière" ? QStringLiteral(", \"CodeMR\") VALUES (?, ?, ?, 'M')")
                                               : QStringLiteral(") VALUES (?, ?, ?)");
    core::db().exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\", \"%3\", \"%4\"")
                            .arg(QString::fromUtf8(s.table), QString::fromUtf8(s.numero), QString::fromUtf8(s.texte),
                                 QString::fromUtf8(s.cle)) +
                        codes,
                    {numero, Pad(texte, 70), CalculerComp(texte, 20, 0)});
  }
};

// "eluard" typed where "Éluard" exists: one heading, both documents filed under it, and the
// document keeps the heading's form. The same for a publisher, a series and a subject.
TEST_F(TypedHeadingTest, TypedNameOfAnExistingKeyIsFiledUnderThatHeading) {
  const struct {
    const Sorte& sorte;
    const char *forme, *tape;
  } cas[] = {
      {kAuteur, "Éluard", "eluard"},
      {kEditeur, "Éditions Gallimard", "editions GALLIMARD"},
      {kCollection, "Folio Essais", "FOLIO essais  "},
      {kMatiere, "Poésie française", "poesie francaise"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.sorte.nom);
    const QString forme = QString::fromUtf8(c.forme);
    ouvrir();
    ASSERT_TRUE(saisir(c.sorte, QStringLiteral("Premier"), forme));
    const long long premier = core::NoLivreCourant;
    ASSERT_TRUE(saisir(c.sorte, QStringLiteral("Second"), QString::fromUtf8(c.tape)));
    const long long second = core::NoLivreCourant;
    ASSERT_NE(premier, second);
    const QStringList v = vedettes(c.sorte, forme);
    ASSERT_EQ(v.size(), 1) << v.join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(v.front().section(QLatin1Char('|'), 1), forme);
    EXPECT_EQ(colonne(second, c.sorte), forme);
    EXPECT_EQ(documentsDe(c.sorte, v.front().section(QLatin1Char('|'), 0, 0).toLongLong()),
              (QStringList{QString::number(premier), QString::number(second)}));
    EXPECT_TRUE(dialogs.log.isEmpty());
    FermerEcransEditeur();
  }
}

// Leaving a box joins it at once, and a rejected form typed takes its accepted heading's
// form, as the searches read it. An author joins only a heading of its own role; a new
// name, or one that merely begins a heading, stays as typed.
TEST_F(TypedHeadingTest, LeavingTheBoxGivesItTheHeadingsForm) {
  ouvrir();
  ASSERT_TRUE(saisir(kAuteur, QStringLiteral("Capitale de la douleur"), QString::fromUtf8("Éluard, Paul")));
  {
    platform::db::Transaction t(core::db());
    core::AuteurCourant = Pad(QString::fromUtf8("Grindel, Eugène"), 70);
    core::AuteurCompCourant = CalculerComp(core::AuteurCourant, 20, 0);
    core::CodauteurCourant = QStringLiteral("A");
    core::CodeARCourant = QStringLiteral("R");
    core::IndiceTravail = core::db()
                              .scalar(QStringLiteral("SELECT \"No_int_auteur\" FROM \"Auteur\" WHERE \"CodeAR\" = 'A'"))
                              .toLongLong();
    core::CreerAuteurRenvoi();
    t.commit();
  }
  const QString eluard = Pad(QString::fromUtf8("Éluard, Paul"), kLargeurAuteur);
  const struct {
    const char *tape, *role, *attendu;
  } cas[] = {
      {"ELUARD, paul", "Author", "Éluard, Paul"},
      {"grindel, eugene", "Author", "Éluard, Paul"},
      {"eluard, paul", "Translator", "Éluard, Paul"},  // a heading of its own, spelled as the key's
      {"Eluard", "Author", nullptr},            // begins the heading's key only
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.tape);
    p()->Auteur2->setTexte(QString::fromUtf8(c.tape));
    p()->CodeAuteur2->setTexte(QString::fromUtf8(c.role));
    emit p()->Auteur2->lostFocus();
    EXPECT_EQ(p()->Auteur2->currentText(), c.attendu ? eluard : QString::fromUtf8(c.tape));
  }
  // A role chosen after the name: leaving the role box joins it.
  p()->Auteur3->setTexte(QStringLiteral("eluard, paul"));
  emit p()->Auteur3->lostFocus();
  EXPECT_EQ(p()->Auteur3->currentText(), QStringLiteral("eluard, paul"));
  p()->CodeAuteur3->setTexte(QStringLiteral("Author"));
  emit p()->CodeAuteur3->lostFocus();
  EXPECT_EQ(p()->Auteur3->currentText(), eluard);
  // Publishers, series and subjects on leaving their boxes.
  FermerEcransEditeur();
  ouvrir();
  ASSERT_TRUE(saisir(kEditeur, QStringLiteral("Les Faux-monnayeurs"), QStringLiteral("Stock")));
  p()->Editeur2->setTexte(QStringLiteral("STOCK"));
  emit p()->Editeur2->lostFocus();
  EXPECT_EQ(p()->Editeur2->currentText(), Pad(QStringLiteral("Stock"), 70));
  EXPECT_TRUE(dialogs.log.isEmpty());
}

// A name typed in a role its key has no heading of becomes a new heading of that role, spelled
// as the key's heading of another role is, in either edition.
TEST_F(TypedHeadingTest, ANewRoleOfAKnownNameTakesTheHeadingsSpelling) {
  const struct {
    const char *langue, *forme, *role, *tape, *autreRole;
    char code;
  } cas[] = {
      {"3", "Gounnez, Gaëlle", "Author", "gounnez, gaelle", "Translator", 'T'},
      {"1", "Éluard, Paul", "Auteur", "eluard, paul", "Préfacier", 'P'},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.forme);
    const QString forme = QString::fromUtf8(c.forme);
    ouvrir(c.langue);
    p()->Titrepropre->setText(QStringLiteral("Premier"));
    auteur(1, forme, QString::fromUtf8(c.role));
    ASSERT_TRUE(enregistrer());
    p()->Titrepropre->setText(QStringLiteral("Second"));
    auteur(1, QStringLiteral("Stendhal"), QString::fromUtf8(c.role));
    auteur(2, QString::fromUtf8(c.tape), QString::fromUtf8(c.autreRole));
    ASSERT_TRUE(enregistrer());
    EXPECT_EQ(colonne(core::NoLivreCourant, kAuteur), "Stendhal");
    EXPECT_EQ(core::Trim(livre(core::NoLivreCourant, "Auteur2")), forme);
    EXPECT_EQ(lignes(QStringLiteral("SELECT TRIM(\"auteur\"), \"Codauteur\" FROM \"Auteur\" WHERE \"auteurcomp\" = ? "
                                    "ORDER BY rowid"),
                     {CalculerComp(forme, 20, 0)}),
              (QStringList{forme + QStringLiteral("|A"), forme + QLatin1Char('|') + QLatin1Char(c.code)}));
    EXPECT_TRUE(dialogs.log.isEmpty());
    FermerEcransEditeur();
  }
}

// Names whose keys agree on their first 20 characters are told apart by the rest of the key:
// a name typed joins only the heading of its whole key, in its role or another.
TEST_F(TypedHeadingTest, NamesAlikeOnTwentyCharactersAreDifferentHeadings) {
  const QString claude = QStringLiteral("Dupont-Martinez, Jean-Claude");
  const QString pierre = QStringLiteral("Dupont-Martinez, Jean-Pierre");
  ASSERT_EQ(CalculerComp(claude, 20, 0), CalculerComp(pierre, 20, 0));
  ajouterVedette(kAuteur, 1, claude);
  ouvrir();
  const struct {
    const char *tape, *role;
    QString attendu;
  } cas[] = {
      {"dupont-martinez, jean-pierre", "Author", QStringLiteral("dupont-martinez, jean-pierre")},
      {"dupont-martinez, jean-pierre", "Translator", QStringLiteral("dupont-martinez, jean-pierre")},
      {"DUPONT-MARTINEZ, JEAN-CLAUDE", "Author", Pad(claude, kLargeurAuteur)},
      {"DUPONT-MARTINEZ, JEAN-CLAUDE", "Translator", Pad(claude, kLargeurAuteur)},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.tape) + " " + c.role);
    p()->Auteur2->setTexte(QString::fromUtf8(c.tape));
    p()->CodeAuteur2->setTexte(QString::fromUtf8(c.role));
    emit p()->Auteur2->lostFocus();
    EXPECT_EQ(p()->Auteur2->currentText(), c.attendu);
  }
  // With both headings there, the typed name names one of them: no list to pick from.
  ajouterVedette(kAuteur, 2, pierre);
  p()->Auteur2->setTexte(QStringLiteral("dupont-martinez, JEAN-PIERRE"));
  p()->CodeAuteur2->setTexte(QStringLiteral("Author"));
  emit p()->Auteur2->lostFocus();
  EXPECT_EQ(p()->Auteur2->currentText(), Pad(pierre, kLargeurAuteur));
  EXPECT_TRUE(dialogs.log.isEmpty());
}

// Several headings of one key: OK saves nothing, the list drops with those headings and the
// user is told to pick one; the line picked is the heading the document is filed under.
TEST_F(TypedHeadingTest, SeveralHeadingsOfTheKeyDropTheListAndAskToPick) {
  const struct {
    const Sorte& sorte;
    const char *a, *b, *tape, *message;
  } cas[] = {
      {kAuteur, "Éluard", "ELUARD", "eluard", "Several authors have this name, choose one in the list !!"},
      {kEditeur, "Stock", "STOCK", "stock", "Several publishers have this name, choose one in the list !!"},
      {kCollection, "Points", "POINTS", "points", "Several collections have this name, choose one in the list !!"},
      {kMatiere, "Été", "ETE", "ete", "Several subjects have this name, choose one in the list !!"},
  };
  long long numero = 100;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.sorte.nom);
    const QString a = QString::fromUtf8(c.a);
    ajouterVedette(c.sorte, ++numero, a);
    ajouterVedette(c.sorte, ++numero, QString::fromUtf8(c.b));
    const int documents = compte(QStringLiteral("Livre"));
    dialogs.clear();
    ouvrir();
    ListeDeroulante* box = c.sorte.box(p());
    EXPECT_FALSE(saisir(c.sorte, QStringLiteral("Titre"), QString::fromUtf8(c.tape)));
    EXPECT_EQ(compte(QStringLiteral("Livre")), documents);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.message));
    EXPECT_TRUE(box->view()->isVisible());
    EXPECT_EQ(box->currentText(), QString::fromUtf8(c.tape));
    QStringList lignes;
    for (int i = 0; i < box->count(); ++i) lignes << core::Trim(box->itemText(i));
    EXPECT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes.contains(a) && lignes.contains(QString::fromUtf8(c.b))) << lignes.join(';').toStdString();
    box->hidePopup();

    box->setCurrentIndex(int(lignes.indexOf(a)));
    ASSERT_TRUE(enregistrer());
    const long long no = core::NoLivreCourant;
    EXPECT_EQ(colonne(no, c.sorte), a);
    EXPECT_EQ(documentsDe(c.sorte, numero - 1), QStringList{QString::number(no)});
    EXPECT_EQ(vedettes(c.sorte, a).size(), 2);
    FermerEcransEditeur();
  }

  // OK on the book page: the main page comes back with the list dropped.
  ouvrir();
  p()->Titrepropre->setText(QStringLiteral("Titre"));
  auteur(1, QStringLiteral("eluard"), QStringLiteral("Author"));
  p()->SuiteDoc_Click();
  ASSERT_TRUE(a()->isVisible());
  const int documents = compte(QStringLiteral("Livre"));
  a()->OK_Click();
  EXPECT_EQ(compte(QStringLiteral("Livre")), documents);
  EXPECT_TRUE(p()->isVisible());
  EXPECT_FALSE(a()->isVisible());
  EXPECT_TRUE(p()->Auteur1->view()->isVisible());
  p()->Auteur1->hidePopup();
}

// The author of an other title joins its heading the same way when the title is added.
TEST_F(TypedHeadingTest, OtherTitleAuthorJoinsTheHeadingOfItsKey) {
  ajouterVedette(kAuteur, 1, QString::fromUtf8("Éluard"));
  Lexoj11C* w = Screens::get<Lexoj11C>();
  const auto ajouter = [w](const char* auteur) {
    w->Titre->setText(QStringLiteral("Poèmes"));
    w->Nom_auteur->setEditText(QString::fromUtf8(auteur));
    w->Code_auteurs->setEditText(QStringLiteral("Author"));
    w->Command3_Click();
  };
  ajouter("ELUARD");
  ASSERT_EQ(NbAutresTitres, 1);
  EXPECT_EQ(ListeNumerosChoisis[1].mid(202), Pad(QString::fromUtf8("Éluard"), 70));

  ajouterVedette(kAuteur, 2, QStringLiteral("Eluard"));
  ajouter("eluard");
  EXPECT_EQ(NbAutresTitres, 1);
  EXPECT_EQ(dialogs.lastMessage(), "Several authors have this name, choose one in the list !!");
  EXPECT_EQ(w->Nom_auteur->count(), 2);
  w->Nom_auteur->hidePopup();
}

}  // namespace
