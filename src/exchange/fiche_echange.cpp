#include "exchange/fiche_echange.h"

#include "core/text.h"
#include "platform/files/cp1252.h"

namespace exchange {
namespace {

using platform::files::fromCp1252;

struct Champ {
  int offset, largeur;
};
// Offsets and widths of the record's fields, in record order.
constexpr Champ kCodbarre{0, 13}, kIsbn{13, 13}, kTitre{26, 180}, kStitre1{206, 60}, kStitre2{266, 60};
constexpr Champ kAuteurs[5] = {{326, 50}, {377, 50}, {428, 50}, {479, 50}, {530, 50}};
constexpr Champ kMention{581, 2}, kAnnee{583, 9}, kLieu{592, 20}, kEditeur{612, 40}, kLieu2{652, 30},
    kEditeur2{682, 40}, kCote{722, 8}, kCoteNo3{730, 10}, kNumcollec{740, 10}, kCollection{750, 30}, kDewey{780, 9},
    kCodegenre{789, 3}, kIllustrat{792, 1};
constexpr Champ kMatieres[4] = {{793, 70}, {863, 30}, {893, 30}, {923, 30}};
constexpr Champ kNotes{953, 100}, kDate{1053, 3}, kPrix{1056, 8}, kPagination{1064, 14}, kFormat{1078, 2},
    kLieustock{1080, 5}, kDureeMax{1085, 2}, kObservation{1087, 50}, kVitesse{1137, 12}, kSupport{1149, 1},
    kSection{1150, 1}, kInventaire{1151, 8};
constexpr int kQueue = 1159;

QByteArray ajuster(const QByteArray& b, int largeur) {
  QByteArray r = b.left(largeur);
  if (r.size() < largeur) r.append(largeur - r.size(), ' ');
  return r;
}

// A text field of the record and the document fields it holds, each with its width in it, in
// order: one for most, two or three for the split ones. The writer and the reader both walk
// this table, so a field is read back from where it was written.
struct Partie {
  QString ChampsEchange::*membre;
  int largeur;
};
// `nom`: the column of `Livre` the field is named by when the end of an export tells what it
// could not write.
struct ChampTexte {
  Champ champ;
  const char* nom;
  std::array<Partie, 3> parties;
};
constexpr ChampTexte entier(Champ c, const char* nom, QString ChampsEchange::*m) { return {c, nom, {{{m, c.largeur}}}}; }
using CE = ChampsEchange;
constexpr ChampTexte kChampsTexte[] = {
    entier(kCodbarre, "codbarre", &CE::codbarre),
    entier(kIsbn, "ISBN", &CE::ISBN),
    {kTitre, "titre", {{{&CE::titre, 60}, {&CE::ExtTitre, 60}, {&CE::Ext2_Titre, 60}}}},
    entier(kStitre1, "Stitre1", &CE::Stitre1),
    entier(kStitre2, "Stitre2", &CE::Stitre2),
    {kMention, "Mention", {{{&CE::Mention, 1}, {&CE::Mention_2, 1}}}},
    {kAnnee, "année", {{{&CE::annee, 4}, {&CE::Ext_annee, 5}}}},
    entier(kLieu, "lieu", &CE::lieu),
    entier(kEditeur, "editeur", &CE::editeur),
    entier(kLieu2, "Lieu2", &CE::Lieu2),
    entier(kEditeur2, "Editeur2", &CE::Editeur2),
    {kCote, "Cote", {{{&CE::Cote, 3}, {&CE::Ext_Cote2, 5}}}},
    entier(kCoteNo3, "CoteNo3", &CE::CoteNo3),
    entier(kNumcollec, "numcollec", &CE::numcollec),
    entier(kCollection, "Collection", &CE::Collection),
    entier(kDewey, "Dewey", &CE::Dewey),
    entier(kCodegenre, "codegenre", &CE::codegenre),
    entier(kIllustrat, "illustrat", &CE::illustrat),
    entier(kNotes, "Notes", &CE::Notes),
    entier(kPrix, "PrixLivre", &CE::PrixLivre),
    {kPagination, "NBREPAGES", {{{&CE::NBREPAGES, 4}, {&CE::Ext_Nbpage, 10}}}},
    entier(kFormat, "frmat", &CE::frmat),
    entier(kLieustock, "Lieustock", &CE::Lieustock),
    entier(kDureeMax, "DuréeMaxPret", &CE::DureeMaxPret),
    entier(kObservation, "Observation", &CE::Observation),
    entier(kVitesse, "Vitesse", &CE::Vitesse),
    entier(kSupport, "support", &CE::support),
    entier(kSection, "Section", &CE::Section),
    entier(kInventaire, "Inventaire", &CE::Inventaire),
};

// Writes the fields of one record, counting the characters it had to replace.
class Ecrivain {
 public:
  explicit Ecrivain(QByteArray& fiche) : fiche_(fiche) {}

  void ecrire(Champ c, const char* nom, const QString& texte) {
    const qsizetype avant = remplaces.questionMarks;
    fiche_.replace(c.offset, c.largeur, octets(texte, c.largeur));
    noter(avant, nom);
  }
  // Parts padded to their widths in bytes before they are joined, so the reader's fixed cuts
  // find them.
  void ecrire(const ChampTexte& t, const ChampsEchange& c) {
    const qsizetype avant = remplaces.questionMarks;
    QByteArray r;
    for (const Partie& p : t.parties)
      if (p.membre) r += octets(c.*p.membre, p.largeur);
    fiche_.replace(t.champ.offset, t.champ.largeur, ajuster(r, t.champ.largeur));
    noter(avant, t.nom);
  }
  platform::files::Cp1252Replacements remplaces;
  QStringList perdus;  // the fields where a character became "?"

 private:
  // The name is made into text only for a field that lost a character: most lose none.
  void noter(qsizetype avant, const char* nom) {
    if (remplaces.questionMarks > avant) perdus << QString::fromUtf8(nom);
  }
  QByteArray octets(const QString& texte, int largeur) {
    return ajuster(platform::files::toCp1252BaseLetters(texte, remplaces, largeur), largeur);
  }
  QByteArray& fiche_;
};

bool blanc(QByteArrayView b) {
  for (char c : b)
    if (c != ' ') return false;
  return true;
}

QDateTime dateEchange(QByteArrayView b, const QDateTime& maintenant) {
  if (blanc(b)) return maintenant;
  const int j = std::uint8_t(b[0]), m = std::uint8_t(b[1]), a = std::uint8_t(b[2]);
  if (j == 0 && m == 0 && a == 0) return maintenant;
  // Codes above 99 do not fit the two digits the date is read through.
  if (j > 99 || m > 99 || a > 99) return {};
  const int anneeCourante = maintenant.date().year();
  int annee = anneeCourante - anneeCourante % 100 + a;
  if (annee > anneeCourante) annee -= 100;
  const QDate d(annee, m, j);
  return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QString deweyLu(const QString& brut) {
  QString t;
  bool premier = true;
  for (QChar c : brut) {
    if (c == QLatin1Char('.')) continue;
    t = premier ? QString(c) : core::Trim(t) + c;
    premier = false;
  }
  return t;
}

}  // namespace

QByteArray CoderFicheEchange(const ChampsEchange& c, platform::files::Cp1252Replacements* remplaces,
                             QStringList* champsPerdus) {
  static const char* const kNomsAuteurs[5] = {"Auteur1", "Auteur2", "Auteur3", "Auteur4", "Auteur5"};
  static const char* const kNomsRoles[5] = {"CodeAuteur1", "CodeAuteur2", "CodeAuteur3", "CodeAuteur4", "CodeAuteur5"};
  static const char* const kNomsMatieres[4] = {"Matière1", "matière2", "Matière3", "Matière4"};
  QByteArray f(kLongueurFiche, ' ');
  Ecrivain e(f);
  for (const ChampTexte& t : kChampsTexte) e.ecrire(t, c);
  for (int i = 0; i < 5; ++i) {
    e.ecrire(kAuteurs[i], kNomsAuteurs[i], c.auteurs[std::size_t(i)]);
    e.ecrire({kAuteurs[i].offset + 50, 1}, kNomsRoles[i], c.roles[std::size_t(i)]);
  }
  for (int i = 0; i < 4; ++i) e.ecrire(kMatieres[i], kNomsMatieres[i], c.matieres[std::size_t(i)]);
  if (c.DateAcquis.isValid()) {
    const QDate d = c.DateAcquis.date();
    f[kDate.offset] = char(d.day());
    f[kDate.offset + 1] = char(d.month());
    f[kDate.offset + 2] = char(((d.year() % 100) + 100) % 100);
  }
  f.replace(kQueue, kLongueurFiche - kQueue, QByteArray(kLongueurFiche - kQueue, '\0'));
  if (remplaces) *remplaces += e.remplaces;
  if (champsPerdus) *champsPerdus += e.perdus;
  return f;
}

ChampsEchange DecoderFicheEchange(QByteArrayView fiche, const QDateTime& maintenant) {
  QByteArray b = fiche.first(std::min<qsizetype>(fiche.size(), kLongueurFiche)).toByteArray();
  if (b.size() < kLongueurFiche) b.append(kLongueurFiche - b.size(), ' ');
  // A record padded with NULs reads as one padded with blanks.
  const auto part = [&b](Champ c, int debut, int largeur) {
    return core::TexteImporte(fromCp1252(QByteArrayView(b).sliced(c.offset + debut, largeur)));
  };
  const auto lire = [&part](Champ c) { return part(c, 0, c.largeur); };

  ChampsEchange c;
  for (const ChampTexte& t : kChampsTexte) {
    int debut = 0;
    for (const Partie& p : t.parties) {
      if (!p.membre) break;
      c.*p.membre = part(t.champ, debut, p.largeur);
      debut += p.largeur;
    }
  }
  for (int i = 0; i < 5; ++i) {
    c.auteurs[std::size_t(i)] = lire(kAuteurs[i]);
    c.roles[std::size_t(i)] = lire({kAuteurs[i].offset + 50, 1});
  }
  if (core::isBlank(c.auteurs[0])) c.auteurs[0] = QStringLiteral("A");
  c.Dewey = deweyLu(c.Dewey);
  for (int i = 0; i < 4; ++i) c.matieres[std::size_t(i)] = lire(kMatieres[i]);
  c.DateAcquis = dateEchange(QByteArrayView(b).sliced(kDate.offset, kDate.largeur), maintenant);
  if (core::isBlank(c.Section)) c.Section = QStringLiteral("A");
  return c;
}

bool TitreVide(QByteArrayView fiche) {
  if (fiche.size() <= kTitre.offset) return true;
  // Blank as the import reads it: NULs pad a field as blanks do, and a title of tabs, line
  // ends or other controls only would make a document no title list shows.
  const QByteArrayView titre = fiche.sliced(kTitre.offset, std::min<qsizetype>(kTitre.largeur, fiche.size() - kTitre.offset));
  bool autre = false;
  for (char c : titre) {
    if (c > ' ' && c < '\x7F') return false;  // a printable ASCII letter: the common case
    if (c != ' ' && c != '\0') autre = true;
  }
  return !autre || core::isBlank(core::TexteImporte(fromCp1252(titre)));
}

int LongueurEmplacement(bool cr, bool lf) { return kLongueurFiche + (cr ? 1 : 0) + (lf ? 1 : 0); }

BilanEchange LireFichierEchange(std::int64_t taille, bool cr, bool lf, const LecteurOctets& lire,
                                const ReceveurFiche& recevoir) {
  BilanEchange bilan;
  const std::int64_t L = LongueurEmplacement(cr, lf);
  QByteArray fin;
  if (cr) fin.append('\r');
  if (lf) fin.append('\n');
  const auto lireOctets = [&](std::int64_t position, std::int64_t longueur, QByteArray& out) {
    QString erreur;
    if (lire(position, longueur, longueur, out, erreur)) return true;
    bilan.arret = ArretEchange::ErreurLecture;
    bilan.enregistrement = 0;
    bilan.octet = position + 1;
    bilan.erreur = erreur;
    return false;
  };

  // A file saved as UTF-8 text by an editor may start with a byte-order mark: the records
  // follow it.
  std::int64_t debut = 0;
  if (taille >= 3) {
    QByteArray marque;
    if (!lireOctets(0, 3, marque)) return bilan;
    if (marque == "\xEF\xBB\xBF") debut = 3;
  }
  // The line ends after the first record say how long every slot is.
  if (taille > debut + kLongueurFiche) {
    QByteArray suite;
    if (!lireOctets(debut + kLongueurFiche, std::min<std::int64_t>(2, taille - debut - kLongueurFiche), suite))
      return bilan;
    bilan.crLu = suite.startsWith('\r');
    bilan.lfLu = suite.size() > (bilan.crLu ? 1 : 0) && suite[bilan.crLu ? 1 : 0] == '\n';
    if (bilan.crLu != cr || bilan.lfLu != lf) {
      bilan.arret = ArretEchange::FinsDeLigne;
      bilan.enregistrement = 0;
      bilan.octet = debut + 1;
      return bilan;
    }
  }

  for (std::int64_t i = 0;; ++i) {
    const std::int64_t position = debut + L * i;
    const std::int64_t reste = taille - position;
    if (reste <= 0) break;
    bilan.enregistrement = i;
    bilan.octet = position + 1;
    if (reste < kLongueurFiche) {
      bilan.arret = ArretEchange::PartieFinale;
      bilan.octetsRestants = reste;
      return bilan;
    }
    const bool dernier = reste <= L;
    QByteArray emplacement;
    QString erreur;
    if (!lire(position, std::min<std::int64_t>(L, reste), L, emplacement, erreur) ||
        emplacement.size() < kLongueurFiche) {
      bilan.arret = ArretEchange::ErreurLecture;
      bilan.erreur = erreur;
      return bilan;
    }
    if (!dernier && emplacement.mid(kLongueurFiche) != fin) {
      bilan.arret = ArretEchange::FinDeLigneManquante;
      return bilan;
    }
    const QByteArray fiche = emplacement.left(kLongueurFiche);
    if (TitreVide(fiche)) {
      if (i == 0) continue;
      bilan.arret = ArretEchange::TitreVide;
      return bilan;
    }
    if (!recevoir(i, position + 1, fiche)) {
      bilan.arret = ArretEchange::Refus;
      return bilan;
    }
    ++bilan.lus;
  }
  bilan.arret = ArretEchange::Fin;
  return bilan;
}

}  // namespace exchange
