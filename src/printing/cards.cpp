#include "printing/cards.h"

#include <cmath>

#include "core/documents.h"
#include "core/text.h"
#include "notice/isbd.h"
#include "printing/state.h"
#include "shell/state.h"

namespace printing {

using platform::print::Surface;

namespace {

QString champ(const QString& nom) { return core::LivreCourant.str(nom); }

// The call-number column, from the label's left edge to the body, and the least gap kept
// between its texts and the body's.
constexpr double kColonneCote = 1000;
constexpr double kEcartColonne = 60;

// Texts are put at the spots of the sheet: a card is never split over two pages, whatever
// part of the sheet lies below the printable area.
class PlacementFixe {
 public:
  explicit PlacementFixe(Surface& s) : s_(s), avant_(s.AutoPageBreak) { s.AutoPageBreak = false; }
  ~PlacementFixe() { s_.AutoPageBreak = avant_; }
  PlacementFixe(const PlacementFixe&) = delete;
  PlacementFixe& operator=(const PlacementFixe&) = delete;

 private:
  Surface& s_;
  bool avant_;
};

// One row of a card: the call-number column's text and the body's, and the part of the
// card it belongs to, which sets the order texts are drawn in.
struct LigneCarte {
  enum Partie { Entete, Description, Notes, Lieu };
  QString gauche;
  QString corps;
  bool gras = false;
  Partie partie = Description;
};

// The rows of a card at the line pitch: the heading, block 1 on six rows beside the call
// number, a free row, block 2 beside the section, a free row, the storage place beside the
// subjects. `compacte` leaves out the rows with nothing to print.
QVector<LigneCarte> LignesCarte(Surface& s, const QString& entete, double largeur, bool compacte) {
  // A label too narrow for the body keeps its call-number column only.
  const auto texte = [largeur](const QString& t) { return largeur > 0 ? t : QString(); };
  const QStringList bloc1 = DecouperBloc(s, texte(notice::EtiqTexte6), 6, largeur);
  const QStringList bloc2 = DecouperBloc(s, texte(notice::EtiqTexte7), 2, largeur);
  const QStringList bloc3 = DecouperBloc(s, texte(notice::EtiqTexte8), 2, largeur);
  QVector<LigneCarte> l;
  if (!entete.isEmpty()) {
    s.FontBold = true;
    l.push_back({{}, DecouperBloc(s, texte(entete), 1, largeur).first(), true, LigneCarte::Entete});
    s.FontBold = false;
  }
  const QString cote[] = {notice::EtiqClasse, notice::EtiqCote, notice::EtiqCoteNo3};
  for (int i = 0; i < 6; ++i) l.push_back({i < 3 ? cote[i] : QString(), bloc1[i]});
  l.push_back({});
  l.push_back({notice::EtiqSection, bloc2[0], false, LigneCarte::Notes});
  l.push_back({{}, bloc2[1], false, LigneCarte::Notes});
  const bool matieres = ImpressionMatieres == 1;
  // A storage place wider than the call-number column takes the free row above the
  // subjects rather than running into them.
  const bool lieuSeul = matieres && !core::isBlank(bloc3[0]) &&
                        s.TextWidth(core::RTrim(notice::EtiqLieu)) > kColonneCote - kEcartColonne;
  if (lieuSeul) {
    l.push_back({notice::EtiqLieu, {}, false, LigneCarte::Lieu});
    l.push_back({{}, bloc3[0], false, LigneCarte::Lieu});
  } else {
    l.push_back({});
    l.push_back({notice::EtiqLieu, matieres ? bloc3[0] : QString(), false, LigneCarte::Lieu});
  }
  if (matieres) l.push_back({{}, bloc3[1], false, LigneCarte::Lieu});
  if (compacte)
    l.removeIf([](const LigneCarte& r) { return core::isBlank(r.gauche) && core::isBlank(r.corps); });
  return l;
}

// The height the rows take at a pitch, their last line whole.
double HauteurCarte(Surface& s, qsizetype lignes, double pas) {
  return lignes == 0 ? 0 : double(lignes - 1) * pas + s.LineHeight();
}

void ImprimerCarte(const QString& entete) {
  shell::PresentationNormale = 9;
  notice::FormaterNoticeISBD();
  Surface& s = Sortie();

  static const QStringList tailles{QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                                   QStringLiteral("11"), QStringLiteral("12")};
  if (!tailles.contains(TaillePolice)) TaillePolice = QStringLiteral("10");
  double largeur = 0;
  double cm = 0;
  if (!core::isBlank(LargeurImpression) && LireLargeurImpression(LargeurImpression, cm)) {
    largeur = cm * 567;
  } else {
    static const double parTaille[] = {5000, 4500, 4000, 3500, 3000};
    largeur = parTaille[tailles.indexOf(TaillePolice)] - (MargeDroite + MargeGauche) / 2;
  }
  s.FontName = NomPolice;
  s.FontBold = false;
  s.FontSize = double(core::Val(TaillePolice));

  const auto suivante = [&s] {
    if (++NoEtiquette > double(NbEtiquettesLarg) * double(NbEtiquettesLong)) {
      // A full sheet: on paper its own job, or a new page of the same job; on screen a new
      // preview page. Never printed over the sheet before.
      if (!SortieEcran() && SautFinPage == QLatin1String("O")) s.EndDoc();
      else s.NewPage();
      NoEtiquette = 1;
    }
  };
  suivante();
  Cadre cadre = CadreEtiquette(NoEtiquette, s);
  // A label that lies past the printable area (not a line high, or not as wide as the
  // call-number column) is passed over: the card takes the next one, on the next sheet
  // when the rest of the sheet is out of reach.
  const auto horsZone = [&s](const Cadre& c) {
    return c.bas - c.origine.y < s.LineHeight() || c.droite - c.origine.x < kColonneCote;
  };
  for (double essais = 1; horsZone(cadre) && essais < double(NbEtiquettesLarg) * double(NbEtiquettesLong); ++essais) {
    suivante();
    cadre = CadreEtiquette(NoEtiquette, s);
  }
  const Origine o = cadre.origine;
  const double corps = o.x + kColonneCote;
  largeur = qMin(largeur, cadre.droite - corps);
  const double hauteur = cadre.bas - o.y;

  // The card as laid out when its label holds it; else without its empty rows; else in a
  // smaller font, down to kPlancherCarte points, rows one line apart; else its rows that
  // fit, from the top.
  double pas = 200;
  QVector<LigneCarte> lignes = LignesCarte(s, entete, largeur, false);
  if (HauteurCarte(s, lignes.size(), pas) > hauteur) lignes = LignesCarte(s, entete, largeur, true);
  while (HauteurCarte(s, lignes.size(), pas) > hauteur && s.FontSize > kPlancherCarte) {
    s.FontSize = qMax(kPlancherCarte, s.FontSize - 1);
    pas = qMin(200.0, s.LineHeight());
    lignes = LignesCarte(s, entete, largeur, true);
  }
  while (!lignes.isEmpty() && HauteurCarte(s, lignes.size(), pas) > hauteur) lignes.removeLast();

  PlacementFixe fixe(s);
  auto ecrire = [&](double x, double y, const QString& texte) {
    s.CurrentX = x;
    s.CurrentY = y;
    // What would pass the label's right edge is left out.
    s.Print(CouperTexte(s, texte, cadre.droite - x, cadre.droite - x).first());
  };
  // The call numbers, then the description beside them; the notes before the section;
  // the storage place before the subjects.
  const auto dessiner = [&](bool gauche, bool corpsAussi, auto&& retenue) {
    for (int i = 0; i < lignes.size(); ++i) {
      const LigneCarte& l = lignes[i];
      if (!retenue(l)) continue;
      const double y = o.y + pas * i;
      if (gauche && !l.gauche.isEmpty()) ecrire(o.x, y, l.gauche);
      if (!corpsAussi || l.corps.isEmpty()) continue;
      s.FontBold = l.gras;
      ecrire(corps, y, l.corps);
      s.FontBold = false;
    }
  };
  const auto partie = [](LigneCarte::Partie p) { return [p](const LigneCarte& l) { return l.partie == p; }; };
  dessiner(false, true, partie(LigneCarte::Entete));
  dessiner(true, false, partie(LigneCarte::Description));
  dessiner(false, true, partie(LigneCarte::Description));
  for (int i = 0; i < lignes.size(); ++i) {
    const LigneCarte& l = lignes[i];
    if (l.partie != LigneCarte::Notes && l.partie != LigneCarte::Lieu) continue;
    const double y = o.y + pas * i;
    const bool lieuDabord = l.partie == LigneCarte::Lieu;
    if (lieuDabord && !l.gauche.isEmpty()) ecrire(o.x, y, l.gauche);
    if (!l.corps.isEmpty()) ecrire(corps, y, l.corps);
    if (!lieuDabord && !l.gauche.isEmpty()) ecrire(o.x, y, l.gauche);
  }
}

}  // namespace

void ImprimerFicheISBD() {
  if (EnteteEtiquette == QLatin1String("0")) {
    ImprimerCarte({});
    return;
  }
  if (EnteteEtiquette != QLatin1String("1")) return;
  // One card per author slot of role "A", headed by the name; none of them: one bare card.
  bool imprimee = false;
  for (int i = 1; i <= 5; ++i) {
    const QString nom = core::Trim(champ(QStringLiteral("Auteur%1").arg(i)));
    const QString role = core::Trim(champ(QStringLiteral("CodeAuteur%1").arg(i)));
    if (nom.isEmpty() || role != QLatin1String("A")) continue;
    ImprimerCarte(nom);
    imprimee = true;
  }
  if (!imprimee) ImprimerCarte({});
}

bool LireLargeurImpression(const QString& texte, double& cm) {
  QString t = core::Trim(texte);
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  cm = v;
  return true;
}

Cadre CadreEtiquette(long long n, const Surface& s) {
  Cadre c;
  c.origine = OrigineEtiquette(n);
  const double h = (LongueurFeuille - MargeHaut - MargeBas) / double(NbEtiquettesLong);
  const double l = (LargeurFeuille - MargeGauche - MargeDroite) / double(qMax(1LL, NbEtiquettesLarg));
  // The card starts 300 twips below its label's top and 200 or 300 right of its left edge.
  const double gauche = c.origine.x - (NbEtiquettesLarg <= 1 ? 200 : 300);
  c.droite = qMin(gauche + l, s.ScaleWidth());
  c.bas = qMin(c.origine.y - 300 + h, s.ScaleHeight());
  return c;
}

Origine OrigineEtiquette(long long n) {
  const double h = (LongueurFeuille - MargeHaut - MargeBas) / double(NbEtiquettesLong);
  const long long k = NbEtiquettesLarg;
  if (k <= 1) return {200 + MargeGauche, h * double(n - 1) + 300 + MargeHaut};
  // Across then down. The first column starts at the left margin; the others at their
  // share of the width between the margins, as the right column of a two-across sheet does.
  const long long colonne = (n - 1) % k;
  const double x = colonne == 0 ? 300 + MargeGauche
                                : double(colonne) * (LargeurFeuille - MargeGauche - MargeDroite) / double(k) + 300;
  return {x, h * double(n - 1 - colonne) / double(k) + 300 + MargeHaut};
}

QStringList DecouperBloc(Surface& s, const QString& texte, int n, double largeur) {
  QStringList lignes = CouperTexte(s, texte, largeur, largeur).mid(0, n);
  while (lignes.size() < n) lignes << QString();
  return lignes;
}

}  // namespace printing
