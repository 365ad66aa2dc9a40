#include <gtest/gtest.h>

#include <QFile>

#include "core/database.h"
#include "core/settings.h"
#include "exchange/import_run.h"
#include "exchange/unimarc.h"
#include "fixture.h"
#include "iso2709.h"

using namespace exchange;
using testiso::notice;
using testiso::sf;

namespace {

const QDateTime kAujourdhui(QDate(2026, 3, 14), QTime(10, 30));

ChampsEchange convertir(const QByteArray& texte) {
  NoticeUnimarc n;
  EXPECT_EQ(AnalyserNoticeUnimarc(QByteArrayView(texte).chopped(1), n), EtatNotice::Lue);
  return ConvertirUnimarcFiche(n, true, kAujourdhui);
}

TEST(Unimarc, TagRules) {
  const ChampsEchange a = convertir(notice({{"200", "1 " + sf('a', "L'Etranger") + sf('e', "roman")},
                                            {"700", " 1" + sf('a', "Camus") + sf('b', "Albert") + sf('4', "070")},
                                            {"701", " 1" + sf('a', "Dupont") + sf('4', "730")},
                                            {"702", " 1" + sf('b', "sans nom")},
                                            {"676", "  " + sf('a', "944.081")},
                                            {"215", "  " + sf('a', "253 p.") + sf('d', "24 cm")},
                                            {"010", "  " + sf('a', "2070360024") + sf('d', "45 F")},
                                            {"210", "  " + sf('a', "Paris") + sf('c', "Galax") + sf('d', "1957")},
                                            {"225", "2 " + sf('a', "Folio") + sf('v', "2")},
                                            {"205", "  " + sf('a', "2e")}}));
  EXPECT_EQ(a.titre.trimmed(), "L'Etranger");
  EXPECT_EQ(a.Stitre1.trimmed(), "roman") << "$e with no $d is sub-title 1";
  EXPECT_EQ(a.auteurs[0].trimmed(), "Camus, Albert");
  EXPECT_EQ(a.roles[0], "A");
  EXPECT_EQ(a.auteurs[1].trimmed(), "Dupont");
  EXPECT_EQ(a.roles[1], "T");
  EXPECT_TRUE(a.auteurs[2].trimmed().isEmpty()) << "an author field without $a is ignored";
  EXPECT_EQ(a.Dewey, "944081");
  EXPECT_EQ(a.NBREPAGES, "253 ");
  EXPECT_EQ(a.frmat, "24");
  EXPECT_EQ(a.ISBN, "2070360024");
  EXPECT_EQ(a.PrixLivre, "45 F");
  EXPECT_EQ(a.lieu, "Paris");
  EXPECT_EQ(a.editeur, "Galax");
  EXPECT_EQ(a.annee, "1957");
  EXPECT_EQ(a.Collection.left(30).trimmed(), "Folio");
  EXPECT_EQ(a.numcollec, "2");
  EXPECT_EQ(a.Mention, "2");
  EXPECT_EQ(a.Mention_2, "e");
  EXPECT_EQ(a.support, "L");
  EXPECT_EQ(a.Section, "A");
  EXPECT_EQ(a.DateAcquis, QDateTime(kAujourdhui.date(), QTime(0, 0)));
  EXPECT_TRUE(a.Notes.isEmpty());

  const ChampsEchange b =
      convertir(notice({{"200", "1 " + sf('a', "Titre") + sf('d', "Title") + sf('e', "suite") + sf('i', "tome 2")}}));
  EXPECT_EQ(b.titre.trimmed(), "Titre, tome 2");
  EXPECT_EQ(b.Stitre1.trimmed(), "suite");
  EXPECT_EQ(b.Stitre2.trimmed(), "Title");
  EXPECT_EQ(b.auteurs[0], "A") << "no author: an anonymous work";

  // Subjects: a field with $a starts one, two $x then $y then $z follow; a field without $a
  // adds to the previous subject.
  const ChampsEchange c = convertir(notice({{"606", "  " + sf('a', "Histoire") + sf('x', "Politique") + sf('x', "X2") +
                                                        sf('x', "X3") + sf('y', "France") + sf('z', "1900")},
                                            {"607", "  " + sf('y', "Europe")},
                                            {"600", "  " + sf('a', "Napoleon")}}));
  EXPECT_EQ(c.matieres[0].trimmed(), "Histoire :Politique :X2 :France :1900 :Europe");
  EXPECT_EQ(c.matieres[1].trimmed(), "Napoleon");

  // Dewey numbers keep every digit, whatever blanks and points they hold.
  EXPECT_EQ(convertir(notice({{"676", "  " + sf('a', "944.0812 3")}})).Dewey, "94408123");
}

TEST(Unimarc, Iso5426Conversion) {
  struct Cas {
    QByteArray iso;
    const char* windows;
  } cas[] = {
      {"\xC2" "ecole", "école"},
      {"\xC1" "a \xC1u \xC6u", "à ù ú"},
      {"\xC3" "i\xC3o\xC8" "e\xD0" "c\xC4n", "îôëçñ"},
      {"\xC2" "x\xC2" "A", "xA"},  // the accent goes with the next small letter, matched or not
      {"\xC2" "Ae", "Aé"},         // a capital leaves it pending
      {"[Sans titre]", "Sans titre"},
      {"\x88Le\x89 \xE1uvre \xFA", "Le OEuvre oe"},
  };
  for (const Cas& c : cas) EXPECT_EQ(ConvertirIso5426(c.iso), QString::fromUtf8(c.windows)) << c.windows;

  // The acute is taken out of the first title before conversion; other fields keep it.
  const ChampsEchange f = convertir(notice({{"200", "1 " + sf('a', "\xC2" "Ete") + sf('e', "\xC2" "et\xC2" "e")},
                                            {"210", "  " + sf('c', "\xC2" "editions")}}));
  EXPECT_EQ(f.titre.trimmed(), "Ete");
  EXPECT_EQ(f.Stitre1.trimmed(), QString::fromUtf8("été"));
  EXPECT_EQ(f.editeur, QString::fromUtf8("éditions"));
}

struct Lecture {
  BilanUnimarc bilan;
  QStringList titres;
  std::vector<std::int64_t> octets;
};

Lecture lire(const QByteArray& f) {
  Lecture l;
  l.bilan = LireFichierUnimarc(
      f.size(),
      [&f](std::int64_t pos, std::int64_t n, std::int64_t, QByteArray& out, QString&) {
        out = f.mid(qsizetype(pos), qsizetype(n));
        return true;
      },
      [&l](std::int64_t, std::int64_t octet, const NoticeUnimarc& n) {
        l.titres << QString::fromLatin1(n.titres[1]);
        l.octets.push_back(octet);
        return true;
      });
  return l;
}

QByteArray titre(const QByteArray& t) { return notice({{"200", "1 " + sf('a', t)}}); }

TEST(Unimarc, SplittingTheFile) {
  const QByteArray a = titre("A"), b = titre("B"), c = titre("C"), longue = titre(QByteArray(300, 'L'));
  QByteArray mauvais = titre("M");
  mauvais[24] = 'x';  // a directory entry that is not digits
  QByteArray dehors = titre("D");
  dehors.replace(24 + 3, 4, "0999");  // a field past the end of the record
  std::vector<std::pair<QByteArray, QByteArray>> vingtEtUn, cinquanteEtUn, deuxCentUn;
  for (int i = 0; i < 21; ++i) vingtEtUn.push_back({"700", " 1" + sf('a', "X")});
  for (int i = 0; i < 51; ++i) cinquanteEtUn.push_back({"606", "  " + sf('a', "S")});
  for (int i = 0; i < 201; ++i) deuxCentUn.push_back({"999", "x"});

  struct Cas {
    const char* nom;
    QByteArray fichier;
    QStringList titres;
    ArretUnimarc arret;
  } cas[] = {
      {"back to back", a + b + c, {"A", "B", "C"}, ArretUnimarc::Fin},
      {"line ends between records", a + "\r\n" + b + "\n" + c + "\r\n  ", {"A", "B", "C"}, ArretUnimarc::Fin},
      {"records longer than a block", longue + a + longue, {QString(300, 'L'), "A", QString(300, 'L')},
       ArretUnimarc::Fin},
      {"last record without terminator", a + b.chopped(1), {"A"}, ArretUnimarc::SansTerminateur},
      {"no terminator at all", QByteArray(250, '1'), {}, ArretUnimarc::SansTerminateur},
      {"text after the records", a + "Fin du fichier", {"A"}, ArretUnimarc::NonChiffre},
      {"not a UNIMARC file", "Hello" + a, {}, ArretUnimarc::NonChiffre},
      {"malformed directory skipped", a + mauvais + dehors + b, {"A", "B"}, ArretUnimarc::Fin},
      {"a short record", QByteArray("12345\x1D") + a, {"A"}, ArretUnimarc::Fin},
      {"more than 20 authors", a + notice(vingtEtUn) + b, {"A"}, ArretUnimarc::Limite},
      {"more than 50 subjects", a + notice(cinquanteEtUn) + b, {"A"}, ArretUnimarc::Limite},
      {"more than 200 entries", a + notice(deuxCentUn) + b, {"A"}, ArretUnimarc::Limite},
      {"empty file", QByteArray(), {}, ArretUnimarc::Fin},
  };
  for (const Cas& c : cas) {
    const Lecture l = lire(c.fichier);
    EXPECT_EQ(l.titres, c.titres) << c.nom;
    EXPECT_EQ(l.bilan.arret, c.arret) << c.nom;
  }
  const Lecture sautes = lire(a + mauvais + dehors + b);
  ASSERT_EQ(sautes.bilan.sautes.size(), 2u);
  EXPECT_EQ(sautes.bilan.sautes[0], std::make_pair(std::int64_t(1), std::int64_t(a.size() + 1)));
  EXPECT_EQ(lire(a + notice(vingtEtUn)).bilan.limite, EtatNotice::TropAuteurs);
  EXPECT_EQ(lire(a + notice(vingtEtUn)).bilan.octet, a.size() + 1);
  EXPECT_EQ(lire(a + "\r\n" + b).octets, (std::vector<std::int64_t>{1, a.size() + 3}));
}

class UnimarcImportTest : public testsupport::DbTest {
 protected:
  QString ecrire(const QByteArray& octets) {
    const QString chemin = dataPath("notices.mrc");
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return chemin;
  }
  int compte(const QString& sql) { return core::db().scalar(sql).toInt(); }
};

TEST_F(UnimarcImportTest, ThreeRecordsThreeDocumentsFiledUnderTheirHeadings) {
  const QByteArray n = notice({{"200", "1 " + sf('a', "Titre")},
                               {"700", " 1" + sf('a', "Camus") + sf('b', "Albert")},
                               {"606", "  " + sf('a', "Roman")},
                               {"676", "  " + sf('a', "843.914")}});
  OptionsImport o;
  o.observation = "Lot 3";
  const ResultatImport r = ImporterFichierUnimarc(ecrire(n + n + n), o);
  EXPECT_TRUE(r.lignes.isEmpty());
  EXPECT_EQ(EtatImport, 3);
  EXPECT_EQ(PremierNoImporte, "1");
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre WHERE Section = 'A' AND dispo = '1' AND support = 'B' AND "
                   "Observation LIKE 'Lot 3%' AND DateAcquis LIKE '2026-03-14%'"),
            3);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllau"), 3);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Auteur"), 1);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllma"), 3);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM cllrf"), 3);
}

TEST_F(UnimarcImportTest, ALimitStopsTheRunKeepingTheDocumentsBefore) {
  std::vector<std::pair<QByteArray, QByteArray>> vingtEtUn;
  for (int i = 0; i < 21; ++i) vingtEtUn.push_back({"700", " 1" + sf('a', "X")});
  const QByteArray a = titre("A");
  dialogs.answer(platform::ui::Answer::Ok);  // the error routine
  const ResultatImport r = ImporterFichierUnimarc(ecrire(a + notice(vingtEtUn) + a), {});
  EXPECT_FALSE(r.annule);
  EXPECT_EQ(compte("SELECT COUNT(*) FROM Livre"), 1);
  ASSERT_EQ(r.lignes.size(), 1);
  EXPECT_EQ(r.lignes[0], QStringLiteral("Import stopped at record 2 (byte %1): more than 20 authors.").arg(a.size() + 1));
  bool bip = false;
  for (const auto& q : dialogs.log) bip = bip || q.kind == platform::ui::ScriptedDialogs::Request::Kind::Beep;
  EXPECT_TRUE(bip);
  EXPECT_TRUE(dialogs.log.back().text.contains(QStringLiteral("record 2, byte %1: more than 20 authors").arg(a.size() + 1)))
      << dialogs.log.back().text.toStdString();
}

}  // namespace
