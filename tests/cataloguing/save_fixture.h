/*
 * Resets the cataloguing and shell globals around each test, opens the document editor in creation
 * or modification, types a full book across the main page and the Lexoj11A page, and reads stored
 * rows back through small SQL helpers. Every global the save reads is set in SetUp because these
 * values outlive a single test. A value left behind, such as a nonzero Rejet or a step hook, would
 * change the next save. The notice display hook is replaced by one that appends each context to
 * notices, so tests can check which notices a save asked for without showing any. modifier closes
 * the editor and sets mode and number before reopening through ouvrir.
 */
#pragma once
// What the transfer and save tests share: an editor opened on a fresh catalogue, the boxes
// filled as a librarian fills them, and reads of the rows the save leaves.

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "cataloguing/save.h"
#include "cataloguing/state.h"
#include "cataloguing/transfer.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/settings.h"
#include "fixture.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

namespace savetest {

using cataloguing::Lexoj11;
using cataloguing::Lexoj11A;
using cataloguing::Lexoj11B;
using platform::ui::Screens;

class SaveTest : public testsupport::DbTest {
 protected:
  // DbTest::SetUp runs first because dir, read below for the data directory, belongs to that base.
  void SetUp() override {
    DbTest::SetUp();
    using namespace cataloguing;
    shell::InitFaite = QStringLiteral("O");
    shell::EtatMotPasse = QStringLiteral("O");
    shell::ModeDocument = QStringLiteral("C");
    core::TitreMessages = QStringLiteral("LEXORA Pro 4.0");
    // The save's files land in the fixture's directory, which the free-text tests read through
    // dataPath.
    core::RepertoireDonnees = dir.path() + QStringLiteral("/");
    core::Nbrechcar = 6;
    // Starts at 0; after the first creation the tests expect it to be 1.
    core::NoLivreCourant = 0;
    ContexteChoix = 0;
    EtatTexteLibre = QStringLiteral("0");
    NomFichierImage.clear();
    Duplication = QStringLiteral("N");
    NbAutresTitres = 0;
    Rejet = 0;
    // The hooks are emptied rather than kept, so a throwing step hook from one test cannot fire in
    // the next.
    ValeursConservees = {};
    MontrerNoticeOrigine = {};
    CacherNoticeOrigine = {};
    CrochetEtapeEnregistrement = {};
    // The lambda captures this, so it must not outlive the fixture; TearDown empties it before
    // DbTest::TearDown.
    AfficherNoticeDocument = [this](int contexte) { notices << contexte; };
  }
  // The hooks are emptied first: one captures this, and a step hook may throw.
  void TearDown() override {
    using namespace cataloguing;
    AfficherNoticeDocument = {};
    CrochetEtapeEnregistrement = {};
    MontrerNoticeOrigine = {};
    CacherNoticeOrigine = {};
    NbAutresTitres = 0;
    shell::InitFaite.clear();
    shell::EtatMotPasse.clear();
    DbTest::TearDown();
  }


 public:
  // The editor in creation (or, after modifier(), modification) for the edition `langue`.
  Lexoj11* ouvrir(const char* langue = "3") {
    // Langue is set before the screen is shown. The role names typed later must match the edition:
    // "Author" with "3", "Auteur" with "1".
    core::Langue = QString::fromLatin1(langue);
    return Screens::show<Lexoj11>();
  }
  Lexoj11* modifier(long long no, const char* langue = "3") {
    // Any open editor is closed before the mode and number change, so the one ouvrir shows is
    // opened with both already set.
    cataloguing::FermerEcransEditeur();
    shell::ModeDocument = QStringLiteral("M");
    core::NoLivreCourant = no;
    return ouvrir(langue);
  }
  // Looked up on each call rather than stored, since tests close and reopen the editor between
  // saves.
  Lexoj11* p() { return Screens::get<Lexoj11>(); }
  Lexoj11A* a() { return Screens::get<Lexoj11A>(); }
  Lexoj11B* b() { return Screens::get<Lexoj11B>(); }
  // Role text is typed as shown; the save turns it into a stored code, as when "Author of
  // Introduction" becomes "P" in the tests.
  void auteur(int n, const QString& nom, const QString& role) {
    p()->auteur(n)->setTexte(nom);
    p()->codeAuteur(n)->setTexte(role);
  }
  // OK on the main page; true when the save went through.
  bool enregistrer() {
    // Success is read from the global Rejet after the click. A step made to throw leaves it
    // nonzero, and this returns false.
    p()->Enregistrer_Click();
    return cataloguing::Rejet == 0;
  }

  // A book with every heading, typed in the English editor.
  void saisirLivre() {
    p()->Titrepropre->setText(QStringLiteral("Le Rouge et le Noir"));
    p()->Stitre1->setText(QStringLiteral("Chronique de 1830"));
    p()->Stitre2->setText(QStringLiteral("Roman"));
    auteur(1, QStringLiteral("Stendhal"), QStringLiteral("Author"));
    auteur(2, QStringLiteral("Martineau, Henri"), QStringLiteral("Author of Introduction"));
    p()->Editeur->setTexte(QStringLiteral("Gallimard"));
    p()->Editeur2->setTexte(QStringLiteral("LA DECOUVERTE"));
    p()->Collection->setTexte(QStringLiteral("Folio classique"));
    p()->NumCollection->setText(QStringLiteral("3886"));
    p()->Matiere1->setTexte(QStringLiteral("Roman psychologique"));
    p()->Matiere2->setTexte(QStringLiteral("Restauration"));
    // The bar code, ISBN, class code, Dewey number, place and owner are typed on the second page.
    Lexoj11A* l = a();
    l->CodeBarre->setText(QStringLiteral("42"));
    l->ISBN->setText(QStringLiteral("2070409836"));
    l->Cote->setText(QStringLiteral("STE"));
    // The class code box takes the code and its label in one string: "ROMRoman" is filed as code
    // ROM with label Roman.
    l->CodeGenre->setTexte(QStringLiteral("ROMRoman"));
    l->Dewey1->setTexte(QStringLiteral("843.7"));
    l->Localisation->setTexte(QStringLiteral("R1"));
    l->Propriete_autre->setChecked(true);
    l->Don->setText(QStringLiteral("M"));
    // Typed day first; the save stores it year first, as the first creation test checks.
    l->Date_acquis->setText(QStringLiteral("02/01/2026"));
  }

  // Values are bound to the ? marks through params; only table and column names are pasted into
  // the SQL text.
  QVariant val(const QString& sql, const QVariantList& params = {}) { return core::db().scalar(sql, params); }
  // col is pasted inside double quotes, so it must be a column name with no quote in it. The
  // result is the stored value, often padded with blanks.
  QString livre(long long no, const char* col) {
    return val(QStringLiteral("SELECT \"%1\" FROM \"Livre\" WHERE \"No_int_livre\" = ?").arg(QString::fromUtf8(col)),
               {no})
        .toString();
  }
  // where is pasted as is, so callers bind its values through params; the default clause counts
  // every row.
  int compte(const QString& table, const QString& where = QStringLiteral("1 = 1"), const QVariantList& params = {}) {
    return val(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where), params).toInt();
  }
  // Rows of a query, each its columns joined by "|".
  QStringList lignes(const QString& sql, const QVariantList& params = {}) {
    core::Recordset r = core::db().query(sql, params);
    QStringList out;
    // Each value goes through QVariant::toString, so a NULL field becomes an empty column, for
    // example "a||c".
    for (int i = 0; i < r.count(); ++i) {
      r.moveTo(i);
      QStringList cols;
      for (int c = 0; c < r.fieldCount(); ++c) cols << r.field(c).toString();
      out << cols.join(QLatin1Char('|'));
    }
    return out;
  }
  // Every row of every table, with its rowid: two equal dumps are the same database.
  QString dump() {
    QString out;
    // rowid is part of each line, so a row deleted and filed again with the same values still
    // changes the dump.
    for (const char* t : core::kTables)
      out += QString::fromUtf8(t) + QLatin1Char('\n') +
             lignes(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(t)))
                 .join(QLatin1Char('\n')) +
             QLatin1Char('\n');
    return out;
  }

  // Filled in call order by the hook SetUp installs.
  QList<int> notices;  // contexts of the notices the save showed
};

}  // namespace savetest
