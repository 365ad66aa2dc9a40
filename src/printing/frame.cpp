#include "printing/frame.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>
#include <functional>
#include <utility>

#include "cataloguing/free_text.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/settings.h"
#include "core/text.h"
#include "notice/isbd.h"
#include "platform/clock/clock.h"
#include "platform/rtf/rtf.h"
#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "printing/lexoj31.h"
#include "printing/lexoj31a.h"
#include "printing/state.h"

namespace printing {

using core::FrEn;
using core::Trim;
using platform::print::Surface;
using platform::ui::Screens;

namespace {

Lexoj31* dialogue() { return Screens::get<Lexoj31>(); }

bool rempli(const QString& s) { return !core::isBlank(s); }

QString champ(const char* nom) { return Champ(nom); }

double taille() { return double(core::Val(TaillePolice)); }

}  // namespace

bool SortieEcran() { return dialogue()->Ecran->isChecked(); }
bool ListeStandard() { return dialogue()->Listestd->isChecked(); }
bool ListeEtiquettes() { return dialogue()->Etiquettes->isChecked(); }
bool TexteLibreDemande() { return dialogue()->TxtLibre->isChecked(); }

Surface& Sortie() {
  if (SortieEcran()) return Screens::get<Lexoj31A>()->surface();
  if (!Printer) throw platform::RuntimeError(platform::err::InvalidArgument, QStringLiteral("No printer chosen"));
  return *Printer;
}

void PreparerJauge(int minimum, int maximum) {
  QProgressBar* g = dialogue()->Gauge1;
  g->setRange(minimum, qMax(minimum, maximum));
  g->setValue(minimum);
}

void AvancerJauge(long long valeur) {
  if (SortieEcran()) return;
  QProgressBar* g = dialogue()->Gauge1;
  g->setValue(int(std::clamp<long long>(valeur, g->minimum(), g->maximum())));
  g->repaint();
}

void MontrerApercu(bool cacherDialogue, bool effacer) {
  if (cacherDialogue) Screens::hide<Lexoj31>();
  Lexoj31A* a = Screens::show<Lexoj31A>();
  if (effacer) a->surface().Cls();
  a->Rafraichir();
}

void NouvelleEntete(const QString& titre) {
  TitreListe = titre;
  NouvelleEntete();
}

void NouvelleEntete() {
  ++NoPage;
  LigneListe = TitreListe;
  ImprimerEntetePage();
}

void ControleImprimante(long long seuil, bool touteListe) {
  if (SortieEcran() || !(touteListe || ListeStandard()) || LignesPage <= seuil) return;
  NouvelleEntete();
  LignesPage = 0;
}

bool ControleEcran(const QString& questionAnglaise) {
  if (!SortieEcran() || LignesEcran <= 25) return true;
  // The screen page is painted before the question stops the run.
  Screens::get<Lexoj31A>()->Rafraichir();
  const auto r = platform::ui::dialogs().message(FrEn(QStringLiteral("Voulez-vous continuer la liste ?"), questionAnglaise),
                                                 platform::ui::Icon::Question, platform::ui::Buttons::YesNo,
                                                 core::TitreMessages);
  if (r != platform::ui::Answer::Yes) {
    Screens::show<Lexoj31>();
    Screens::unload<Lexoj31A>();
    return false;
  }
  LignesEcran = 0;
  MontrerApercu(false, true);
  return true;
}

void TerminerListe() {
  if (SortieEcran()) {
    if (Screens::isLoaded<Lexoj31A>()) Screens::get<Lexoj31A>()->Rafraichir();
    return;
  }
  Sortie().EndDoc();
}

void ImprimerEntetePage() {
  Lexoj31* d = dialogue();
  QString titre = LigneListe;
  if (rempli(d->Debut_lst->text())) titre += FrEn(QStringLiteral(" depuis "), QStringLiteral(" From ")) + d->Debut_lst->text();
  if (rempli(d->Fin_lst->text())) titre += FrEn(QStringLiteral(" jusqu'à "), QStringLiteral(" To ")) + d->Fin_lst->text();
  LigneListe = titre;
  const QDate jour = platform::clock::today();
  const QString date = FrEn(QStringLiteral("Imprimé le ") + jour.toString(QStringLiteral("dd/MM/yy")),
                            QStringLiteral("Printed the ") + jour.toString(QStringLiteral("MM/dd/yy"))) +
                       QStringLiteral("     Page ") + core::Str(NoPage);
  Surface& s = Sortie();
  if (d->Ecran->isChecked()) {
    s.FontName = NomPolice;
    s.FontBold = true;
    s.FontSize = taille() + 4;
    s.CurrentX = qMax(0.0, s.ScaleWidth() / 2 - s.TextWidth(titre) / 2);
    ImprimerLignes(s, titre);
    s.CurrentX = qMax(0.0, s.ScaleWidth() - s.TextWidth(date));
    s.FontBold = false;
    s.FontSize = taille();
    s.Print(date);
    return;
  }
  if (NoPage != 1) s.NewPage();
  s.Print();
  s.FontName = NomPolice;
  s.FontBold = true;
  s.FontSize = taille() + 4;
  // A title wider than the page starts at its left edge and goes on below.
  s.CurrentX = qMax(0.0, s.ScaleWidth() / 2 - s.TextWidth(titre + core::Space(20)) / 2);
  ImprimerLignes(s, titre);
  s.Print();
  s.CurrentX = qMax(0.0, s.ScaleWidth() - s.TextWidth(date + core::Space(20)));
  s.FontBold = false;
  s.FontSize = taille();
  s.Print(date);
}

namespace {

// The number of leading positions of `n` whose beginning fits, the widths of beginnings
// growing with their length: found by halving instead of measuring each one.
qsizetype PrefixesQuiTiennent(qsizetype n, const std::function<bool(qsizetype)>& tient) {
  qsizetype bas = 0, haut = n;
  while (bas < haut) {
    const qsizetype milieu = bas + (haut - bas + 1) / 2;
    if (tient(milieu - 1)) bas = milieu;
    else haut = milieu - 1;
  }
  return bas;
}

}  // namespace

QString LierBlancs(const QString& piece) {
  QString r = piece;
  return r.replace(QLatin1Char(' '), kBlancLie);
}

QStringList CouperTexte(Surface& s, const QString& texte, double largeur, double largeurSuite) {
  // Tied blanks are measured and printed as blanks, but no line ends at one.
  const bool lie = texte.contains(kBlancLie);
  const auto vu = [lie](const QString& t) { return lie ? QString(t).replace(kBlancLie, QLatin1Char(' ')) : t; };
  const auto largeurDe = [&](const QString& t) { return s.TextWidth(vu(t)); };
  QStringList lignes;
  QString reste = texte;
  double l = largeur;
  while (!(largeurDe(reste) < l)) {
    // The longest beginning that ends before a blank and fits; blanks alone are no line.
    QList<qsizetype> blancs;
    for (qsizetype i = reste.indexOf(QLatin1Char(' ')); i >= 0; i = reste.indexOf(QLatin1Char(' '), i + 1)) blancs << i;
    const qsizetype tiennent =
        PrefixesQuiTiennent(blancs.size(), [&](qsizetype k) { return largeurDe(reste.left(blancs[k])) < l; });
    qsizetype coupe = tiennent > 0 && !core::isBlank(vu(reste.left(blancs[tiennent - 1]))) ? blancs[tiennent - 1] : -1;
    if (coupe < 0) {
      // No blank to cut at: the word is cut between characters, one at least per line.
      coupe = 1 + PrefixesQuiTiennent(reste.size() - 2, [&](qsizetype k) { return largeurDe(reste.left(k + 2)) < l; });
      if (coupe < reste.size() && reste.at(coupe - 1).isHighSurrogate()) ++coupe;
    }
    lignes << vu(core::RTrim(reste.left(coupe)));
    reste = core::LTrim(reste.mid(coupe));
    if (reste.isEmpty()) return lignes;
    l = largeurSuite;
  }
  lignes << vu(reste);
  return lignes;
}

int ImprimerLignes(Surface& s, const QString& texte, const std::function<void()>& nouvellePage) {
  const double x = s.CurrentX;
  const QStringList lignes = CouperTexte(s, texte, s.ScaleWidth() - x, s.ScaleWidth() - kRetraitSuite);
  for (int i = 0; i < lignes.size(); ++i) {
    if (nouvellePage && s.CurrentY > 0 && s.CurrentY + s.LineHeight() > s.ScaleHeight()) {
      const QString nom = s.FontName;
      const double taillePolice = s.FontSize;
      const bool gras = s.FontBold, souligne = s.FontUnderline;
      nouvellePage();
      s.FontName = nom;
      s.FontSize = taillePolice;
      s.FontBold = gras;
      s.FontUnderline = souligne;
    }
    s.CurrentX = i == 0 ? x : kRetraitSuite;
    s.Print(lignes[i]);
  }
  return int(lignes.size());
}

namespace {

// A page of a list on paper that its lines run onto: a header when the run prints headers,
// and its lines are counted from there.
void PageSuivanteListe() {
  if (NoPage > 0) NouvelleEntete();
  else Sortie().NewPage();
  LignesPage = 0;
}

}  // namespace

void ImprimerLigne() {
  const QString texte = std::exchange(LigneImpression, QString());
  const bool ecran = SortieEcran();
  const int n = ImprimerLignes(Sortie(), texte, ecran ? std::function<void()>() : PageSuivanteListe);
  (ecran ? LignesEcran : LignesPage) += n - 1;
}

void ImprimerTexteLibre() {
  NoTexte = cataloguing::NoTexteLibre(core::NoLivreCourant);
  NomFichierTexte = cataloguing::NomFichierTexteLibre(core::NoLivreCourant);
  QFile f(NomFichierTexte);
  if (!f.open(QIODevice::ReadOnly)) return;  // no free text: nothing printed
  const QByteArray donnees = f.readAll();
  if (f.error() != QFileDevice::NoError) return;
  const QString texte = platform::rtf::plainText(donnees);
  if (texte.isEmpty()) return;
  QStringList lignes = texte.split(QLatin1Char('\n'));
  if (lignes.size() > 1 && lignes.last().isEmpty()) lignes.removeLast();  // the last paragraph's end
  Surface& s = Sortie();
  const bool ecran = SortieEcran();
  s.Print(ecran ? QString() : QStringLiteral(" "));
  long long n = 0;
  for (const QString& l : lignes) n += ImprimerLignes(s, l, ecran ? std::function<void()>() : PageSuivanteListe);
  (ecran ? LignesEcran : LignesPage) += n;
}

QString PieceLieu() {
  const QString lieu = champ("Lieustock");
  if (!rempli(lieu)) return {};
  return core::Space(4) + LierBlancs(FrEn(QStringLiteral("(Local. "), QStringLiteral("(Store. ")) + Trim(lieu) + QLatin1Char(')'));
}

QString PieceCodeBarre() {
  const QString code = champ("codbarre");
  if (!rempli(code)) return {};
  return core::Space(4) + LierBlancs(QStringLiteral("(Ident. ") + Trim(code) + QLatin1Char(')'));
}

QString PieceDewey() {
  const QString dewey = champ("Dewey");
  if (!rempli(dewey)) return {};
  const QString d = core::Pad(dewey, 9);
  return LierBlancs(QStringLiteral("DEWEY : ") + d.mid(0, 3) + QLatin1Char('.') + d.mid(3, 3) + QLatin1Char(' ') + d.mid(6, 3));
}

QString LigneDetail(const PiecesDetail& p) {
  QString l = core::Space(3);
  const QString blancs = core::Space(3);
  if (p.collection) {
    const QString serie =
        notice::SerieAvecExtension(champ("Collection"), p.extensionCollection ? champ("Ext_collec") : QString());
    if (!serie.isEmpty()) l += QStringLiteral("COLLECTION : ") + serie + blancs;
  }
  if (p.editeur && rempli(champ("editeur")))
    l += FrEn(QStringLiteral("EDITEUR : "), QStringLiteral("PUBLISHER : ")) + Trim(champ("editeur")) + blancs;
  if (p.editeur2 && rempli(champ("Editeur2"))) l += QStringLiteral(", ") + Trim(champ("Editeur2")) + blancs;
  if (p.classe && rempli(champ("codegenre")))
    l += FrEn(QStringLiteral("CLT : "), QStringLiteral("CLN : ")) + Trim(champ("codegenre")) + blancs;
  if (p.dewey) l += PieceDewey();
  if (p.classementFinal && rempli(champ("codegenre")))
    l += FrEn(QStringLiteral("CLASSEMENT : "), QStringLiteral("CLASSIFICATION : ")) + Trim(champ("codegenre"));
  return l;
}

void ImprimerNoticeListe() {
  if (ListeEtiquettes()) {
    ImprimerFicheISBD();
    return;
  }
  const QString detail = LigneDetail({.extensionCollection = true});
  QString ligne = champ("support") + core::Space(2) + champ("Section");
  if (rempli(champ("codbarre")))
    ligne += FrEn(QStringLiteral("  NO "), QStringLiteral("  NBR ")) + Trim(champ("codbarre"));
  ligne += core::Space(2) + Trim(champ("titre")) + FrEn(QStringLiteral("   de "), QStringLiteral("   By ")) +
           Trim(champ("Auteur1"));
  ligne += PieceLieu();
  Surface& s = Sortie();
  s.Print(SortieEcran() ? QString() : QStringLiteral(" "));
  s.FontName = NomPolice;
  s.FontBold = false;
  s.FontSize = taille();
  LigneImpression = ligne;
  ImprimerLigne();
  LigneImpression = detail;
  ImprimerLigne();
  if (TexteLibreDemande()) ImprimerTexteLibre();
}

namespace {

// The columns of a document that a list entry prints, read in one statement; the rest of
// the row is read only when a column outside them is asked for.
constexpr std::array<const char*, 15> kColonnesListe = {
    "support",    "Section",    "titre",   "Stitre1",  "Stitre2",   "Auteur1", "Lieustock", "codbarre",
    "Collection", "Ext_collec", "editeur", "Editeur2", "codegenre", "Dewey",   "Don"};
// The listed columns of document NoLivreCourant, when LireDocument read them instead of the
// whole row.
std::optional<std::array<QString, kColonnesListe.size()>> DocumentListe;

}  // namespace

QString Champ(const char* nom) {
  if (DocumentListe) {
    for (std::size_t i = 0; i < kColonnesListe.size(); ++i)
      if (qstricmp(kColonnesListe[i], nom) == 0) return (*DocumentListe)[i];
    QString titre, auteur;
    int count = 0, exclu = 0;
    LireLigneDocument(titre, auteur, count, exclu);
  }
  return core::LivreCourant.str(QString::fromUtf8(nom));
}

int LireLigneDocument(QString& titre, QString& auteur, int& count, int& exclu) {
  DocumentListe.reset();
  core::LivreCourant = core::db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"),
                                         {core::NoLivreCourant}, {}, platform::db::Recordset::Mode::Snapshot);
  count = core::LivreCourant.count();
  if (count == 0) return count;
  core::LivreCourant.moveFirst();
  titre = champ("titre");
  auteur = champ("Auteur1");
  exclu = core::FiltrerSupportSection(champ("support"), champ("Section"), exclu);
  return count;
}

bool LireDocument() {
  // Every list reads its documents here, one at a time, so its long run is cut into pieces
  // here, before a document is read: a list printed while another desk writes shows each
  // document as it was when its row and its lines were read, so a document lent meanwhile
  // shows as lent or not, never half of each, and never twice (the entries come from the
  // list read at its start). A document deleted meanwhile is passed over.
  core::db().betweenPieces();
  int count = 0, exclu = 0;
  if (ListeEtiquettes()) {
    // A card prints from the whole row.
    QString titre, auteur;
    LireLigneDocument(titre, auteur, count, exclu);
    return count > 0 && exclu == 0;
  }
  static const platform::db::Shape forme = [] {
    QStringList colonnes;
    for (const char* c : kColonnesListe) colonnes << QLatin1Char('"') + QLatin1String(c) + QLatin1Char('"');
    return platform::db::Shape::sql(QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")) +
                                    QStringLiteral(" FROM \"Livre\" WHERE \"No_int_livre\" = ? LIMIT 1"));
  }();
  DocumentListe.reset();
  platform::db::Statement q(core::db(), forme);
  q.bind(1, core::NoLivreCourant);
  if (!q.step()) return false;
  std::array<QString, kColonnesListe.size()> ligne;
  for (std::size_t i = 0; i < ligne.size(); ++i) ligne[i] = q.text(int(i));
  DocumentListe = std::move(ligne);
  return core::FiltrerSupportSection(champ("support"), champ("Section"), exclu) == 0;
}

void PasTrouve(const QString& fr, const QString& en) {
  platform::ui::dialogs().beep();
  platform::ui::dialogs().message(core::FrEn(fr, en), platform::ui::Icon::Critical, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
}

}  // namespace printing
