/*
 * Runs the multi-criteria search screen: each line pairs a criterion with a value box and a count
 * label, and consecutive lines are joined by And or Or. Typing or dropping down a value loads
 * matching lines through charger, which also keeps the author and subject numbers by line in
 * TableauCriteres for the OK step. OK first checks every link, then turns each line into a
 * LigneCritere, possibly stopping so the user can pick among several headings, and then combines
 * the document numbers from top to bottom: And narrows the current result, Or merges another list
 * into it. The first And pair is counted first so the narrower one is read whole. The numbers then
 * fill the result list, which replaces this screen.
 */
#include "search/recherchedocumentaire.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "core/comparison_key.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/see_references.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/completion.h"
#include "search/listehomonymes.h"
#include "search/lookups.h"
#include "search/rechdoc.h"
#include "search/result_list.h"
#include "search/state.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"

namespace search {

using core::FrEn;
using core::Trim;
using platform::ui::Screens;

namespace {

// Each value is the position in criteres() plus one, so the enum and the strings must keep the
// same order; kAucun is what a blank choice yields (indexOf -1 plus 1).
enum Critere { kAucun = 0, kTitre, kAuteur, kMatiere, kCollection, kEditeur, kClassement, kDeweyLivre, kDeweyAV };

// Both editions list the criteria in the same order, the one the enum relies on.
QStringList criteres() {
  if (core::Francais())
    return {QStringLiteral("Titre"),      QStringLiteral("Auteur"),      QStringLiteral("Matière-Sujet"),
            QStringLiteral("Collection"), QStringLiteral("Editeur"),     QStringLiteral("Classement"),
            QStringLiteral("Dewey livre"), QStringLiteral("Dewey Audiov.")};
  return {QStringLiteral("Title"),      QStringLiteral("Author"),     QStringLiteral("Subject"),
          QStringLiteral("Collection"), QStringLiteral("Publisher"),  QStringLiteral("Classification"),
          QStringLiteral("Book Dewey"), QStringLiteral("Audiov. Dewey")};
}

// Title values are keyed without their leading article. Series and publishers are keyed
// as their headings are, so one that begins with an article is offered and found.
int modeCle(int crit) { return crit == kTitre ? 1 : 0; }

// "and" or "or" in either edition; nothing for any other text, a blank one included.
std::optional<bool> estEt(const QString& liaison) {
  // The match is exact, so "ET" or " et" yields nothing and is treated like a missing link.
  for (const char* et : {"Et", "et", "And", "and"})
    if (liaison == QLatin1String(et)) return true;
  for (const char* ou : {"Ou", "ou", "Or", "or"})
    if (liaison == QLatin1String(ou)) return false;
  return std::nullopt;
}

// The first two lines joined by "and" are counted up to this many rows each, to tell which
// one is read whole and which one is looked up.
constexpr long long kSondageMax = 5000;

}  // namespace

RechercheDocumentaire::RechercheDocumentaire() {
  // -1 marks "no line picked" for every row.
  choisi_.fill(-1);
  Etiquette1 = new QLabel(this);
  Etiquette2 = new QLabel(this);
  Etiquette3 = new QLabel(this);
  Valider = new QPushButton(QStringLiteral("OK"), this);
  Retour = new QPushButton(this);
  MenuGeneral = new QPushButton(QStringLiteral("Menu"), this);

  auto* grille = new QGridLayout;
  grille->addWidget(Etiquette1, 0, 0);
  grille->addWidget(Etiquette2, 0, 1);
  grille->addWidget(Etiquette3, 0, 3);
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Labels sit on grid row 0. Criterion line k sits on row 2k-1, and the link joining it to line
  // k+1 sits on row 2k in column 3, so the last line has no link.
  for (int k = 1; k <= kLignes; ++k) {
    Choix[k] = new QComboBox(this);
    Choix[k]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Valeur[k] = new platform::ui::ListeDeroulante(this);
    Valeur[k]->setFont(fixe);
    Valeur[k]->setMinimumContentsLength(50);
    NbreValeur[k] = new QLabel(this);
    NbreValeur[k]->setMinimumWidth(40);
    grille->addWidget(Choix[k], 2 * k - 1, 0);
    grille->addWidget(Valeur[k], 2 * k - 1, 1);
    grille->addWidget(NbreValeur[k], 2 * k - 1, 2);
    if (k < kLignes) {
      Liaison[k] = new QComboBox(this);
      grille->addWidget(Liaison[k], 2 * k, 3);
    }
    // A cleared list reports -1 and is ignored, so an earlier pick stays recorded until
    // CompleterValeur finds it no longer matches.
    platform::ui::relier(Valeur[k], &QComboBox::currentIndexChanged, this, [this, k](int i) {
      if (i >= 0) choisi_[std::size_t(k)] = i;
    });
    platform::ui::relier(Valeur[k], &QComboBox::editTextChanged, this, [this, k] { CompleterValeur(k); });
    platform::ui::relier(Valeur[k], &platform::ui::ListeDeroulante::dropDown, this, [this, k] { DeroulerValeur(k); });
  }
  grille->setColumnStretch(1, 1);
  auto* v = new QVBoxLayout(this);
  v->addLayout(grille);
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(Valider);
  boutons->addStretch();
  boutons->addWidget(Retour);
  boutons->addWidget(MenuGeneral);
  v->addLayout(boutons);

  platform::ui::relier(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });
  platform::ui::relier(Retour, &QPushButton::clicked, this, [this] { Retour_Click(); });
  platform::ui::relier(MenuGeneral, &QPushButton::clicked, this, [this] { MenuGeneral_Click(); });
}

void RechercheDocumentaire::Form_Load() {
  platform::ui::WaitCursor sablier;
  const bool fr = core::Francais();
  // Every link and criterion starts blank (index -1), so untouched lines read as kAucun and OK can
  // refuse a missing link.
  for (int k = 1; k < kLignes; ++k) {
    Liaison[k]->clear();
    Liaison[k]->addItems(fr ? QStringList{QStringLiteral("Et"), QStringLiteral("Ou")}
                            : QStringList{QStringLiteral("And"), QStringLiteral("Or")});
    Liaison[k]->setCurrentIndex(-1);
  }
  for (int k = 1; k <= kLignes; ++k) {
    Choix[k]->clear();
    Choix[k]->addItems(criteres());
    Choix[k]->setCurrentIndex(-1);
    EtatCritere[std::size_t(k)] = 0;
  }
  setWindowTitle(FrEn(QStringLiteral("Recherche documentaire multicritères"),
                      QStringLiteral("Multi criteria document search")));
  Etiquette1->setText(FrEn(QStringLiteral("Type de recherche"), QStringLiteral("Search type")));
  Etiquette2->setText(FrEn(QStringLiteral("Valeur recherchée (ou le début)"),
                           QStringLiteral("Value searched (or the beginning)")));
  Etiquette3->setText(FrEn(QStringLiteral("Liaison"), QStringLiteral("Link")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

int RechercheDocumentaire::critere(int k) const {
  // For example, "Auteur" is at index 1 and gives 2, kAuteur; a blank combo gives -1 + 1 = 0,
  // kAucun.
  return int(criteres().indexOf(Choix[k]->currentText())) + 1;
}

// ---- Completion.

void RechercheDocumentaire::charger(int k, int crit, const QString& valeur) {
  platform::ui::WaitCursor sablier;
  auto* box = Valeur[k];
  box->viderListe();
  // Any previous pick and count are dropped because the list is rebuilt from scratch.
  choisi_[std::size_t(k)] = -1;
  NbreValeur[k]->clear();
  EtatCritere[std::size_t(k)] = 1;
  // Title keys use mode 1, every other criterion mode 0, as modeCle returns.
  const QString cle = core::CalculerComp(valeur, 20, modeCle(crit));
  QStringList lignes;
  switch (crit) {
    case kAuteur:
    case kMatiere: {
      const LignesCompletion l = crit == kAuteur ? LignesAuteurs(cle) : LignesMatieres(cle);
      lignes = l.lignes;
      // Numbers are stored 1-based by line, at most kCapaciteCriteres of them; decrireLigne reads
      // a picked index i back at row i+1.
      for (int j = 1; j <= l.numeros.size() && j <= kCapaciteCriteres; ++j)
        TableauCriteres[std::size_t(j)][std::size_t(k)] = l.numeros[j - 1].toLongLong();
      break;
    }
    case kCollection: lignes = LignesCollections(cle); break;
    case kEditeur: lignes = LignesEditeurs(cle); break;
    case kClassement: {
      int count = 0;
      ChargerTableauGenres(count);
      for (int i = 1; i <= count; ++i) lignes << core::ListeAffichage[std::size_t(i)];
      break;
    }
    case kDeweyLivre:
    // Dewey lines are chosen by the key CleDeweySaisie draws from the raw value rather than the
    // comparison key.
    case kDeweyAV: lignes = LignesDewey(crit == kDeweyLivre, CleDeweySaisie(valeur)).lignes; break;
    default: break;
  }
  box->ajouterLignes(lignes);
}

void RechercheDocumentaire::CompleterValeur(int k) {
  const QString valeur = Valeur[k]->currentText();
  // A value edited after a pick names no entry any more.
  int& choisi = choisi_[std::size_t(k)];
  // A recorded pick survives only while its index still exists and its text equals the current
  // text.
  if (choisi >= 0 && (choisi >= Valeur[k]->count() || Valeur[k]->itemText(choisi) != valeur)) choisi = -1;
  // A line just picked from the list is no typing.
  if (choisi >= 0 || Valeur[k]->findText(valeur, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) return;
  const int t = int(Trim(valeur).size());
  if (t < 2) NbreValeur[k]->clear();
  const int crit = critere(k);
  if (crit == kAucun) return;
  const int n = core::Nbrechcar;
  const QString cle = core::CalculerComp(valeur, 20, modeCle(crit));
  // Loading happens only when the key's trimmed length is exactly Nbrechcar. With Nbrechcar at 3,
  // it loads at the third significant character and not again at the fourth.
  if (!(t >= n && Trim(cle).size() == n)) return;
  // Dewey lines load from typing only when the trimmed value is exactly Nbrechcar long.
  if (crit == kTitre || crit == kClassement ||
      ((crit == kDeweyLivre || crit == kDeweyAV) && t != n)) {
    // These lines load nothing from typing: their list is emptied.
    Valeur[k]->viderListe();
    choisi = -1;
  } else {
    charger(k, crit, valeur);
  }
  // The label shows the number of lines now held, 0 after an emptied list.
  NbreValeur[k]->setText(core::Str(Valeur[k]->count()));
}

void RechercheDocumentaire::DeroulerValeur(int k) {
  const int crit = critere(k);
  if (crit == kAucun || crit == kTitre) return;
  const QString valeur = Valeur[k]->currentText();
  const int t = int(Trim(valeur).size());
  const QString compte = Trim(NbreValeur[k]->text());
  // A list already loaded from enough typing, with a non-zero count, is kept as it is.
  if (t >= core::Nbrechcar && !compte.isEmpty() && core::Val(compte) != 0) return;
  // Below 3 characters nothing loads, except classification, whose whole table is loaded
  // regardless of the value.
  if (t < 3 && crit != kClassement) return;
  charger(k, crit, valeur);
  NbreValeur[k]->setText(core::Str(Valeur[k]->count()));
}

// ---- OK.

std::optional<LigneCritere> RechercheDocumentaire::decrireLigne(int k, int crit) {
  using Source = LigneCritere::Source;
  // Returns nullopt only when the user must first pick among several headings; a default
  // LigneCritere stands for a line that matched nothing.
  auto* box = Valeur[k];
  const QString valeur = box->currentText();
  const LigneCritere aucune;
  int count = 0;
  if (crit == kTitre) {
    // Every title entry whose key begins with the value's, as the title search reads them
    // (with the value's article as well, should it have one).
    return LigneCritere{Source::Titre, core::ClesDebutTitre(Trim(valeur), 20)};
  }
  // A value typed rather than picked names the heading whose key it is, or the only one it
  // begins; when it begins several, their lines are dropped down for the user to pick one.
  const auto tapee = [&](SorteVedette sorte, Source source) -> std::optional<LigneCritere> {
    const VedettesTapees tapees = ChercherVedettesTapees(sorte, valeur);
    if (tapees.numeros.empty()) return aucune;
    if (tapees.numeros.size() > 1) {
      choisirVedette(k, crit, valeur, sorte);
      return std::nullopt;
    }
    return LigneCritere{source, tapees.numeros.front()};
  };
  switch (crit) {
    case kAuteur:
    case kMatiere: {
      const Source source = crit == kAuteur ? Source::Auteur : Source::Matiere;
      const int i = choisi_[std::size_t(k)];
      // An index at or beyond kCapaciteCriteres has no stored number, so it is treated as typed,
      // the same as no pick.
      if (i < 0 || i >= kCapaciteCriteres || i >= box->count())
        return tapee(crit == kAuteur ? SorteVedette::Auteur : SorteVedette::Matiere, source);
      const long long numero = TableauCriteres[std::size_t(i + 1)][std::size_t(k)];
      return LigneCritere{source, numero};
    }
    case kCollection:
    case kEditeur: {
      const Source source = crit == kCollection ? Source::Collection : Source::Editeur;
      const QString cle = core::CalculerComp(Trim(valeur), 20, 0);
      const int n = int(Trim(cle).size());
      long long numero = 0;
      // The name is matched only when a list was loaded; otherwise, or when no number is found,
      // the value is looked up as typed.
      if (box->count() > 0) {
        // A picked line is the heading's name on 70 characters.
        if (crit == kCollection) {
          core::RechercherCollections(cle, n, count);
          TrouverNoCollection(valeur, numero, count);
        } else {
          core::RechercherEditeurs(cle, n, count);
          TrouverNoEditeur(valeur, numero, count);
        }
      }
      if (numero == 0) return tapee(crit == kCollection ? SorteVedette::Collection : SorteVedette::Editeur, source);
      return LigneCritere{source, numero};
    }
    case kClassement: {
      // Without loaded lines there is nothing to match; otherwise the code is taken from the
      // classification table and may stay blank.
      if (box->count() == 0) return aucune;
      ChargerTableauGenres(count);
      QString code;
      TrouverCodeGenre(valeur, code, count);
      return LigneCritere{Source::Genre, code};
    }
    case kDeweyLivre:
    case kDeweyAV: {
      // The Dewey number is found from the key of the chosen line; a key with no number gives an
      // empty criterion.
      if (box->count() == 0) return aucune;
      const QString cle = CleDeweyChoisie(valeur);
      long long numero = 0;
      if (crit == kDeweyLivre) {
        core::RechercherDeweyLivre(cle, 9, count);
        TrouverNoDewey(cle, numero, count);
      } else {
        core::RechercherDeweyAudiovisuel(cle, 9, count);
        TrouverNoDewey2(cle, numero, count);
      }
      if (numero == 0) return aucune;
      return LigneCritere{crit == kDeweyLivre ? Source::DeweyLivre : Source::DeweyAudiovisuel, numero};
    }
    default: return aucune;
  }
}

void RechercheDocumentaire::choisirVedette(int k, int crit, const QString& valeur, SorteVedette sorte) {
  // The lines are loaded and counted before the message and the popup, so the user picks from a
  // fresh list.
  charger(k, crit, valeur);
  NbreValeur[k]->setText(core::Str(Valeur[k]->count()));
  MessagePlusieursVedettes(sorte);
  Valeur[k]->showPopup();
}

void RechercheDocumentaire::Valider_Click() {
  platform::ui::WaitCursor sablier;
  platform::db::ReadTransaction lecture(core::db());
  core::runTrapped([this] {
    // The first line always enters the title, even blank; later lines enter it only when their
    // value is not blank.
    QString titre = FrEn(QStringLiteral("Recherche par "), QStringLiteral("Search by ")) +
                    Trim(Choix[1]->currentText()) + QStringLiteral(" : ") + Trim(Valeur[1]->currentText());
    for (int k = 2; k <= kLignes; ++k)
      if (!core::isBlank(Valeur[k]->currentText()))
        titre += QStringLiteral(" / ") + Trim(Choix[k]->currentText()) + QStringLiteral(" : ") +
                 Trim(Valeur[k]->currentText());

    // Every line combined with the ones above it needs its link, checked before any search.
    bool premiere = true;
    for (int k = 1; k <= kLignes; ++k) {
      if (critere(k) == kAucun) continue;
      if (!premiere && !estEt(Liaison[k - 1]->currentText())) {
        MessageRecherche(QStringLiteral("Choisissez la liaison Et ou Ou avant la ligne %1 !!").arg(k),
                         QStringLiteral("Choose the link And or Or before line %1 !!").arg(k));
        return;
      }
      premiere = false;
    }

    // Lines joined by "and" are not read whole when the documents already named are fewer:
    // each of those is looked up in the line. A first line joined by "and" waits for the
    // second, and the narrower of the two is read whole.
    // Every line names its heading first: a typed value that begins several stops the
    // search before any line is read.
    std::array<LigneCritere, kLignes + 1> lignes{};
    // Every line is resolved before any document is read, so a pick request stops the search
    // without partial results.
    for (int k = 1; k <= kLignes; ++k) {
      const int crit = critere(k);
      if (crit == kAucun) continue;
      const std::optional<LigneCritere> ligne = decrireLigne(k, crit);
      if (!ligne) return;
      lignes[std::size_t(k)] = *ligne;
    }

    std::vector<long long> resultat;
    std::optional<LigneCritere> premiereLigne;
    premiere = true;
    for (int k = 1; k <= kLignes; ++k) {
      const int crit = critere(k);
      if (crit == kAucun) continue;
      const LigneCritere& ligne = lignes[std::size_t(k)];
      if (premiere) {
        premiere = false;
        // The link check above guarantees that estEt gives a value here. When the next used line
        // is joined by And, the first line is held back for counting; otherwise it is read whole.
        int suivante = k + 1;
        while (suivante <= kLignes && critere(suivante) == kAucun) ++suivante;
        if (suivante <= kLignes && *estEt(Liaison[suivante - 1]->currentText())) premiereLigne = ligne;
        else resultat = DocumentsLigne(ligne);
        continue;
      }
      const bool lienEt = *estEt(Liaison[k - 1]->currentText());
      // Only this first held pair is counted: the narrower line is read whole and each of its
      // documents is looked up in the other.
      if (premiereLigne) {
        const long long plafond = kSondageMax + 1;
        const bool premiereEtroite = CompterLigne(*premiereLigne, plafond) <= CompterLigne(ligne, plafond);
        resultat = premiereEtroite ? EtLigne(DocumentsLigne(*premiereLigne), ligne)
                                   : EtLigne(DocumentsLigne(ligne), *premiereLigne);
        premiereLigne.reset();
      } else if (lienEt) {
        // Later And lines look up each number of the current result in the line.
        resultat = EtLigne(resultat, ligne);
      } else {
        // Or reads the line whole and merges it into the result.
        resultat = CombinerListes(resultat, DocumentsLigne(ligne), false);
      }
    }

    const int n = int(resultat.size());
    // Same 200-document threshold as the simple search, asked inline.
    if (n > 200 &&
        platform::ui::dialogs().message(
            FrEn(QStringLiteral("Avant sélection, ") + core::Str(n) + QStringLiteral(" documents trouvés !! Voulez vous continuer ?"),
                 QStringLiteral("Before selection, ") + core::Str(n) + QStringLiteral(" Found documents !! Continue ?")),
            platform::ui::Icon::Question, platform::ui::Buttons::OkCancel, core::TitreMessages) !=
            platform::ui::Answer::Ok)
      return;

    ListeHomonymes* liste = NouvelleListe(titre);
    int listes = 0;
    {
      PatienceListe patience(n);
      bool plein = false;
      for (int j = 0; j < n; ++j) {
        // Progress moves about 200 times in all: every n/200 items, and at least every item when n
        // is under 200; with n = 1000 that is every fifth item and the last.
        if (((j + 1) % std::max(1, n / 200) == 0 || j + 1 == n) && Screens::isLoaded<shell::PatienceFrm>())
          Screens::get<shell::PatienceFrm>()->Avancer(j + 1);
        // Filling stops at the list's capacity, and the truncation is reported once the loop ends.
        if (listes >= kCapaciteListeNoLivres) {
          plein = true;
          break;
        }
        NoLivreCourant = resultat[std::size_t(j)];
        // A number whose document is gone gets no line, so lines and numbers stay in step.
        if (!AjouterLigneListeTrouves()) continue;
        // ListeNoLivres is 1-based, like the lines it matches.
        ListeNoLivres[std::size_t(++listes)] = QString::number(resultat[std::size_t(j)]);
      }
      if (plein) core::SignalerListeTronquee(kCapaciteListeNoLivres);
    }
    NbLivresTrouves = listes;
    if (listes == 0) {
      Screens::unload<ListeHomonymes>();
      MessageRecherche(QStringLiteral("Aucun document correspondant à la sélection !!"),
                       QStringLiteral("No document corresponding to the selection !!"));
      return;
    }
    // The label gets the lines shown and the raw count of numbers found.
    liste->Etiquette1->setText(TexteCompteListe(listes, n));
    Screens::unload<RechercheDocumentaire>();
    Screens::show<ListeHomonymes>();
    liste->SelectionnerLigne(1);
  });
}

void RechercheDocumentaire::Retour_Click() {
  platform::ui::WaitCursor sablier;
  // Back returns to the simple search screen.
  Screens::unload<RechercheDocumentaire>();
  Screens::show<Rechdoc>();
}

void RechercheDocumentaire::MenuGeneral_Click() {
  // Both search screens are closed before the main menu is shown.
  Screens::unload<RechercheDocumentaire>();
  Screens::unload<Rechdoc>();
  Screens::show<shell::Lexora40>();
}

void RechercheDocumentaire::closeEvent(QCloseEvent* e) try {
  // The window frame does what the back button does.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace search
