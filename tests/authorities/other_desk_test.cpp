// The code-table and see-reference screens while another copy of the program works on the
// same catalogue, in both journals: a row deleted there is said as such, a code added there
// is said to exist, and a Dewey entry's label changed there is neither lost nor overwritten.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <sqlite3.h>
#include <utility>

#include "authorities/class_places.h"
#include "authorities/dewey_creation.h"
#include "authorities/lexoj11u.h"
#include "authorities/lexoj11x.h"
#include "authorities/lexoj11y.h"
#include "authorities/lexoj11z.h"
#include "authorities/lexoj41b.h"
#include "authorities/lexoj41d.h"
#include "authorities/lexoj41e.h"
#include "authorities/see_reference_maintenance.h"
#include "authorities/see_reference_ui.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"

using namespace authorities;
using platform::db::Database;
using platform::db::Journal;
using platform::ui::Answer;
using platform::ui::Screens;

namespace {

class AutrePosteTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    core::Nbrechcar = 6;
    for (auto& l : RenvoisAuteurs)
      for (QString& e : l) e.clear();
  }
  void TearDown() override {
    EcrireCodeGenreEditeur = {};
    EcrireLieuEditeur = {};
    DbTest::TearDown();
  }

  // Each journal in turn, the English edition in WAL and the French one with the rollback
  // journal, every table these screens write emptied and no screen loaded; `autre` is the
  // other copy, a second connection to the file in the same journal.
  void pourChaqueJournal(const std::function<void(Database& autre, bool francais)>& f) {
    for (const Journal journal : {Journal::Wal, Journal::Rollback}) {
      const bool francais = journal == Journal::Rollback;
      SCOPED_TRACE(francais ? "rollback journal, French" : "WAL, English");
      ASSERT_EQ(core::db().useJournal(journal), journal);
      core::Langue = francais ? QStringLiteral("1") : QStringLiteral("3");
      for (const char* t : {"Genre", "Localisation", "Support", "classif", "classifd", "Auteur", "cllar"})
        core::db().exec(QStringLiteral("DELETE FROM \"%1\"").arg(QString::fromUtf8(t)));
      dialogs.clear();
      auto autre = Database::open(dataPath(QStringLiteral("Lexora.mdb")),
                                  [journal](Database&) { return journal == Journal::Rollback; });
      f(*autre, francais);
      autre.reset();
      Screens::unloadAll();
      Screens::flushUnloaded();
    }
  }

  static long long auteur(const QString& nom) {
    platform::db::Transaction t(core::db());
    const long long n = core::PrendreNumero(QStringLiteral("no_auteur"));
    core::AuteurCourant = core::Pad(nom, 70);
    core::AuteurCompCourant = core::CalculerComp(nom, 20, 0);
    core::CodauteurCourant = QStringLiteral("A");
    core::CodeARCourant = QStringLiteral("A");
    core::CreerAuteur(n);
    t.commit();
    return n;
  }
  static QStringList lignes(const QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }
  static int compte(const char* table) {
    return core::db().scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(table))).toInt();
  }
  static long long parametre(const char* champ) {
    return core::db()
        .scalar(QStringLiteral("SELECT \"%1\" FROM \"Paramètres\"").arg(QString::fromUtf8(champ)))
        .toLongLong();
  }
  // "number|key|label" of the book Dewey entries.
  static QStringList deweys() {
    core::Recordset r = core::db().query(QStringLiteral("SELECT * FROM classif ORDER BY No_int_dewey"));
    QStringList out;
    for (int i = 0; i < r.count(); ++i, r.moveNext())
      out << QStringLiteral("%1|%2|%3").arg(r.number("No_int_dewey")).arg(r.str("Dewey"), r.str("Libelle"));
    return out;
  }
  // The book Dewey screen with the whole table listed and line `i` chosen.
  static Lexoj41b* choisirDewey(int i) {
    auto* e = Screens::get<Lexoj41b>();
    e->Dewey1->setEditText(QString());
    e->Dewey1_DropDown();
    e->Dewey1->setCurrentIndex(i);
    e->Dewey1_Click();
    return e;
  }
  // The see-reference screen on the accepted author of that name.
  static Lexoj41E* choisirAuteur(const QString& nom) {
    auto* w = Screens::get<Lexoj41E>();
    w->Rech_renvoi->setEditText(nom);
    w->Rech_renvoi_DropDown();
    w->Rech_renvoi->setCurrentIndex(0);
    w->Rech_renvoi_Click();
    return w;
  }
};

// A row picked on a screen and deleted at the other desk before the screen's button is
// pressed: the screen says so in the edition's language, writes nothing, and a list line
// that stood for the row goes.
TEST_F(AutrePosteTest, ARowDeletedAtAnotherDeskIsSaidSoAndNothingIsSaved) {
  struct Cas {
    const char* nom;
    const char* suppressionAilleurs;  // SQL of the other desk
    std::function<void()> ouvrir;     // makes the row and opens the screen on it
    std::function<void()> agir;       // the user's button
    const char *fr, *en;
    std::function<void()> verifier;  // what the screen and the file hold afterwards
  };
  const Cas cas[] = {
      {"Dewey entry, new label", "DELETE FROM classif",
       [] {
         ASSERT_TRUE(CreerCodeDewey(TableDewey::Livre, "123.456 789", "Logique"));
         choisirDewey(0)->Libelle->setText(QStringLiteral("Logique formelle"));
       },
       [] { Screens::get<Lexoj41b>()->Modif_Click(); },
       "Cet indice Dewey a été supprimé sur un autre poste : rien n'a été enregistré.",
       "This Dewey mark was deleted at another desk: nothing was saved.",
       [] {
         EXPECT_EQ(compte("classif"), 0);
         EXPECT_EQ(Screens::get<Lexoj41b>()->Libelle->text(), "Logique formelle");
       }},
      {"Dewey entry, new index", "DELETE FROM classif",
       [] {
         ASSERT_TRUE(CreerCodeDewey(TableDewey::Livre, "123.456 789", "Logique"));
         choisirDewey(0)->Dewey2->setText(QStringLiteral("123.456 780"));
       },
       [] { Screens::get<Lexoj41b>()->Modif_Click(); },
       "Cet indice Dewey a été supprimé sur un autre poste : rien n'a été enregistré.",
       "This Dewey mark was deleted at another desk: nothing was saved.",
       [] { EXPECT_EQ(compte("classif"), 0); }},
      {"Dewey entry, deletion", "DELETE FROM classif",
       [] {
         ASSERT_TRUE(CreerCodeDewey(TableDewey::Livre, "300", "Sociologie"));
         choisirDewey(0);
       },
       [this] {
         dialogs.answer(Answer::Ok);
         Screens::get<Lexoj41b>()->Suppression_Click();
       },
       "Cet indice Dewey a été supprimé sur un autre poste : rien n'a été enregistré.",
       "This Dewey mark was deleted at another desk: nothing was saved.", [] {}},
      {"class code", "DELETE FROM Genre",
       [] {
         core::db().exec(QStringLiteral("INSERT INTO Genre (codegenre, Libelle) VALUES ('ROM', 'Romans')"));
         Screens::get<Lexoj11Z>()->ListeCodeGenre->setCurrentRow(0);
       },
       [] { Screens::get<Lexoj11Z>()->SuppressionCodeGenre_Click(); },
       "Ce code de classement a été supprimé sur un autre poste : rien n'a été enregistré.",
       "This classification code was deleted at another desk: nothing was saved.",
       [] { EXPECT_EQ(Screens::get<Lexoj11Z>()->ListeCodeGenre->count(), 0); }},
      {"storage place", "DELETE FROM Localisation",
       [] {
         core::db().exec(
             QStringLiteral("INSERT INTO Localisation (Lieustock, no_int_lieu, Libelle) VALUES ('SALLE', 1, ' ')"));
         Screens::get<Lexoj11Z>()->ListeLocalisation->setCurrentRow(0);
       },
       [] { Screens::get<Lexoj11Z>()->SuppressionLocalisation_Click(); },
       "Ce lieu de rangement a été supprimé sur un autre poste : rien n'a été enregistré.",
       "This storage place was deleted at another desk: nothing was saved.",
       [] { EXPECT_EQ(Screens::get<Lexoj11Z>()->ListeLocalisation->count(), 0); }},
      {"medium", "DELETE FROM Support",
       [] {
         core::db().exec(QStringLiteral("INSERT INTO Support (codesupport, Libelle) VALUES ('K', 'Cartes')"));
         Screens::get<Lexoj41D>()->ListeSupports->setCurrentRow(0);
       },
       [] { Screens::get<Lexoj41D>()->Command2_Click(); },
       "Ce support a été supprimé sur un autre poste : rien n'a été enregistré.",
       "This medium was deleted at another desk: nothing was saved.",
       [] { EXPECT_EQ(Screens::get<Lexoj41D>()->ListeSupports->count(), 0); }},
      {"heading of a new see-reference", "DELETE FROM Auteur",
       [] {
         auteur(QStringLiteral("Hugo, Victor"));
         choisirAuteur(QStringLiteral("Hugo"))->saisiervoi->setText(QStringLiteral("Totor"));
       },
       [] { Screens::get<Lexoj41E>()->Ajouter_Click(); },
       "Cette vedette a été supprimée sur un autre poste : rien n'a été enregistré.",
       "This heading was deleted at another desk: nothing was saved.",
       [] {
         EXPECT_EQ(compte("Auteur"), 0);
         EXPECT_EQ(compte("cllar"), 0);
         EXPECT_EQ(Screens::get<Lexoj41E>()->Renvois->count(), 0);
       }},
      {"see-reference", "DELETE FROM cllar",
       [] {
         long long n = 0;
         ASSERT_EQ(CreerRenvoiVers(TypeRenvoi::Auteur, auteur(QStringLiteral("Hugo, Victor")), "Totor", n),
                   CreationRenvoi::Cree);
         choisirAuteur(QStringLiteral("Hugo"))->Renvois->setCurrentRow(0);
       },
       [this] {
         dialogs.answer(Answer::Ok);
         Screens::get<Lexoj41E>()->Supprimer_Click();
       },
       "Ce renvoi a été supprimé sur un autre poste : rien n'a été enregistré.",
       "This cross reference was deleted at another desk: nothing was saved.",
       [] { EXPECT_EQ(Screens::get<Lexoj41E>()->Renvois->count(), 0); }},
  };
  pourChaqueJournal([&](Database& autre, bool francais) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      c.ouvrir();
      autre.exec(QString::fromUtf8(c.suppressionAilleurs));
      dialogs.clear();
      c.agir();
      EXPECT_EQ(dialogs.lastMessage().toStdString(), std::string(francais ? c.fr : c.en));
      c.verifier();
      Screens::unloadAll();
      Screens::flushUnloaded();
    }
  });
}

// A class code or storage place added at the other desk while a screen here was about to add
// it: the add says it exists, creates nothing and leaves the counters alone; the creation
// dialogs stay open with what was typed.
TEST_F(AutrePosteTest, AddingACodeAnotherDeskJustAddedSaysItExists) {
  struct Cas {
    const char* nom;
    const char* ajoutAilleurs;
    std::function<void()> saisir;
    std::function<void()> agir;
    const char *fr, *en;
    const char* table;
    std::function<void()> verifier;
  };
  const Cas cas[] = {
      {"class code from the editor",
       "INSERT INTO Genre (codegenre, Libelle) VALUES ('POL', 'Policiers')",
       [] {
         auto* d = Screens::get<Lexoj11X>();
         d->Code->setText(QStringLiteral("pol"));
         d->Libelle->setText(QStringLiteral("Romans policiers"));
       },
       [] { Screens::get<Lexoj11X>()->Valider_Click(); }, "Ce code de classement existe déjà",
       "This classification code already exists", "Genre",
       [] {
         ASSERT_TRUE(Screens::isLoaded<Lexoj11X>());
         EXPECT_EQ(Screens::get<Lexoj11X>()->Libelle->text(), "Romans policiers");
       }},
      {"storage place from the editor",
       "INSERT INTO Localisation (Lieustock, no_int_lieu, Libelle) VALUES ('RES', 1, ' ')",
       [] { Screens::get<Lexoj11Y>()->LieuRangement->setText(QStringLiteral("RES")); },
       [] { Screens::get<Lexoj11Y>()->Valider_Click(); }, "Ce lieu de rangement existe déjà",
       "This storage place already exists", "Localisation",
       [] { EXPECT_TRUE(Screens::isLoaded<Lexoj11Y>()); }},
      {"class code in the list screen",
       "INSERT INTO Genre (codegenre, Libelle) VALUES ('POL', 'Policiers')",
       [] {
         auto* z = Screens::get<Lexoj11Z>();
         z->CodeGenre->setText(QStringLiteral("POL"));
         z->Libelle->setText(QStringLiteral("Romans policiers"));
       },
       [] { Screens::get<Lexoj11Z>()->AjouterClassement_Click(); }, "Ce code de classement existe déjà",
       "This classification code already exists", "Genre",
       [] {
         auto* z = Screens::get<Lexoj11Z>();
         EXPECT_EQ(z->CodeGenre->text(), "POL");
         EXPECT_EQ(z->ListeCodeGenre->count(), 0);
       }},
      {"storage place in the list screen",
       "INSERT INTO Localisation (Lieustock, no_int_lieu, Libelle) VALUES ('RESERVE', 1, ' ')",
       [] {
         auto* z = Screens::get<Lexoj11Z>();
         z->Localisation->setText(QStringLiteral("RESERVE"));
         z->Libelle_local->setText(QStringLiteral("Magasin"));
       },
       [] { Screens::get<Lexoj11Z>()->AjouterLocalisation_Click(); }, "Ce lieu de rangement existe déjà",
       "This storage place already exists", "Localisation",
       [] { EXPECT_EQ(Screens::get<Lexoj11Z>()->Localisation->text(), "RESERVE"); }},
  };
  pourChaqueJournal([&](Database& autre, bool francais) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      core::db().exec(QStringLiteral("DELETE FROM Genre"));
      core::db().exec(QStringLiteral("DELETE FROM Localisation"));
      c.saisir();
      const long long genres = parametre("No_codegenre"), lieux = parametre("No_localisation");
      autre.exec(QString::fromUtf8(c.ajoutAilleurs));
      dialogs.clear();
      c.agir();
      EXPECT_EQ(dialogs.messages().join('\n').toStdString(), std::string(francais ? c.fr : c.en));
      EXPECT_EQ(compte(c.table), 1);
      EXPECT_EQ(parametre("No_codegenre"), genres);
      EXPECT_EQ(parametre("No_localisation"), lieux);
      c.verifier();
      Screens::unloadAll();
      Screens::flushUnloaded();
    }
  });
}

// The Dewey entry chosen on the screen is relabelled at the other desk: a new index typed here
// keeps that label; a label typed here as well is refused, named, and the other desk's label
// shown, until a second Modif. saves it deliberately; the same label on both sides is no
// conflict.
TEST_F(AutrePosteTest, ADeweyLabelChangedAtAnotherDeskIsKeptOrNamed) {
  struct Cas {
    const char* nom;
    const char* libelleAilleurs;
    const char *dewey, *libelle;  // typed here
    QStringList apres;            // the table after Modif.
    bool conflit;
  };
  const Cas cas[] = {
      {"new index here", "Logique (revue)", "123.456 780", "Logique",
       {"2|123456780|Logique (revue)"}, false},
      {"new label on both sides", "Logique (revue)", "123.456 789", "Logique formelle",
       {"1|123456789|Logique (revue)"}, true},
      {"the same label on both sides", "Logique formelle", "123.456 789", "Logique formelle",
       {"1|123456789|Logique formelle"}, false},
  };
  pourChaqueJournal([&](Database& autre, bool francais) {
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.nom);
      core::db().exec(QStringLiteral("DELETE FROM classif"));
      core::db().exec(QStringLiteral("UPDATE \"Paramètres\" SET \"Dewey\" = 0"));
      ASSERT_TRUE(CreerCodeDewey(TableDewey::Livre, "123.456 789", "Logique"));
      Lexoj41b* e = choisirDewey(0);
      e->Dewey2->setText(QString::fromUtf8(c.dewey));
      e->Libelle->setText(QString::fromUtf8(c.libelle));
      autre.exec(QStringLiteral("UPDATE classif SET Libelle = ?"), {QString::fromUtf8(c.libelleAilleurs)});
      dialogs.clear();
      e->Modif_Click();
      EXPECT_EQ(deweys(), c.apres);
      if (!c.conflit) {
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
      } else {
        EXPECT_EQ(dialogs.lastMessage(),
                  francais ? QStringLiteral("Un autre poste a modifié entre-temps : Libellé.\nRien n'a été enregistré. "
                                            "Les valeurs enregistrées par l'autre poste sont maintenant affichées ; "
                                            "validez de nouveau pour enregistrer vos autres modifications.")
                           : QStringLiteral("Another desk changed meanwhile: Description.\nNothing was saved. The "
                                            "values saved at the other desk are now shown; confirm again to save "
                                            "your other changes."));
        EXPECT_EQ(e->Libelle->text(), QString::fromUtf8(c.libelleAilleurs));
        EXPECT_EQ(e->Dewey2->text(), QString::fromUtf8(c.dewey));
        // Typed again after seeing the other desk's label: saved, the entry keeps its number.
        e->Libelle->setText(QString::fromUtf8(c.libelle));
        dialogs.clear();
        e->Modif_Click();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
        EXPECT_EQ(deweys(), QStringList{QStringLiteral("1|123456789|") + QString::fromUtf8(c.libelle)});
      }
      Screens::unloadAll();
      Screens::flushUnloaded();
    }
  });
}

// The creation dialog checks that the key is missing with the write lock held: an entry the
// other desk adds just before this desk's write begins is found, never made a second time.
TEST_F(AutrePosteTest, ADeweyEntryAddedAtAnotherDeskAsTheDialogWritesIsNotMadeTwice) {
  pourChaqueJournal([&](Database& autre, bool) {
    static Database* ailleurs;
    ailleurs = &autre;
    auto* d = Screens::get<Lexoj11U>();
    d->Dewey10->setText(QStringLiteral("123456789"));
    d->Libelle10->setText(QStringLiteral("Logique"));
    // The other desk writes as this one's write transaction is about to begin.
    sqlite3_trace_v2(
        core::db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void*, void* st, void*) {
          if (ailleurs && QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(st))).startsWith("BEGIN"))
            std::exchange(ailleurs, nullptr)
                ->exec(QStringLiteral("INSERT INTO classif (No_int_dewey, Dewey, Libelle) VALUES (7, '123456789', "
                                      "'Logique')"));
          return 0;
        },
        nullptr);
    d->Valider_Click();
    sqlite3_trace_v2(core::db().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(ailleurs, nullptr);
    EXPECT_EQ(compte("classif"), 1);
    EXPECT_TRUE(Screens::isLoaded<Lexoj11U>());
  });
}

}  // namespace
