// Titles typed with French typography: narrow no-break spaces and the modifier letter apostrophe
// of UTF-8 records go out through both byte exports as Windows-1252 holds them and come back from
// the exchange file findable by what a keyboard types; a title opening with « is found by its
// first word once a catalogue keyed before is keyed again at its open.

#include <QDir>
#include <QFile>

#include "exchange/export.h"
#include "exchange/export_rows.h"
#include "exchange/import_run.h"
#include "maintenance/rebuild.h"
#include "search_fixture.h"

using namespace searchtest;
using search::Rechdoc;
using Portee = search::DemandeExport::Portee;

namespace {

class FrenchTypographyTest : public SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    core::Langue = QStringLiteral("1");
    core::RepertoireDonnees = QDir(dir.path()).path() + QLatin1Char('/');
    exchange::NbExportes = -1;
    exchange::ExportConfirme.clear();
    exchange::NoLigneFichier = 0;
  }

  // The whole catalogue through the export screen to `destination`, its file named `nom`.
  void exporter(QRadioButton* exchange::Export::*destination, const QString& nom) {
    dialogs.clear();
    exchange::OuvrirExport({Portee::Catalogue, 0, {}});
    auto* e = Screens::get<exchange::Export>();
    (e->*destination)->click();
    e->NomFichier->setText(dataPath(nom));
    e->Valider2_Click();
  }

  QByteArray lire(const QString& nom) {
    QFile f(dataPath(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(FrenchTypographyTest, NarrowSpacesAndModifierApostrophesSurviveTheExportAndAreFoundAgain) {
  const long long vents = document({.titre = QString::fromUtf8("Vents\u202Fdu large\u202F!")});
  const long long hiver = document({.titre = QString::fromUtf8("Lʼhiver à Saint\u2011Flour")});
  ASSERT_EQ(core::CompteurLivres, 2);

  // Nothing to say at the end: every character had a Windows-1252 form.
  exporter(&exchange::Export::Works3, QStringLiteral("Lexorium.txt"));
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
  const QByteArray texte = lire(QStringLiteral("Lexorium.txt"));
  EXPECT_TRUE(texte.contains("Vents\xA0" "du large\xA0!;")) << texte.toStdString();
  EXPECT_TRUE(texte.contains("L\x92hiver \xE0 Saint-Flour;")) << texte.toStdString();

  exporter(&exchange::Export::Lexora, QStringLiteral("Lexorium.dat"));
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
  const QByteArray fichier = lire(QStringLiteral("Lexorium.dat"));
  ASSERT_EQ(fichier.size(), 2 * exchange::kLongueurFiche);
  EXPECT_EQ(fichier.count('?'), 0);

  ASSERT_FALSE(exchange::ImporterFichierEchange(dataPath("Lexorium.dat"), false, false, {}).annule);
  ASSERT_EQ(core::CompteurLivres, 4);
  EXPECT_EQ(core::RTrim(core::db().scalar("SELECT titre FROM Livre WHERE No_int_livre = 3").toString()),
            QString::fromUtf8("Vents du large !"));
  EXPECT_EQ(core::RTrim(core::db().scalar("SELECT titre FROM Livre WHERE No_int_livre = 4").toString()),
            QString::fromUtf8("L’hiver à Saint-Flour"));
  using V = std::vector<long long>;
  EXPECT_EQ(trouves(&Rechdoc::Titre, QStringLiteral("vents du large")), (V{vents, 3}));
  // In key order: the hyphen of the copy sorts before the Unicode hyphen it stands for.
  EXPECT_EQ(trouves(&Rechdoc::Titre, QStringLiteral("l'hiver")), (V{4, hiver}));
  EXPECT_EQ(trouves(&Rechdoc::Mot_titre, QStringLiteral("du large")), (V{vents, 3}));
}

// What still has no Windows-1252 form is counted, and named by document and field, in the end
// message of either export; past twenty documents the others are counted.
TEST_F(FrenchTypographyTest, WhatHasNoWindowsFormIsNamedInTheEndMessage) {
  document({.titre = QString::fromUtf8("Война и мир"), .auteur = QString::fromUtf8("Толстой, Лев")});
  document({.titre = QStringLiteral("Sans souci")});
  exporter(&exchange::Export::Lexora, QStringLiteral("Lexorium.dat"));
  EXPECT_EQ(dialogs.messages().join('\n').toStdString(),
            std::string("Caractères absents du jeu de caractères Windows remplacés : 19 (0 par leur lettre de "
                              "base, 19 par « ? »).\nSans équivalent, écrits « ? » :\nn° 1 « Война и мир » : titre, "
                              "Auteur1"));
  core::Langue = QStringLiteral("3");
  exporter(&exchange::Export::Works3, QStringLiteral("Lexorium.txt"));
  EXPECT_EQ(dialogs.messages().join('\n').toStdString(),
            std::string("Characters missing from the Windows character set replaced: 19 (0 by their base letter, "
                              "19 by \"?\").\nWith no equivalent, written as \"?\":\nno. 1 \"Война и мир\": TITLE 1, "
                              "AUTHOR 1"));

  exchange::PertesExport pertes;
  exchange::DocumentExporte d;
  pertes.remplaces.questionMarks = 22;
  for (d.numero = 1; d.numero <= 22; ++d.numero) pertes.noter(d, {QStringLiteral("titre")});
  const QStringList lignes = pertes.message().split('\n');
  ASSERT_EQ(lignes.size(), 2 + 20 + 1);
  EXPECT_EQ(lignes.back(), QStringLiteral("and 2 more documents."));
}

// A catalogue keyed by version 3 of the keys kept the opening mark in its title keys; its first
// open keys them again, and the title is found by its first word.
TEST_F(FrenchTypographyTest, ATitleOpeningWithAMarkIsKeyedAgainInACatalogueKeyedBefore) {
  const long long brumes = document({.titre = QString::fromUtf8("«\u202FLes brumes du matin\u202F»")});
  core::db().exec(QStringLiteral("UPDATE cllti SET titre = ? WHERE Adrliv = ?"),
                  {core::Pad(QString::fromUtf8("«\u202FLES BRUMES DU MATIN\u202F»"), 60), brumes});
  core::db().exec(QStringLiteral("PRAGMA user_version = 3"));
  EXPECT_EQ(trouves(&Rechdoc::Titre, QStringLiteral("les brumes")), std::vector<long long>{});

  maintenance::MettreAJourClesAuDemarrage();
  EXPECT_EQ(core::RTrim(core::db().scalar("SELECT titre FROM cllti WHERE Adrliv = ?", {brumes}).toString()),
            QString::fromUtf8("BRUMES DU MATIN »"));
  EXPECT_EQ(trouves(&Rechdoc::Titre, QStringLiteral("les brumes")), std::vector<long long>{brumes});
}

}  // namespace
