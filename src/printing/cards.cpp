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

void ImprimerCarte(const QString& entete) {
  shell::PresentationNormale = 9;
  notice::FormaterNoticeISBD();
  Surface& s = Sortie();

  if (++NoEtiquette > double(NbEtiquettesLarg) * double(NbEtiquettesLong)) {
    // A full sheet: on paper its own job, or a new page of the same job; on screen a new
    // preview page. Never printed over the sheet before.
    if (!SortieEcran() && SautFinPage == QLatin1String("O")) s.EndDoc();
    else s.NewPage();
    NoEtiquette = 1;
  }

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
  Origine o = OrigineEtiquette(NoEtiquette);
  const QStringList bloc1 = DecouperBloc(s, notice::EtiqTexte6, 6, largeur);
  const QStringList bloc2 = DecouperBloc(s, notice::EtiqTexte7, 2, largeur);
  const QStringList bloc3 = DecouperBloc(s, notice::EtiqTexte8, 2, largeur);

  PlacementFixe fixe(s);
  auto ecrire = [&s](double x, double y, const QString& texte) {
    s.CurrentX = x;
    s.CurrentY = y;
    s.Print(texte);
  };
  const double corps = o.x + 1000;
  if (!entete.isEmpty()) {
    s.FontBold = true;
    ecrire(corps, o.y, entete);
    s.FontBold = false;
    o.y += 200;
  }
  ecrire(o.x, o.y, notice::EtiqClasse);
  ecrire(o.x, o.y + 200, notice::EtiqCote);
  ecrire(o.x, o.y + 400, notice::EtiqCoteNo3);
  for (int i = 0; i < 6; ++i) ecrire(corps, o.y + 200 * i, bloc1[i]);
  ecrire(corps, o.y + 1400, bloc2[0]);
  ecrire(o.x, o.y + 1400, notice::EtiqSection);
  ecrire(corps, o.y + 1600, bloc2[1]);
  ecrire(o.x, o.y + 2000, notice::EtiqLieu);
  if (ImpressionMatieres == 1) {
    ecrire(corps, o.y + 2000, bloc3[0]);
    ecrire(corps, o.y + 2200, bloc3[1]);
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
  QStringList lignes;
  for (int i = 0; i < n; ++i) lignes << QString();
  QString reste = texte;
  QString ligne;
  int k = 0;  // 0-based line being built
  for (;;) {
    const qsizetype blanc = reste.indexOf(QLatin1Char(' '));
    if (blanc < 0) break;
    const QString piece = reste.left(blanc + 1);
    reste.remove(0, blanc + 1);
    if (s.TextWidth(ligne + piece) < largeur) {
      ligne += piece;
      continue;
    }
    lignes[k] = ligne;
    if (k == n - 1) return lignes;
    ++k;
    ligne = piece;
  }
  if (s.TextWidth(ligne + reste) < largeur) {
    lignes[k] = ligne + reste;
  } else {
    lignes[k] = ligne;
    if (k + 1 < n) lignes[k + 1] = reste;
  }
  return lignes;
}

}  // namespace printing
