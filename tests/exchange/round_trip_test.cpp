// A catalogue made from a union catalogue's UNIMARC file, in UTF-8 with letters of many
// languages, and a few documents typed with every field filled, goes through the exchange
// file and comes back as it was: the letters Windows-1252 lacks come back as their base
// letters, never as "?" where they have one; the only other changes are the format's own, the
// "A" of a blank first author and the series cut to 30 characters.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>

#include "core/database.h"
#include "core/settings.h"
#include "core/text.h"
#include "exchange/export.h"
#include "exchange/import_run.h"
#include "fixture.h"
#include "iso2709.h"
#include "platform/ui/screens.h"
#include "search/state.h"

using namespace exchange;
using testiso::champ100;
using testiso::notice;
using testiso::sf;

namespace {

// Records as a download service sends them, Unicode declared.
QByteArray fichierUnimarc() {
  // Each record gets field 100 declaring set "50" as its first field, ahead of the fields given,
  // so every record in this file declares Unicode; `notice` then builds the directory offsets in
  // that order.
  const auto n = [](std::vector<std::pair<QByteArray, QByteArray>> champs) {
    champs.insert(champs.begin(), {"100", champ100("50")});
    return notice(champs);
  };
  return n({{"010", "  " + sf('a', "5020100016") + sf('d', "12 rub.")},
            {"200", "1 " + sf('a', "Etnografičeskoe obozrenie") + sf('e', "žurnal")},
            {"205", "  " + sf('a', "2e")},
            {"210", "  " + sf('a', "Moskva") + sf('c', "Nauka") + sf('d', "1991")},
            {"215", "  " + sf('a', "318 p.") + sf('d', "24 cm")},
            {"225", "2 " + sf('a', "Biblioteka etnografičeskogo obozrenija") + sf('v', "3")},
            {"606", "  " + sf('a', "Etnografija") + sf('y', "Rossija") + sf('z', "19e siècle")},
            {"676", "  " + sf('a', "390.0947")},
            {"700", " 1" + sf('a', "Zelenin") + sf('b', "Dmitrij Konstantinovič") + sf('4', "070")}}) +
         n({{"200", "1 " + sf('a', "Dvořák") + sf('e', "život a dílo")},
            {"210", "  " + sf('a', "Praha") + sf('c', "Supraphon") + sf('d', "1941")},
            {"700", " 1" + sf('a', "Šourek") + sf('b', "Otakar")},
            {"606", "  " + sf('a', "Dvořák, Antonín") + sf('x', "Biographie")}}) +
         n({{"200", "1 " + sf('a', "Şiirler")},
            {"210", "  " + sf('a', "İstanbul") + sf('c', "Yapı Kredi Yayınları") + sf('d', "2002")},
            {"700", " 1" + sf('a', "Hikmet") + sf('b', "Nâzım")}}) +
         n({{"200", "1 " + sf('a', "Na Drini ćuprija")},
            {"210", "  " + sf('a', "Beograd") + sf('c', "Prosveta")},
            {"700", " 1" + sf('a', "Andrić") + sf('b', "Ivo")},
            {"701", " 1" + sf('a', "Đorđević") + sf('b', "Milan") + sf('4', "730")}}) +
         n({{"200", "1 " + sf('a', "Pan Tadeusz")},
            {"210", "  " + sf('a', "Wrocław") + sf('c', "Ossolineum")},
            {"700", " 1" + sf('a', "Mickiewicz") + sf('b', "Adam")},
            {"701", " 1" + sf('a', "Łukasiewicz") + sf('b', "Jan") + sf('4', "440")}}) +
         n({{"200", "1 " + sf('a', "Số đỏ")}, {"700", " 1" + sf('a', "Vũ") + sf('b', "Trọng Phụng")}}) +
         n({{"200", "1 " + sf('a', "Ħal Saflieni")}, {"606", "  " + sf('a', "Malte") + sf('x', "Préhistoire")}}) +
         n({{"200", "1 " + sf('a', "Het ĳs") + sf('e', "Œuvres – “choix”")},
            {"700", " 1" + sf('a', "Ångström") + sf('b', "Anders")}}) +
         n({{"200", "1 " + sf('a', "Война и мир")}, {"700", " 1" + sf('a', "Tolstoj") + sf('b', "Lev")}});
}

// The letters of the fixture Windows-1252 lacks, and what the file carries instead.
const QHash<QChar, QString>& repli() {
  // Built once, on the first call, as a function-local static. It pairs each letter of `de` with
  // the letter at the same index of `vers`, so both strings must stay the same length: 21 letters
  // each. "ố" maps to "ô" rather than "o" because Windows-1252 has ô.
  static const QHash<QChar, QString> r = [] {
    QHash<QChar, QString> h;
    const QString de = QString::fromUtf8("čřćĐđŁłŞşİıốỏũọụĦČůňě"), vers = QString::fromUtf8("crcDdLlSsIiôououHCune");
    for (qsizetype i = 0; i < de.size(); ++i) h.insert(de[i], QString(vers[i]));
    h.insert(QChar(0x0133), QStringLiteral("ij"));
    // The letters of "Война и мир" have no base letter to fall back on, so each maps to "?". The
    // blank is not in the string and is kept, which leaves nine "?" in the title.
    for (QChar c : QString::fromUtf8("Войнамир")) h.insert(c, QStringLiteral("?"));
    return h;
  }();
  return r;
}

// Folds a value the way the export should have: each UTF-16 unit is looked up in `repli` and kept
// unchanged when absent. For example, "Đorđević" becomes "Dordevic".
QString replier(const QString& s) {
  QString r;
  for (QChar c : s) r += repli().value(c, QString(c));
  return r;
}

// Every column of Livre the exchange record carries.
const QStringList kColonnes = {
    "codbarre", "ISBN", "titre", "ExtTitre", "Ext2_Titre", "Stitre1", "Stitre2", "Auteur1", "CodeAuteur1",
    "Auteur2", "CodeAuteur2", "Auteur3", "CodeAuteur3", "Auteur4", "CodeAuteur4", "Auteur5", "CodeAuteur5",
    "Mention", "Mention_2", "année", "Ext_année", "lieu", "editeur", "Lieu2", "Editeur2", "Cote", "Ext_Cote2",
    "CoteNo3", "numcollec", "Collection", "Dewey", "codegenre", "illustrat", "Matière1", "matière2", "Matière3",
    "Matière4", "Notes", "DateAcquis", "PrixLivre", "NBREPAGES", "Ext_Nbpage", "frmat", "Lieustock",
    "DuréeMaxPret", "Observation", "Vitesse", "support", "Section", "Inventaire"};

// Each test starts from the database fixture with English-language globals and the data directory
// pointed at the fixture's temporary directory.
class AllerRetourTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    testsupport::DbTest::SetUp();
    // The end messages below are matched word for word, so they depend on the language set here.
    core::Langue = QStringLiteral("3");
    // File names are appended straight onto this path, hence the trailing slash.
    core::RepertoireDonnees = QDir(dir.path()).path() + QLatin1Char('/');
    // Export globals are reset so that a count or confirmation left by an earlier test cannot
    // satisfy this one.
    NbExportes = -1;
    ExportConfirme.clear();
  }

  // A document typed in the editor, every field the record carries filled to its width.
  void documentComplet(const QString& titre, const QString& auteur1) {
    // The new document takes the number after the current counter, as the editor would. This works
    // only while `CompteurLivres` matches the highest number in `Livre`.
    const long long no = core::CompteurLivres + 1;
    const QStringList valeurs = {
        core::Pad("0000123456789", 20), core::Pad("8020400016", 13), core::Pad(titre, 60), core::Pad(QString(60, 'x'), 60),
        core::Pad("Ext2", 60), core::Pad(QString::fromUtf8("Povídky z jedné kapsy"), 60),
        core::Pad(QString::fromUtf8("Čtení"), 60), core::Pad(auteur1, 50), "A",
        core::Pad(QString::fromUtf8("Čapek, Josef"), 50), "I", core::Pad("Trois", 50), "P", core::Pad("Quatre", 50),
        "D", core::Pad(QString(50, 'y'), 50), "E", "2", "e", "1936", "-1937", core::Pad("Brno", 20),
        core::Pad(QString::fromUtf8("Československý spisovatel"), 40), core::Pad(QString::fromUtf8("Plzeň"), 30),
        core::Pad("Host", 40), "R  ", QString::fromUtf8("ČAP  "), core::Pad("III", 10), core::Pad("12", 10),
        core::Pad(QString::fromUtf8("Spisy Karla Čapka"), 59), core::Pad("891863", 9), "R  ", "O",
        core::Pad(QString::fromUtf8("Literatura česká :Povídky :20e siècle :Humour"), 70), core::Pad("Prague", 30),
        core::Pad("Satire", 30), core::Pad("Nouvelles", 30),
        core::Pad(QString::fromUtf8("Přeloženo z češtiny. Vydání první, s ilustracemi Josefa Čapka."), 100),
        "1997-03-05 00:00:00", QString::fromUtf8("120 Kč  "), "253 ", core::Pad("p.", 10), "21",
        QString::fromUtf8("RAY1 "), "14", core::Pad(QString::fromUtf8("Dar pana Čapka"), 50), core::Pad("33", 12),
        "L", "J", "12345678"};
    // Column names are quoted because several hold non-ASCII letters ("année", "Matière1"). The
    // number is bound first, then one "?" per column.
    QStringList marques, colonnes;
    QVariantList v{no};
    for (qsizetype i = 0; i < kColonnes.size(); ++i) {
      colonnes << '"' + kColonnes[i] + '"';
      marques << "?";
      v << valeurs[i];
    }
    core::db().exec("INSERT INTO Livre (No_int_livre, " + colonnes.join(", ") + ") VALUES (?, " + marques.join(", ") +
                        ")",
                    v);
    // The counter is advanced only after the insert, so a second call and the later import number
    // on from this document.
    core::CompteurLivres = no;
    // The editor's numbering counter follows it.
    core::db().exec(QString::fromUtf8("UPDATE \"Paramètres\" SET live = ?"), {no});
  }

  // Returns a row's columns in `kColonnes` order, as stored (padding included), so a row before
  // export and its copy after import compare index by index.
  QStringList ligne(long long no) {
    QStringList r;
    core::Recordset l = core::db().query("SELECT * FROM Livre WHERE No_int_livre = ?", {no});
    l.moveFirst();
    for (const QString& c : kColonnes) r << l.field(c).toString();
    return r;
  }
};

TEST_F(AllerRetourTest, ACatalogueExportedAndImportedAgainKeepsItsLetters) {
  {
    // The file is written inside a scope so the QFile closes and flushes before the import opens
    // it.
    QFile f(dataPath("notices.mrc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fichierUnimarc());
  }
  ASSERT_FALSE(ImporterFichierUnimarc(dataPath("notices.mrc"), {}).annule);
  // One imported document per record, nine in all.
  ASSERT_EQ(EtatImport, 9);
  documentComplet(QString::fromUtf8("Trapné povídky"), QString::fromUtf8("Čapek, Karel"));
  documentComplet(QString::fromUtf8("Kniha apokryfů"), QString());
  const long long n = core::CompteurLivres;
  // The 9 imported documents plus the 2 typed ones give 11. This holds only on the fixture's fresh
  // database.
  ASSERT_EQ(n, 11);

  // The whole catalogue, as the management menu exports it.
  OuvrirExport({search::DemandeExport::Portee::Catalogue, 0, {}});
  Export* e = platform::ui::Screens::get<Export>();
  // The Lexora option is checked and clicked, so the export screen's handler for that choice runs
  // before Valider2_Click writes the file.
  e->Lexora->setChecked(true);
  e->Lexora->click();
  e->Valider2_Click();
  // The only message is the report of replaced characters. Its tail names the single document
  // whose letters had no equivalent.
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.lastMessage().startsWith("Characters missing from the Windows character set replaced: "))
      << dialogs.lastMessage().toStdString();
  EXPECT_TRUE(dialogs.lastMessage().endsWith(QString::fromUtf8(", 9 by \"?\").\nWith no equivalent, written as "
                                                               "\"?\":\nno. 9 \"Война и мир\": titre")))
      << "the nine letters of Война и мир";
  const QByteArray fichier = [&] {
    QFile f(dataPath("Lexorium.dat"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  // Every record has the fixed length `kLongueurFiche`, so the file size alone proves that all 11
  // documents were written.
  ASSERT_EQ(fichier.size(), n * kLongueurFiche);
  // The nine "?" are the Cyrillic letters; any other letter written as "?" would raise this count.
  EXPECT_EQ(fichier.count('?'), 9);

  ASSERT_FALSE(ImporterFichierEchange(dataPath("Lexorium.dat"), false, false, {}).annule);
  ASSERT_EQ(EtatImport, n);
  for (long long no = 1; no <= n; ++no) {
    SCOPED_TRACE(no);
    const QStringList avant = ligne(no), apres = ligne(n + no);
    for (qsizetype i = 0; i < kColonnes.size(); ++i) {
      const QString& c = kColonnes[i];
      // A letter written as two ("ĳ" as "ij") takes a blank of the padding.
      QString attendu = replier(avant[i]);
      // When folding changed the length, the value is right-trimmed and repadded to its stored
      // width. For example, a 60-character title holding "ĳ" folds to 61 characters and loses one
      // trailing blank.
      if (attendu.size() != avant[i].size()) attendu = core::Pad(core::RTrim(attendu), int(avant[i].size()));
      if (c == "Auteur1" && core::isBlank(attendu)) attendu = core::Pad("A", 50);
      // Only the first 30 characters of the series travel, and they come back padded to the
      // column's 59.
      if (c == "Collection") attendu = core::Pad(attendu.left(30), 59);
      // Both sides are compared as std::string so a failure prints the two values and the column
      // name.
      EXPECT_EQ(apres[i].toStdString(), attendu.toStdString()) << c.toStdString();
    }
  }
  // No heading of the documents that came back holds a "?" but those of the title that has no
  // base letter, and each folded heading is one heading.
  for (const char* sql : {"SELECT COUNT(*) FROM Auteur WHERE instr(auteur, '?') > 0",
                          "SELECT COUNT(*) FROM Editeur WHERE instr(editeur, '?') > 0",
                          "SELECT COUNT(*) FROM Collection WHERE instr(Collection, '?') > 0",
                          "SELECT COUNT(*) FROM \"Matière\" WHERE instr(vedette, '?') > 0"})
    EXPECT_EQ(core::db().scalar(QString::fromUtf8(sql)).toInt(), 0) << sql;
  // Only the Cyrillic title keeps "?". The count of 1 shows that no other title lost a letter.
  EXPECT_EQ(core::db().scalar("SELECT COUNT(*) FROM Livre WHERE instr(titre, '?') > 0").toInt(), 1);
  // "Łukasiewicz, Jan" came back folded, and a count of one shows that its folded heading is a
  // single heading.
  EXPECT_EQ(core::db().scalar("SELECT COUNT(*) FROM Auteur WHERE rtrim(auteur) = 'Lukasiewicz, Jan'").toInt(), 1);
  EXPECT_EQ(core::db().scalar("SELECT COUNT(*) FROM Auteur WHERE rtrim(auteur) = 'Capek, Karel'").toInt(), 1);
}

}  // namespace
