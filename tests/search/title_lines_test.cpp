// The title lists read each entry with its list line in one statement. On a generated
// catalogue, with other titles (one whose row is gone), a deleted document and the audience
// filter, they must give what reading the title-index rows one by one gives: the same rows,
// in the same order, the same documents and the same lines.

#include <optional>

#include "core/codes.h"
#include "generator.h"
#include "search/lookups.h"
#include "search/result_list.h"
#include "search_fixture.h"

using namespace searchtest;

namespace {

class TitleLinesTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    benchsupport::Generateur g(300, 0x71713ull);
    benchsupport::GenererCatalogue(g, 300, false);
    // Other titles of a few documents, and one left without its row.
    platform::db::Transaction t(core::db());
    for (long long no : {3, 5, 8, 13})
      autreTitre(no, QStringLiteral("Le titre autre %1").arg(no), QStringLiteral("Autre auteur %1").arg(no));
    core::db().exec(QStringLiteral("DELETE FROM Autre_titre WHERE No_int_aut_titre = (SELECT max(No_int_aut_titre) FROM Autre_titre)"));
    core::db().exec(QStringLiteral("DELETE FROM Livre WHERE No_int_livre IN (7, 21)"));
    // Adult and youth sections, and some records, among the generated books.
    core::db().exec(QStringLiteral("UPDATE Livre SET Section = CASE No_int_livre % 3 WHEN 0 THEN 'A' WHEN 1 THEN 'J' END, "
                                   "support = CASE WHEN No_int_livre % 5 = 0 THEN 'D' ELSE support END"));
    t.commit();
  }

  // The lines as the title-index rows of ResultatA give them, each row completed on its own.
  static std::vector<search::LigneTitre> reference(int count) {
    std::vector<search::LigneTitre> r;
    for (int i = 0; i < count; ++i) {
      core::ResultatA.moveTo(i);
      search::LigneTitre t;
      t.document = core::ResultatA.number(QStringLiteral("Adrliv"));
      core::LigneLivre l;
      t.existe = core::LireLigneLivre(t.document, l);
      if (t.existe) {
        t.support = l.support;
        t.section = l.section;
        const QString codetit = core::ResultatA.str(QStringLiteral("codetit"));
        const bool premier = core::ResultatA.str(QStringLiteral("NoStit")) == QLatin1String("1");
        QString titre = l.titre, marque = search::kMarqueTitre, auteur = l.auteur1;
        if (codetit == QLatin1String("S")) {
          titre = premier ? l.stitre1 : l.stitre2;
          marque = premier ? search::kMarqueSousTitre1 : search::kMarqueSousTitre2;
        } else if (codetit == QLatin1String("A")) {
          marque = search::kMarqueAutreTitre;
          auto a = core::db().select(QStringLiteral("Autre_titre"), QStringLiteral("No_int_aut_titre = ?"),
                                     {core::ResultatA.field(QStringLiteral("No_aut_titre"))});
          if (a.count() > 0) {
            a.moveFirst();
            titre = a.str(QStringLiteral("titre"));
            auteur = a.str(QStringLiteral("auteur"));
          }
        }
        t.texte = search::LigneListeTrouves(l.support, l.section, titre, marque, auteur, l.codegenre, l.dewey);
      }
      r.push_back(t);
    }
    return r;
  }

  static void comparer(const std::vector<search::LigneTitre>& lues, const std::vector<search::LigneTitre>& attendues) {
    ASSERT_EQ(lues.size(), attendues.size());
    for (std::size_t i = 0; i < lues.size(); ++i) {
      EXPECT_EQ(lues[i].document, attendues[i].document) << i;
      EXPECT_EQ(lues[i].existe, attendues[i].existe) << i;
      EXPECT_EQ(lues[i].support, attendues[i].support) << i;
      EXPECT_EQ(lues[i].section, attendues[i].section) << i;
      EXPECT_EQ(lues[i].texte, attendues[i].texte) << i;
    }
  }
};

TEST_F(TitleLinesTest, TitleListsReadWhatTheRowByRowReadingReads) {
  int lignesA = 0, absentes = 0;
  for (const char* debut : {"L", "LE", "LE TITRE AUTRE", "D", "", "ZZZ"}) {
    SCOPED_TRACE(debut);
    const QString cle = QString::fromUtf8(debut);
    int count = 0;
    search::RechercherTitre(QStringList{cle}, count);
    const auto lues = search::LignesTitres(QStringList{cle});
    comparer(lues, reference(count));
    if (cle.isEmpty())
      for (const auto& t : lues) {
        lignesA += t.texte.contains(search::kMarqueAutreTitre);
        absentes += !t.existe;
      }
  }
  // The catalogue holds what the comparison is about.
  EXPECT_EQ(lignesA, 4);
  EXPECT_GT(absentes, 1);
  for (const char* mot : {"DE", "AUTRE", "ION", "TITRE AUTRE 1", "Q"}) {
    SCOPED_TRACE(mot);
    int count = 0;
    search::RechercherTitreContenant(QString::fromUtf8(mot), count);
    comparer(search::LignesTitresContenant(QString::fromUtf8(mot)), reference(count));
  }
}

// The list keeps the documents the audience filter lets through, in the rows' order, with their lines.
TEST_F(TitleLinesTest, FilledListKeepsTheFilteredRowsInOrder) {
  const auto titres = search::LignesTitres(QStringList{QStringLiteral("L")});
  ASSERT_GT(titres.size(), 2u);
  core::FiltreFonds = 1;  // adult sections only
  QStringList attendues;
  std::vector<long long> numeros;
  for (const auto& t : titres) {
    int rejet = 0;
    if (!t.existe || core::FiltrerSupportSection(t.support, t.section, rejet) != 0) continue;
    attendues << t.texte;
    numeros.push_back(t.document);
  }
  ASSERT_FALSE(attendues.isEmpty());
  ASSERT_LT(attendues.size(), qsizetype(titres.size()));
  search::NouvelleListe(QString());
  EXPECT_EQ(search::RemplirListeTitres(titres), int(attendues.size()));
  EXPECT_EQ(lignes(Screens::get<search::ListeHomonymes>()->CSVListeHomo), attendues);
  search::NbLivresTrouves = int(numeros.size());
  EXPECT_EQ(listes(), numeros);
}

}  // namespace
