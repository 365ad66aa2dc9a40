/*
 * Drives the export screen as the list or the menu would open it, then checks what each
 * destination leaves on disk or in a recorded workbook. The fixture points the data directory at a
 * temporary folder, resets the export globals and swaps the workbook factory for one that records
 * cells. Each test inserts documents, may fill the search list, opens the screen through ouvrir
 * with a scope and a destination, and calls Valider2_Click. The checks read files back at fixed
 * record offsets and count dialog messages and calls of the return callback. The last tests call
 * the text-line, word and catalogue-reader helpers directly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "core/database.h"
#include "core/settings.h"
#include "core/text.h"
#include "exchange/export.h"
#include "exchange/export2.h"
#include "exchange/export_rows.h"
#include "exchange/fiche_echange.h"
#include "fixture.h"
#include "platform/files/cp1252.h"
#include "platform/ui/screens.h"
#include "search/state.h"
#include "shell/targets.h"

using namespace exchange;
using platform::ui::Answer;
using platform::ui::Screens;
using Portee = search::DemandeExport::Portee;

namespace {

// A missing or unreadable file gives an empty array, so the size checks that follow fail instead
// of crashing.
QByteArray lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Because this helper returns void, a failed ASSERT returns only from the helper; the calling test
// keeps running and reports the failure.
void ecrire(const QString& chemin, const QByteArray& octets) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(octets);
}

// The title field of record k.
QByteArray titre(const QByteArray& fichier, int k) {
  // Record k starts at k times the record length. The title begins 26 bytes in and spans 180
  // bytes, the three 60-byte title parts. trimmed() drops the blank padding. For example, k = 2
  // reads bytes 2366 to 2545.
  return fichier.mid(qsizetype(k) * kLongueurFiche + 26, 180).trimmed();
}

class ExportTest : public testsupport::DbTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so the database and the temporary directory exist before the
    // globals below point at them.
    testsupport::DbTest::SetUp();
    core::Langue = QStringLiteral("1");
    // The trailing slash matters because the file-name checks join names directly onto this
    // directory.
    core::RepertoireDonnees = QDir(dir.path()).path() + QLatin1Char('/');
    NbExportes = -1;
    ExportConfirme.clear();
    NoLigneFichier = 0;
    ClasseurExporte = {};
    // Each workbook the screen asks for is backed by a new recorder kept in enregistrements, so
    // the recorder outlives the screen. classeur always points at the latest recorder, and the
    // screen only receives a Relais that forwards to it.
    FabriqueClasseur = [this] {
      enregistrements.push_back(std::make_unique<platform::office::RecordingOutput>());
      classeur = enregistrements.back().get();
      return std::unique_ptr<platform::office::Output>(std::make_unique<Relais>(classeur));
    };
    InstallerExport();
    // Showing the management menu only increments menus, so a test can tell a return to the menu
    // from a return to the list.
    shell::DefinirCible(shell::Cible::Gestion, [this] { ++menus; });
  }
  void TearDown() override {
    // Puts back the real workbook writer and clears the screen opener and the management target
    // before the database is torn down.
    FabriqueClasseur = &platform::office::makeWorkbookWriter;
    search::AfficherExport = {};
    shell::DefinirCible(shell::Cible::Gestion, {});
    testsupport::DbTest::TearDown();
  }

  // Document `no` with its title and a few columns, blank-padded as the editor stores them.
  void document(long long no, const QString& titre, const QString& support = "L", const QString& section = "A") {
    // Values are stored blank-padded (title 60, author 50, publisher 40, series 59, location 15),
    // so the exports must trim them. The fixed columns give every document author code T, genre R,
    // Dewey 843 and an acquisition date that the text exports show as 05/03/97.
    core::db().exec(QStringLiteral("INSERT INTO Livre (No_int_livre, titre, Auteur1, CodeAuteur1, editeur, Collection, "
                                   "support, Section, codegenre, Lieustock, Dewey, DateAcquis, Don) "
                                   "VALUES (?, ?, ?, 'T', ?, ?, ?, ?, 'R  ', ?, '843      ', '1997-03-05 00:00:00', 'L')"),
                    {no, core::Pad(titre, 60), core::Pad("Camus, Albert", 50), core::Pad("Galax", 40),
                     core::Pad("Folio", 59), support, section, core::Pad("RAY1", 15)});
    // Raising the book counter to the highest number lets the catalogue scope reach this document.
    // It is never lowered here.
    core::CompteurLivres = std::max(core::CompteurLivres, no);
  }
  void liste(std::initializer_list<long long> numeros) {
    int k = 0;
    // Indexing starts at 1 because ++k runs before the store. For example, liste({3, 1, 2}) stores
    // "3" at 1, "1" at 2 and "2" at 3, and sets the found count to 3.
    for (long long n : numeros) search::ListeNoLivres[std::size_t(++k)] = QString::number(n);
    search::NbLivresTrouves = k;
  }
  // Opens the screen as the list would, choosing a destination.
  Export* ouvrir(Portee portee, QRadioButton* Export::*destination, long long noLivre = 0) {
    // retours counts calls of the return callback passed in the request, so a test can check that
    // the screen handed control back once or not at all.
    retours = 0;
    search::AfficherExport({portee, noLivre, [this] { ++retours; }});
    // The destination is both checked and clicked because click() runs the slot a user's click
    // would; setChecked alone does not emit clicked.
    Export* e = Screens::get<Export>();
    (e->*destination)->setChecked(true);
    (e->*destination)->click();
    return e;
  }

  // The screen destroys its writer; the test keeps what it recorded.
  struct Relais : platform::office::Output {
    // Holds only a raw pointer. The recorder is owned by the fixture's enregistrements, so the
    // screen can delete the Relais without losing the recorded cells.
    explicit Relais(platform::office::RecordingOutput* r) : r(r) {}
    void open(const QString& p) override { r->open(p); }
    void putCell(int row, int column, const QString& v) override { r->putCell(row, column, v); }
    void putText(const QString& t) override { r->putText(t); }
    void close() override { r->close(); }
    platform::office::RecordingOutput* r;
  };
  // Holds one recorder per workbook asked for during the test. None is removed, so earlier
  // pointers stay valid.
  std::vector<std::unique_ptr<platform::office::RecordingOutput>> enregistrements;
  // Stays null when no workbook was asked for, which the workbook tests assert before reading
  // cells.
  platform::office::RecordingOutput* classeur = nullptr;
  int retours = 0;
  int menus = 0;  // the management menu shown again
};

TEST_F(ExportTest, OwnFormatStartsAFileThenContinuesIt) {
  for (long long n : {1, 2, 3}) document(n, QStringLiteral("Titre %1").arg(n));
  liste({3, 1, 2});
  Export* e = ouvrir(Portee::Liste, &Export::Lexora);
  // The own-format destination's default name sits in the data directory.
  EXPECT_EQ(e->NomFichier->text(), core::RepertoireDonnees + "Lexorium.dat");
  e->Valider2_Click();
  EXPECT_EQ(retours, 1);
  EXPECT_FALSE(Screens::isLoaded<Export>());
  QByteArray f = lire(dataPath("Lexorium.dat"));
  // 3 records × 1170 bytes = 3510. The records follow the list order 3, 1, 2, not number order.
  ASSERT_EQ(f.size(), 3510);
  EXPECT_EQ(titre(f, 0), "Titre 3");  // list order
  EXPECT_EQ(titre(f, 2), "Titre 2");
  // The last 11 bytes of the first record are NUL.
  EXPECT_EQ(f.mid(1159, 11), QByteArray(11, '\0'));
  // NbExportes reads 2 after these three records and 3 once a fourth is appended below.
  EXPECT_EQ(NbExportes, 2);

  // "A la fin" appends after them, the one document of a notice.
  e = ouvrir(Portee::Document, &Export::Lexora, 1);
  e->ALaFin->setChecked(true);
  e->Valider2_Click();
  f = lire(dataPath("Lexorium.dat"));
  ASSERT_EQ(f.size(), 4 * 1170);
  EXPECT_EQ(titre(f, 3), "Titre 1");
  EXPECT_EQ(NbExportes, 3);
  // A completed export with nothing replaced shows no dialog at all.
  EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ExportTest, AtTheEndKeepsTheRecordsOfAFileThisRunDidNotWrite) {
  for (long long n : {1, 2, 4, 5}) document(n, QStringLiteral("Titre %1").arg(n));  // 3 was deleted
  // The counter is set to 5 explicitly, so the catalogue runs over 1 to 5 with number 3 absent.
  core::CompteurLivres = 5;
  // Two records from elsewhere and a cut third one: the new records follow the whole ones.
  const QByteArray ancien = QByteArray(1170, 'a') + QByteArray(1170, 'b') + QByteArray(100, 'c');
  ecrire(dataPath("Lexorium.dat"), ancien);
  Export* e = ouvrir(Portee::Catalogue, &Export::Lexora);
  e->ALaFin->setChecked(true);
  e->Valider2_Click();
  const QByteArray f = lire(dataPath("Lexorium.dat"));
  // The old file is 2440 bytes. Its two whole records (2340) are kept, the cut 100-byte tail is
  // dropped and four new records follow, 6 × 1170 in all.
  ASSERT_EQ(f.size(), 6 * 1170);
  EXPECT_EQ(f.left(2340), ancien.left(2340));
  // The new records start at index 2, in number order 1, 2, 4, 5.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(titre(f, 2 + k), QStringLiteral("Titre %1").arg(QList{1, 2, 4, 5}[k]).toLatin1());
}

TEST_F(ExportTest, ListedDocumentsDeletedSinceTheSearchAreSkipped) {
  document(1, "Un");
  document(3, "Trois");
  // Number 2 is listed but has no row, as if it were deleted after the search.
  liste({1, 2, 3});
  ouvrir(Portee::Liste, &Export::Lexora)->Valider2_Click();
  const QByteArray f = lire(dataPath("Lexorium.dat"));
  // Only two records are written. Trois becomes record 1, so no gap is left for the missing
  // number.
  ASSERT_EQ(f.size(), 2340);
  EXPECT_EQ(titre(f, 1), "Trois");
}

TEST_F(ExportTest, ReplacingAFileIsAskedAndProgramFilesAreRefused) {
  document(1, "Un");
  ecrire(dataPath("Lexorium.dat"), "garder");
  Export* e = ouvrir(Portee::Document, &Export::Lexora, 1);
  // Refusing the replacement leaves the file's bytes untouched, keeps the screen open and never
  // calls the return callback.
  dialogs.answer(Answer::No);
  e->Valider2_Click();
  EXPECT_EQ(lire(dataPath("Lexorium.dat")), "garder");
  EXPECT_TRUE(Screens::isLoaded<Export>());
  EXPECT_EQ(retours, 0);

  // The database bytes are saved here to show that the refused attempts below write nothing into
  // it.
  const QByteArray base = lire(core::db().path());
  // Each of these names is refused with exactly one message: the database itself and two other
  // names in the data directory. None of them is written or created.
  for (const QString& nom : {core::db().path(), dataPath("SavRenv.dat"), dataPath("LX000001.RTF")}) {
    SCOPED_TRACE(nom.toStdString());
    dialogs.clear();
    e->NomFichier->setText(nom);
    e->Valider2_Click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(Screens::isLoaded<Export>());
  }
  EXPECT_EQ(lire(core::db().path()), base);
  EXPECT_FALSE(QFile::exists(dataPath("SavRenv.dat")));
}

TEST_F(ExportTest, AFailedWriteIsReportedAndTheScreenStays) {
  document(1, "Un");
  // Each destination is tried against a directory that does not exist.
  for (QRadioButton* Export::*destination : {&Export::Lexora, &Export::Works3, &Export::Excel}) {
    dialogs.clear();
    Export* e = ouvrir(Portee::Document, destination, 1);
    // The real writer is restored after opening, so the workbook case fails on disk like the files
    // do, not in the recorder.
    FabriqueClasseur = &platform::office::makeWorkbookWriter;
    e->NomFichier->setText(dataPath("absent/Lexorium.dat"));
    e->Valider2_Click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    // Every destination reports the failure with a message starting "Le fichier ".
    EXPECT_TRUE(dialogs.lastMessage().startsWith("Le fichier ")) << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(Screens::isLoaded<Export>());
    EXPECT_EQ(retours, 0);
    Screens::unload<Export>();
  }
  // The export never creates the missing directory.
  EXPECT_FALSE(QDir(dataPath("absent")).exists());
}

// Whatever the workbook's writing throws, a failed allocation among them, is said through
// the common error routine; the screen stays and the program goes on.
TEST_F(ExportTest, EveryFailureOfTheWorkbookIsSaidAndTheScreenStays) {
  document(1, "Un");
  // Every cell write runs the given thrower; opening, text and closing do nothing.
  struct Lanceur : platform::office::Output {
    explicit Lanceur(std::function<void()> lancer) : lancer(std::move(lancer)) {}
    void open(const QString&) override {}
    void putCell(int, int, const QString&) override { lancer(); }
    void putText(const QString&) override {}
    void close() override {}
    std::function<void()> lancer;
  };
  // An allocation failure gets its own message. A standard exception gets the fixed error heading
  // followed by its what() text. Anything else gets the heading followed by "Unknown error".
  const struct {
    const char* nom;
    std::function<void()> lancer;
    QString message;
  } cas[] = {
      {"allocation", [] { throw std::bad_alloc(); }, QString::fromUtf8("Trop de données à afficher")},
      {"standard", [] { throw std::length_error("trop long"); }, QString::fromUtf8("Erreur grave n°  3000\ntrop long")},
      {"other", [] { throw 42; }, QString::fromUtf8("Erreur grave n°  3000\nUnknown error")},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogs.clear();
    // c is captured by reference. This is valid because cas outlives every call made during this
    // iteration.
    FabriqueClasseur = [&c] { return std::unique_ptr<platform::office::Output>(std::make_unique<Lanceur>(c.lancer)); };
    Export* e = ouvrir(Portee::Document, &Export::Excel, 1);
    e->Valider2_Click();
    // ASSERT stops the test when the count is off, so lastMessage is compared only when exactly
    // one message was shown.
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.lastMessage().toStdString(), c.message.toStdString());
    EXPECT_TRUE(Screens::isLoaded<Export>());
    EXPECT_EQ(retours, 0);
    Screens::unload<Export>();
  }
}

// Writes past `limite` bytes fail as on a full disk.
class LimiteFichier {
 public:
  // Saves the current file-size limit so the destructor can restore it. SIGXFSZ is ignored because
  // its default action ends the process when a write passes RLIMIT_FSIZE; once ignored, the write
  // fails with an error instead. Only the soft limit is lowered.
  explicit LimiteFichier(rlim_t limite) {
    getrlimit(RLIMIT_FSIZE, &avant_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = avant_;
    r.rlim_cur = limite;
    setrlimit(RLIMIT_FSIZE, &r);
  }
  // Restores both the limit and the previous handler, so later tests write without a cap.
  ~LimiteFichier() {
    setrlimit(RLIMIT_FSIZE, &avant_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit avant_{};
  void (*signal_)(int) = nullptr;
};

TEST_F(ExportTest, AWriteFailingMidwayLeavesTheFileAsItWas) {
  for (long long n : {1, 2, 3}) document(n, QStringLiteral("Titre %1").arg(n));
  // The old file is one whole record plus ten stray bytes, 1180 in all, and must come back byte
  // for byte.
  const QByteArray ancien = QByteArray(1170, 'a') + QByteArray(10, 'x');
  for (bool auDebut : {false, true}) {
    SCOPED_TRACE(auDebut);
    ecrire(dataPath("Lexorium.dat"), ancien);
    dialogs.clear();
    Export* e = ouvrir(Portee::Catalogue, &Export::Lexora);
    (auDebut ? e->AuDebut : e->ALaFin)->setChecked(true);
    if (auDebut) dialogs.answer(Answer::Yes);  // replace it
    {
      // The cap is 2840 bytes. When appending after the one whole old record, the second new
      // record would end at 3510, past the cap; when replacing, the third would. The braces lift
      // the cap before the file is read back.
      LimiteFichier limite(1170 * 2 + 500);  // the second new record does not fit
      e->Valider2_Click();
    }
    EXPECT_EQ(lire(dataPath("Lexorium.dat")), ancien);
    // Only one directory entry containing that name remains, so the failed write leaves no second
    // file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("Lexorium").size(), 1);
    EXPECT_TRUE(dialogs.lastMessage().startsWith("Le fichier ")) << dialogs.lastMessage().toStdString();
    EXPECT_TRUE(Screens::isLoaded<Export>());
    EXPECT_EQ(retours, 0);
    Screens::unload<Export>();
  }
}

// The exchange file and the text file are Windows-1252: a letter the page lacks goes out as its
// base letter, "?" only when it has none, and the end of the export says how many there were
// and names the documents and fields that hold a "?".
TEST_F(ExportTest, LettersWithoutAWindowsCodeGoOutAsTheirBaseLetter) {
  // The title holds one letter outside Windows-1252 that has a base letter.
  document(1, QString::fromUtf8("Etnografičeskoe obozrenie"));
  // The author and the publisher each hold one such letter. The series holds three Cyrillic
  // letters with no base letter, which gives the "3 and 3" in the expected message.
  core::db().exec(QStringLiteral("UPDATE Livre SET Auteur1 = ?, editeur = ?, Collection = ? WHERE No_int_livre = 1"),
                  {core::Pad(QString::fromUtf8("Łukasiewicz, Jan"), 50), core::Pad(QString::fromUtf8("Yapı Kredi"), 40),
                   core::Pad(QString::fromUtf8("Мир"), 59)});
  const struct {
    const char* langue;
    QRadioButton* Export::*destination;
    QString message;
  } cas[] = {
      {"1", &Export::Lexora,
       QString::fromUtf8("Caractères absents du jeu de caractères Windows remplacés : 6 (3 par leur lettre de base, 3 "
                         "par « ? »).\nSans équivalent, écrits « ? » :\nn° 1 « Etnografičeskoe obozrenie » : "
                         "Collection")},
      {"3", &Export::Works3,
       QString::fromUtf8("Characters missing from the Windows character set replaced: 6 (3 by their base letter, 3 by "
                         "\"?\").\nWith no equivalent, written as \"?\":\nno. 1 \"Etnografičeskoe obozrenie\": "
                         "COLLECTION")},
  };
  // Language 1 writes the own-format file and language 3 the text file, so both encoders are
  // checked. The message and the field's name come in each language.
  for (const auto& c : cas) {
    core::Langue = c.langue;
    dialogs.clear();
    ouvrir(Portee::Document, c.destination, 1)->Valider2_Click();
    EXPECT_EQ(dialogs.messages().join('\n').toStdString(), c.message.toStdString());
    EXPECT_EQ(retours, 1) << "the export is done";
  }
  const QByteArray f = lire(dataPath("Lexorium.dat"));
  ASSERT_EQ(f.size(), 1170);
  // The offsets match the record tests: title 26, first author 326, publisher 612 and series 750,
  // which is 30 bytes wide.
  EXPECT_EQ(titre(f, 0), "Etnograficeskoe obozrenie");
  EXPECT_EQ(f.mid(326, 50).trimmed(), "Lukasiewicz, Jan");
  EXPECT_EQ(f.mid(612, 40).trimmed(), "Yapi Kredi");
  EXPECT_EQ(f.mid(750, 30).trimmed(), "???") << "no base letter";
  // Index 1 of the split is the first data line after the heading. The date is written as
  // day/month/two-digit year.
  EXPECT_EQ(lire(dataPath("Lexorium.txt")).split('\n').value(1),
            "Etnograficeskoe obozrenie;Lukasiewicz, Jan;Yapi Kredi;???;Livre;Adult;R;RAY1;843;05/03/97\r");

  // Nothing to replace, nothing said.
  core::db().exec("UPDATE Livre SET titre = 'Un', Auteur1 = 'Camus', editeur = 'Galax', Collection = 'Folio'");
  dialogs.clear();
  dialogs.answer(Answer::Yes);  // replace the file
  ouvrir(Portee::Document, &Export::Lexora, 1)->Valider2_Click();
  EXPECT_EQ(dialogs.messages().size(), 1) << "the question, and nothing at the end";
}

// The exported files are the user's like any other: made with the rights the umask gives,
// not readable by the owner alone; a file replaced keeps the rights it had.
TEST_F(ExportTest, ExportedFilesHaveTheUsersUsualRights) {
  FabriqueClasseur = &platform::office::makeWorkbookWriter;
  document(1, "Un");
  const mode_t avant = ::umask(022);
  // Returns the permission bits of a file, or -1 when stat fails, so a missing file fails the
  // check instead of passing it.
  const auto droits = [](const QString& chemin) {
    struct stat st {};
    return ::stat(QFile::encodeName(chemin).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
  };
  const struct {
    QRadioButton* Export::*destination;
    const char* fichier;
  } cas[] = {{&Export::Lexora, "Lexorium.dat"}, {&Export::Works3, "Lexorium.txt"}, {&Export::Excel, "Lexorium.xlsx"}};
  for (const auto& c : cas) {
    ouvrir(Portee::Document, c.destination, 1)->Valider2_Click();
    // With umask 022, every destination's new file is readable by group and others.
    EXPECT_EQ(droits(dataPath(c.fichier)), 0644) << c.fichier;
  }
  ::chmod(QFile::encodeName(dataPath("Lexorium.dat")).constData(), 0640);
  dialogs.answer(Answer::Yes);  // replace it
  ouvrir(Portee::Document, &Export::Lexora, 1)->Valider2_Click();
  // The replaced file keeps 0640 instead of taking 0644 from the mask.
  EXPECT_EQ(droits(dataPath("Lexorium.dat")), 0640);
  ::umask(077);
  // The file is removed so the next export creates it anew, the case where the umask decides the
  // rights.
  QFile::remove(dataPath("Lexorium.dat"));
  ouvrir(Portee::Document, &Export::Lexora, 1)->Valider2_Click();
  EXPECT_EQ(droits(dataPath("Lexorium.dat")), 0600) << "the umask decides";
  ::umask(avant);
}

TEST_F(ExportTest, TextLines) {
  struct Cas {
    QStringList valeurs;
    QString separateur;
    bool cr, lf;
    QByteArray attendu;
  };
  // Every line ends in CR LF. A ticked cr adds a CR before it and a ticked lf adds an LF, CR first
  // when both are ticked. A value holding the separator, a quote or a line break is quoted, with
  // inner quotes doubled; a dot used as the separator counts too. Letters are written as single
  // Windows-1252 bytes.
  const Cas cas[] = {
      {{"a", "b"}, ";", false, false, "a;b\r\n"},
      {{"", "", "c"}, ";", false, false, ";;c\r\n"},  // leading blanks keep their columns
      {{"a", "", "c"}, "\t", true, true, "a\t\tc\r\n\r\n"},
      {{"x;y", "dit \"oui\"", "l1\nl2"}, ";", false, false, "\"x;y\";\"dit \"\"oui\"\"\";\"l1\nl2\"\r\n"},
      {{"M. X", "y"}, ".", false, true, "\"M. X\".y\n\r\n"},
      {{"Noël €"}, ",", true, false, "No\xebl \x80\r\r\n"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.attendu.toStdString());
    EXPECT_EQ(LigneTexte(c.valeurs, c.separateur, c.cr, c.lf), c.attendu);
  }
}

TEST_F(ExportTest, MediumAndSectionWords) {
  struct Cas {
    const char* langue;
    const char* support;
    const char* section;
    const char* motSupport;
    const char* motSection;
  };
  // Each word is blank-padded to ten characters. Language 1 gives French words and language 3
  // English ones. A code with no word in the language comes back as itself, padded: section J
  // under 3, section C under 1, medium K.
  const Cas cas[] = {
      {"1", "L", "A", "Livre     ", "Adulte    "}, {"1", "D", "J", "Disque    ", "Jeune     "},
      {"3", "D", "C", "Disc      ", "Children  "}, {"3", "B", "J", "Book      ", "J         "},
      {"1", "C", "C", "CD-ROM    ", "C         "}, {"1", "K", "A", "K         ", "Adulte    "},
  };
  for (const Cas& c : cas) {
    core::Langue = QString::fromLatin1(c.langue);
    EXPECT_EQ(MotSupport(c.support), c.motSupport);
    EXPECT_EQ(MotSection(c.section), c.motSection);
  }
}

// The whole catalogue is read a piece at a time: every document up to the last number
// once, in number order, across the pieces' edges and the gaps left by deletions.
TEST_F(ExportTest, TheCatalogueIsReadInPiecesEachDocumentOnce) {
  // p is the reader's piece size. Documents run to 2p+3, so three pieces are touched.
  constexpr int p = LecteurDocuments::kDocumentsParPiece;
  std::vector<long long> attendus;
  for (long long no = 1; no <= 2 * p + 3; ++no) {
    // Deleted numbers p and p+1 straddle the first edge between pieces; 2p+2 lies in the last
    // piece.
    if (no == p || no == p + 1 || no == 2 * p + 2) continue;  // deleted
    document(no, QStringLiteral("T%1").arg(no));
    attendus.push_back(no);
  }
  // This number is above the last number given to parcourir, so it must never be read.
  document(2 * p + 10, QStringLiteral("Past the last number"));
  // The whole walk, then one stopped by its receiver at the first document of the second piece.
  for (const long long arret : {0LL, p + 2LL}) {
    std::vector<long long> lus;
    LecteurDocuments().parcourir(2 * p + 3, [&](const DocumentExporte& d) {
      lus.push_back(d.numero);
      EXPECT_EQ(core::Trim(d.champs.titre), QStringLiteral("T%1").arg(d.numero));
      // Returning false tells the reader to stop after this document.
      return d.numero != arret;
    });
    EXPECT_EQ(lus, arret == 0 ? attendus : std::vector<long long>(attendus.begin(), attendus.begin() + p));
  }
}

TEST_F(ExportTest, TextFileHasAHeadingLineAndAppendsAtTheEnd) {
  document(1, "Un", "K", "A");
  document(2, "Deux");
  liste({1, 2});
  Export* e = ouvrir(Portee::Liste, &Export::Works3);
  // Unlike the own format, the text destination's default name has no directory in front of it.
  EXPECT_EQ(e->NomFichier->text(), "Lexorium.txt");
  e->Valider2_Click();
  // A heading line comes first, then one line per document. Medium K has no word and stays K. With
  // neither cr nor lf ticked, each line ends in a bare CR LF.
  const QByteArray attendu =
      "TITRE 1;AUTEUR 1;EDITEUR;COLLECTION;SUPPORT;SECTION;CODE GENRE;LOCALISATION;DEWEY;DATE ACQUISITION\r\n"
      "Un;Camus, Albert;Galax;Folio;K;Adulte;R;RAY1;843;05/03/97\r\n"
      "Deux;Camus, Albert;Galax;Folio;Livre;Adulte;R;RAY1;843;05/03/97\r\n";
  EXPECT_EQ(lire(dataPath("Lexorium.txt")), attendu);

  // "A la fin" in another run of the screen appends, role labels ticked, no heading line.
  e = ouvrir(Portee::Document, &Export::Works3, 2);
  e->ALaFin->setChecked(true);
  // A tab separator, LF ticked, and only the title, the first author's role and the acquisition
  // date left in the line.
  e->Separateur->setCurrentText("Tab");
  e->LF->setChecked(true);
  Export2* choix = Screens::get<Export2>();
  choix->CodeAuteur1->setChecked(true);
  for (QCheckBox* b : {choix->Auteur1, choix->Editeur, choix->Collection, choix->Support, choix->Section,
                       choix->CodeGenre, choix->Localisation, choix->Dewey})
    b->setChecked(false);
  e->Valider2_Click();
  // The line is appended without a heading line. Role code T prints as Traducteur, and the ticked
  // LF comes before the closing CR LF.
  EXPECT_EQ(lire(dataPath("Lexorium.txt")), attendu + "Deux\tTraducteur\t05/03/97\n\r\n");
  // The completed export unloaded the choice: the next one starts from the design ticks.
  EXPECT_FALSE(Screens::isLoaded<Export2>());
}

TEST_F(ExportTest, WorkbookRowsHeadingsAndContinuation) {
  document(1, "Un");
  // Document 1 gets no date and a blank Dewey, to check what a workbook row skips.
  core::db().exec("UPDATE Livre SET DateAcquis = NULL, Dewey = '   ' WHERE No_int_livre = 1");
  document(2, "Deux");
  Export* e = ouvrir(Portee::Document, &Export::Excel, 1);
  // Asks for the written workbook to be opened afterwards; the opening is recorded in
  // dialogs.openedDocuments.
  e->ExecutionProg->setChecked(true);
  e->Valider2_Click();
  ASSERT_NE(classeur, nullptr);
  EXPECT_EQ(classeur->path, dataPath("Lexorium.xlsx"));
  EXPECT_TRUE(classeur->closed);
  QStringList ligne1;
  QMap<int, QString> ligne2;
  for (const auto& c : classeur->cells) {
    // Row 1 must hold the ten headings in columns 1 to 10, in the order they were put.
    if (c.row == 1) ligne1 << QString::number(c.column) + "=" + c.value;
    if (c.row == 2) ligne2[c.column] = c.value;
  }
  EXPECT_EQ(ligne1.join(','),
            "1=TITRE 1,2=AUTEUR 1,3=EDITEUR,4=COLLECTION,5=SUPPORT,6=SECTION,7=CODE GENRE,8=LOCALISATION,9=DEWEY,"
            "10=DATE ACQUISITION");
  EXPECT_EQ(ligne2.value(1), "Un");
  EXPECT_EQ(ligne2.value(3), "Galax");
  EXPECT_EQ(ligne2.value(5), "Livre");
  EXPECT_EQ(ligne2.value(8), "RAY1");
  EXPECT_FALSE(ligne2.contains(9));   // a blank value is not put, its column stays
  EXPECT_FALSE(ligne2.contains(10));  // nor a missing date
  EXPECT_EQ(dialogs.openedDocuments, QStringList{dataPath("Lexorium.xlsx")});

  // "A la fin" rewrites the workbook with its rows and the new one under them.
  e = ouvrir(Portee::Document, &Export::Excel, 2);
  e->ALaFin->setChecked(true);
  e->Valider2_Click();
  int lignes = 0;
  for (const auto& c : classeur->cells) lignes = std::max(lignes, c.row);
  EXPECT_EQ(lignes, 3);
  EXPECT_EQ(classeur->cells.front().value, "TITRE 1");
  EXPECT_EQ(classeur->cells.back().value, "05/03/97");
  EXPECT_EQ(NoLigneFichier, 3);
}

TEST_F(ExportTest, FirstWorkbookOfTheRunAtTheEndHasNoHeadings) {
  document(1, "Un");
  Export* e = ouvrir(Portee::Document, &Export::Excel, 1);
  e->ALaFin->setChecked(true);
  e->Valider2_Click();
  ASSERT_NE(classeur, nullptr);
  // Appending when no workbook was written earlier in this run puts document 1 straight into row
  // 1, with no heading row.
  for (const auto& c : classeur->cells) EXPECT_EQ(c.row, 1);
  EXPECT_EQ(classeur->cells.front().value, "Un");
}

TEST_F(ExportTest, RealWorkbookIsWritten) {
  FabriqueClasseur = &platform::office::makeWorkbookWriter;
  document(1, "Un");
  ouvrir(Portee::Document, &Export::Excel, 1)->Valider2_Click();
  const QByteArray f = lire(dataPath("Lexorium.xlsx"));
  // An .xlsx file is a zip archive, and zip archives start with the PK signature.
  EXPECT_TRUE(f.startsWith("PK"));
}

TEST_F(ExportTest, EachOpenerSetsScopeAndReturn) {
  document(1, "Un");
  document(2, "Deux");
  liste({2});
  // The menu's option: the whole catalogue, back to the menu, even after a list set its flags.
  search::OrigineExport = QStringLiteral("1");
  OuvrirExportCatalogue();
  Export* e = Screens::get<Export>();
  EXPECT_EQ(e->demande.portee, Portee::Catalogue);
  e->Lexora->click();
  e->Valider2_Click();
  // Both documents are written, 2 × 1170 bytes, even though the list holds only number 2. The
  // management target is shown once.
  EXPECT_EQ(lire(dataPath("Lexorium.dat")).size(), 2340);
  EXPECT_EQ(menus, 1);

  // Back from a list, with the menu's flag still standing: back to the list, nothing written.
  search::ExportDepuisGestion = QStringLiteral("1");
  e = ouvrir(Portee::Liste, &Export::Lexora);
  // Retour leaves without writing: the list's callback runs, the screen unloads and menus is
  // unchanged.
  e->Retour_Click();
  EXPECT_EQ(retours, 1);
  EXPECT_FALSE(Screens::isLoaded<Export>());
  EXPECT_EQ(menus, 1);
}

TEST_F(ExportTest, CaptionsOfBothEditions) {
  for (const char* langue : {"2", "3"}) {
    core::Langue = QString::fromLatin1(langue);
    // The screen is unloaded first so that it is built afresh with each language's captions.
    Screens::unload<Export>();
    Export* e = ouvrir(Portee::Document, &Export::Excel, 1);
    const bool fr = core::Langue == "2";
    EXPECT_EQ(e->Lexora->text(), fr ? "Tavelo" : "Lexora");
    EXPECT_EQ(e->FormatLx->text(), fr ? "Format Tavelo" : "Lexora Format");
    EXPECT_EQ(e->Cadre2->title(), fr ? "Transfert de données" : "Data transfert");
    EXPECT_EQ(e->Retour->text(), fr ? "Retour" : "back");
    // In both languages the workbook destination's default name ends in .xls and has no directory
    // in front of it.
    EXPECT_EQ(e->NomFichier->text(), "Lexorium.xls");
    // This destination stays disabled in both languages.
    EXPECT_FALSE(e->Lotus123->isEnabled());
  }
}

}  // namespace
