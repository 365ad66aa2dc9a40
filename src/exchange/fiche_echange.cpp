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

// Writes the fields of one record, counting the characters it had to replace.
class Ecrivain {
 public:
  explicit Ecrivain(QByteArray& fiche) : fiche_(fiche) {}

  void ecrire(Champ c, const QString& texte) { fiche_.replace(c.offset, c.largeur, octets(texte, c.largeur)); }
  // Parts padded to their widths in bytes before they are joined, so the reader's fixed cuts
  // find them.
  void ecrire(Champ c, std::initializer_list<std::pair<const QString*, int>> parties) {
    QByteArray r;
    for (const auto& [t, w] : parties) r += octets(*t, w);
    fiche_.replace(c.offset, c.largeur, ajuster(r, c.largeur));
  }
  platform::files::Cp1252Replacements remplaces;

 private:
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

QByteArray CoderFicheEchange(const ChampsEchange& c, platform::files::Cp1252Replacements* remplaces) {
  QByteArray f(kLongueurFiche, ' ');
  Ecrivain e(f);
  e.ecrire(kCodbarre, c.codbarre);
  e.ecrire(kIsbn, c.ISBN);
  e.ecrire(kTitre, {{&c.titre, 60}, {&c.ExtTitre, 60}, {&c.Ext2_Titre, 60}});
  e.ecrire(kStitre1, c.Stitre1);
  e.ecrire(kStitre2, c.Stitre2);
  for (int i = 0; i < 5; ++i) {
    e.ecrire(kAuteurs[i], c.auteurs[std::size_t(i)]);
    e.ecrire({kAuteurs[i].offset + 50, 1}, c.roles[std::size_t(i)]);
  }
  e.ecrire(kMention, {{&c.Mention, 1}, {&c.Mention_2, 1}});
  e.ecrire(kAnnee, {{&c.annee, 4}, {&c.Ext_annee, 5}});
  e.ecrire(kLieu, c.lieu);
  e.ecrire(kEditeur, c.editeur);
  e.ecrire(kLieu2, c.Lieu2);
  e.ecrire(kEditeur2, c.Editeur2);
  e.ecrire(kCote, {{&c.Cote, 3}, {&c.Ext_Cote2, 5}});
  e.ecrire(kCoteNo3, c.CoteNo3);
  e.ecrire(kNumcollec, c.numcollec);
  e.ecrire(kCollection, c.Collection);
  e.ecrire(kDewey, c.Dewey);
  e.ecrire(kCodegenre, c.codegenre);
  e.ecrire(kIllustrat, c.illustrat);
  for (int i = 0; i < 4; ++i) e.ecrire(kMatieres[i], c.matieres[std::size_t(i)]);
  e.ecrire(kNotes, c.Notes);
  if (c.DateAcquis.isValid()) {
    const QDate d = c.DateAcquis.date();
    f[kDate.offset] = char(d.day());
    f[kDate.offset + 1] = char(d.month());
    f[kDate.offset + 2] = char(((d.year() % 100) + 100) % 100);
  }
  e.ecrire(kPrix, c.PrixLivre);
  e.ecrire(kPagination, {{&c.NBREPAGES, 4}, {&c.Ext_Nbpage, 10}});
  e.ecrire(kFormat, c.frmat);
  e.ecrire(kLieustock, c.Lieustock);
  e.ecrire(kDureeMax, c.DureeMaxPret);
  e.ecrire(kObservation, c.Observation);
  e.ecrire(kVitesse, c.Vitesse);
  e.ecrire(kSupport, c.support);
  e.ecrire(kSection, c.Section);
  e.ecrire(kInventaire, c.Inventaire);
  f.replace(kQueue, kLongueurFiche - kQueue, QByteArray(kLongueurFiche - kQueue, '\0'));
  if (remplaces) {
    remplaces->baseLetters += e.remplaces.baseLetters;
    remplaces->questionMarks += e.remplaces.questionMarks;
  }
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
  c.codbarre = lire(kCodbarre);
  c.ISBN = lire(kIsbn);
  c.titre = part(kTitre, 0, 60);
  c.ExtTitre = part(kTitre, 60, 60);
  c.Ext2_Titre = part(kTitre, 120, 60);
  c.Stitre1 = lire(kStitre1);
  c.Stitre2 = lire(kStitre2);
  for (int i = 0; i < 5; ++i) {
    c.auteurs[std::size_t(i)] = lire(kAuteurs[i]);
    c.roles[std::size_t(i)] = lire({kAuteurs[i].offset + 50, 1});
  }
  if (core::isBlank(c.auteurs[0])) c.auteurs[0] = QStringLiteral("A");
  c.Mention = part(kMention, 0, 1);
  c.Mention_2 = part(kMention, 1, 1);
  c.annee = part(kAnnee, 0, 4);
  c.Ext_annee = part(kAnnee, 4, 5);
  c.lieu = lire(kLieu);
  c.editeur = lire(kEditeur);
  c.Lieu2 = lire(kLieu2);
  c.Editeur2 = lire(kEditeur2);
  c.Cote = part(kCote, 0, 3);
  c.Ext_Cote2 = part(kCote, 3, 5);
  c.CoteNo3 = lire(kCoteNo3);
  c.numcollec = lire(kNumcollec);
  c.Collection = lire(kCollection);
  c.Dewey = deweyLu(lire(kDewey));
  c.codegenre = lire(kCodegenre);
  c.illustrat = lire(kIllustrat);
  for (int i = 0; i < 4; ++i) c.matieres[std::size_t(i)] = lire(kMatieres[i]);
  c.Notes = lire(kNotes);
  c.DateAcquis = dateEchange(QByteArrayView(b).sliced(kDate.offset, kDate.largeur), maintenant);
  c.PrixLivre = lire(kPrix);
  c.NBREPAGES = part(kPagination, 0, 4);
  c.Ext_Nbpage = part(kPagination, 4, 10);
  c.frmat = lire(kFormat);
  c.Lieustock = lire(kLieustock);
  c.DureeMaxPret = lire(kDureeMax);
  c.Observation = lire(kObservation);
  c.Vitesse = lire(kVitesse);
  c.support = lire(kSupport);
  c.Section = lire(kSection);
  if (core::isBlank(c.Section)) c.Section = QStringLiteral("A");
  c.Inventaire = lire(kInventaire);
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
