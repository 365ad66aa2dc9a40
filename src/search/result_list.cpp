#include "search/result_list.h"

#include <QHash>
#include <QStringList>
#include <array>
#include <algorithm>
#include <optional>

#include "core/database.h"
#include "core/documents.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/database.h"
#include "platform/ui/screens.h"
#include "search/listehomonymes.h"
#include "search/state.h"
#include "shell/patiencefrm.h"

namespace search {

using platform::ui::Screens;

namespace {

using core::LigneLivre;

QString texte(sqlite3_stmt* st, int col) { return platform::db::columnValue(st, col).toString(); }

std::optional<LigneLivre> lireLivre(long long numero) {
  LigneLivre l;
  if (!core::LireLigneLivre(numero, l)) return std::nullopt;
  return l;
}

// Title and author of an other title; read apart from the cursor that adds other titles.
std::optional<std::pair<QString, QString>> lireAutreTitre(long long numero) {
  platform::db::StatementUse q(
      core::db(), QStringLiteral("SELECT \"titre\", \"auteur\" FROM \"Autre_titre\" WHERE \"No_int_aut_titre\" = ?"),
      {numero});
  if (!q.step()) return std::nullopt;
  return std::make_pair(texte(q.get(), 0), texte(q.get(), 1));
}

QString ligneSimple(const LigneLivre& l) {
  return LigneListeTrouves(l.support, l.section, l.titre, kMarqueTitre, l.auteur1, l.codegenre, l.dewey);
}

// Moves the progress bar; a repaint per row would cost more than the row on long lists.
class Avancement {
 public:
  explicit Avancement(int count) : pas_(std::max(1, count / 200)) {}
  // Every pas_ rows, and the last row, so the bar ends full.
  void operator()(int k, bool dernier = false) {
    if (k % pas_ != 0 && !dernier) return;
    if (Screens::isLoaded<shell::PatienceFrm>()) Screens::get<shell::PatienceFrm>()->Avancer(k);
  }

 private:
  int pas_;
};

// Shared walk of the fill routines: `ligne` gives the number and line of result row k, or
// nothing to skip it. Stops at the list's capacity.
template <class F>
int remplir(int count, bool ajouterLignes, F&& ligne) {
  core::IndiceTravail = 0;
  const int lignes = std::min(count, core::ResultatA.isOpen() ? core::ResultatA.count() : 0);
  Avancement avancer(lignes);
  QStringList textes;
  bool plein = false;
  for (int k = 1; k <= lignes; ++k) {
    avancer(k, k == lignes);
    core::ResultatA.moveTo(k - 1);
    QString texteLigne;
    const std::optional<long long> numero = ligne(texteLigne);
    if (!numero) continue;
    if (core::IndiceTravail >= kCapaciteListeNoLivres) {
      plein = true;
      break;
    }
    ++core::IndiceTravail;
    ListeNoLivres[std::size_t(core::IndiceTravail)] = QString::number(*numero);
    textes << texteLigne;
  }
  if (lignes > 0) core::ResultatA.moveFirst();
  if (ajouterLignes) Screens::get<ListeHomonymes>()->CSVListeHomo->addItems(textes);
  if (plein) core::SignalerListeTronquee(kCapaciteListeNoLivres);
  return int(core::IndiceTravail);
}

bool filtre(const LigneLivre& l) {
  int rejet = 0;
  core::FiltrerSupportSection(l.support, l.section, rejet);
  core::Rejet = rejet;
  return rejet == 0;
}

}  // namespace

QString LigneListeTrouves(const QString& support, const QString& section, const QString& titre,
                          const QString& marque, const QString& auteur, const QString& codegenre,
                          const QString& dewey) {
  QString classe;
  if (!core::isBlank(codegenre)) classe = codegenre;
  else if (!core::isBlank(dewey)) classe = dewey.left(3);
  else classe = core::Space(3);
  return support + QLatin1Char(' ') + section + QLatin1Char(' ') + titre.left(35) + marque + auteur.left(25) + classe;
}

ListeHomonymes* NouvelleListe(const QString& titre) {
  Screens::unload<ListeHomonymes>();
  ListeHomonymes* liste = Screens::get<ListeHomonymes>();
  liste->TitreRecherche->setText(titre);
  return liste;
}

int RemplirListeTrouvesLiens(int count) {
  return remplir(count, true, [](QString& texteLigne) -> std::optional<long long> {
    const long long numero = core::ResultatA.number(QStringLiteral("no_livre"));
    core::NoLivreCourant = numero;
    const auto l = lireLivre(numero);
    if (!l || !filtre(*l)) return std::nullopt;
    texteLigne = LigneListe = ligneSimple(*l);
    return numero;
  });
}

int RemplirListeTrouvesTitres(int count) {
  // Title searches read each entry's document and other title with it (OuvrirTitresEtLivres):
  // their columns are found once, not by name on every line. Other title-index results are
  // completed row by row.
  const auto& r = core::ResultatA;
  QHash<QString, int> colonnes;
  for (int c = 0; c < r.fieldCount(); ++c) colonnes.insert(r.fieldName(c), c);
  const bool joint = colonnes.contains(QStringLiteral("Livre_No_int_livre"));
  auto colonne = [&](const char* nom) { return colonnes.value(QString::fromUtf8(nom), -1); };
  const int livreNo = colonne("Livre_No_int_livre"), codetitC = colonne("codetit"), noStitC = colonne("NoStit"),
            autreNo = colonne("Autre_No_int_aut_titre"), autreTitre = colonne("Autre_titre"),
            autreAuteur = colonne("Autre_auteur");
  std::array<int, 8> livre{};
  int k = 0;
  for (const char* nom : {"Livre_support", "Livre_Section", "Livre_titre", "Livre_Stitre1", "Livre_Stitre2",
                          "Livre_Auteur1", "Livre_codegenre", "Livre_Dewey"})
    livre[std::size_t(k++)] = colonne(nom);
  return remplir(count, count != 1, [&](QString& texteLigne) -> std::optional<long long> {
    const long long numero = r.number(QStringLiteral("Adrliv"));
    core::NoLivreCourant = numero;
    std::optional<LigneLivre> l;
    if (!joint) l = lireLivre(numero);
    else if (!r.field(livreNo).isNull())
      l = LigneLivre{r.field(livre[0]).toString(), r.field(livre[1]).toString(), r.field(livre[2]).toString(),
                     r.field(livre[3]).toString(), r.field(livre[4]).toString(), r.field(livre[5]).toString(),
                     r.field(livre[6]).toString(), r.field(livre[7]).toString()};
    if (!l || !filtre(*l)) return std::nullopt;
    const QString codetit = joint ? r.field(codetitC).toString() : r.str(QStringLiteral("codetit"));
    QString titre = l->titre, marque = kMarqueTitre, auteur = l->auteur1;
    if (codetit == QLatin1String("S")) {
      const bool premier =
          (joint ? r.field(noStitC).toString() : r.str(QStringLiteral("NoStit"))) == QLatin1String("1");
      titre = premier ? l->stitre1 : l->stitre2;
      marque = premier ? kMarqueSousTitre1 : kMarqueSousTitre2;
    } else if (codetit == QLatin1String("A")) {
      marque = kMarqueAutreTitre;
      // An other title whose row is gone still lists its document, under the main title.
      std::optional<std::pair<QString, QString>> autre;
      if (!joint) autre = lireAutreTitre(r.number(QStringLiteral("No_aut_titre")));
      else if (!r.field(autreNo).isNull())
        autre = std::make_pair(r.field(autreTitre).toString(), r.field(autreAuteur).toString());
      if (autre) {
        titre = autre->first;
        auteur = autre->second;
      }
    }
    texteLigne = LigneListe =
        LigneListeTrouves(l->support, l->section, titre, marque, auteur, l->codegenre, l->dewey);
    return numero;
  });
}

int RemplirListeTrouvesLivres(int count) {
  return remplir(count, true, [](QString& texteLigne) -> std::optional<long long> {
    const auto& r = core::ResultatA;
    const LigneLivre l{r.str(QStringLiteral("support")), r.str(QStringLiteral("Section")),
                       r.str(QStringLiteral("titre")),   {},
                       {},                               r.str(QStringLiteral("Auteur1")),
                       r.str(QStringLiteral("codegenre")), r.str(QStringLiteral("Dewey"))};
    const long long numero = r.number(QStringLiteral("No_int_livre"));
    core::NoLivreCourant = numero;
    if (!filtre(l)) return std::nullopt;
    texteLigne = LigneListe = ligneSimple(l);
    return numero;
  });
}

bool AjouterLigneListeTrouves() {
  const auto l = lireLivre(core::NoLivreCourant);
  if (!l) return false;
  LigneListe = ligneSimple(*l);
  Screens::get<ListeHomonymes>()->CSVListeHomo->addItem(LigneListe);
  return true;
}

namespace {

QString ligneMiseEnForme(int count) {
  return core::FrEn(QStringLiteral("Mise en forme de la liste : ") + core::Str(count) + QStringLiteral(" trouvés"),
                    QStringLiteral("Formatting list : ") + core::Str(count) + QStringLiteral(" found"));
}

}  // namespace

PatienceListe::PatienceListe(int count) : patience_(ligneMiseEnForme(count)) {
  patience_.fenetre()->ProgressBar1->setRange(0, std::max(count, 0));
}

}  // namespace search
