// Auto-completion of the search values: when each value list reloads, what its lines look
// like, the Dewey forms, and the completion-length dialog.

#include "core/role_codes.h"
#include "platform/ui/dialogs.h"
#include "search/lookups.h"
#include "search/rechdoc.h"
#include "search/rechdoc2.h"
#include "search/recherchedocumentaire.h"
#include "search_fixture.h"

using namespace searchtest;
using search::Rechdoc;
using search::RechercheDocumentaire;

namespace {

class CompletionTest : public SearchTest {
 protected:
  Rechdoc* rechdoc(QRadioButton* Rechdoc::*critere) {
    Rechdoc* r = Screens::show<Rechdoc>();
    (r->*critere)->setChecked(true);
    r->Critere_Click();
    return r;
  }
  // Types `texte` one character at a time, as the box receives it.
  static void taper(QComboBox* box, const QString& texte) {
    for (qsizetype i = 1; i <= texte.size(); ++i) box->setEditText(texte.left(i));
  }
};

// With N = 6 the author list loads when the key reaches 6 characters, is kept while the
// text grows, and loads again when the text comes back to 6.
TEST_F(CompletionTest, AuthorListLoadsAtTheExactLength) {
  document({.titre = QStringLiteral("Un"), .auteur = QStringLiteral("Dupont, Jean")});
  document({.titre = QStringLiteral("Deux"), .auteur = QStringLiteral("Dupond, Paul")});
  Rechdoc* r = rechdoc(&Rechdoc::AuteurSel);
  taper(r->ValRecherche, QStringLiteral("Dupon"));
  EXPECT_EQ(r->ValRecherche->count(), 0);
  EXPECT_EQ(search::EtatListeAuteurs, 0);
  taper(r->ValRecherche, QStringLiteral("Dupont"));
  ASSERT_EQ(r->ValRecherche->count(), 1);
  EXPECT_EQ(r->NbreValRech->text(), QStringLiteral(" 1"));
  EXPECT_EQ(search::EtatListeAuteurs, 1);
  EXPECT_EQ(r->ValRecherche->itemText(0), core::Pad(QStringLiteral("Dupont, Jean"), 50) + QStringLiteral("   ") +
                                              core::LibelleFonctionAuteur(QStringLiteral("A")));
  document({.titre = QStringLiteral("Trois"), .auteur = QStringLiteral("Dupont, Zoe")});
  for (const char* t : {"Dupont,", "Dupont, ", "Dupont, Z"}) r->ValRecherche->setEditText(QString::fromUtf8(t));
  EXPECT_EQ(r->ValRecherche->count(), 1);  // kept
  r->ValRecherche->setEditText(QStringLiteral("Dupont"));
  EXPECT_EQ(r->ValRecherche->count(), 2);  // reloaded with the shorter prefix
  // Below two characters the count goes blank and every flag is cleared.
  r->ValRecherche->setEditText(QStringLiteral("D"));
  EXPECT_EQ(r->NbreValRech->text(), QString());
  EXPECT_EQ(search::EtatListeAuteurs, 0);
}

TEST_F(CompletionTest, ListsNeverLoadFromTypingPastTwentyCharacters) {
  core::Nbrechcar = 21;
  document({.titre = QStringLiteral("Un"), .auteur = QStringLiteral("Dupont, Jean-Christophe Marie")});
  Rechdoc* r = rechdoc(&Rechdoc::AuteurSel);
  taper(r->ValRecherche, QStringLiteral("Dupont, Jean-Christophe"));
  EXPECT_EQ(r->ValRecherche->count(), 0);
  r->DeroulerValRecherche();
  EXPECT_EQ(r->ValRecherche->count(), 1);
}

TEST_F(CompletionTest, SeeReferenceLineAndDropDownFromThreeCharacters) {
  core::Langue = QStringLiteral("1");
  document({.titre = QStringLiteral("Un"), .auteur = QStringLiteral("Hugo, Victor")});
  const long long hugo = numeroAuteur(core::Pad(QStringLiteral("Hugo, Victor"), 70));
  renvoiAuteur(QStringLiteral("Totor"), hugo);
  Rechdoc* r = rechdoc(&Rechdoc::AuteurSel);
  r->ValRecherche->setEditText(QStringLiteral("To"));
  r->DeroulerValRecherche();
  EXPECT_EQ(r->ValRecherche->count(), 0);
  r->ValRecherche->setEditText(QStringLiteral("Tot"));
  r->DeroulerValRecherche();
  ASSERT_EQ(r->ValRecherche->count(), 1);
  EXPECT_EQ(r->ValRecherche->itemText(0), core::Pad(QStringLiteral("Totor"), 30) + QStringLiteral(" ( Voir ") +
                                              core::Pad(QStringLiteral("Hugo, Victor"), 30) + QStringLiteral(" )     ") +
                                              QStringLiteral("%1").arg(hugo, 10));
  EXPECT_EQ(r->ValRecherche->itemData(0).toLongLong(), hugo);
}

// The value list of the simple search is sorted, each line keeping its number.
TEST_F(CompletionTest, SimpleSearchListIsSorted) {
  // Key order puts "EMILE" first; the box shows "Emilie" first.
  document({.titre = QStringLiteral("Un"), .auteur = QStringLiteral("Émile, Zola")});
  document({.titre = QStringLiteral("Deux"), .auteur = QStringLiteral("Emilie, Paul")});
  renvoiAuteur(QStringLiteral("Emilie-Paule"), numeroAuteur(core::Pad(QStringLiteral("Emilie, Paul"), 70)));
  Rechdoc* r = rechdoc(&Rechdoc::AuteurSel);
  r->ValRecherche->setEditText(QStringLiteral("Emil"));
  r->DeroulerValRecherche();
  ASSERT_EQ(r->ValRecherche->count(), 3);
  EXPECT_TRUE(r->ValRecherche->itemText(0).startsWith(QStringLiteral("Emilie, Paul")));
  EXPECT_TRUE(r->ValRecherche->itemText(1).startsWith(QStringLiteral("Emilie-Paule")));
  EXPECT_EQ(r->ValRecherche->itemData(1).toLongLong(), numeroAuteur(core::Pad(QStringLiteral("Emilie, Paul"), 70)));
  EXPECT_TRUE(r->ValRecherche->itemText(2).startsWith(QString::fromUtf8("Émile, Zola")));
}

TEST_F(CompletionTest, DeweyForms) {
  struct Cas {
    const char *m2, *m3, *saisie, *cle, *ligne, *choisie;
  } cas[] = {
      {"1", "", "796.12", "796.12", "79612    Sports et jeux", "79612    "},
      {"", "1", "796.12", "79612", "796.12    Sports et jeux", "79612    "},
      {"", "", "796.12", "79612", "796.12     Sports et jeux", "79612    "},
      {"", "", "796 123", "796123", "796.12     Sports et jeux", "79612    "},
      {"", "", "7961", "7961", "796.12     Sports et jeux", "79612    "},
  };
  for (const auto& c : cas) {
    core::Modulbib2 = QString::fromUtf8(c.m2);
    core::Modulbib3 = QString::fromUtf8(c.m3);
    EXPECT_EQ(search::CleDeweySaisie(QString::fromUtf8(c.saisie)), QString::fromUtf8(c.cle)) << c.saisie;
    const QString ligne = search::LigneDewey(QStringLiteral("79612"), QStringLiteral("Sports et jeux"));
    EXPECT_EQ(ligne, QString::fromUtf8(c.ligne));
    EXPECT_EQ(core::Pad(search::CleDeweyChoisie(ligne), 9), QString::fromUtf8(c.choisie));
  }
  // Past the first form the label is cut to 30 characters.
  core::Modulbib2.clear();
  EXPECT_EQ(search::LigneDewey(QStringLiteral("796"), QString(40, QLatin1Char('x'))).size(), 11 + 30);
}

TEST_F(CompletionTest, DeweyListLoadsOnceAtTheExactLength) {
  core::Nbrechcar = 3;
  document({.titre = QStringLiteral("Foot"), .dewey = QStringLiteral("796")});
  Rechdoc* r = rechdoc(&Rechdoc::Dewey1);
  r->ValRecherche->setEditText(QStringLiteral("79"));
  EXPECT_EQ(r->ValRecherche->count(), 0);
  r->ValRecherche->setEditText(QStringLiteral("796"));
  EXPECT_EQ(r->ValRecherche->count(), 1);
  EXPECT_EQ(r->ValRecherche->itemText(0), QStringLiteral("796.       Sports"));
  document({.titre = QStringLiteral("Rugby"), .dewey = QStringLiteral("796.3")});
  r->ValRecherche->setEditText(QStringLiteral("79"));
  r->ValRecherche->setEditText(QStringLiteral("796"));
  EXPECT_EQ(r->ValRecherche->count(), 1);  // once per clearing of the flags
  r->DeroulerValRecherche();
  EXPECT_EQ(r->ValRecherche->count(), 2);
}

TEST_F(CompletionTest, CompletionLengthDialog) {
  using platform::ui::Icon;
  core::Nbrechcar = 6;
  auto enregistre = [] {
    return core::db().scalar(QString::fromUtf8("SELECT Nbrechcar FROM \"Paramètres\"")).toInt();
  };
  struct Cas {
    const char* saisie;
    int attendu;
    bool refuse;
  } cas[] = {{"4", 4, false}, {"abc", 0, false}, {"99999", 0, true}, {"12x", 12, false}};
  for (const auto& c : cas) {
    dialogs.clear();
    auto* d = Screens::get<search::Rechdoc2>();
    d->Nbcar->setText(QString::fromUtf8(c.saisie));
    const int avant = core::Nbrechcar;
    d->Valider_Click();
    if (c.refuse) {
      EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Number too large: 32767 at most !!")});
      EXPECT_EQ(dialogs.log.last().icon, Icon::Critical);
      EXPECT_EQ(core::Nbrechcar, avant);
      EXPECT_TRUE(Screens::isLoaded<search::Rechdoc2>());
      Screens::unload<search::Rechdoc2>();
    } else {
      EXPECT_TRUE(dialogs.messages().isEmpty());
      EXPECT_EQ(core::Nbrechcar, c.attendu);
      EXPECT_EQ(enregistre(), c.attendu);
      EXPECT_FALSE(Screens::isLoaded<search::Rechdoc2>());
    }
  }
  EXPECT_EQ(Screens::get<search::Rechdoc2>()->Nbcar->text(), QStringLiteral("12"));
}

// ---- The multi-criteria lines.

class CompletionMultiTest : public SearchTest {
 protected:
  RechercheDocumentaire* ecran() { return Screens::show<RechercheDocumentaire>(); }
  static void choisir(RechercheDocumentaire* e, int k, const char* critere) {
    e->Choix[k]->setCurrentText(QString::fromUtf8(critere));
  }
};

// A publisher whose name begins with an article is offered and keyed as its heading is.
TEST_F(CompletionMultiTest, PublisherWithAnArticleIsOffered) {
  document({.titre = QStringLiteral("Un"), .editeur = QStringLiteral("La Découverte")});
  auto* e = ecran();
  choisir(e, 1, "Publisher");
  e->Valeur[1]->setEditText(QStringLiteral("La Déc"));
  ASSERT_EQ(e->Valeur[1]->count(), 1);
  EXPECT_EQ(e->Valeur[1]->itemText(0), core::Pad(QStringLiteral("La Découverte"), 70));
  EXPECT_EQ(e->NbreValeur[1]->text(), QStringLiteral(" 1"));
}

TEST_F(CompletionMultiTest, CountLabelsAndClassLine) {
  document({.titre = QStringLiteral("Un"), .codegenre = QStringLiteral("ROM"), .libelleGenre = QStringLiteral("Romans")});
  auto* e = ecran();
  choisir(e, 1, "Author");
  e->Valeur[1]->setEditText(QStringLiteral("Zzzzzz"));
  EXPECT_EQ(e->NbreValeur[1]->text(), QStringLiteral(" 0"));
  // The title line never offers values.
  choisir(e, 2, "Title");
  e->Valeur[2]->setEditText(QStringLiteral("Unique"));
  e->DeroulerValeur(2);
  EXPECT_EQ(e->Valeur[2]->count(), 0);
  // The class line loads every label on drop-down, whatever the value.
  choisir(e, 3, "Classification");
  e->DeroulerValeur(3);
  ASSERT_EQ(e->Valeur[3]->count(), 1);
  EXPECT_EQ(e->Valeur[3]->itemText(0), core::Pad(QStringLiteral("Romans"), 30));
}

// A Dewey line loads on typing only when the value and its key both have N characters.
TEST_F(CompletionMultiTest, DeweyLineNeedsValueAndKeyOfTheLength) {
  core::Nbrechcar = 5;
  document({.titre = QStringLiteral("Foot"), .dewey = QStringLiteral("796.1")});
  auto* e = ecran();
  choisir(e, 1, "Book Dewey");
  e->Valeur[1]->setEditText(QStringLiteral("796.1"));  // key "00796.1": longer than 5
  EXPECT_EQ(e->Valeur[1]->count(), 0);
  e->DeroulerValeur(1);
  ASSERT_EQ(e->Valeur[1]->count(), 1);
  EXPECT_EQ(e->Valeur[1]->itemText(0), QStringLiteral("796.1      Sports"));
}

}  // namespace

namespace {

// Publisher and series count the untrimmed text; a key longer than N loads once while the
// criterion's flag is clear (a value pasted whole).
TEST_F(CompletionTest, PublisherSeriesAndSubjectTriggers) {
  document({.titre = QStringLiteral("Un"), .matiere = QStringLiteral("Histoire de France"),
            .editeur = QStringLiteral("Gallimard"), .collection = QStringLiteral("Folio junior")});
  struct Pas {
    const char* texte;
    int lignes;
  };
  struct Cas {
    QRadioButton* Rechdoc::*critere;
    std::vector<Pas> pas;
  } cas[] = {
      // " Galli" has 6 characters but a key of 5; "Gallim" loads; the list is then kept.
      {&Rechdoc::Editeur, {{" Galli", 0}, {"Gallim", 1}, {"Gallimxx", 1}}},
      {&Rechdoc::Collection, {{"Folio junior", 1}}},
      {&Rechdoc::Matiere, {{"Histoire de", 1}, {"Hist", 1}}},
  };
  for (const auto& c : cas) {
    Screens::unload<Rechdoc>();
    Rechdoc* r = rechdoc(c.critere);
    for (const Pas& p : c.pas) {
      if (p.lignes == 1 && QString::fromUtf8(p.texte) == QStringLiteral("Gallimxx"))
        document({.titre = QStringLiteral("Deux"), .editeur = QStringLiteral("Gallimard Jeunesse")});
      r->ValRecherche->setEditText(QString::fromUtf8(p.texte));
      EXPECT_EQ(r->ValRecherche->count(), p.lignes) << p.texte;
    }
  }
}

}  // namespace
