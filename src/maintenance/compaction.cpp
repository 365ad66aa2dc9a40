#include "maintenance/compaction.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <cerrno>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/catalogue_tables.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/schema_text.h"
#include "core/settings.h"
#include "core/temporary_text.h"
#include "maintenance/rebuild.h"
#include "maintenance/row_copy.h"
#include "platform/clock/clock.h"
#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/db/engine_file.h"
#include "platform/db/presence.h"
#include "platform/db/raw_statement.h"
#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "shell/catalogue_repair.h"

namespace maintenance {

namespace {

using platform::RuntimeError;
namespace err = platform::err;
using core::FrEn;

[[noreturn]] void echecFichier(const QString& chemin) {
  const int e = errno;
  throw RuntimeError(e == ENOSPC ? err::DiskFull : err::PathFileAccess, QString::fromLocal8Bit(std::strerror(e)),
                     chemin);
}

// A connection of our own to one file, outside the program's record-set layer: the steps
// here need the engine's locking, checkpoint and vacuum, and must never create a file.
class Connexion {
 public:
  // `seule`: the connection first keeps every other copy of the program out of the file, or
  // raises 3260 when one has it open (presence.h).
  explicit Connexion(const QString& chemin, bool seule = false) : chemin_(chemin) {
    if (seule) seule_.emplace(chemin, platform::db::Presence::Mode::Exclusif, 0);
    const int rc = sqlite3_open_v2(chemin.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
      const RuntimeError e = erreur(rc);
      fermer();
      throw e;
    }
    // Every text column and index is declared with the program's collation.
    platform::db::registerCollation(db_);
  }
  ~Connexion() { fermer(); }
  Connexion(const Connexion&) = delete;
  Connexion& operator=(const Connexion&) = delete;

  void fermer() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    seule_.reset();
  }

  sqlite3* handle() const { return db_; }

  // Takes the exclusive lock on the file through the engine's own file handle, for a file
  // whose header the engine refuses: it cannot begin a transaction on it. With the
  // connection in exclusive locking mode the lock is held until the connection closes.
  void verrouillerFichier() {
    const platform::db::EngineFile f(db_);
    int rc = f.lock(SQLITE_LOCK_SHARED);
    if (rc == SQLITE_OK) rc = f.lock(SQLITE_LOCK_EXCLUSIVE);
    if (rc != SQLITE_OK) echouer(rc);
  }

  // Folds the write-ahead journal into the file and empties it. The engine's own call, not
  // the pragma: it needs no schema, which a damaged first page may have lost.
  void reporterJournal() {
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) echouer(rc);
  }

  // Copies the database file byte for byte through the connection's own file handle: any
  // other handle on the file, once closed, would drop the locks this process holds on it.
  void copierVers(const QString& destination) {
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) throw RuntimeError(err::PathFileAccess, out.errorString(), destination);
    ecrireDans(out, destination);
    if (!out.commit()) throw RuntimeError(err::PathFileAccess, out.errorString(), destination);
  }

  // The same into a file that must not exist yet; false when it does. A failed copy is
  // removed, a finished one is on the disk when this returns.
  bool copierVersNouveau(const QString& destination) {
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (QFileInfo::exists(destination)) return false;
      throw RuntimeError(err::PathFileAccess, out.errorString(), destination);
    }
    try {
      ecrireDans(out, destination);
      if (!out.flush() || ::fsync(out.handle()) != 0) throw RuntimeError(err::DiskFull, out.errorString(), destination);
    } catch (...) {
      out.remove();
      throw;
    }
    return true;
  }

  // Runs one statement; returns the first column of every row it gives.
  QStringList executer(const QString& sql, const std::optional<QString>& parametre = {}) {
    platform::db::RawStatement st(db_, sql, chemin_);
    if (parametre) st.bind(1, *parametre);
    return st.texts();
  }

 private:
  void ecrireDans(QFileDevice& out, const QString& destination) {
    const platform::db::EngineFile f(db_);
    const std::int64_t taille = f.size();
    QByteArray bloc(1 << 20, Qt::Uninitialized);
    for (std::int64_t position = 0; position < taille;) {
      const int n = int(std::min<std::int64_t>(bloc.size(), taille - position));
      if (!f.read(position, n, bloc.data())) throw RuntimeError(err::DiskIo, QStringLiteral("read error"), chemin_);
      if (out.write(bloc.constData(), n) != n) throw RuntimeError(err::DiskFull, out.errorString(), destination);
      position += n;
    }
  }

  RuntimeError erreur(int rc) const { return platform::db::engineError(db_, rc, chemin_); }
  // A failed statement keeps the connection, and with it the lock it may hold.
  [[noreturn]] void echouer(int rc) const { throw erreur(rc); }

  QString chemin_;
  sqlite3* db_ = nullptr;
  std::optional<platform::db::Presence> seule_;
};

// Empty when the engine finds the file sound, else its first findings (or the error that
// stopped the check, which a damaged file can raise).
QString controler(Connexion& c) {
  try {
    const QStringList lignes = c.executer(QStringLiteral("PRAGMA integrity_check"));
    if (lignes == QStringList{QStringLiteral("ok")}) return {};
    return lignes.mid(0, 5).join(QLatin1Char('\n'));
  } catch (const RuntimeError& e) {
    return e.text();
  }
}

void synchroniser(const QString& chemin, bool dossier = false) {
  const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | (dossier ? O_DIRECTORY : 0));
  if (fd < 0) echecFichier(chemin);
  if (::fsync(fd) != 0) {
    const int e = errno;
    ::close(fd);
    errno = e;
    echecFichier(chemin);
  }
  ::close(fd);
}

QString nomEtape(Etape e) {
  switch (e) {
    case Etape::Verrou: return FrEn(QStringLiteral("verrouillage de la base"), QStringLiteral("locking the database"));
    case Etape::Point:
      return FrEn(QStringLiteral("report du journal dans la base"),
                  QStringLiteral("folding the journal into the database"));
    case Etape::Sauvegarde: return FrEn(QStringLiteral("copie de sauvegarde"), QStringLiteral("backup copy"));
    case Etape::Copie: return FrEn(QStringLiteral("copie de travail"), QStringLiteral("work copy"));
    case Etape::Reparation:
      return FrEn(QStringLiteral("recopie des lignes"), QStringLiteral("copying the rows"));
    case Etape::Verification: return FrEn(QStringLiteral("vérification"), QStringLiteral("integrity check"));
    case Etape::Conservation:
      return FrEn(QStringLiteral("copie de la base d'avant la réparation"),
                  QStringLiteral("keeping the database as it was"));
    case Etape::Remplacement:
      return FrEn(QStringLiteral("remplacement de la base"), QStringLiteral("replacing the database"));
    case Etape::Reouverture:
      return FrEn(QStringLiteral("réouverture de la base"), QStringLiteral("reopening the database"));
  }
  return {};
}

void erreur(const QString& texte) {
  platform::ui::dialogs().message(texte, platform::ui::Icon::Critical, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

void avertissement(const QString& texte) {
  platform::ui::dialogs().message(texte, platform::ui::Icon::Exclamation, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

void information(const QString& texte) {
  platform::ui::dialogs().message(texte, platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

bool confirmer(const QString& texte) {
  return platform::ui::dialogs().deliberateQuestion(texte, platform::ui::Icon::Exclamation,
                                                    platform::ui::Buttons::YesNo,
                                                    core::TitreMessages) == platform::ui::Answer::Yes;
}

// What both actions share: the files, the step in progress, the lock and the reopening.
class Travail {
 public:
  Travail(bool compactage, const QString& base) : compactage_(compactage) {
    base_ = QFileInfo(base).absoluteFilePath();
    const QDir dossier = QFileInfo(base_).absoluteDir();
    dossier_ = dossier.absolutePath();
    copie_ = dossier.absoluteFilePath(kCopieTravail);
    sauvegarde_ = dossier.absoluteFilePath(kSauvegarde);
  }

  // The database is opened again where start-up opens it, the current directory: the file
  // worked on must be that one.
  bool baseCourante() const {
    const QString courant = QDir::current().absoluteFilePath(core::CheminBase + QStringLiteral("Lexora.mdb"));
    if (QFileInfo(courant).canonicalFilePath() != QFileInfo(base_).canonicalFilePath()) {
      erreur(FrEn(QStringLiteral("La base ouverte ") + base_ + QStringLiteral(" n'est pas celle du répertoire courant (") +
                      courant + QStringLiteral(") : elle ne pourrait pas être rouverte. Rien n'a été modifié."),
                  QStringLiteral("The open database ") + base_ +
                      QStringLiteral(" is not the one of the current directory (") + courant +
                      QStringLiteral("): it could not be opened again. Nothing was changed.")));
      return false;
    }
    return true;
  }

  // A work copy already there may be the only copy of someone's data: reported, left alone.
  bool copieLibre() const {
    if (!QFileInfo::exists(copie_)) return true;
    erreur(FrEn(QStringLiteral("Le fichier ") + copie_ +
                    QStringLiteral(" existe déjà, sans doute laissé par un compactage ou une réparation interrompus : "
                                   "il n'a pas été touché. Déplacez-le ou supprimez-le, puis recommencez."),
                QStringLiteral("The file ") + copie_ +
                    QStringLiteral(" already exists, probably left by an interrupted compaction or repair: it was "
                                   "not touched. Move or delete it, then try again.")));
    return false;
  }

  template <class F>
  void etape(Etape e, F&& travail) {
    etape_ = e;
    std::forward<F>(travail)();
    if (e != Etape::Remplacement && CrochetEtape) CrochetEtape(e);
  }

  // No other copy of the program may have the file while it is copied and replaced, even an
  // idle one that holds no SQLite lock: the lock is taken at once or not at all, and held
  // until the file is in place. Nothing here reads the schema, and the repair's connection
  // takes a file shorter than its header says as it is: a damaged file is locked like a
  // sound one, and found damaged later. The empty transaction is rolled back: its commit
  // would write the file's true size into the header of a cut file, which must stay as it
  // was until a checked copy replaces it.
  bool verrouiller() {
    try {
      etape(Etape::Verrou, [this] {
        garde_.emplace(base_, true);
        garde_->executer(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        if (!compactage_) garde_->executer(QStringLiteral("PRAGMA writable_schema=ON"));
        try {
          garde_->executer(QStringLiteral("BEGIN EXCLUSIVE"));
          garde_->executer(QStringLiteral("ROLLBACK"));
        } catch (const RuntimeError& e) {
          // A header the engine cannot read: the repair reads the pages themselves, and
          // locks the file itself.
          if (compactage_ || e.number() != err::UnrecognizedFormat) throw;
          enteteDetruit_ = true;
          garde_->verrouillerFichier();
        }
      });
    } catch (const platform::db::VerrouImpossible& e) {
      // Not another copy's doing: this user cannot hold the file alone.
      garde_.reset();
      erreur(FrEn(QStringLiteral("La base ") + base_ + QStringLiteral(" ne peut pas être verrouillée (") + e.text() +
                      QStringLiteral(" : ") + e.subject() + QStringLiteral(") : ") +
                      (compactage_ ? QStringLiteral("compactage impossible.") : QStringLiteral("réparation impossible.")) +
                      QStringLiteral(" Rien n'a été modifié."),
                  QStringLiteral("The database ") + base_ + QStringLiteral(" cannot be locked (") + e.text() +
                      QStringLiteral(": ") + e.subject() + QStringLiteral("): ") +
                      (compactage_ ? QStringLiteral("compaction") : QStringLiteral("repair")) +
                      QStringLiteral(" is not possible. Nothing was changed.")));
      return false;
    } catch (const RuntimeError& e) {
      garde_.reset();
      if (e.number() != err::Locked) throw;
      erreur(FrEn(QStringLiteral("La base ") + base_ +
                      QStringLiteral(" est ouverte par une autre copie du programme : ") +
                      (compactage_ ? QStringLiteral("compactage impossible.") : QStringLiteral("réparation impossible.")) +
                      QStringLiteral(" Rien n'a été modifié."),
                  QStringLiteral("The database ") + base_ +
                      QStringLiteral(" is open in another copy of the program: ") +
                      (compactage_ ? QStringLiteral("compaction") : QStringLiteral("repair")) +
                      QStringLiteral(" is not possible. Nothing was changed.")));
      return false;
    }
    return true;
  }

  // Every row committed goes into the file itself before it is copied; the journal is left
  // empty, so it can never be applied to the file that replaces this one.
  void reporterJournal() {
    etape(Etape::Point, [this] {
      garde_->reporterJournal();
      const QFileInfo journal(base_ + QStringLiteral("-wal"));
      if (journal.exists() && journal.size() != 0)
        throw RuntimeError(err::Locked, QStringLiteral("journal not emptied"), journal.absoluteFilePath());
    });
  }

  // Whether the file is the program's catalogue rather than another program's database: its
  // table list names the documents' table, or, where that list cannot be read or lacks it
  // (a stray write over one of its pages), its pages hold documents. A file without its
  // header is judged once its pages are copied.
  bool catalogue() {
    try {
      if (garde_->executer(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                                          "name = 'Livre' COLLATE NOCASE")) != QStringList{QStringLiteral("0")})
        return true;
    } catch (const RuntimeError&) {
      if (enteteDetruit_) return true;
    }
    try {
      const SourceMoteur fichier(garde_->handle());
      const LecturePages pages(fichier, FormesDuSchema(core::TexteSchema()));
      const TableTrouvee* documents = pages.table(QStringLiteral("Livre"));
      return documents && !documents->lignes.empty();
    } catch (const RuntimeError&) {
      return false;  // neither a header nor pages the reader can tell
    }
  }

  void sauvegarder() {
    etape(Etape::Sauvegarde, [this] { garde_->copierVers(sauvegarde_); });
  }

  // The file as it is, under a name no run has used: "Lexora.bak" is written again by the
  // next compaction or repair. Returns that name.
  QString conserver() {
    QString nom;
    etape(Etape::Conservation, [this, &nom] {
      const QString date = platform::clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
      const QDir dossier(dossier_);
      for (int n = 1;; ++n) {
        nom = dossier.absoluteFilePath(kPrefixeAvantReparation + date +
                                       (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + QStringLiteral(".bak"));
        if (!QFileInfo::exists(nom) && garde_->copierVersNouveau(nom)) break;
      }
      synchroniser(dossier_, true);
    });
    return nom;
  }

  // The checked work copy takes the database's name in one rename; the directory is synced
  // so the new name survives a power cut.
  void remplacer() {
    etape(Etape::Remplacement, [this] {
      synchroniser(copie_);
      if (CrochetEtape) CrochetEtape(Etape::Remplacement);
      if (::rename(QFile::encodeName(copie_).constData(), QFile::encodeName(base_).constData()) != 0)
        echecFichier(base_);
      remplacee_ = true;
      // The file is in place whatever the sync says; a failure here is not a failed step.
      try {
        synchroniser(dossier_, true);
      } catch (const RuntimeError&) {
      }
    });
  }

  // What the run has to say while it holds the file, said once it lets the file go: a
  // message box waiting for OK must not keep a copy that starts meanwhile out of the file.
  void direEnsuite(std::function<void()> dire) { aDire_.push_back(std::move(dire)); }

  // Lock released, partial work copy removed, then what the run had to say.
  void liberer() {
    garde_.reset();
    if (!remplacee_ && copieCreee_) {
      for (const QString& suffixe : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(copie_ + suffixe);
    }
    for (const auto& dire : std::exchange(aDire_, {})) dire();
  }

  // liberer(), then the database opened again as after a repair. False when it could not be
  // opened; the message says so, and where the file as it was is when it was replaced.
  bool terminer() {
    liberer();
    etape_ = Etape::Reouverture;
    return shell::RouvrirCatalogue(remplacee_ ? FrEn(QStringLiteral("\nLa base d'avant est dans "),
                                                     QStringLiteral("\nThe database as it was before is in ")) +
                                                    sauvegarde_
                                              : QString());
  }

  void signalerEchec(const RuntimeError& e) {
    const QString detail = core::TexteErreur(e);
    // A file without its header fails for that, whatever step it failed at.
    const QString etape = enteteDetruit_ && etape_ != Etape::Reouverture
                              ? FrEn(QStringLiteral("l'en-tête du fichier est détruit ; "),
                                     QStringLiteral("the header of the file is destroyed; ")) +
                                    nomEtape(etape_)
                              : nomEtape(etape_);
    const QString texte =
        compactage_ ? FrEn(QStringLiteral("Le compactage a échoué (") + etape + QStringLiteral(") :\n") + detail +
                               QStringLiteral("\nLa base ") + base_ + QStringLiteral(" n'a pas été modifiée."),
                           QStringLiteral("Compaction failed (") + etape + QStringLiteral("):\n") + detail +
                               QStringLiteral("\nThe database ") + base_ + QStringLiteral(" was not changed."))
                    : FrEn(QStringLiteral("La réparation a échoué (") + etape + QStringLiteral(") :\n") + detail +
                               QStringLiteral("\nLa base ") + base_ + QStringLiteral(" n'a pas été modifiée."),
                           QStringLiteral("Repair failed (") + etape + QStringLiteral("):\n") + detail +
                               QStringLiteral("\nThe database ") + base_ + QStringLiteral(" was not changed."));
    direEnsuite([texte] { erreur(texte); });
  }

  QString base_, dossier_, copie_, sauvegarde_;
  std::optional<Connexion> garde_;
  bool copieCreee_ = false;
  bool remplacee_ = false;
  bool enteteDetruit_ = false;  // the engine could not read the file's header

 private:
  std::vector<std::function<void()>> aDire_;
  bool compactage_;
  Etape etape_ = Etape::Verrou;
};

RuntimeError enErreur(const std::exception& e) { return RuntimeError(err::DbGeneric, QString::fromLocal8Bit(e.what())); }

}  // namespace

bool CompacterBase() {
  Travail t(true, core::db().path());
  if (!t.baseCourante() || !t.copieLibre()) return false;
  core::FermerBase(true);  // a new document's free text, open in the editor, stays
  bool fait = false;
  try {
    if (t.verrouiller()) {
      t.reporterJournal();
      t.sauvegarder();
      t.etape(Etape::Copie, [&t] {
        t.copieCreee_ = true;
        t.garde_->executer(QStringLiteral("VACUUM INTO ?"), t.copie_);
        // The new file keeps the access rights given to the database (a shared directory).
        QFile::setPermissions(t.copie_, QFile::permissions(t.base_));
      });
      t.etape(Etape::Verification, [&t] {
        Connexion copie(t.copie_);
        const QString constat = controler(copie);
        if (!constat.isEmpty()) throw RuntimeError(err::UnrecognizedFormat, constat, t.copie_);
      });
      t.remplacer();
      fait = true;
    }
  } catch (const RuntimeError& e) {
    t.signalerEchec(e);
  } catch (const std::exception& e) {
    t.signalerEchec(enErreur(e));
  }
  const bool rouverte = t.terminer();
  return fait && rouverte;
}

namespace {

// Every row the file holds went into the copy: none unread, none left out, every table
// checked. A page that could not be read but held no row of the file (a root or an inner
// page) loses nothing.
bool toutRecopie(const Recopie& r) {
  return r.perdues.empty() && r.ambigues == 0 && r.pretsEcartes == 0 && r.invalides.empty() && r.doublons.empty() &&
         r.sansControle.isEmpty();
}

QString pagesAbsentes(const Recopie& r) {
  QString texte;
  if (r.pagesManquantes > 0)
    texte += FrEn(QStringLiteral("\nPages manquantes à la fin du fichier, d'après son en-tête : "),
                  QStringLiteral("\nPages missing at the end of the file, by the count in its header: ")) +
             QString::number(r.pagesManquantes);
  if (r.pagesIllisibles > 0)
    texte += FrEn(QStringLiteral("\nPages illisibles : "), QStringLiteral("\nPages that could not be read: ")) +
             QString::number(r.pagesIllisibles);
  return texte;
}

QString deuxPoints() { return core::Francais() ? QStringLiteral(" : ") : QStringLiteral(": "); }

// "loan history 2, members 1"
QString parTable(const std::vector<LignesDeTable>& lignes) {
  QStringList r;
  for (const LignesDeTable& l : lignes) r << core::LibelleTable(l.table) + QLatin1Char(' ') + QString::number(l.nombre);
  return r.join(QStringLiteral(", "));
}

// The rebuild group of the current loans, as its box on the settings screen says it.
QString groupePrets() {
  const LegendeEtape& l = kLegendesReconstruction[int(EtapeReconstruction::Prets) - 1];
  return FrEn(QStringLiteral("« ") + QString::fromUtf8(l.francais) + QStringLiteral(" »"),
              QLatin1Char('"') + QString::fromUtf8(l.anglais) + QLatin1Char('"'));
}

// What lost members and documents leave behind that the copy keeps, and what the desk does
// with it; empty when nothing. In the texts, %N is the count and %G the loans' rebuild group.
QString resteNomme(const Recopie& r) {
  const Orphelins& o = r.orphelins;
  const struct {
    long long nombre;
    bool auMoins;
    const char* francais;
    const char* anglais;
  } lignes[] = {
      {o.prets, false,
       "\n  prêts : %N. Le guichet reprend un document prêté à un adhérent disparu, en nommant l'emprunteur par son "
       "numéro ; le prêt d'un document disparu n'apparaît nulle part et empêche de supprimer son adhérent jusqu'à la "
       "reconstruction %G.",
       "\n  loans: %N. The desk takes back a document lent to a member who is gone, naming the borrower by number; a "
       "loan of a document that is gone shows nowhere and keeps its member from being deleted until the %G rebuild."},
      {o.reservations, false,
       "\n  réservations : %N. L'état de l'adhérent montre un document réservé disparu par son numéro, et peut "
       "l'annuler.",
       "\n  reservations: %N. The member's status shows a reserved document that is gone by its number, and can "
       "cancel it."},
      {o.files, false,
       "\n  places dans les files de réservation des documents : %N. Tant qu'un adhérent disparu est en tête de sa "
       "file, le guichet demande avant de prêter le document à un autre adhérent.",
       "\n  places in documents' reservation queues: %N. While a member who is gone heads its queue, the desk asks "
       "before it lends the document to another member."},
      {o.historique, o.historiqueAuMoins,
       "\n  historique des prêts : %N. Les historiques nomment par son numéro un adhérent ou un document disparu.",
       "\n  loan history: %N. The histories name a member or a document that is gone by its number."},
  };
  const auto dire = [](long long nombre, bool auMoins, const char* francais, const char* anglais) {
    return FrEn(QString::fromUtf8(francais), QString::fromUtf8(anglais))
        .replace(QStringLiteral("%N"), (auMoins ? FrEn(QStringLiteral("au moins "), QStringLiteral("at least "))
                                                : QString()) +
                                           QString::number(nombre))
        .replace(QStringLiteral("%G"), groupePrets());
  };
  QString texte;
  if (!o.vide())
    texte = FrEn(QStringLiteral("\nGardés, bien qu'ils nomment un adhérent ou un document que la réparation n'a pas pu "
                                "retrouver (rien n'a été supprimé pour eux) :"),
                 QStringLiteral("\nKept, though they name a member or a document the repair could not bring back "
                                "(nothing was deleted for them):"));
  for (const auto& l : lignes)
    if (l.nombre > 0) texte += dire(l.nombre, l.auMoins, l.francais, l.anglais);
  if (r.pretesSansPret > 0)
    texte += dire(r.pretesSansPret, false,
                  "\nDocuments marqués prêtés qu'aucun prêt en cours ne nomme : %N. Le guichet refuse de les prêter "
                  "tant qu'ils ne sont pas rendus, et les reprend comme les autres ; ni les prêts de leurs emprunteurs "
                  "ni les relances ne les montrent jusqu'à la reconstruction %G.",
                  "\nDocuments marked on loan that no current loan names: %N. The desk refuses to lend them until they "
                  "are returned, and takes them back as any other; neither their borrowers' loans nor the recalls show "
                  "them until the %G rebuild.");
  return texte;
}

// What the repair tells once the copy is in place: how many rows of which table could not
// be read (at least how many, where it cannot know), the pages missing or unreadable, the
// rows left out and why, which groups of the index rebuild to run, and where the file as it
// was is: "Lexora.bak", or when rows were lost the copy no later run writes over. `vides`:
// the tables that lost rows and of which the copy holds none, whose loss is then all their
// rows, as the question before the copy said, however many that was.
QString compteRendu(const Recopie& r, const QString& base, const QString& avant, const QStringList& vides) {
  const bool fr = core::Francais();
  QString texte;
  if (toutRecopie(r)) {
    texte = FrEn(QStringLiteral("La base ") + base +
                     QStringLiteral(" a été réparée : toutes ses lignes ont été recopiées dans une base neuve, "
                                    "dont les index ont été reconstruits. Lignes illisibles : 0."),
                 QStringLiteral("The database ") + base +
                     QStringLiteral(" was repaired: every row was copied into a new database, whose indexes were "
                                    "built again. Rows that could not be read: 0.")) +
            pagesAbsentes(r);
  } else {
    texte = FrEn(QStringLiteral("La base ") + base +
                     QStringLiteral(" a été réparée : toutes les lignes lisibles ont été recopiées dans une base "
                                    "neuve. Lignes illisibles :"),
                 QStringLiteral("The database ") + base +
                     QStringLiteral(" was repaired: every row that could be read was copied into a new database. "
                                    "Rows that could not be read:"));
    for (const LignesPerdues& p : r.perdues) {
      const QString nombre =
          p.compte == Compte::Inconnu && vides.contains(p.table)
              ? FrEn(QStringLiteral("toutes ses lignes"), QStringLiteral("all its rows"))
          : p.compte == Compte::Inconnu ? FrEn(QStringLiteral("nombre inconnu"), QStringLiteral("unknown number"))
          : p.compte == Compte::AuMoins
              ? FrEn(QStringLiteral("au moins "), QStringLiteral("at least ")) + QString::number(p.nombre)
              : QString::number(p.nombre);
      texte += QStringLiteral("\n  ") + core::LibelleTable(p.table) + deuxPoints() + nombre;
    }
    if (r.perdues.empty()) texte += QStringLiteral(" 0.");
    texte += pagesAbsentes(r);
    if (!r.invalides.empty())
      texte += FrEn(QStringLiteral("\nLignes aux valeurs abîmées, non recopiées : "),
                    QStringLiteral("\nRows whose values were damaged, not copied: ")) +
               parTable(r.invalides);
    if (!r.doublons.empty())
      texte += FrEn(QStringLiteral("\nLignes en double, non recopiées (la première est gardée) : "),
                    QStringLiteral("\nRows found twice, not copied again (the first is kept): ")) +
               parTable(r.doublons);
    if (r.ambigues > 0) {
      QStringList tables;
      for (const QString& t : r.tablesAmbigues) tables << core::LibelleTable(t);
      texte +=
          FrEn(QStringLiteral("\nLignes lues qui pourraient appartenir à plusieurs tables (%1), laissées de côté : "),
               QStringLiteral("\nRows read that could belong to more than one table (%1), left out: "))
              .arg(tables.join(QStringLiteral(", "))) +
          QString::number(r.ambigues);
    }
    if (!r.sansControle.isEmpty()) {
      QStringList tables;
      for (const QString& t : r.sansControle) tables << core::LibelleTable(t);
      texte += FrEn(QStringLiteral("\nRecopiées sans contrôle (leurs index sont perdus, et rien dans le fichier ne "
                                   "distingue leurs lignes les unes des autres) : "),
                    QStringLiteral("\nCopied without a check (their indexes are lost, and nothing in the file tells "
                                   "their rows from each other's): ")) +
               tables.join(QStringLiteral(", "));
    }
    if (r.pretsEcartes > 0)
      texte += FrEn(QStringLiteral("\nPrêts en cours en double d'un même document, non recopiés (le plus ancien est "
                                   "gardé) : "),
                    QStringLiteral("\nSecond current loans of one document, not copied (the earliest is kept): ")) +
               QString::number(r.pretsEcartes);
  }
  texte += resteNomme(r);
  if (!r.aReconstruire.empty()) {
    QStringList groupes;
    for (const GroupeAReconstruire& g : r.aReconstruire) groupes << (fr ? g.francais : g.anglais);
    texte += FrEn(QStringLiteral("\nCochez dans l'écran des paramètres, pour les reconstruire : "),
                  QStringLiteral("\nTick on the settings screen, to rebuild them: ")) +
             groupes.join(QStringLiteral(", ")) + QLatin1Char('.');
  }
  if (toutRecopie(r))
    return texte + FrEn(QStringLiteral("\nLa base d'avant la réparation est dans "),
                        QStringLiteral("\nThe database as it was before is in ")) +
           avant;
  return texte + FrEn(QStringLiteral("\nLa base d'avant la réparation est gardée dans ") + avant +
                          QStringLiteral(", qu'aucun compactage ni aucune réparation n'écrasera."),
                      QStringLiteral("\nThe database as it was before is kept in ") + avant +
                          QStringLiteral(", which no later compaction or repair writes over."));
}

// The tables that lost rows and of which the copy holds none.
QStringList tablesVides(const Recopie& r, Connexion& copie) {
  QStringList vides;
  for (const LignesPerdues& p : r.perdues)
    if (copie.executer(QStringLiteral("SELECT count(*) FROM %1").arg(platform::db::quoteIdent(p.table))).value(0) ==
        QLatin1String("0"))
      vides << p.table;
  return vides;
}

// What the user weighs before the copy takes the file's place, one line each: the documents,
// members and loans it holds against what the file's counters and indexes say, then the
// tables that lost rows and of which it holds none. Empty when it lacks nothing notable: no
// table emptied, and none of documents, members and loans a tenth or more short.
QStringList manquesNotables(const Recopie& r, const QStringList& vides) {
  const bool notable = !vides.isEmpty() || std::any_of(r.effectifs.begin(), r.effectifs.end(), [](const Effectif& e) {
    return e.attendues > 0 && (e.copiees + e.ecartees) * 10 <= e.attendues * 9;
  });
  if (!notable) return {};
  QStringList lignes, nommees;
  for (const Effectif& e : r.effectifs) {
    lignes << QStringLiteral("\n  ") + core::LibelleTable(e.table) + deuxPoints() + QString::number(e.copiees) +
                  FrEn(QStringLiteral(" sur "), QStringLiteral(" of ")) + QString::number(e.attendues);
    nommees << e.table;
  }
  for (const QString& t : vides)
    if (!nommees.contains(t))
      lignes << QStringLiteral("\n  ") + core::LibelleTable(t) + deuxPoints() +
                    FrEn(QStringLiteral("aucune ligne"), QStringLiteral("no row"));
  return lignes;
}

// The repair's steps on the locked file; the caller closes and reopens.
bool reparer(Travail& t) {
  bool saine = false;
  try {
    if (!t.verrouiller()) return false;
    // Before anything is written, not even the journal folded into the file.
    if (!t.catalogue()) {
      t.direEnsuite([texte = FrEn(QStringLiteral("Le fichier ") + t.base_ +
                      QStringLiteral(" n'est pas une base du programme (il n'a pas de table des documents) : il "
                                     "n'a pas été modifié."),
                  QStringLiteral("The file ") + t.base_ +
                      QStringLiteral(" is not a database of the program (it has no table of documents): it was not "
                                     "changed."))] { erreur(texte); });
      return false;
    }
    t.reporterJournal();
    t.sauvegarder();
    // The file is judged as the program's open judges it: writable_schema, which lets the
    // lock and the copy read around damage, would also take a header counting pages past the
    // end of the file, or a table list the engine refuses, for a sound file. RESET reloads
    // the table list without it.
    QString constat;
    t.etape(Etape::Verification, [&] {
      t.garde_->executer(QStringLiteral("PRAGMA writable_schema=RESET"));
      constat = controler(*t.garde_);
      t.garde_->executer(QStringLiteral("PRAGMA writable_schema=ON"));
    });
    if (constat.isEmpty()) {
      t.direEnsuite([texte = FrEn(QStringLiteral("La base ") + t.base_ +
                                      QStringLiteral(" est saine : rien n'a été modifié."),
                                  QStringLiteral("The database ") + t.base_ +
                                      QStringLiteral(" is sound: nothing was changed."))] { information(texte); });
      return true;
    }
    // A fresh database from the program's schema, in the work copy: a file that cannot be
    // mended is never touched.
    t.etape(Etape::Copie, [&t] {
      t.copieCreee_ = true;
      auto neuve = platform::db::Database::create(t.copie_, core::TexteSchema());
      // No journal file beside the work copy: it is renamed alone.
      neuve->useJournal(platform::db::Journal::Rollback);
      neuve.reset();
      QFile::setPermissions(t.copie_, QFile::permissions(t.base_));
    });
    Recopie recopie;
    t.etape(Etape::Reparation, [&] {
      Connexion copie(t.copie_);
      recopie = RecopierLignes(t.garde_->handle(), copie.handle());
    });
    QString reste;
    QStringList manques, vides;
    long long documents = 0;
    t.etape(Etape::Verification, [&] {
      Connexion copie(t.copie_);
      reste = controler(copie);
      if (!reste.isEmpty()) return;
      vides = tablesVides(recopie, copie);
      manques = manquesNotables(recopie, vides);
      documents = copie.executer(QStringLiteral("SELECT count(*) FROM \"Livre\"")).value(0).toLongLong();
    });
    // Without its header nothing says the file was a catalogue but the rows found in it.
    if (recopie.enteteDetruit && reste.isEmpty() && documents == 0) {
      t.direEnsuite([texte = FrEn(QStringLiteral("L'en-tête du fichier ") + t.base_ +
                                      QStringLiteral(" est détruit et aucune de ses pages ne contient de document : "
                                                     "ce n'est peut-être pas une base du programme. Il n'a pas été "
                                                     "modifié."),
                                  QStringLiteral("The header of the file ") + t.base_ +
                                      QStringLiteral(" is destroyed and none of its pages holds a document: it may "
                                                     "not be a database of the program. It was not changed."))] {
        erreur(texte);
      });
      return false;
    }
    if (!reste.isEmpty()) {
      t.direEnsuite([texte = FrEn(QStringLiteral("La base ") + t.base_ +
                      QStringLiteral(" est endommagée et ne peut pas être réparée ; elle n'a pas été modifiée. "
                                     "Une copie de sauvegarde est dans ") +
                      t.sauvegarde_ + QStringLiteral("\n") + reste,
                  QStringLiteral("The database ") + t.base_ +
                      QStringLiteral(" is damaged and cannot be repaired; it was not changed. A backup copy is "
                                     "in ") +
                      t.sauvegarde_ + QStringLiteral("\n") + reste)] { erreur(texte); });
      return false;
    }
    // A copy that lacks much of what the file held is a loss the user weighs against a backup.
    if (!manques.isEmpty() &&
        !confirmer(FrEn(QStringLiteral("La base ") + t.base_ +
                            QStringLiteral(" est endommagée : sa copie réparée contient moins que la base n'en "
                                           "comptait :") +
                            manques.join(QString()) +
                            QStringLiteral("\nMettre cette copie à la place de la base ? Non laisse la base telle "
                                           "qu'elle est."),
                        QStringLiteral("The database ") + t.base_ +
                            QStringLiteral(" is damaged: its repaired copy holds less than the file counted:") +
                            manques.join(QString()) +
                            QStringLiteral("\nPut this copy in place of the database? No leaves the database as it "
                                           "is."))))
      return false;
    const QString avant = toutRecopie(recopie) ? t.sauvegarde_ : t.conserver();
    t.remplacer();
    saine = true;
    const QString texte = compteRendu(recopie, t.base_, avant, vides);
    if (toutRecopie(recopie) && recopie.aReconstruire.empty() && recopie.orphelins.vide() &&
        recopie.pretesSansPret == 0)
      t.direEnsuite([texte] { information(texte); });
    else t.direEnsuite([texte] { avertissement(texte); });
  } catch (const RuntimeError& e) {
    t.signalerEchec(e);
  } catch (const std::exception& e) {
    t.signalerEchec(enErreur(e));
  }
  return saine;
}

}  // namespace

bool ReparerBase() {
  const QString base = core::db().path();
  {
    const Travail t(false, base);
    if (!t.baseCourante() || !t.copieLibre()) return false;
  }
  // Closed, repaired and opened again as a repair asked for anywhere else.
  bool saine = false;
  const bool rouverte = shell::ReparerCatalogue(base, [&saine](const QString& chemin) {
    return saine = ReparerFichier(chemin);
  });
  return saine && rouverte;
}

bool ReparerFichier(const QString& chemin) {
  Travail t(false, chemin);
  if (!t.copieLibre()) return false;
  const bool saine = reparer(t);
  t.liberer();
  return saine;
}

}  // namespace maintenance
