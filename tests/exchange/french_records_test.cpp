// Records as French publishers and union catalogues write them, through the import screen, then
// found by what a librarian types on her keyboard: the apostrophe she types for the typographic
// one, plain blanks for the narrow no-break spaces, "th" for thorn, plain letters for the
// accents of a record written in ISO 8859-1 that did not say so. Then the same catalogue as an
// older program keyed it, opened: its keys made again, the same searches find the same records.

#include <QFile>

#include "exchange/import.h"
#include "exchange/import_run.h"
#include "iso2709.h"
#include "maintenance/rebuild.h"
#include "search/rechdoc.h"
#include "search_fixture.h"
#include "shell/targets.h"

using namespace searchtest;
using search::Rechdoc;
using testiso::champ100;
using testiso::notice;
using testiso::sf;

namespace {


QByteArray utf8(const char16_t* texte) { return QString::fromUtf16(texte).toUtf8(); }

class FrenchRecordsTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    shell::DefinirCible(shell::Cible::Gestion, [] {});
  }
  void TearDown() override {
    shell::DefinirCible(shell::Cible::Gestion, {});
    exchange::NomFichierImport.clear();
    SearchTest::TearDown();
  }

  // The four records, imported through the screen as a librarian runs it; returns its end message.
  QString importer() {
    // ISO 5426, declared basic Latin: the typographic apostrophe is B9.
    const QByteArray autan = notice({{"100", champ100("01")},
                                     {"200", "1 " + sf('a', "Vent d\xB9" "autan sur Toulouse") + sf('e', "r\xC2" "ecit")},
                                     {"700", " 1" + sf('a', "Caban\xC1" "es") + sf('b', "Jeanne")},
                                     {"210", "  " + sf('c', "Privat")},
                                     {"606", "  " + sf('a', "Autan (vent)")}});
    // ISO 8859-1 from a system that declared basic Latin only.
    const QByteArray ecluses = notice({{"100", champ100("01")},
                                       {"200", "1 " + sf('a', "M\xE9moires d'un \xE9" "clusier \xE0 Besan\xE7on")},
                                       {"700", " 1" + sf('a', "G\xE9rard") + sf('b', "H\xE9l\xE8ne")},
                                       {"210", "  " + sf('a', "Besan\xE7on") + sf('c', "\xC9" "ditions du Doubs")},
                                       {"606", "  " + sf('a', "Canaux") + sf('y', "Franche-Comt\xE9")}});
    // UTF-8 with the French typography: U+2019, narrow no-break spaces, a no-break space.
    const QByteArray ecume =
        notice({{"100", champ100("50")},
                {"200", "1 " + sf('a', utf8(u"L’écume des jours")) +
                            sf('e', utf8(u"roman\u202F: deux ponctuations\u202F; une\u00A0histoire"))},
                {"700", " 1" + sf('a', "Vian") + sf('b', "Boris")},
                {"210", "  " + sf('c', "Pauvert")},
                {"606", "  " + sf('a', utf8(u"Vents\u202Fdu\u202Fsud\u202F: récits"))}});
    // ISO 5426 without field 100: thorn, ae, eth and marks, every byte one the set assigns.
    const QByteArray thaettir = notice({{"200", "1 " + sf('a', "\xEC\xF1ttir \xC2ur s\xC8ogu \xC2Islands")},
                                        {"700", " 1" + sf('a', "Gu\xF3mundsson") + sf('b', "J\xC2on")},
                                        {"606", "  " + sf('a', "Islande") + sf('x', "Histoire")}});
    const QString chemin = dataPath("notices.mrc");
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(autan + ecluses + ecume + thaettir);
    f.close();

    auto* e = Screens::show<exchange::Import>();
    e->Unimarc->setChecked(true);
    exchange::NomFichierImport = chemin;
    dialogs.answer(platform::ui::Answer::Ok);
    e->OK_Click();
    return dialogs.log.isEmpty() ? QString() : dialogs.log.back().text;
  }

  std::vector<long long> trouves(QRadioButton* Rechdoc::*critere, const char16_t* tape) {
    return SearchTest::trouves(critere, QString::fromUtf16(tape));
  }

  // Title, word, author, subject and publisher searches typed with a keyboard: each finds its
  // record, and that record only.
  void chercherChacun() {
    using V = std::vector<long long>;
    const struct {
      QRadioButton* Rechdoc::*critere;
      const char16_t* tape;
      V attendu;
    } cas[] = {
        {&Rechdoc::Titre, u"vent d'autan", {1}},
        {&Rechdoc::Titre, u"memoires d'un eclusier", {2}},
        {&Rechdoc::Titre, u"l'ecume des jours", {3}},
        {&Rechdoc::Titre, u"thaettir", {4}},
        {&Rechdoc::Mot_titre, u"eclusier a besancon", {2}},
        {&Rechdoc::Mot_titre, u"deux ponctuations ;", {3}},
        {&Rechdoc::Mot_titre, u"une histoire", {3}},
        {&Rechdoc::Mot_titre, u"sogu islands", {4}},
        {&Rechdoc::AuteurSel, u"cabanes", {1}},
        {&Rechdoc::AuteurSel, u"gerard, helene", {2}},
        {&Rechdoc::AuteurSel, u"vian", {3}},
        {&Rechdoc::AuteurSel, u"gudmundsson", {4}},
        {&Rechdoc::Matiere, u"autan", {1}},
        {&Rechdoc::Matiere, u"canaux :franche-comte", {2}},
        {&Rechdoc::Matiere, u"vents du sud", {3}},
        {&Rechdoc::Matiere, u"vents du sud : recits", {3}},
        {&Rechdoc::Matiere, u"islande :histoire", {4}},
        {&Rechdoc::Editeur, u"editions du doubs", {2}},
    };
    for (const auto& c : cas) EXPECT_EQ(trouves(c.critere, c.tape), c.attendu) << QString::fromUtf16(c.tape).toStdString();
  }

  static QString valeur(const QString& sql) { return core::db().scalar(sql).toString(); }
};

TEST_F(FrenchRecordsTest, ImportedRecordsAreFoundByWhatTheKeyboardTypes) {
  EXPECT_EQ(importer(), QString::fromUtf16(u" 4 import documents successful from inside number 1\n"
                                          u"Records read as UTF-8: 1\n"
                                          u"Records not declared as Unicode, read as Windows-1252: 1\n"
                                          u"Records with no character set declared, read as ISO 5426 by their letters: 2\n"
                                          u"  document 1 (record 1): Vent d’autan sur Toulouse\n"
                                          u"  document 4 (record 4): Þættir úr sögu Íslands\n"
                                          u"Records skipped: 0"));
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM Livre WHERE No_int_livre = 1"), QString::fromUtf16(u"Vent d’autan sur Toulouse"));
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM Livre WHERE No_int_livre = 2"),
            QString::fromUtf16(u"Mémoires d'un éclusier à Besançon"));
  EXPECT_EQ(valeur("SELECT rtrim(Auteur1) FROM Livre WHERE No_int_livre = 2"), QString::fromUtf16(u"Gérard, Hélène"));
  EXPECT_EQ(valeur("SELECT rtrim(editeur) FROM Livre WHERE No_int_livre = 2"), QString::fromUtf16(u"Éditions du Doubs"));
  // The spaces of French typography are stored as blanks.
  EXPECT_EQ(valeur("SELECT rtrim(Stitre1) FROM Livre WHERE No_int_livre = 3"),
            QString::fromUtf16(u"roman : deux ponctuations ; une histoire"));
  EXPECT_EQ(valeur("SELECT rtrim(vedette) FROM \"Matière\" WHERE vedette LIKE 'Vents%'"),
            QString::fromUtf16(u"Vents du sud : récits"));
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM Livre WHERE No_int_livre = 4"), QString::fromUtf16(u"Þættir úr sögu Íslands"));
  // Þættir files under T, among the plain letters; L’écume under E, its article dropped.
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM cllti WHERE Adrliv = 4"), "THAETTIR UR SOGU ISLANDS");
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM cllti WHERE Adrliv = 3 AND codetit = ' '"), "ECUME DES JOURS");
  chercherChacun();
}

TEST_F(FrenchRecordsTest, AnOlderCatalogueIsKeyedAgainAtItsOpenAndFindsThemToo) {
  importer();
  // As the older program left them: the narrow spaces stored as they came, and every key with
  // the typographic apostrophe, the spaces, thorn and eth kept as they were.
  const QString vedette = QString::fromUtf16(u"Vents\u202Fdu\u202Fsud\u202F: récits");
  for (const auto& [sql, valeurs] : std::initializer_list<std::pair<const char*, QVariantList>>{
           {"UPDATE \"Matière\" SET vedette = ?, MATCOMP = ? WHERE vedette LIKE 'Vents%'",
            {core::Pad(vedette, 70), QString::fromUtf16(u"VENTS\u202FDU\u202FSUD\u202F: RECIT")}},
           {"UPDATE cllti SET titre = ? WHERE Adrliv = 1", {core::Pad(QString::fromUtf16(u"VENT D’AUTAN SUR TOULOUSE"), 60)}},
           {"UPDATE cllti SET titre = ? WHERE Adrliv = 3 AND codetit = ' '",
            {core::Pad(QString::fromUtf16(u"L’ECUME DES JOURS"), 60)}},
           {"UPDATE cllti SET titre = ? WHERE Adrliv = 4", {core::Pad(QString::fromUtf16(u"ÞAETTIR UR SOGU ISLANDS"), 60)}},
           {"UPDATE Auteur SET auteurcomp = ? WHERE auteur LIKE 'Gu%'",
            {core::Pad(QString::fromUtf16(u"GUÐMUNDSSON, JON"), 20)}},
           {"UPDATE cllma SET titre = ? WHERE no_livre = 4", {QString::fromUtf16(u"ÞAETTIR UR SOGU ISLANDS")}},
           {"PRAGMA user_version = 2", {}}})
    core::db().exec(QString::fromUtf8(sql), valeurs);
  // Not found as they stand.
  EXPECT_EQ(trouves(&Rechdoc::Titre, u"thaettir"), std::vector<long long>{});
  EXPECT_EQ(trouves(&Rechdoc::Titre, u"l'ecume des jours"), std::vector<long long>{});
  ASSERT_TRUE(maintenance::ClesAnciennes());

  maintenance::MettreAJourClesAuDemarrage();
  EXPECT_FALSE(maintenance::ClesAnciennes());
  EXPECT_EQ(core::db().scalar("PRAGMA user_version").toInt(), core::kVersionCles);
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM cllti WHERE Adrliv = 1"), "VENT D AUTAN SUR TOULOUSE");
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM cllti WHERE Adrliv = 4"), "THAETTIR UR SOGU ISLANDS");
  EXPECT_EQ(valeur("SELECT rtrim(auteurcomp) FROM Auteur WHERE auteur LIKE 'Gu%'"), "GUDMUNDSSON, JON");
  EXPECT_EQ(valeur("SELECT MATCOMP FROM \"Matière\" WHERE vedette LIKE 'Vents%'"), "VENTS DU SUD : RECIT");
  EXPECT_EQ(valeur("SELECT titre FROM cllma WHERE no_livre = 4"), core::Pad("THAETTIR UR SOGU ISLANDS", 30));
  // The stored texts stay as they were.
  EXPECT_EQ(valeur("SELECT rtrim(vedette) FROM \"Matière\" WHERE vedette LIKE 'Vents%'"), vedette);
  chercherChacun();
}

}  // namespace
