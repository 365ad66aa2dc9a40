// French records as other systems write them, in every set, through the import screen: each
// comes in as it was written, and the end message says how each was read, which were mended
// and what was left out.

#include <gtest/gtest.h>

#include <QFile>
#include <QRadioButton>

#include "core/database.h"
#include "core/settings.h"
#include "exchange/import.h"
#include "exchange/import_run.h"
#include "fixture.h"
#include "iso2709.h"
#include "platform/runtime_error.h"
#include "platform/ui/screens.h"

using namespace exchange;
using platform::ui::Screens;
using testiso::champ100;
using testiso::notice;
using testiso::sf;

namespace {


// Runs the import screen on byte strings written to a file and returns the message that ends the
// run.
class UnimarcScreenTest : public testsupport::DbTest {
 protected:
  void TearDown() override {
    // Clears the file name set by `importer`, so the next test cannot import this test's file.
    NomFichierImport.clear();
    testsupport::DbTest::TearDown();
  }
  // Runs the screen on `octets` written to a file; returns the end message.
  QString importer(const QByteArray& octets) {
    const QString chemin = dataPath("notices.mrc");
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    // The file is closed before the screen opens it, so all bytes are on disk when the import
    // reads.
    f.close();
    auto* e = Screens::show<Import>();
    e->Unimarc->setChecked(true);
    // The file name is set directly, bypassing the file chooser. The scripted Ok answers the
    // dialog the run raises.
    NomFichierImport = chemin;
    dialogs.answer(platform::ui::Answer::Ok);
    e->OK_Click();
    // The end message is the last dialog logged. An empty string means no dialog was shown.
    return dialogs.log.isEmpty() ? QString() : dialogs.log.back().text;
  }
  QString valeur(const QString& sql) { return core::db().scalar(sql).toString(); }
};

TEST_F(UnimarcScreenTest, RecordsOfEverySetComeInAsWrittenAndTheEndMessageSaysHow) {
  // ISO 8859-1 from systems that declared basic Latin or nothing: é è ê â ù û, capitals, « » °.
  const QByteArray meres = notice({{"100", champ100("01")},
                                   {"200", "1 " + sf('a', "O\xF9 sont les m\xFBres") + sf('e', "r\xE9" "cit")},
                                   {"700", " 1" + sf('a', "Ferr\xE9") + sf('b', "L\xE9o")},
                                   {"210", "  " + sf('a', "Rennes") + sf('c', "\xC9" "ditions de la For\xEAt")},
                                   {"606", "  " + sf('a', "Fruits rouges") + sf('x', "R\xE9" "colte")}});
  const QByteArray theatre = notice({{"200", "1 " + sf('a', "Th\xE9\xE2tre de la For\xEAt-Noire")},
                                     {"300", "  " + sf('a', "Pi\xE8" "ces en un acte")},
                                     {"700", " 1" + sf('a', "Lef\xE8vre") + sf('b', "B\xE9n\xE9" "dicte")}});
  const QByteArray ecole = notice({{"200", "1 " + sf('a', "\xC9" "COLE ET SOCI\xC9T\xC9")},
                                   {"700", " 1" + sf('a', "Durand") + sf('b', "\xC9" "tienne")}});
  const QByteArray brumes = notice({{"100", champ100("01")},
                                    {"200", "1 " + sf('a', "\xAB Les brumes du matin \xBB") + sf('e', "n\xB0 3")},
                                    {"700", " 1" + sf('a', "Morvan") + sf('b', "Yves")}});
  // Windows-1252, with its ’ and œ.
  const QByteArray peche = notice({{"200", "1 " + sf('a', "L\x92\xE9t\xE9 de la p\xEA" "che")},
                                   {"700", " 1" + sf('a', "Lec\x9C" "ur") + sf('b', "Anne")},
                                   {"606", "  " + sf('a', "C\x9C" "ur")}});
  // Declared ISO 5426, a µ of another set in a note the import does not keep.
  const QByteArray chateau = notice({{"100", champ100("0103")},
                                     {"200", "1 " + sf('a', "Le ch\xC3" "ateau de Montb\xC2" "eliard")},
                                     {"300", "  " + sf('a', "Tirage limit\xC2" "e, 1 \xB5m")},
                                     {"700", " 1" + sf('a', "Girardot") + sf('b', "Ren\xC2" "ee")}});
  // Declared ISO 5426, the directory giving field 200 six bytes short of its terminator.
  QByteArray marais = notice({{"100", champ100("0103")},
                              {"200", "1 " + sf('a', "Les marais salants de Gu\xC2" "erande")},
                              {"700", " 1" + sf('a', "Le Goff") + sf('b', "Anne")}});
  // The search starts at 24, past the leader, to find field 200's directory entry. The four digits
  // after the tag are the field's length.
  const qsizetype entree = marais.indexOf("200", 24);
  // The field length is cut by 6 and zero-padded back to four digits, so the entry still parses
  // but stops six bytes before the field's terminator.
  marais.replace(entree + 3, 4, QByteArray::number(marais.mid(entree + 3, 4).toInt() - 6).rightJustified(4, '0'));
  // ISO 5426 from a system that declared nothing.
  const QByteArray normale = notice({{"200", "1 " + sf('a', "\xC2" "Ecole normale sup\xC2" "erieure") + sf('e', "histoire")},
                                     {"700", " 1" + sf('a', "Dvo\xCFr\xC2" "ak") + sf('b', "Anton\xC2" "in")}});

  // Records are numbered 1 to 8 in this order, which is the order the end message names them.
  const QByteArray fichier = meres + theatre + ecole + brumes + peche + chateau + marais + normale;
  // Byte positions in the message count from 1, hence indexOf + 1.
  const qsizetype octetChateau = fichier.indexOf(chateau) + 1, octetMarais = fichier.indexOf(marais) + 1;
  // Five records read as Windows-1252: the four named ones by guess, and the Windows-1252 one
  // because its bytes settle the set. Records 6 and 7 declare ISO 5426, so they are not among the
  // guessed ones.
  EXPECT_EQ(importer(fichier),
            QString::fromUtf8(" 8 import documents successful from inside number 1\n"
                              "Records read as UTF-8: 0\n"
                              "Records not declared as Unicode, read as Windows-1252: 5\n"
                              "Records with no character set declared, read as Windows-1252 by their letters: 4\n"
                              "  document 1 (record 1): Où sont les mûres\n"
                              "  document 2 (record 2): Théâtre de la Forêt-Noire\n"
                              "  document 3 (record 3): ÉCOLE ET SOCIÉTÉ\n"
                              "  document 4 (record 4): « Les brumes du matin »\n"
                              "Records with no character set declared, read as ISO 5426 by their letters: 1\n"
                              "  document 8 (record 8): École normale supérieure\n"
                              "Records skipped: 0\n") +
                QStringLiteral("Record 6 (byte %1, document 6): 1 byte(s) outside the ISO 5426 set, unreadable, left "
                               "out.\n"
                               "Record 7 (byte %2, document 7) mended: its directory stops field 200 short of its end; "
                               "it was read to its end.")
                    .arg(octetChateau)
                    .arg(octetMarais));

  // Reads a column, right-trimmed, for documents 1 to 8. This relies on the fresh database
  // numbering the imported documents from 1.
  const auto colonne = [this](const char* champ) {
    QStringList l;
    for (int no = 1; no <= 8; ++no)
      l << valeur(QStringLiteral("SELECT rtrim(%1) FROM Livre WHERE No_int_livre = %2").arg(QString::fromUtf8(champ)).arg(no));
    return l;
  };
  const auto textes = [](std::initializer_list<const char*> l) {
    QStringList r;
    for (const char* t : l) r << QString::fromUtf8(t);
    return r;
  };
  EXPECT_EQ(colonne("titre"), textes({"Où sont les mûres", "Théâtre de la Forêt-Noire", "ÉCOLE ET SOCIÉTÉ",
                                      "« Les brumes du matin »", "L’été de la pêche", "Le château de Montbéliard",
                                      "Les marais salants de Guérande", "École normale supérieure"}));
  // Sub-title 1 comes from $e and stays blank for records without one.
  EXPECT_EQ(colonne("Stitre1"), textes({"récit", "", "", "n° 3", "", "", "", "histoire"}));
  EXPECT_EQ(colonne("Auteur1"), textes({"Ferré, Léo", "Lefèvre, Bénédicte", "Durand, Étienne", "Morvan, Yves",
                                        "Lecœur, Anne", "Girardot, Renée", "Le Goff, Anne", "Dvořák, Antonín"}));
  EXPECT_EQ(valeur("SELECT rtrim(editeur) FROM Livre WHERE No_int_livre = 1"), QString::fromUtf8("Éditions de la Forêt"));
  EXPECT_EQ(valeur("SELECT rtrim(vedette) FROM \"Matière\" WHERE vedette LIKE 'Fruits%'"),
            QString::fromUtf8("Fruits rouges :Récolte"));
  EXPECT_EQ(valeur("SELECT rtrim(vedette) FROM \"Matière\" WHERE vedette LIKE 'C%'"), QString::fromUtf8("Cœur"));
  // The titles file under their letters.
  EXPECT_EQ(valeur("SELECT rtrim(titre) FROM cllti WHERE Adrliv = 2"), "THEATRE DE LA FORET-NOIRE");

  // The French edition says the same.
  core::Langue = "1";
  // Document numbers continue at 9 and 10, while record and byte numbers restart at 1 in the new
  // file. That is why the château record is "notice n° 1 (octet 1)".
  const QString francais = importer(chateau + normale);
  EXPECT_TRUE(francais.contains(QString::fromUtf8("Notices sans jeu de caractères déclaré, lues en ISO 5426 d'après "
                                                  "leurs lettres : 1\n  document n° 10 (notice n° 2) : École normale "
                                                  "supérieure\n")))
      << francais.toStdString();
  EXPECT_TRUE(francais.endsWith(QString::fromUtf8("Notice n° 1 (octet 1, document n° 9) : 1 octet(s) hors du jeu ISO "
                                                  "5426, illisible(s), omis.")))
      << francais.toStdString();
}

// A run taken back keeps nothing, and says nothing of the records it had mended or read by guess.
TEST_F(UnimarcScreenTest, ARunTakenBackSaysOnlyWhy) {
  // A single record with field 200 three bytes short, which on its own would be reported as
  // mended.
  QByteArray courte = notice({{"200", "1 " + sf('a', "Fr\xE8re Jacques")}});
  const qsizetype entree = courte.indexOf("200", 24);
  courte.replace(entree + 3, 4, QByteArray::number(courte.mid(entree + 3, 4).toInt() - 3).rightJustified(4, '0'));
  // The hook throws a duplicate-key error when its first argument is 1, so the run is refused at
  // the second copy of the record.
  CrochetEnregistrementImport = [](long long i, long long) {
    if (i == 1) throw platform::RuntimeError(platform::err::DuplicateKey, "Duplicate value", "Livre");
  };
  // Answers the error routine's message. The `importer` helper scripts a further Ok for the end
  // message.
  dialogs.answer(platform::ui::Answer::Ok);  // the error routine's message
  const QString message = importer(courte + courte);
  // The hook is reset so that later tests import normally.
  CrochetEnregistrementImport = nullptr;
  // The second copy starts right after the first, at byte `courte.size()` + 1.
  EXPECT_TRUE(message.startsWith(QStringLiteral("Record 2 (byte %1) was refused").arg(courte.size() + 1)))
      << message.toStdString();
  // A single line: neither the mended field nor the reading of the set is reported.
  EXPECT_EQ(message.count('\n'), 0) << message.toStdString();
  // The first document, although it was read without error, is not kept either.
  EXPECT_EQ(valeur("SELECT COUNT(*) FROM Livre"), "0");
}

// The names of the records read by guess stop at twenty, and the message says how many more.
TEST_F(UnimarcScreenTest, TheRecordsReadByGuessAreNamedUpToTwenty) {
  QByteArray fichier;
  // Each title carries bytes that leave the set to a guess, so all 23 records are read by guess.
  for (int i = 1; i <= 23; ++i) fichier += notice({{"200", "1 " + sf('a', "Fr\xE8re n\xB0 " + QByteArray::number(i))}});
  const QStringList lignes = importer(fichier).split('\n');
  // Twenty-six lines: three before the guessed count at index 3, the twenty names at indexes 4 to
  // 23, "and 3 more" at 24, and the skipped count at 25.
  ASSERT_EQ(lignes.size(), 26);
  EXPECT_EQ(lignes[3], "Records with no character set declared, read as Windows-1252 by their letters: 23");
  EXPECT_EQ(lignes[23], QString::fromUtf8("  document 20 (record 20): Frère n° 20"));
  EXPECT_EQ(lignes[24], "  and 3 more");
}

}  // namespace
