/*
 * Turns the rows a search left behind into the result list. Each public fill routine hands a
 * per-row callback to remplir. The callback gives a document number and line text, or nothing to
 * skip the row. remplir stores each kept number in ListeNoLivres from index 1, counts them in
 * core::IndiceTravail and stops at kCapaciteListeNoLivres; remplirResultat adds the walk over
 * ResultatA. Rows are filtered by medium and section through filtre. The lines go to the
 * ListeHomonymes screen in one batch at the end, while Avancement moves the progress bar.
 */
#include "search/result_list.h"

#include <QStringList>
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
#include "search/lookups.h"
#include "search/state.h"
#include "shell/patiencefrm.h"

namespace search {

using platform::ui::Screens;

namespace {

using core::LigneLivre;

std::optional<LigneLivre> lireLivre(long long numero) {
  LigneLivre l;
  if (!core::LireLigneLivre(numero, l)) return std::nullopt;
  return l;
}

QString ligneSimple(const LigneLivre& l) {
  return LigneListeTrouves(l.support, l.section, l.titre, kMarqueTitre, l.auteur1, l.codegenre, l.dewey);
}

// Moves the progress bar; a repaint per row would cost more than the row on long lists.
class Avancement {
 public:
  // With 1000 rows the step is 5, so the bar moves 200 times; under 200 rows the step is 1, and
  // std::max keeps it from being 0, which the modulo below could not take.
  explicit Avancement(int count) : pas_(std::max(1, count / 200)) {}
  // Every pas_ rows, and the last row, so the bar ends full.
  void operator()(int k, bool dernier = false) {
    if (k % pas_ != 0 && !dernier) return;
    if (Screens::isLoaded<shell::PatienceFrm>()) Screens::get<shell::PatienceFrm>()->Avancer(k);
  }

 private:
  int pas_;
};

// Shared walk of the fill routines: `ligne` gives the number and line of row k (0-based) of
// `lignes`, or nothing to skip it. Stops at the list's capacity.
template <class F>
int remplir(int lignes, bool ajouterLignes, F&& ligne) {
  // The count restarts from 0, so the first kept number lands in ListeNoLivres[1] and index 0
  // stays unused.
  core::IndiceTravail = 0;
  Avancement avancer(lignes);
  QStringList textes;
  textes.reserve(std::min(lignes, kCapaciteListeNoLivres));
  bool plein = false;
  for (int k = 1; k <= lignes; ++k) {
    // Called before the callback, so skipped rows still move the bar; k == lignes forces the final
    // update.
    avancer(k, k == lignes);
    QString texteLigne;
    const std::optional<long long> numero = ligne(k - 1, texteLigne);
    if (!numero) continue;
    // Checked only for a row that would be kept: exactly 5000 kept rows are not reported as cut,
    // but a 5001st passing row sets plein and ends the walk.
    if (core::IndiceTravail >= kCapaciteListeNoLivres) {
      plein = true;
      break;
    }
    ++core::IndiceTravail;
    ListeNoLivres[std::size_t(core::IndiceTravail)] = QString::number(*numero);
    textes << texteLigne;
  }
  // With ajouterLignes false the numbers are still stored, but no line reaches the screen.
  if (ajouterLignes) Screens::get<ListeHomonymes>()->CSVListeHomo->addItems(textes);
  if (plein) core::SignalerListeTronquee(kCapaciteListeNoLivres);
  return int(core::IndiceTravail);
}

// The same over the first `count` rows of ResultatA, left on its first row.
template <class F>
int remplirResultat(int count, F&& ligne) {
  // A closed ResultatA counts as zero rows, so nothing is listed; count can also end the walk
  // before the last row.
  const int lignes = std::min(count, core::ResultatA.isOpen() ? core::ResultatA.count() : 0);
  const int n = remplir(lignes, true, [&](int k, QString& texteLigne) {
    core::ResultatA.moveTo(k);
    return ligne(texteLigne);
  });
  // The cursor is moved back only when rows were walked, so a closed or empty result is left
  // untouched.
  if (lignes > 0) core::ResultatA.moveFirst();
  return n;
}

bool filtre(const QString& support, const QString& section) {
  // FiltrerSupportSection reports rejection through its out parameter. The value is copied into
  // core::Rejet, so the outcome of the last filtered row stays readable, and only 0 keeps the row.
  int rejet = 0;
  core::FiltrerSupportSection(support, section, rejet);
  core::Rejet = rejet;
  return rejet == 0;
}

bool filtre(const LigneLivre& l) { return filtre(l.support, l.section); }

}  // namespace

QString LigneListeTrouves(const QString& support, const QString& section, const QString& titre,
                          const QString& marque, const QString& auteur, const QString& codegenre,
                          const QString& dewey) {
  QString classe;
  // The class code comes first, then the Dewey number: a blank codegenre with dewey "843.91" gives
  // "843".
  if (!core::isBlank(codegenre)) classe = codegenre;
  else if (!core::isBlank(dewey)) classe = dewey.left(3);
  else classe = core::Space(3);
  return support + QLatin1Char(' ') + section + QLatin1Char(' ') + titre.left(35) + marque + auteur.left(25) + classe;
}

ListeHomonymes* NouvelleListe(const QString& titre) {
  // Unloading first means the new screen starts with an empty list, whatever the previous search
  // left in it.
  Screens::unload<ListeHomonymes>();
  ListeHomonymes* liste = Screens::get<ListeHomonymes>();
  liste->TitreRecherche->setText(titre);
  return liste;
}

namespace {

// The line of a linked document, when it still exists and passes the filter.
std::optional<long long> ligneDocument(long long numero, QString& texteLigne) {
  // Set before the read, so NoLivreCourant names this row's document even when the row is skipped.
  core::NoLivreCourant = numero;
  const auto l = lireLivre(numero);
  if (!l || !filtre(*l)) return std::nullopt;
  texteLigne = LigneListe = ligneSimple(*l);
  return numero;
}

}  // namespace

int RemplirListeTrouvesLiens(int count) {
  return remplirResultat(count, [](QString& texteLigne) {
    // Link rows carry the document number in no_livre rather than No_int_livre.
    return ligneDocument(core::ResultatA.number(QStringLiteral("no_livre")), texteLigne);
  });
}

int RemplirListeDocuments(const std::vector<long long>& numeros) {
  return remplir(int(numeros.size()), true,
                 [&](int k, QString& texteLigne) { return ligneDocument(numeros[std::size_t(k)], texteLigne); });
}

int RemplirListeTitres(const std::vector<LigneTitre>& titres) {
  const int count = int(titres.size());
  // count != 1 turns line adding off for a single title only; zero titles just add an empty batch.
  return remplir(count, count != 1, [&](int k, QString& texteLigne) -> std::optional<long long> {
    const LigneTitre& t = titres[std::size_t(k)];
    core::NoLivreCourant = t.document;
    // existe false marks a title whose document is gone.
    if (!t.existe || !filtre(t.support, t.section)) return std::nullopt;
    texteLigne = LigneListe = t.texte;
    return t.document;
  });
}

int RemplirListeTrouvesLivres(int count) {
  return remplirResultat(count, [](QString& texteLigne) -> std::optional<long long> {
    const auto& r = core::ResultatA;
    // Taken straight from the row's columns, without reading the document through
    // core::LireLigneLivre as the other routines do.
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
  // A negative count gives the range 0 to 0 rather than an inverted one.
  patience_.fenetre()->ProgressBar1->setRange(0, std::max(count, 0));
}

}  // namespace search
