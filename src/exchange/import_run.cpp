#include "exchange/import_run.h"

#include <QElapsedTimer>

#include "cataloguing/save.h"
#include "core/bulk_writing.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/indexing.h"
#include "core/settings.h"
#include "core/text.h"
#include "exchange/unimarc.h"
#include "platform/clock/clock.h"
#include "platform/files/record_file.h"
#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "shell/patiencefrm.h"

namespace exchange {

using core::FrEn;
using platform::files::RecordFile;

namespace {

// The progress bar follows the run a few times a second, not at every record.
class Progression {
 public:
  Progression(shell::Patience& p, long long maximum) : fenetre_(p.fenetre()) {
    if (fenetre_) fenetre_->ProgressBar1->setMaximum(int(std::min<long long>(maximum, INT_MAX)));
    minuteur_.start();
  }
  void avancer(long long valeur) {
    if (!fenetre_ || minuteur_.elapsed() < 250) return;
    minuteur_.restart();
    fenetre_->Avancer(int(std::min<long long>(valeur, INT_MAX)));
  }

 private:
  shell::PatienceFrm* fenetre_;
  QElapsedTimer minuteur_;
};

QString numero(long long n) { return QString::number(n); }

void compter(long long no) {
  if (EtatImport == 0) PremierNoImporte = QString::number(no);
  ++EtatImport;
}

// A refused record: where it stands in the file, and why.
struct Refus {
  bool survenu = false;
  long long enregistrement = 0, octet = 0;
  platform::RuntimeError erreur{0, {}};
};

// Creates and files one document; a refusal is kept for the report. A refused document stops
// the run and the run's transaction takes everything back, so no savepoint of its own is
// taken, nor one for each new heading (the run is kept whole): one would undo nothing more,
// and SQLite would copy every page the document touches into the savepoint's journal.
template <class F>
bool enregistrer(long long enregistrement, long long octet, Refus& refus, F&& creer) {
  try {
    if (CrochetEnregistrementImport) CrochetEnregistrementImport(enregistrement, octet);
    const long long no = creer();
    IndexerDocumentImporte();
    compter(no);
    return true;
  } catch (const platform::RuntimeError& e) {
    refus = {true, enregistrement, octet, e};
  } catch (const std::exception& e) {
    refus = {true, enregistrement, octet, platform::RuntimeError(platform::err::DbGeneric, QString::fromUtf8(e.what()))};
  }
  return false;
}

QString ligneRefus(const Refus& r) {
  return FrEn(QStringLiteral("L'enregistrement n° %1 (octet %2) a été refusé : %3. Aucun document n'a été importé."),
              QStringLiteral("Record %1 (byte %2) was refused: %3. No document was imported."))
      .arg(numero(r.enregistrement + 1), numero(r.octet), core::TexteErreur(r.erreur));
}

QString sujetRefus(const Refus& r) {
  return FrEn(QStringLiteral("enregistrement n° %1, octet %2"), QStringLiteral("record %1, byte %2"))
      .arg(numero(r.enregistrement + 1), numero(r.octet));
}

// The readers ask for small blocks (a slot, or 100 bytes of UNIMARC), each read under its own
// lock: three system calls a block. The file is read ahead in larger pieces, each under a lock
// of its whole length, and a block is given from the piece that holds it. A block the piece
// does not hold whole (the end of the file, a failed read or lock) is read alone, as before,
// so a short read or an error comes at the same block with the same message.
class LectureAnticipee {
 public:
  explicit LectureAnticipee(RecordFile& f) : fichier_(f) {}

  bool lire(std::int64_t position, std::int64_t longueur, std::int64_t verrou, QByteArray& out, QString& erreur) {
    if (!contient(position, longueur)) {
      debut_ = position;
      if (!fichier_.readAt(position, std::max<std::int64_t>(kMorceau, longueur), morceau_, 0)) morceau_.clear();
    }
    if (contient(position, longueur)) {
      out = morceau_.sliced(qsizetype(position - debut_), qsizetype(longueur));
      return true;
    }
    const bool ok = fichier_.readAt(position, longueur, out, verrou);
    if (!ok) erreur = fichier_.error();
    return ok;
  }

 private:
  static constexpr std::int64_t kMorceau = 64 * 1024;
  bool contient(std::int64_t position, std::int64_t longueur) const {
    return position >= debut_ && position + longueur <= debut_ + morceau_.size();
  }

  RecordFile& fichier_;
  QByteArray morceau_;
  std::int64_t debut_ = 0;
};

LecteurOctets lecteur(LectureAnticipee& l) {
  return [&l](std::int64_t position, std::int64_t longueur, std::int64_t verrou, QByteArray& out, QString& erreur) {
    return l.lire(position, longueur, verrou, out, erreur);
  };
}

// The file's records end otherwise than the boxes say: which boxes to tick, by their captions.
QString ligneFinsDeLigne(bool cr, bool lf) {
  if (cr && lf)
    return FrEn(QStringLiteral("Importation arrêtée : les enregistrements du fichier se terminent par CR LF. Cochez "
                               "« CR » et « LF », puis relancez l'importation. Aucun document n'a été importé."),
                QStringLiteral("Import stopped: the file's records end with CR LF. Tick \"CR\" and \"LF\", then run "
                               "the import again. No document was imported."));
  if (cr || lf) {
    const QString fin = cr ? QStringLiteral("CR") : QStringLiteral("LF");
    return FrEn(QStringLiteral("Importation arrêtée : les enregistrements du fichier se terminent par %1. Cochez "
                               "« %1 » seulement, puis relancez l'importation. Aucun document n'a été importé."),
                QStringLiteral("Import stopped: the file's records end with %1. Tick \"%1\" only, then run the "
                               "import again. No document was imported."))
        .arg(fin);
  }
  return FrEn(QStringLiteral("Importation arrêtée : les enregistrements du fichier ne se terminent ni par CR ni par "
                             "LF. Ne cochez ni « CR » ni « LF », puis relancez l'importation. Aucun document n'a été "
                             "importé."),
              QStringLiteral("Import stopped: the file's records end with neither CR nor LF. Tick neither \"CR\" nor "
                             "\"LF\", then run the import again. No document was imported."));
}

void reinitialiser() {
  EtatImport = 0;
  PremierNoImporte.clear();
}

// A run taken back: counts, numbers and in-memory counters as before it.
void annuler(ResultatImport& r, const core::CompteursEnMemoire& m) {
  m.restaurer();
  reinitialiser();
  r.annule = true;
}

// Opens the file to import, read-only; a file that cannot be opened cancels the run and says why.
bool ouvrirFichier(RecordFile& fichier, const QString& chemin, ResultatImport& r) {
  if (fichier.open(chemin, RecordFile::Mode::Read)) return true;
  r.annule = true;
  r.lignes << FrEn(QStringLiteral("Lecture du fichier impossible : %1"), QStringLiteral("The file cannot be read: %1"))
                  .arg(fichier.error());
  return false;
}

// Commits the run, the word index brought up to date first; a failure there takes the whole
// run back, in-memory counters included, and goes to the caller.
void terminer(core::EcritureEnBloc& run, const core::CompteursEnMemoire& memoire) {
  try {
    run.commit();
  } catch (...) {
    memoire.restaurer();
    reinitialiser();
    throw;
  }
}

// A document made from a record, as the end message names it.
struct DocumentNomme {
  long long no;
  std::int64_t enregistrement, octet;
  QString titre;
};

QString nommer(const DocumentNomme& d) {
  return FrEn(QStringLiteral("  document n° %1 (notice n° %2) : %3"), QStringLiteral("  document %1 (record %2): %3"))
      .arg(numero(d.no), numero(d.enregistrement + 1), d.titre);
}

// The documents of the records read in one set by their letters, their set not declared: all
// counted, only the first ones kept, to be named (a file of such records may be large).
struct Supposes {
  static constexpr std::size_t kNommes = 20;
  long long nombre = 0;
  std::vector<DocumentNomme> nommes;
  void noter(const DocumentNomme& d) {
    ++nombre;
    if (nommes.size() < kNommes) nommes.push_back(d);
  }
};

// The records read in `jeu` by their letters: counted, and the first ones named so that a
// librarian can look at them.
QStringList lignesSupposees(const Supposes& s, const QString& jeu) {
  QStringList l;
  if (s.nombre == 0) return l;
  l << FrEn(QStringLiteral("Notices sans jeu de caractères déclaré, lues en %1 d'après leurs lettres : %2"),
            QStringLiteral("Records with no character set declared, read as %1 by their letters: %2"))
           .arg(jeu, numero(s.nombre));
  for (const DocumentNomme& d : s.nommes) l << nommer(d);
  if (s.nombre > qsizetype(s.nommes.size()))
    l << FrEn(QStringLiteral("  et %1 autres"), QStringLiteral("  and %1 more")).arg(numero(s.nombre - qsizetype(s.nommes.size())));
  return l;
}

// What was mended in a record, or left out of it.
QStringList lignesNotice(const NoticeUnimarc& n, const DocumentNomme& d) {
  QStringList l;
  const QString ou = numero(d.enregistrement + 1), octet = numero(d.octet), no = numero(d.no);
  if (!n.champsRepares.empty()) {
    QStringList tags;
    for (int tag : n.champsRepares) tags << QString::number(tag).rightJustified(3, QLatin1Char('0'));
    const bool un = tags.size() == 1;
    l << FrEn(un ? QStringLiteral("Notice n° %1 (octet %2, document n° %3) réparée : son répertoire arrête le champ %4 "
                                  "avant sa fin ; il a été lu jusqu'à sa fin.")
                 : QStringLiteral("Notice n° %1 (octet %2, document n° %3) réparée : son répertoire arrête les champs %4 "
                                  "avant leur fin ; ils ont été lus jusqu'à leur fin."),
              un ? QStringLiteral("Record %1 (byte %2, document %3) mended: its directory stops field %4 short of its "
                                  "end; it was read to its end.")
                 : QStringLiteral("Record %1 (byte %2, document %3) mended: its directory stops fields %4 short of their "
                                  "end; they were read to their end."))
             .arg(ou, octet, no, tags.join(QStringLiteral(", ")));
  }
  if (n.octetsHorsIso5426 > 0)
    l << FrEn(QStringLiteral("Notice n° %1 (octet %2, document n° %3) : %4 octet(s) hors du jeu ISO 5426, illisible(s), "
                             "omis."),
              QStringLiteral("Record %1 (byte %2, document %3): %4 byte(s) outside the ISO 5426 set, unreadable, left "
                             "out."))
             .arg(ou, octet, no, numero(n.octetsHorsIso5426));
  return l;
}

}  // namespace

void RemplirFicheEchange(const ChampsEchange& c) {
  core::TypeFicheLivre& f = core::FicheLivre;
  f = core::TypeFicheLivre{};
  f.codbarre = c.codbarre;
  f.ISBN = c.ISBN;
  f.titre = c.titre;
  f.ExtTitre = c.ExtTitre;
  f.Ext2_Titre = c.Ext2_Titre;
  f.Stitre1 = c.Stitre1;
  f.Stitre2 = c.Stitre2;
  f.Auteur1 = c.auteurs[0];
  f.Auteur2 = c.auteurs[1];
  f.Auteur3 = c.auteurs[2];
  f.Auteur4 = c.auteurs[3];
  f.Auteur5 = c.auteurs[4];
  f.CodeAuteur1 = c.roles[0];
  f.CodeAuteur2 = c.roles[1];
  f.CodeAuteur3 = c.roles[2];
  f.CodeAuteur4 = c.roles[3];
  f.CodeAuteur5 = c.roles[4];
  f.Mention = c.Mention;
  f.Mention_2 = c.Mention_2;
  f.annee = c.annee;
  f.Ext_annee = c.Ext_annee;
  f.lieu = c.lieu;
  f.editeur = c.editeur;
  f.Lieu2 = c.Lieu2;
  f.Editeur2 = c.Editeur2;
  f.Cote = c.Cote;
  f.Ext_Cote2 = c.Ext_Cote2;
  f.CoteNo3 = c.CoteNo3;
  f.numcollec = c.numcollec;
  f.Collection = c.Collection.left(30);
  f.CollectionSuite = c.Collection.mid(30, 29);
  f.Dewey = c.Dewey;
  f.codegenre = core::FormeCodeGenre(c.codegenre);
  f.illustrat = c.illustrat;
  f.Matiere1 = c.matieres[0].left(30);
  f.Matiere1Suite = c.matieres[0].mid(30, 40);
  f.matiere2 = c.matieres[1];
  f.Matiere3 = c.matieres[2];
  f.Matiere4 = c.matieres[3];
  f.Notes = c.Notes;
  f.PrixLivre = c.PrixLivre;
  f.NBREPAGES = c.NBREPAGES;
  f.Ext_Nbpage = c.Ext_Nbpage;
  f.frmat = c.frmat;
  f.Lieustock = c.Lieustock;
  f.DureeMaxPret = c.DureeMaxPret;
  f.Observation = c.Observation;
  f.Vitesse = c.Vitesse;
  f.support = c.support;
  f.Section = c.Section;
  f.Inventaire = c.Inventaire.left(5);
  f.InventaireSuite = c.Inventaire.mid(5, 3);
}

long long CreerDocumentImporte(const OptionsImport& o, const QDateTime& dateAcquis) {
  core::TypeFicheLivre& f = core::FicheLivre;
  if (!core::isBlank(o.observation)) f.Observation = core::Trim(o.observation);
  f.Don = o.autreProprietaire ? core::Trim(o.don) : QString();
  f.dispo = core::kDispoDisponible;
  f.Fonds = core::CalculerFonds(f.support.str(), f.Section.str());
  cataloguing::ColonnesHorsFiche autres;
  autres.dateAcquis = dateAcquis.isValid() ? QVariant(dateAcquis) : QVariant();
  long long no = 0;
  core::Recordset ajoute;
  cataloguing::CreerLivre(no, autres, &ajoute);
  core::IndiceTravail = no;
  core::NoLivreCourant = no;
  // The filing that follows reads the row as written: it is not read back.
  core::PrendreLivre(ajoute);
  return no;
}

long long ImporterDocumentEchange(const ChampsEchange& c, const OptionsImport& o) {
  RemplirFicheEchange(c);
  return CreerDocumentImporte(o, c.DateAcquis);
}

void IndexerDocumentImporte() {
  const core::Recordset& livre = core::LivreCourant;
  const long long no = livre.field(QStringLiteral("No_int_livre")).toLongLong();
  const core::TriLiens tri = core::TriLivre(livre);
  core::IndexerTitresLivre(livre, no);
  core::IndexerAuteursLivre(livre, no, tri);
  core::IndexerEditeursLivre(livre, no, tri);
  core::IndexerCollectionLivre(livre, no, tri);
  core::IndexerMatieresLivre(livre, no, tri);
  core::IndexerGenreLivre(livre, no, tri);
  core::IndexerDeweyLivre(livre, no, tri);
  core::IndexerLocalisationLivre(livre, no, tri);
  if (core::EstLivre(livre.str(QStringLiteral("support")))) core::IndexerOrigineLivre(livre, no, tri);
}

ResultatImport ImporterFichierEchange(const QString& chemin, bool cr, bool lf, const OptionsImport& o) {
  reinitialiser();
  ResultatImport r;
  RecordFile fichier;
  if (!ouvrirFichier(fichier, chemin, r)) return r;
  shell::Patience patience(FrEn(QStringLiteral("Importation des données en cours "), QStringLiteral("Running data import ")));
  const std::int64_t taille = fichier.size();
  Progression progression(patience, taille / LongueurEmplacement(cr, lf) + 1);
  LectureAnticipee anticipee(fichier);

  const core::CompteursEnMemoire memoire;
  Refus refus;
  BilanEchange bilan;
  {
    core::EcritureEnBloc run;
    run.differerIndexMots(core::EcritureEnBloc::Portee::Ajouts);
    run.numerosEnBloc();
    run.entiere();
    // Taken once: every record of a run reads its two-digit years in the same hundred years.
    const QDateTime maintenant = platform::clock::now();
    bilan = LireFichierEchange(taille, cr, lf, lecteur(anticipee),
                               [&](std::int64_t i, std::int64_t octet, const QByteArray& fiche) {
                                 const bool ok = enregistrer(i, octet, refus, [&] {
                                   return ImporterDocumentEchange(DecoderFicheEchange(fiche, maintenant), o);
                                 });
                                 progression.avancer(EtatImport);
                                 return ok;
                               });
    if (bilan.arret != ArretEchange::Refus && bilan.arret != ArretEchange::ErreurLecture &&
        bilan.arret != ArretEchange::FinsDeLigne)
      terminer(run, memoire);
  }

  // A file shorter than one record (empty, or another kind of file) holds none to import.
  r.aucuneNotice = bilan.lus == 0 && ((bilan.arret == ArretEchange::Fin && bilan.enregistrement < 0) ||
                                      (bilan.arret == ArretEchange::PartieFinale && bilan.enregistrement == 0));
  if (r.aucuneNotice) return r;
  const QString n = numero(bilan.enregistrement + 1), octet = numero(bilan.octet);
  switch (bilan.arret) {
    case ArretEchange::Fin: break;
    case ArretEchange::FinsDeLigne:
      annuler(r, memoire);
      r.lignes << ligneFinsDeLigne(bilan.crLu, bilan.lfLu);
      break;
    case ArretEchange::TitreVide:
      r.lignes << FrEn(QStringLiteral("Importation arrêtée à l'enregistrement n° %1 (octet %2) : son titre est vide."),
                       QStringLiteral("Import stopped at record %1 (byte %2): its title is blank."))
                      .arg(n, octet);
      break;
    case ArretEchange::FinDeLigneManquante:
      r.lignes << FrEn(QStringLiteral("Importation arrêtée à l'enregistrement n° %1 (octet %2) : il ne se termine pas "
                                      "par les fins de ligne cochées (CR, LF)."),
                       QStringLiteral("Import stopped at record %1 (byte %2): it does not end with the ticked line "
                                      "ends (CR, LF)."))
                      .arg(n, octet);
      break;
    case ArretEchange::PartieFinale:
      r.lignes << FrEn(QStringLiteral("Les %1 derniers octets du fichier (à partir de l'octet %2) ne forment pas un "
                                      "enregistrement : ils n'ont pas été lus."),
                       QStringLiteral("The last %1 bytes of the file (from byte %2) are no whole record: they were "
                                      "not read."))
                      .arg(numero(bilan.octetsRestants), octet);
      break;
    case ArretEchange::ErreurLecture:
      annuler(r, memoire);
      r.lignes << FrEn(QStringLiteral("Lecture du fichier impossible à l'enregistrement n° %1 (octet %2) : %3. Aucun "
                                      "document n'a été importé."),
                       QStringLiteral("The file could not be read at record %1 (byte %2): %3. No document was "
                                      "imported."))
                      .arg(n, octet, bilan.erreur);
      break;
    case ArretEchange::Refus:
      annuler(r, memoire);
      core::TraiterErreur(platform::RuntimeError(refus.erreur.number(), refus.erreur.text(), sujetRefus(refus)));
      r.lignes << ligneRefus(refus);
      break;
  }
  return r;
}

ResultatImport ImporterFichierUnimarc(const QString& chemin, const OptionsImport& o) {
  reinitialiser();
  ResultatImport r;
  RecordFile fichier;
  if (!ouvrirFichier(fichier, chemin, r)) return r;
  shell::Patience patience(FrEn(QStringLiteral("    Enregistrement en cours"), QStringLiteral("    Writing data in files")));
  const std::int64_t taille = fichier.size();
  Progression progression(patience, taille / 1000 + 1);
  LectureAnticipee anticipee(fichier);
  const bool francais = core::Francais();

  const core::CompteursEnMemoire memoire;
  Refus refus;
  BilanUnimarc bilan;
  long long lusUtf8 = 0;          // documents made from records read as UTF-8
  long long lusWindows1252 = 0;   // and from records declared Unicode, read as Windows-1252
  long long nonDeclares1252 = 0;  // and from records declaring no Unicode, read as Windows-1252
  // The documents of records whose set was not declared, by the set their letters were read in.
  Supposes supposes1252, supposes5426;
  QStringList remarques;  // the records mended, or holding bytes their set lacks
  {
    core::EcritureEnBloc run;
    run.differerIndexMots(core::EcritureEnBloc::Portee::Ajouts);
    run.numerosEnBloc();
    run.entiere();
    // Taken once: every record of a run gets the same date and reads its years alike.
    const QDateTime maintenant = platform::clock::now();
    std::int64_t dernierOctet = 0;
    bilan = LireFichierUnimarc(taille, lecteur(anticipee),
                               [&](std::int64_t i, std::int64_t octet, const NoticeUnimarc& notice) {
                                 ChampsEchange champs;
                                 long long no = 0;
                                 const bool ok = enregistrer(i, octet, refus, [&] {
                                   champs = ConvertirUnimarcFiche(notice, francais, maintenant);
                                   return no = ImporterDocumentEchange(champs, o);
                                 });
                                 if (ok && notice.jeu == JeuNotice::Utf8) ++lusUtf8;
                                 if (ok && notice.jeu == JeuNotice::Windows1252)
                                   ++(notice.declareUnicode ? lusWindows1252 : nonDeclares1252);
                                 if (ok) {
                                   const DocumentNomme d{no, i, octet, core::RTrim(champs.titre)};
                                   if (notice.jeuSuppose)
                                     (notice.jeu == JeuNotice::Windows1252 ? supposes1252 : supposes5426).noter(d);
                                   remarques << lignesNotice(notice, d);
                                 }
                                 dernierOctet = octet;
                                 progression.avancer(dernierOctet / 1000);
                                 return ok;
                               });
    if (bilan.arret != ArretUnimarc::Refus && bilan.arret != ArretUnimarc::ErreurLecture) terminer(run, memoire);
  }

  for (const NoticeSautee& s : bilan.sautes) {
    QString fr, en;
    switch (s.raison) {
      case NoticeSautee::Raison::RepertoireInvalide:
        fr = QStringLiteral("Notice n° %1 (octet %2) ignorée : son répertoire est invalide.");
        en = QStringLiteral("Record %1 (byte %2) skipped: its directory is invalid.");
        break;
      case NoticeSautee::Raison::TropLongue:
        fr = QStringLiteral("Notice n° %1 (octet %2) ignorée : elle dépasse 99 999 octets.");
        en = QStringLiteral("Record %1 (byte %2) skipped: it is longer than 99,999 bytes.");
        break;
      case NoticeSautee::Raison::SansTitre:
        fr = QStringLiteral("Notice n° %1 (octet %2) ignorée : elle n'a pas de titre (200 $a).");
        en = QStringLiteral("Record %1 (byte %2) skipped: it has no title (200 $a).");
        break;
    }
    r.lignes << FrEn(fr, en).arg(numero(s.enregistrement + 1), numero(s.octet));
  }
  // A file without a single whole record (empty, blanks, or another kind of file) holds none to import.
  r.aucuneNotice = bilan.lus == 0 && bilan.sautes.empty() &&
                   (bilan.arret == ArretUnimarc::Fin ||
                    ((bilan.arret == ArretUnimarc::NonChiffre || bilan.arret == ArretUnimarc::SansTerminateur) &&
                     bilan.enregistrement == 0));
  if (r.aucuneNotice) return r;
  const QString n = numero(bilan.enregistrement + 1), octet = numero(bilan.octet);
  switch (bilan.arret) {
    case ArretUnimarc::Fin: break;
    case ArretUnimarc::NonChiffre:
      r.lignes << FrEn(QStringLiteral("Importation arrêtée à l'octet %1 : la suite du fichier n'est pas une notice "
                                      "UNIMARC."),
                       QStringLiteral("Import stopped at byte %1: the rest of the file is no UNIMARC record."))
                      .arg(octet);
      break;
    case ArretUnimarc::SansTerminateur:
      r.lignes << FrEn(QStringLiteral("Importation arrêtée à la notice n° %1 (octet %2) : le fichier se termine avant "
                                      "la fin de la notice."),
                       QStringLiteral("Import stopped at record %1 (byte %2): the file ends before the end of the "
                                      "record."))
                      .arg(n, octet);
      break;
    case ArretUnimarc::Limite: {
      QString fr, en;
      switch (bilan.limite) {
        case EtatNotice::TropEntrees:
          fr = QStringLiteral("plus de 200 entrées de répertoire");
          en = QStringLiteral("more than 200 directory entries");
          break;
        case EtatNotice::TropAuteurs:
          fr = QStringLiteral("plus de 20 auteurs");
          en = QStringLiteral("more than 20 authors");
          break;
        default:
          fr = QStringLiteral("plus de 50 matières");
          en = QStringLiteral("more than 50 subjects");
          break;
      }
      const QString sujet =
          FrEn(QStringLiteral("notice n° %1, octet %2 : %3"), QStringLiteral("record %1, byte %2: %3")).arg(n, octet, FrEn(fr, en));
      platform::ui::dialogs().beep();
      core::TraiterErreur(platform::RuntimeError(platform::err::InvalidArgument, {}, sujet));
      r.lignes << FrEn(QStringLiteral("Importation arrêtée à la notice n° %1 (octet %2) : %3."),
                       QStringLiteral("Import stopped at record %1 (byte %2): %3."))
                      .arg(n, octet, FrEn(fr, en));
      break;
    }
    case ArretUnimarc::ErreurLecture:
      annuler(r, memoire);
      r.lignes << FrEn(QStringLiteral("Lecture du fichier impossible à l'octet %1 : %2. Aucun document n'a été "
                                      "importé."),
                       QStringLiteral("The file could not be read at byte %1: %2. No document was imported."))
                      .arg(octet, bilan.erreur);
      break;
    case ArretUnimarc::Refus:
      annuler(r, memoire);
      platform::ui::dialogs().beep();
      core::TraiterErreur(platform::RuntimeError(refus.erreur.number(), refus.erreur.text(), sujetRefus(refus)));
      r.lignes << ligneRefus(refus);
      break;
  }
  // What the run kept, before the details of what was mended or left out of it, and of where it
  // passed records over or stopped. Records whose text was not what they declared, or that did
  // not declare it, are said when there are any.
  if (!r.annule) {
    QStringList comptes{FrEn(QStringLiteral("Notices lues en UTF-8 : %1"), QStringLiteral("Records read as UTF-8: %1"))
                            .arg(numero(lusUtf8))};
    if (lusWindows1252 > 0)
      comptes << FrEn(QStringLiteral("Notices déclarées en Unicode, lues en Windows-1252 : %1"),
                      QStringLiteral("Records declared as Unicode, read as Windows-1252: %1"))
                     .arg(numero(lusWindows1252));
    if (nonDeclares1252 > 0)
      comptes << FrEn(QStringLiteral("Notices non déclarées en Unicode, lues en Windows-1252 : %1"),
                      QStringLiteral("Records not declared as Unicode, read as Windows-1252: %1"))
                     .arg(numero(nonDeclares1252));
    comptes << lignesSupposees(supposes1252, QStringLiteral("Windows-1252"));
    comptes << lignesSupposees(supposes5426, QStringLiteral("ISO 5426"));
    comptes << FrEn(QStringLiteral("Notices ignorées : %1"), QStringLiteral("Records skipped: %1"))
                   .arg(numero(qsizetype(bilan.sautes.size())));
    r.lignes = comptes + remarques + r.lignes;
  }
  return r;
}

QString MessageAucuneNotice(const QString& format) {
  return FrEn(QStringLiteral("Le fichier ne contient aucun enregistrement au format %1 : aucun document n'a été importé."),
              QStringLiteral("The file holds no record in the %1 format: no document was imported."))
      .arg(format);
}

QString MessageFinImport() {
  return QLatin1Char(' ') + QString::number(EtatImport) +
         FrEn(QStringLiteral(" documents importés avec succès à partir du numéro "),
              QStringLiteral(" import documents successful from inside number ")) +
         PremierNoImporte;
}

}  // namespace exchange
