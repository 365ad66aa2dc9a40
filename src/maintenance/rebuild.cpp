#include "maintenance/rebuild.h"

#include <QCheckBox>
#include <QDir>
#include <QHash>
#include <QProgressBar>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "authorities/see_reference_maintenance.h"
#include "authorities/see_reference_requests.h"
#include "core/bulk_writing.h"
#include "core/catalogue_tables.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/due_date.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/indexing.h"
#include "core/settings.h"
#include "core/text.h"
#include "maintenance/lxrecons.h"
#include "maintenance/see_reference_file.h"
#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "shell/patiencefrm.h"

namespace maintenance {

using authorities::TypeRenvoi;
using core::db;
using core::FrEn;
using core::Recordset;
using platform::db::StatementUse;
using E = EtapeReconstruction;
using Mode = platform::db::Recordset::Mode;

namespace {

QString q(const char* nom) { return platform::db::quoteIdent(QString::fromUtf8(nom)); }

long long compteur(const char* champ) {
  return db().scalar(QStringLiteral("SELECT %1 FROM \"Paramètres\"").arg(q(champ))).toLongLong();
}

// Gauge 2 moves a couple of hundred times per pass at most, not at every row.
class Avance {
 public:
  Avance(const JaugesReconstruction& j, long long max) : j_(j), pas_(std::max<long long>(1, max / 200)) {
    if (j_.plage) j_.plage(max);
    if (j_.valeur) j_.valeur(0);
  }
  void operator()(long long n) {
    if (j_.valeur && n >= prochain_) {
      j_.valeur(n);
      prochain_ = n + pas_;
    }
  }
  void fin(long long n) {
    if (j_.valeur) j_.valeur(n);
  }

 private:
  const JaugesReconstruction& j_;
  long long pas_;
  long long prochain_ = 0;
};

// Empties a derived table with one statement; gauge 2 then shows its rows gone.
void vider(const char* table, const JaugesReconstruction& j) {
  db().exec(QStringLiteral("DELETE FROM %1").arg(q(table)));
  Avance a(j, db().changes());
  a.fin(db().changes());
}

// Empties the tables the step makes again, in the catalogue's order of them.
void viderEtape(E e, const JaugesReconstruction& j) {
  for (const core::TableCatalogue& t : core::TablesCatalogue())
    if (t.etape == int(e)) vider(t.nom, j);
}

// The columns of `Livre` each step's filing reads; the sort columns come from the title and
// the first author.
QString colonnesEtape(E e) {
  static const QString tri = QStringLiteral("\"titre\", \"Auteur1\"");
  switch (e) {
    case E::Titres: return tri + QStringLiteral(", \"Stitre1\", \"Stitre2\"");
    case E::Auteurs:
      return tri + QStringLiteral(", \"Auteur2\", \"Auteur3\", \"Auteur4\", \"Auteur5\", \"CodeAuteur1\", "
                                  "\"CodeAuteur2\", \"CodeAuteur3\", \"CodeAuteur4\", \"CodeAuteur5\"");
    case E::Editeurs: return tri + QStringLiteral(", \"editeur\", \"Editeur2\"");
    case E::Collections: return tri + QStringLiteral(", \"Collection\", \"numcollec\"");
    case E::Matieres: return tri + QStringLiteral(", \"Matière1\", \"matière2\", \"Matière3\", \"Matière4\"");
    case E::Genres: return tri + QStringLiteral(", \"codegenre\"");
    case E::DeweyLivre:
    case E::DeweyAudiovisuel: return tri + QStringLiteral(", \"Dewey\", \"support\"");
    case E::Localisations: return tri + QStringLiteral(", \"Lieustock\"");
    case E::Origines: return tri + QStringLiteral(", \"Don\"");
    case E::Prets: return QStringLiteral("\"Emprunteur\", \"DatePret\", \"DuréePret\"");
    case E::Reservations:
      return QStringLiteral("\"AdhResa1\", \"AdhResa2\", \"AdhResa3\", \"AdhResa4\", \"AdhResa5\", \"DateResa1\", "
                            "\"DateResa2\", \"DateResa3\", \"DateResa4\", \"DateResa5\"");
  }
  return {};
}

// The table of links a step's document pass fills, and the columns its filing probes that
// table by (whether a document is already linked to a heading).
struct TableRemplie {
  const char* table;
  std::array<const char*, 2> sonde;  // none when null
};

TableRemplie tableRemplie(E e) {
  TableRemplie r{core::TableLiensEtape(int(e)).nom, {}};
  if (e == E::Auteurs) r.sonde = {"no_auteur", "no_livre"};
  if (e == E::Matieres) r.sonde = {"no_mat", "no_livre"};
  return r;
}

// The indexes of the table a document pass refills, dropped for the pass and made again
// from their stored text after it, inside the step's transaction: SQLite builds an index
// from the whole table by sorting it, far faster than it keeps it row by row. Unique
// indexes stay (they decide), and so does an index that serves the filing's probe. A step
// that fails is rolled back whole, its indexes with it.
class IndexesDeCote {
 public:
  explicit IndexesDeCote(const TableRemplie& t) {
    if (!IndexesMisDeCote) return;
    QStringList noms;
    {
      StatementUse l(db(), QStringLiteral("SELECT l.\"name\", s.\"sql\" FROM pragma_index_list(?1) l JOIN "
                                         "\"sqlite_schema\" s ON s.\"name\" = l.\"name\" AND s.\"type\" = 'index' "
                                         "WHERE NOT l.\"unique\" AND s.\"sql\" IS NOT NULL ORDER BY s.\"rowid\""),
                     {QString::fromUtf8(t.table)});
      while (l.step()) {
        const QString nom = platform::db::columnValue(l.get(), 0).toString();
        if (sertLaSonde(nom, t.sonde)) continue;
        noms << nom;
        sql_ << platform::db::columnValue(l.get(), 1).toString();
      }
    }
    for (const QString& nom : noms) db().exec(QStringLiteral("DROP INDEX ") + platform::db::quoteIdent(nom));
  }
  void refaire() {
    for (const QString& sql : std::as_const(sql_)) db().exec(sql);
    sql_.clear();
  }

 private:
  // Whether the index's first columns are the probe's columns, in any order.
  static bool sertLaSonde(const QString& index, const std::array<const char*, 2>& sonde) {
    QSet<QString> attendues, tete;
    for (const char* c : sonde)
      if (c) attendues.insert(QString::fromUtf8(c).toLower());
    if (attendues.isEmpty()) return false;
    StatementUse c(db(), QStringLiteral("SELECT \"name\" FROM pragma_index_info(?1) ORDER BY \"seqno\" LIMIT ?2"),
                   {index, qlonglong(attendues.size())});
    while (c.step()) tete.insert(platform::db::columnValue(c.get(), 0).toString().toLower());
    return tete == attendues;
  }

  QStringList sql_;
};

// For the length of a step, two settings of the connection, put back after it. The file is
// read through a memory map, so that the passes over the document table, larger than the
// page cache, cost no read call per page and do not push the pages being written out of
// the cache; and the cache holds a step's new rows and indexes whole (256 MiB at most). The
// map only in WAL mode: on a network file system the catalogue uses the rollback journal,
// and a map there turns a failed read into a crash.
class ReglagesEtape {
 public:
  ReglagesEtape()
      : carte_(db().scalar(QStringLiteral("PRAGMA mmap_size")).toLongLong()),
        cache_(db().scalar(QStringLiteral("PRAGMA cache_size")).toLongLong()) {
    if (db().scalar(QStringLiteral("PRAGMA journal_mode")).toString().compare(QLatin1String("wal"),
                                                                               Qt::CaseInsensitive) == 0)
      db().exec(QStringLiteral("PRAGMA mmap_size = 2147418112"));
    if (cache_ > -262144) db().exec(QStringLiteral("PRAGMA cache_size = -262144"));
  }
  ~ReglagesEtape() {
    try {
      db().exec(QStringLiteral("PRAGMA mmap_size = %1").arg(carte_));
      db().exec(QStringLiteral("PRAGMA cache_size = %1").arg(cache_));
    } catch (...) {
      // A setting not put back only costs memory until the program closes the catalogue.
    }
  }
  ReglagesEtape(const ReglagesEtape&) = delete;
  ReglagesEtape& operator=(const ReglagesEtape&) = delete;

 private:
  long long carte_, cache_;
};

// The document pass: every document numbered 1 to the last number given, in number order,
// through one statement run over blocks of numbers, reading only the step's columns;
// `filtre` narrows it to the documents the step concerns.
void parcourirDocuments(E e, const JaugesReconstruction& j, const QString& filtre,
                        const std::function<void(const Recordset&, long long)>& deposer) {
  constexpr long long kBloc = 1000;
  IndexesDeCote indexes(tableRemplie(e));
  const long long dernier = compteur("live");
  Avance a(j, dernier);
  const QString sql = QStringLiteral("SELECT \"No_int_livre\", %1 FROM \"Livre\" WHERE \"No_int_livre\" BETWEEN ? AND ?%2 "
                                     "ORDER BY \"No_int_livre\"")
                          .arg(colonnesEtape(e), filtre.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(filtre));
  for (long long debut = 1; debut <= dernier; debut += kBloc) {
    Recordset livres = db().query(sql, {debut, std::min(dernier, debut + kBloc - 1)});
    const int n = livres.count();
    for (int i = 0; i < n; ++i) {
      livres.moveTo(i);
      const long long no = livres.number(QStringLiteral("No_int_livre"));
      a(no);
      if (CrochetReconstruction) CrochetReconstruction(e, no);
      core::NoLivreCourant = no;
      core::IndiceTravail = no;
      deposer(livres, no);
    }
  }
  indexes.refaire();
  a.fin(dernier);
}

// The documents that have other titles: the others need no look-up of them.
QSet<long long> documentsAvecAutresTitres() {
  QSet<long long> r;
  StatementUse d(db(), QStringLiteral("SELECT DISTINCT \"no_livre\" FROM \"Autre_titre\" WHERE \"no_livre\" >= 1"));
  while (d.step()) r.insert(platform::db::columnValue(d.get(), 0).toLongLong());
  return r;
}

// ---- See-references kept through the work file

struct Sorte {
  TypeRenvoi type;
  const char *table, *colNumero, *colTexte, *colCode, *codeAccepte, *compteur, *liens, *colRenvoi, *colDestination;
};

const Sorte kAuteurs{TypeRenvoi::Auteur, "Auteur", "No_int_auteur", "auteur", "CodeAR", "A", "no_auteur",
                     "cllar", "no_auteur_Renvoi", "no_auteur_destination"};
const Sorte kMatieres{TypeRenvoi::Matiere, "Matière", "No_int_mat", "vedette", "CodeMR", "M", "no_matière",
                      "cllmr", "no_mat_Renvoi", "no_mat_dest"};

// The links of the accepted headings the save pass visits to see-from headings that exist,
// once per pair. Read from the headings through the indexes, in that order.
QString liensSauves(const Sorte& s) {
  return QStringLiteral(
             "SELECT DISTINCT l.%1 AS renvoi, l.%2 AS dest, r.%3 AS texte FROM %5 a "
             "CROSS JOIN %4 l ON l.%2 = a.%6 CROSS JOIN %5 r ON r.%6 = l.%1 "
             "WHERE a.%6 BETWEEN 1 AND ?2 AND a.%7 = ?1")
      .arg(q(s.colRenvoi), q(s.colDestination), q(s.colTexte), q(s.liens), q(s.table), q(s.colNumero), q(s.colCode));
}

// What the save file would lose: see-from texts longer than its 30-character lines, and
// see-from headings past the tenth of an accepted heading. Asked before anything changes.
bool accepterPertes(const Sorte& s) {
  const QVariantList p{QString::fromUtf8(s.codeAccepte), compteur(s.compteur)};
  const long long coupes =
      db().scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) WHERE length(rtrim(texte)) > %2")
                      .arg(liensSauves(s))
                      .arg(kLongueurLigneSauv),
                  p)
          .toLongLong();
  const long long perdus =
      db().scalar(QStringLiteral("SELECT COALESCE(SUM(n - %2), 0) FROM (SELECT COUNT(*) AS n FROM (%1) GROUP BY dest) "
                                 "WHERE n > %2")
                      .arg(liensSauves(s))
                      .arg(kNbLignesSauv),
                  p)
          .toLongLong();
  if (coupes == 0 && perdus == 0) return true;
  const bool auteurs = s.type == TypeRenvoi::Auteur;
  const QString texte =
      FrEn(QStringLiteral("Reconstruction des %1 : %2 renvoi(s) de plus de 30 caractères seront coupés à 30 "
                          "caractères et %3 renvoi(s) au-delà du dixième d'une vedette seront perdus. "
                          "Reconstruire quand même ?"),
           QStringLiteral("Rebuilding of %1: %2 cross reference(s) longer than 30 characters will be cut to 30 "
                          "characters and %3 cross reference(s) past the tenth of a heading will be lost. "
                          "Rebuild anyway?"))
          .arg(auteurs ? FrEn(QStringLiteral("auteurs"), QStringLiteral("authors"))
                       : FrEn(QStringLiteral("matières"), QStringLiteral("subjects")))
          .arg(coupes)
          .arg(perdus);
  return platform::ui::dialogs().message(texte, platform::ui::Icon::Question, platform::ui::Buttons::YesNo,
                                         core::TitreMessages, platform::ui::Answer::No) == platform::ui::Answer::Yes;
}

// Writes every accepted heading numbered 1 to the counter, with the first 30 characters of
// each of its see-from headings (at most 10), listed by the heading's number. Returns the
// number of records.
long long sauverRenvois(const Sorte& s, FichierSauvRenvois& f, const JaugesReconstruction& j) {
  f.ecrire(0, EncoderEnteteSauvRenvois(0));
  const long long n = compteur(s.compteur);
  if (n <= 0) return 0;
  const QVariantList p{QString::fromUtf8(s.codeAccepte), n};

  QSet<long long> avecRenvois;
  {
    StatementUse d(db(), QStringLiteral("SELECT DISTINCT dest FROM (%1)").arg(liensSauves(s)), p);
    while (d.step()) avecRenvois.insert(platform::db::columnValue(d.get(), 0).toLongLong());
  }
  // The header counts in 5 characters: past that many headings, only those with
  // see-references are written (the others would restore nothing).
  const long long acceptees =
      db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 BETWEEN 1 AND ?")
                      .arg(q(s.table), q(s.colCode), q(s.colNumero)),
                  p)
          .toLongLong();
  const bool toutes = acceptees <= kMaxFichesSauv;
  if (!toutes && avecRenvois.size() > kMaxFichesSauv)
    throw platform::RuntimeError(
        platform::err::Overflow, QStringLiteral("Overflow"),
        FrEn(QStringLiteral("trop de vedettes avec renvois pour le fichier %1 (%2, 99999 au plus)"),
             QStringLiteral("too many headings with cross references for the file %1 (%2, 99999 at most)"))
            .arg(QString::fromLatin1(kNomSauvRenvois))
            .arg(avecRenvois.size()));

  Avance a(j, n);
  std::array<QString, authorities::kNbRenvoisParLigne + 1> ligne;
  long long nombre = 0;
  Recordset vedettes =
      db().query(QStringLiteral("SELECT %1 AS no, %2 AS texte FROM %3 WHERE %4 = ? AND %1 BETWEEN 1 AND ? ORDER BY %1")
                     .arg(q(s.colNumero), q(s.colTexte), q(s.table), q(s.colCode)),
                 p);
  for (int i = 0; i < vedettes.count(); ++i) {
    vedettes.moveTo(i);
    const long long no = vedettes.number(QStringLiteral("no"));
    a(no);
    const bool renvois = avecRenvois.contains(no);
    if (!toutes && !renvois) continue;
    FicheSauvRenvoi fiche;
    fiche.vedette = vedettes.str(QStringLiteral("texte"));
    if (renvois) {
      const int nb = authorities::ChargerRenvoisVers(s.type, no, ligne);
      for (int k = 1; k <= nb && k <= kNbLignesSauv; ++k) fiche.lignes[k - 1] = ligne[k].left(kLongueurLigneSauv);
    }
    f.ecrire(PositionFicheSauv(++nombre), EncoderFicheSauvRenvoi(fiche));
  }
  f.ecrire(0, EncoderEnteteSauvRenvois(nombre));
  a.fin(n);
  return nombre;
}

// Reads the records back and links each line to its heading where the document pass made
// it again. A header announcing more records than the file holds stops at the file's end;
// the text returned says so (empty otherwise).
QString restaurerRenvois(const Sorte& s, FichierSauvRenvois& f, const JaugesReconstruction& j) {
  const long long annoncees = std::max<long long>(0, DecoderEnteteSauvRenvois(f.lire(0, kLongueurSauvRenvoi)).n1);
  if (annoncees == 0) return {};
  const long long lues = std::min(annoncees, f.nombreFiches());
  Avance a(j, annoncees);
  auto& requetes = s.type == TypeRenvoi::Auteur ? authorities::RenvoisAuteurs[1] : authorities::RenvoisMatieres[1];
  for (long long k = 1; k <= lues; ++k) {
    a(k);
    const FicheSauvRenvoi fiche = DecoderFicheSauvRenvoi(f.lire(PositionFicheSauv(k), kLongueurSauvRenvoi));
    const QString vedette = core::Pad(fiche.vedette, kLongueurVedetteSauv);
    const QString cle = core::CalculerComp(vedette, 20, 0);
    for (int l = 1; l <= kNbLignesSauv; ++l) {
      requetes[l] = fiche.lignes[l - 1];
      if (core::isBlank(requetes[l])) continue;
      if (s.type == TypeRenvoi::Auteur) authorities::AjouterRenvoiAuteur(vedette, cle, l);
      else authorities::AjouterRenvoiMatiere(vedette, cle, l);
    }
  }
  a.fin(annoncees);
  if (lues == annoncees) return {};
  return FrEn(QStringLiteral("Le fichier %1 annonce %2 fiches mais n'en contient que %3 : les renvois des fiches "
                             "manquantes n'ont pas été rétablis."),
              QStringLiteral("The file %1 announces %2 records but holds only %3: the cross references of the missing "
                             "records were not restored."))
      .arg(QString::fromLatin1(kNomSauvRenvois))
      .arg(annoncees)
      .arg(lues);
}

// ---- Members' counts

// Every member numbered 1 to the last member number gets 0 in `champ`.
void remettreAZero(const char* champ, const JaugesReconstruction& j) {
  const long long m = compteur("Adher");
  Avance a(j, m);
  db().exec(QStringLiteral("UPDATE \"adher\" SET %1 = 0 WHERE \"no_int_adher\" BETWEEN 1 AND ?").arg(q(champ)), {m});
  a.fin(m);
}

// One more in the member's `champ`. A member number without its row gets a blank row of
// that number, so the loan or reservation keeps a member; no counter moves for it.
void compterAdherent(long long adherent, const char* champ) {
  db().exec(QStringLiteral("UPDATE \"adher\" SET %1 = COALESCE(%1, 0) + 1 WHERE \"no_int_adher\" = ?").arg(q(champ)),
            {adherent});
  if (db().changes() > 0) return;
  Recordset r = core::OuvrirPourAjout(QStringLiteral("adher"));
  r.addNew();
  for (const platform::db::ColumnInfo& c : db().tableInfo(QStringLiteral("adher")).columns)
    if (c.kind == platform::db::ColumnInfo::Kind::Text) r.setField(c.name, core::Space(std::max(1, c.width)));
  r.setField(QStringLiteral("no_int_adher"), adherent);
  r.setField(QStringLiteral("NbDocEmprunt"), 0);
  r.setField(QStringLiteral("NbDocReserv"), 0);
  r.setField(QString::fromUtf8(champ), 1);
  r.update();
}

// ---- The steps

bool livreOuBrochure(const Recordset& livre) { return core::EstLivre(livre.str(QStringLiteral("support"))); }

// The documents' link sort keys and the texts they were made from (see MemoireTris), by
// document number, their characters in one block: kept as strings, they would be four
// small allocations per document held for the whole run, and one look-up more each time.
struct TrisMemorises {
  struct Place {
    qsizetype debut = -1;  // -1: none kept
    int titre = 0, auteur = 0, triTitre = 0, triAuteur = 0;  // lengths, in that order
  };
  std::vector<Place> places;  // by document number
  std::vector<char16_t> textes;
};
TrisMemorises* trisMemorises = nullptr;
constexpr long long kNumeroMemorisable = 10'000'000;  // beyond, a number is not worth its slot

// The document's link sort keys. The texts are read in the step's own transaction and
// compared with those the kept keys were made from, so a document another copy changed
// between two steps gets new keys.
core::TriLiens triLivre(const Recordset& livre, long long no) {
  if (!trisMemorises || no < 0 || no >= kNumeroMemorisable) return core::TriLivre(livre);
  std::vector<TrisMemorises::Place>& places = trisMemorises->places;
  std::vector<char16_t>& textes = trisMemorises->textes;
  if (std::size_t(no) >= places.size()) places.resize(std::size_t(no) + 1);
  TrisMemorises::Place& p = places[std::size_t(no)];
  const QString titre = livre.str(QStringLiteral("titre"));
  const QString auteur = livre.str(QStringLiteral("Auteur1"));
  const auto vue = [&textes](qsizetype debut, int longueur) {
    return QStringView(textes.data() + debut, longueur);
  };
  if (p.debut >= 0 && vue(p.debut, p.titre) == titre && vue(p.debut + p.titre, p.auteur) == auteur) {
    const qsizetype cles = p.debut + p.titre + p.auteur;
    return {vue(cles, p.triTitre).toString(), vue(cles + p.triTitre, p.triAuteur).toString()};
  }
  core::TriLiens tri = core::TriLivre(livre);
  p = {qsizetype(textes.size()), int(titre.size()), int(auteur.size()), int(tri.titre.size()), int(tri.auteur.size())};
  for (const QString* t : std::initializer_list<const QString*>{&titre, &auteur, &tri.titre, &tri.auteur})
    textes.insert(textes.end(), t->utf16(), t->utf16() + t->size());
  return tri;
}

// See-references saved before the tables go, restored after the document pass.
QString etapeAvecRenvois(E e, const Sorte& s, const std::function<void()>& viderTables,
                         const std::function<void(const Recordset&, long long)>& deposer,
                         const JaugesReconstruction& j) {
  FichierSauvRenvois f(CheminSauvRenvois());
  sauverRenvois(s, f, j);
  viderTables();
  core::EcrireParametre(QString::fromUtf8(s.compteur), 0);
  parcourirDocuments(e, j, {}, deposer);
  return restaurerRenvois(s, f, j);
}

// The places' labels by code, so that a place made again gets back the label typed for it.
QHash<QString, QString> libellesLieux() {
  QHash<QString, QString> r;
  StatementUse l(db(), QStringLiteral("SELECT \"Lieustock\", \"Libelle\" FROM \"Localisation\" WHERE \"no_int_lieu\" IS "
                                     "NOT NULL ORDER BY \"no_int_lieu\""));
  while (l.step()) {
    const QString code = core::RTrim(platform::db::columnValue(l.get(), 0).toString()).toUpper();
    const QString libelle = platform::db::columnValue(l.get(), 1).toString();
    if (!core::isBlank(libelle) && !r.contains(code)) r.insert(code, libelle);
  }
  return r;
}

void remettreLibellesLieux(const QHash<QString, QString>& libelles) {
  for (auto it = libelles.cbegin(); it != libelles.cend(); ++it)
    db().exec(QStringLiteral("UPDATE \"Localisation\" SET \"Libelle\" = ? WHERE \"Lieustock\" = ?"),
              {it.value(), it.key()});
}

// The step's work inside its transaction; returns a warning to show once it is committed.
QString executer(E e, const JaugesReconstruction& j) {
  using namespace core;
  switch (e) {
    case E::Titres:
      viderEtape(e, j);
      parcourirDocuments(e, j, {}, [autres = documentsAvecAutresTitres()](const Recordset& l, long long no) {
        IndexerTitresLivre(l, no);
        if (!autres.contains(no)) return;
        IndexerAutresTitresLivre(no);
        IndexerAuteursAutresTitres(no);
      });
      return {};
    case E::Auteurs:
      return etapeAvecRenvois(
          e, kAuteurs,
          [&j] {
            viderEtape(E::Auteurs, j);
          },
          [autres = documentsAvecAutresTitres()](const Recordset& l, long long no) {
            IndexerAuteursLivre(l, no, triLivre(l, no));
            if (autres.contains(no)) IndexerAuteursAutresTitres(no);
          },
          j);
    case E::Editeurs:
      viderEtape(e, j);
      EcrireParametre(QStringLiteral("No_editeur"), 0);
      parcourirDocuments(e, j, {}, [](const Recordset& l, long long no) { IndexerEditeursLivre(l, no, triLivre(l, no)); });
      return {};
    case E::Collections:
      viderEtape(e, j);
      EcrireParametre(QStringLiteral("no_collection"), 0);
      parcourirDocuments(e, j, {},
                         [](const Recordset& l, long long no) { IndexerCollectionLivre(l, no, triLivre(l, no)); });
      return {};
    case E::Matieres:
      return etapeAvecRenvois(
          e, kMatieres,
          [&j] {
            viderEtape(E::Matieres, j);
          },
          [](const Recordset& l, long long no) { IndexerMatieresLivre(l, no, triLivre(l, no)); }, j);
    case E::Genres:
      viderEtape(e, j);
      parcourirDocuments(e, j, {}, [](const Recordset& l, long long no) { IndexerGenreLivre(l, no, triLivre(l, no)); });
      return {};
    case E::DeweyLivre:
      viderEtape(e, j);
      parcourirDocuments(e, j, {}, [](const Recordset& l, long long no) {
        if (livreOuBrochure(l)) IndexerDeweyLivre(l, no, triLivre(l, no));
      });
      return {};
    case E::DeweyAudiovisuel:
      viderEtape(e, j);
      parcourirDocuments(e, j, {}, [](const Recordset& l, long long no) {
        if (!livreOuBrochure(l)) IndexerDeweyLivre(l, no, triLivre(l, no));
      });
      return {};
    case E::Localisations: {
      const QHash<QString, QString> libelles = libellesLieux();
      viderEtape(e, j);
      EcrireParametre(QStringLiteral("No_localisation"), 0);
      parcourirDocuments(e, j, {},
                         [](const Recordset& l, long long no) { IndexerLocalisationLivre(l, no, triLivre(l, no)); });
      remettreLibellesLieux(libelles);
      return {};
    }
    case E::Origines:
      viderEtape(e, j);
      parcourirDocuments(e, j, {}, [](const Recordset& l, long long no) { IndexerOrigineLivre(l, no, triLivre(l, no)); });
      return {};
    case E::Prets:
      viderEtape(e, j);
      remettreAZero("NbDocEmprunt", j);
      parcourirDocuments(e, j, QStringLiteral("\"Emprunteur\" <> 0"), [](const Recordset& l, long long no) {
        const long long adherent = l.number(QStringLiteral("Emprunteur"));
        const QDateTime retour =
            DateRetour(l.dateTime(QStringLiteral("DatePret")), l.field(QStringLiteral("DuréePret")).toLongLong());
        AjouterLigne(QStringLiteral("Pret"), {{"no_livre", no},
                                              {"No_adher", adherent},
                                              {"date_retour", retour.isValid() ? QVariant(retour) : QVariant()}});
        compterAdherent(adherent, "NbDocEmprunt");
      });
      return {};
    case E::Reservations:
      viderEtape(e, j);
      remettreAZero("NbDocReserv", j);
      parcourirDocuments(e, j,
                         QStringLiteral("\"AdhResa1\" <> 0 OR \"AdhResa2\" <> 0 OR \"AdhResa3\" <> 0 OR "
                                        "\"AdhResa4\" <> 0 OR \"AdhResa5\" <> 0"),
                         [](const Recordset& l, long long no) {
                           for (int i = 1; i <= 5; ++i) {
                             const QVariant adherent = l.field(QStringLiteral("AdhResa%1").arg(i));
                             if (adherent.isNull() || adherent.toLongLong() == 0) continue;
                             AjouterLigne(QStringLiteral("reservation"),
                                          {{"no_livre", no},
                                           {"No_adher", adherent.toLongLong()},
                                           {"date_demande", l.field(QStringLiteral("DateResa%1").arg(i))}});
                             compterAdherent(adherent.toLongLong(), "NbDocReserv");
                           }
                         });
      return {};
  }
  return {};
}

// ---- Keys made again by the present comparison key

int versionCles() { return db().scalar(QStringLiteral("PRAGMA user_version")).toInt(); }

// The key of every row of `table` made again from its text (length `longueur`, plain mode);
// only the keys that change are written.
void recalculerCles(const char* table, const char* colTexte, const char* colCle, int longueur, Avance& a,
                    long long& fait) {
  std::vector<std::pair<long long, QString>> nouvelles;
  {
    StatementUse l(db(), QStringLiteral("SELECT rowid, %1, %2 FROM %3").arg(q(colTexte), q(colCle), q(table)));
    while (l.step()) {
      a(++fait);
      const QVariant texte = platform::db::columnValue(l.get(), 1);
      const QVariant ancienne = platform::db::columnValue(l.get(), 2);
      if (texte.isNull() && ancienne.isNull()) continue;
      QString cle = core::CalculerComp(texte.toString(), longueur, 0);
      if (ancienne.isNull() || ancienne.toString() != cle)
        nouvelles.emplace_back(platform::db::columnValue(l.get(), 0).toLongLong(), std::move(cle));
    }
  }
  const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(q(table), q(colCle));
  for (const auto& [rowid, cle] : nouvelles) db().exec(sql, {cle, rowid});
}

// The number of the author heading a document's author (text, role) is filed under, found
// as filing finds it.
std::optional<long long> numeroAuteur(const QString& nom, const QString& role) {
  const QString cle = core::CalculerComp(nom, 20, 0);
  if (core::isBlank(cle)) return std::nullopt;
  const QString texte = core::Pad(nom, 70);
  const QString code = core::Pad(role, 1);
  StatementUse l(db(),
                 QStringLiteral("SELECT \"No_int_auteur\", \"auteur\", \"Codauteur\" FROM \"Auteur\" WHERE "
                                "\"auteurcomp\" = ? AND \"Codauteur\" = ? AND \"auteur\" = ? ORDER BY rowid"),
                 {cle, code, texte});
  while (l.step())
    if (core::MemeTexte(platform::db::columnValue(l.get(), 1).toString(), texte) &&
        core::MemeTexte(platform::db::columnValue(l.get(), 2).toString(), code))
      return platform::db::columnValue(l.get(), 0).toLongLong();
  return std::nullopt;
}

// The authors of a document's other titles are sorted by their other title's key, unless
// they are authors of the document itself; the first other title of an author counts.
void trierAuteursAutresTitres(long long no) {
  QSet<long long> vus;
  {
    Recordset livre = db().query(QStringLiteral("SELECT * FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {no});
    if (livre.count() == 0) return;
    livre.moveFirst();
    for (int i = 1; i <= 5; ++i)
      if (const auto n = numeroAuteur(livre.str(QStringLiteral("Auteur%1").arg(i)),
                                      livre.str(QStringLiteral("CodeAuteur%1").arg(i))))
        vus.insert(*n);
  }
  Recordset autres = db().query(QStringLiteral("SELECT \"titre\", \"auteur\", \"CodeAuteur\" FROM \"Autre_titre\" "
                                               "WHERE \"no_livre\" = ? ORDER BY \"No_seq_titre\""),
                                {no});
  for (int i = 0; i < autres.count(); ++i) {
    autres.moveTo(i);
    const auto n = numeroAuteur(autres.str(QStringLiteral("auteur")), autres.str(QStringLiteral("CodeAuteur")));
    if (!n || vus.contains(*n)) continue;
    vus.insert(*n);
    db().exec(QStringLiteral("UPDATE \"cllau\" SET \"titrecomp\" = ? WHERE \"no_auteur\" = ? AND \"no_livre\" = ?"),
              {core::Left(core::CalculerComp(autres.str(QStringLiteral("titre")), 60, 1), 30), *n, no});
  }
}

// The sort columns of every link row, from its document's title and first author as the
// rebuild files them.
void recalculerTris(const JaugesReconstruction& j) {
  db().exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS \"tri_livres\" (\"no\" INTEGER PRIMARY KEY, "
                           "\"titre\" TEXT, \"auteur\" TEXT)"));
  db().exec(QStringLiteral("DELETE FROM temp.\"tri_livres\""));
  {
    Avance a(j, compteur("live"));
    Recordset livres = db().query(
        QStringLiteral("SELECT \"No_int_livre\", \"titre\", \"Auteur1\" FROM \"Livre\" ORDER BY \"No_int_livre\""));
    for (int i = 0; i < livres.count(); ++i) {
      livres.moveTo(i);
      const long long no = livres.number(QStringLiteral("No_int_livre"));
      a(no);
      const core::TriLiens tri = core::TriLivre(livres);
      db().exec(QStringLiteral("INSERT OR REPLACE INTO temp.\"tri_livres\" VALUES (?, ?, ?)"), {no, tri.titre, tri.auteur});
    }
  }
  // Only the rows whose columns change are written (compared character for character).
  for (const char* table : {"cllma", "cllco", "clled", "cllcg", "cllrf", "cldrf", "cllst", "cllor"})
    db().exec(QStringLiteral("UPDATE %1 SET \"auteurcomp\" = k.\"auteur\", \"titre\" = k.\"titre\" FROM "
                             "temp.\"tri_livres\" k WHERE %1.\"no_livre\" = k.\"no\" AND (%1.\"auteurcomp\" IS NOT "
                             "k.\"auteur\" COLLATE BINARY OR %1.\"titre\" IS NOT k.\"titre\" COLLATE BINARY)")
                  .arg(q(table)));
  db().exec(QStringLiteral("UPDATE \"cllau\" SET \"titrecomp\" = k.\"titre\" FROM temp.\"tri_livres\" k WHERE "
                           "\"cllau\".\"no_livre\" = k.\"no\" AND \"cllau\".\"titrecomp\" IS NOT k.\"titre\" COLLATE BINARY"));
  for (const long long no : documentsAvecAutresTitres()) trierAuteursAutresTitres(no);
  db().exec(QStringLiteral("DROP TABLE temp.\"tri_livres\""));
}

}  // namespace

int ValeurGauge1(EtapeReconstruction e) {
  static constexpr int valeurs[kNbEtapesReconstruction] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11};
  return valeurs[int(e) - 1];
}

QString CheminSauvRenvois() {
  const QString repertoire = core::Trim(core::RepertoireDonnees);
  return (repertoire.isEmpty() ? QDir::currentPath() + QDir::separator() : repertoire) +
         QString::fromLatin1(kNomSauvRenvois);
}

IssueEtape ReconstruireEtape(EtapeReconstruction e, const JaugesReconstruction& j) {
  if (e == E::Auteurs && !accepterPertes(kAuteurs)) return IssueEtape::Refusee;
  if (e == E::Matieres && !accepterPertes(kMatieres)) return IssueEtape::Refusee;
  if (j.etape) j.etape(ValeurGauge1(e));
  QString avertissement;
  const core::CompteursEnMemoire copies;  // a rolled-back step puts them back
  const ReglagesEtape reglages;
  try {
    core::EcritureEnBloc t;
    if (e == E::Titres) t.differerIndexMots(core::EcritureEnBloc::Portee::Tout);
    avertissement = executer(e, j);
    t.commit();
  } catch (...) {
    copies.restaurer();
    throw;
  }
  if (!avertissement.isEmpty())
    platform::ui::dialogs().message(avertissement, platform::ui::Icon::Exclamation, platform::ui::Buttons::Ok,
                                    core::TitreMessages);
  return IssueEtape::Faite;
}

MemoireTris::MemoireTris() : possede_(!trisMemorises) {
  if (possede_) trisMemorises = new TrisMemorises;
}

MemoireTris::~MemoireTris() {
  if (!possede_) return;
  delete trisMemorises;
  trisMemorises = nullptr;
}

bool ClesAnciennes() { return versionCles() < core::kVersionCles; }

bool MettreAJourCles(const JaugesReconstruction& j) {
  if (!ClesAnciennes()) return false;
  const ReglagesEtape reglages;
  core::EcritureEnBloc t;
  // Another copy may have made them while this one waited for the write lock.
  if (!ClesAnciennes()) return false;
  t.differerIndexMots(core::EcritureEnBloc::Portee::Tout);
  // The word index's alphabet is made again whole, without the characters keys lost.
  if (db().hasTable(QStringLiteral("cllti_alphabet"))) db().exec(QStringLiteral("DELETE FROM \"cllti_alphabet\""));

  if (j.etape) j.etape(1);
  {
    const long long total =
        db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM \"Auteur\") + (SELECT COUNT(*) FROM \"Matière\") + "
                                   "(SELECT COUNT(*) FROM \"Editeur\") + (SELECT COUNT(*) FROM \"Collection\") + "
                                   "2 * (SELECT COUNT(*) FROM \"adher\")"))
            .toLongLong();
    Avance a(j, total);
    long long fait = 0;
    recalculerCles("Auteur", "auteur", "auteurcomp", 20, a, fait);
    recalculerCles("Matière", "vedette", "MATCOMP", 20, a, fait);
    recalculerCles("Editeur", "editeur", "editeurcomp", 20, a, fait);
    recalculerCles("Collection", "Collection", "collec_comp", 20, a, fait);
    recalculerCles("adher", "NomAdher", "NomAdherComp", 20, a, fait);
    recalculerCles("adher", "Prénomadher", "Prénom_Comp", 10, a, fait);
    a.fin(total);
  }
  if (j.etape) j.etape(2);
  executer(E::Titres, j);
  if (j.etape) j.etape(3);
  recalculerTris(j);

  db().exec(QStringLiteral("PRAGMA user_version = %1").arg(core::kVersionCles));
  t.commit();
  return true;
}

void MettreAJourClesAuDemarrage() {
  if (!ClesAnciennes()) return;
  shell::Patience patience(FrEn(QStringLiteral("    Mise à jour des clés de recherche du catalogue"),
                                QStringLiteral("    Updating the catalogue's search keys")));
  shell::PatienceFrm* fenetre = patience.fenetre();
  const auto borne = [](long long v) { return int(std::min<long long>(v, INT_MAX)); };
  JaugesReconstruction j;
  j.plage = [fenetre, borne](long long max) {
    fenetre->ProgressBar1->setRange(0, std::max(1, borne(max)));
    fenetre->Avancer(0);
  };
  j.valeur = [fenetre, borne](long long n) { fenetre->Avancer(borne(n)); };
  // Another copy starting at the same time may hold the write lock for as long as it makes
  // the keys itself: wait for it (each try waits the database's busy time), about two minutes.
  for (int essai = 1;; ++essai) {
    try {
      MettreAJourCles(j);
      return;
    } catch (const platform::RuntimeError& e) {
      if (e.number() != platform::err::Locked || essai >= 24) throw;
      if (!ClesAnciennes()) return;
    }
  }
}

void ReconstruireIndex(Lxrecons& w) {
  QCheckBox* const boites[kNbEtapesReconstruction] = {
      w.Ch_Titre,  w.Ch_Auteur, w.Ch_Editeur, w.Ch_Collection,   w.Ch_Matiere, w.Ch_Classement,
      w.Ch_dewey1, w.Ch_Dewey2, w.Ch_local,   w.ch_appartenance, w.Ch_pret,    w.Ch_Resa};
  const auto borne = [](long long v) { return int(std::min<long long>(v, INT_MAX)); };
  JaugesReconstruction j;
  j.etape = [&w](int v) { w.Gauge1->setValue(v); };
  j.plage = [&w, borne](long long max) {
    w.Gauge2->setRange(0, std::max(1, borne(max)));
    w.Gauge2->setValue(0);
  };
  j.valeur = [&w, borne](long long n) { w.Gauge2->setValue(std::min(borne(n), w.Gauge2->maximum())); };
  const MemoireTris tris;
  for (int i = 0; i < kNbEtapesReconstruction; ++i) {
    if (!boites[i]->isChecked()) continue;
    if (ReconstruireEtape(EtapeReconstruction(i + 1), j) == IssueEtape::Faite) boites[i]->setChecked(false);
  }
}

}  // namespace maintenance
