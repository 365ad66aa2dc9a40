/*
 * Sets up the circulation desk tests: SetUp resets the shared loan settings and the open member
 * before each test, and the membre and document helpers write rows straight into adher, Livre and
 * the title index. guichet picks the edition through core::Langue and then shows the desk. saisir
 * and preter fill the member field or the document field and press its button. valeur, nombre,
 * livre and instantane read the database back, so tests can compare the state before and after.
 */
#pragma once
// The desk's test fixture: members and documents written as their own screens write them,
// the desk loaded in the edition asked for, and a look at the rows a loan or return leaves.

#include "circulation/lexoj21.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "fixture.h"
#include "platform/clock/clock.h"
#include "platform/ui/screens.h"

namespace desktest {

using circulation::Lexoj21;
using platform::ui::Screens;

class DeskTest : public testsupport::DbTest {
 protected:
  // The base SetUp runs first and prepares the database, and only then are these globals reset. A
  // value changed by one test therefore never reaches the next one.
  void SetUp() override {
    testsupport::DbTest::SetUp();
    core::DureePret1 = QStringLiteral("21");
    // No zero padding by default. The test that checks padding sets Nbzeraut to "8" itself.
    core::Nbzeraut.clear();
    core::FiltreSupport = 0;
    core::FiltreFonds = 0;
    // Zero means no member is open, so the desk starts in its card state.
    circulation::NoAdherentOuvert = 0;
  }

  // The comparison keys are built from the untrimmed name and first name, on 20 and 10 characters.
  // The counters start at 0, so the member shows "B  0 … V  0".
  void membre(long long no, const QString& nom, const QString& prenom, const QString& carte,
              const QString& type = QStringLiteral("A")) {
    core::AjouterLigne(QStringLiteral("adher"), {{"no_int_adher", no},
                                                {"Typadher", type},
                                                {"CodeBarre", core::Pad(carte, 20)},
                                                {"NomAdher", core::Pad(nom, 50)},
                                                {"Prénomadher", core::Pad(prenom, 30)},
                                                {"NomAdherComp", core::CalculerComp(nom, 20, 0)},
                                                {"Prénom_Comp", core::CalculerComp(prenom, 10, 0)},
                                                {"Message", core::Pad(QString(), 50)},
                                                {"NbDocEmprunt", 0},
                                                {"NbDocReserv", 0}});
  }

  // A document as the editor writes it: fixed-width texts, the circulation columns empty.
  void document(long long no, const QString& titre, const QString& auteur, const QString& code,
                const QString& support = QStringLiteral("L"), const QString& dispo = QStringLiteral("1")) {
    core::AjouterLigne(QStringLiteral("Livre"), {{"No_int_livre", no},
                                                {"codbarre", core::Pad(code, 13)},
                                                {"titre", core::Pad(titre, 60)},
                                                {"Auteur1", core::Pad(auteur, 50)},
                                                {"support", support},
                                                {"Section", QStringLiteral("A")},
                                                {"codegenre", QStringLiteral("ROM")},
                                                {"Dewey", core::Pad(QString(), 9)},
                                                {"DuréeMaxPret", QStringLiteral("  ")},
                                                {"Observation", core::Pad(QString(), 50)},
                                                {"dispo", dispo}});
    // Title searches read cllti, not Livre. Adrliv points back to No_int_livre, so each document
    // must also have this row to be found by title.
    core::AjouterLigne(QStringLiteral("cllti"), {{"titre", core::CalculerComp(titre, 60, 1)},
                                                {"auteur", core::CalculerComp(auteur, 20, 0)},
                                                {"codetit", QStringLiteral(" ")},
                                                {"NoStit", QStringLiteral("0")},
                                                {"Adrliv", no}});
  }

  Lexoj21* guichet(const QString& langue = QStringLiteral("3")) {
    // Langue is set before the screen is shown, so it opens with that edition's captions, for
    // example "1" for the French ones.
    core::Langue = langue;
    return Screens::show<Lexoj21>();
  }
  // Types an entry into a field and validates it with its "Entrée" button.
  void saisir(Lexoj21* d, const QString& texte) {
    d->Cb_Adher_Doc->setText(texte);
    d->Entree1_Click();
  }
  // The document field's counterpart of saisir. It is used once a member is open and Cb_Doc is
  // enabled.
  void preter(Lexoj21* d, const QString& texte) {
    d->Cb_Doc->setText(texte);
    d->Entree2_Click();
  }

  QVariant valeur(const QString& sql, const QVariantList& p = {}) { return core::db().scalar(sql, p); }
  // A missing row or a NULL converts to 0.
  long long nombre(const QString& sql, const QVariantList& p = {}) { return valeur(sql, p).toLongLong(); }
  // The column name is put straight into the SQL. A name with accents, such as "DuréeMaxPret",
  // needs fromUtf8.
  QString livre(long long no, const char* champ) {
    return valeur(QStringLiteral("SELECT \"%1\" FROM Livre WHERE No_int_livre = ?").arg(QString::fromUtf8(champ)), {no})
        .toString();
  }
  // Every row of the circulation tables, as text: what a refused or failed operation must leave.
  QString instantane() {
    QString s;
    for (const char* t : {"Livre", "Pret", "AdherDoc", "adher", "reservation", "statistiques", "stat_fonds"}) {
      // Rows come in rowid order, so two snapshots of the same unchanged tables give the same
      // text.
      core::Recordset r = core::db().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(t)));
      for (int i = 0; i < r.count(); ++i) {
        r.moveTo(i);
        // A '|' after every field, even an empty one, keeps the columns aligned, so a changed
        // blank still shows up.
        for (int c = 0; c < r.fieldCount(); ++c) s += r.field(c).toString() + QLatin1Char('|');
        s += QLatin1Char('\n');
      }
    }
    return s;
  }
};

}  // namespace desktest
