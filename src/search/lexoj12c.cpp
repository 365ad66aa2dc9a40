/*
 * Shows the authority headings that Remplir loads, one line each, and consults the picked one.
 * Each line carries its heading number, and the kind of file is kept in sorte_. Consulting a line
 * checks that the heading exists, makes it the current heading of its kind, opens its document
 * links, asks before listing more than 200 documents, fills the result list and switches to
 * ListeHomonymes. A table holds the texts and functions of each of the four files, so they share
 * one code path. Back returns to lexoj12, and Menu unloads the search screens.
 */
#include "search/lexoj12c.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <optional>

#include "core/database.h"
#include "core/errors.h"
#include "core/filing.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/lexoj12.h"
#include "search/listehomonymes.h"
#include "search/rechdoc.h"
#include "search/result_list.h"
#include "search/state.h"
#include "shell/lexora40.h"

namespace search {

using core::FrEn;
using platform::ui::Screens;

namespace {

// Above this count the user must confirm before the list is built: 201 documents ask, 200 do not
// and get a progress display instead.
constexpr int kSeuilConfirmation = 200;

// Accented literals here are UTF-8 source text and are read as such.
QString fr(const char* s) { return QString::fromUtf8(s); }

// What differs between the four authority files when a heading is consulted.
struct Consultation {
  const char *legendeFr, *legendeEn;   // caption of the list
  const char *titreFr, *titreEn;       // search title on the result list
  const char *absentFr, *absentEn;     // heading not found
  const char *videFr, *videEn;         // no document listed
  // Whether a heading row with this number exists.
  bool (*existe)(long long);           // the heading row by number
  // Opens the document links of the numbered heading into the shared result set and writes how
  // many there are into the int.
  int (*ouvrirLiens)(long long, int&);
};

// The enumerator's value indexes the array directly, so the entries must stay in the order Auteur,
// Matiere, Collection, Editeur.
const Consultation& consultation(SorteAutorite s) {
  static const Consultation c[4] = {
      {"Consultation de liste d'autorité Auteurs", "View of Author authority list", "Recherche par Auteur : ",
       "Search by Author : ", "Pas d'ouvrages trouvés pour l'auteur !!", "No documents found for the author !!",
       "Pas d'ouvrages trouvés pour l'auteur !!", "No documents found for the author !!",
       core::AuteurExiste, core::OuvrirLiensAuteur},
      {"Consultation de liste d'autorité Matière - Sujet", "View of Subject authority list",
       "Recherche par Matière-Sujet : ", "Search by Subject : ", "Pas de sujet trouvé à ce nom !!",
       "No subject found with this name !!", "Pas d'ouvrages trouvés pour ce sujet !!",
       "No documents found for the subject !!", core::MatiereExiste,
       core::OuvrirLiensMatiere},
      {"Consultation de liste d'autorité Collection", "View of Collection authority list",
       "Recherche par Collection : ", "Search by Collection : ", "Pas d'ouvrages trouvés pour la collection !!",
       "No documents found for the collection !!", "Pas d'ouvrages trouvés pour la collection !!",
       "No documents found for the collection !!",
       core::CollectionExiste, core::OuvrirLiensCollection},
      {"Consultation de liste d'autorité Editeur", "View of Publisher authority list", "Recherche par Editeur : ",
       "Search by Publisher : ", "Pas d'ouvrages trouvés pour l'éditeur !!", "No documents found for the publisher !!",
       "Pas d'ouvrages trouvés pour l'éditeur !!", "No documents found for the publisher !!",
       core::EditeurExiste, core::OuvrirLiensEditeur},
  };
  return c[int(s)];
}

}  // namespace

lexoj12C::lexoj12C() {
  CSVListeAutorite = new QListWidget(this);
  Compteur = new QLabel(this);
  Command3D2 = new QPushButton(this);
  Command3D1 = new QPushButton(this);
  MenuGeneral = new QPushButton(QStringLiteral("Menu"), this);

  // Lines are columns of fixed widths: a fixed-pitch font keeps them aligned.
  QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // The style hint lets Qt fall back to another typewriter face when Courier is absent.
  fixe.setFamily(QStringLiteral("Courier"));
  fixe.setStyleHint(QFont::TypeWriter);
  CSVListeAutorite->setFont(fixe);
  // Lines stay in the order Remplir adds them, so a row index plus one is the position stored in
  // PositionListe.
  CSVListeAutorite->setSortingEnabled(false);
  CSVListeAutorite->setMinimumSize(720, 360);

  auto* v = new QVBoxLayout(this);
  v->addWidget(CSVListeAutorite, 1);
  auto* bas = new QHBoxLayout;
  bas->addWidget(Compteur);
  bas->addStretch();
  for (QPushButton* b : {Command3D2, Command3D1, MenuGeneral}) bas->addWidget(b);
  v->addLayout(bas);

  // On this screen Command3D2 is Consult and Command3D1 is Back, as Form_Load labels them.
  platform::ui::relier(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
  platform::ui::relier(CSVListeAutorite, &QListWidget::itemDoubleClicked, this, [this] { CSVListeAutorite_DblClick(); });
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
  platform::ui::relier(MenuGeneral, &QPushButton::clicked, this, [this] { MenuGeneral_Click(); });
}

void lexoj12C::Form_Load() {
  const bool f = core::Francais();
  // A generic title until Remplir replaces it with the caption of the file being listed.
  setWindowTitle(f ? fr("Consultation de liste d'autorité") : QStringLiteral("Authority list view"));
  Command3D2->setText(f ? QStringLiteral("Consulter") : QStringLiteral("See"));
  Command3D1->setText(f ? QStringLiteral("Retour") : QStringLiteral("Back"));
}

void lexoj12C::Remplir(SorteAutorite sorte, const std::vector<QString>& lignes, const std::vector<long long>& numeros) {
  // A list left behind by an earlier consultation is never mixed with this one.
  CSVListeAutorite->clear();
  sorte_ = sorte;
  for (std::size_t k = 1; k < lignes.size(); ++k) {
    auto* item = new QListWidgetItem(lignes[k]);
    item->setData(Qt::UserRole, k < numeros.size() ? numeros[k] : 0LL);
    CSVListeAutorite->addItem(item);
  }
  // The count is the number of lines added, which is lignes.size() minus one when lignes is not
  // empty.
  Compteur->setText(core::Str(CSVListeAutorite->count()));
  const Consultation& c = consultation(sorte);
  setWindowTitle(FrEn(fr(c.legendeFr), fr(c.legendeEn)));
}

// An error while listing is reported and the authority list stays on screen.
void lexoj12C::Command3D2_Click() {
  // The consultation runs inside a read transaction that lasts until this method returns.
  platform::db::ReadTransaction lecture(core::db());
  core::runTrapped([this] { ConsulterAutorite(); });
}

void lexoj12C::CSVListeAutorite_DblClick() {
  core::runTrapped([this] { ConsulterAutorite(); });
}

// The picked line's heading is consulted by the number stored with the line, never found
// again from the line's text, which is cut and cannot tell two headings apart.
void lexoj12C::ConsulterAutorite() {
  const int index = CSVListeAutorite->currentRow();
  const QListWidgetItem* item = index >= 0 ? CSVListeAutorite->item(index) : nullptr;
  // The current row can outlast the selection, so a line counts only when it is current, selected
  // and not blank.
  if (!item || !item->isSelected() || core::isBlank(item->text())) return;
  // Stored 1-based: row 0 gives position 1.
  PositionListe = index + 1;
  const QString entree = item->text();
  const long long numero = item->data(Qt::UserRole).toLongLong();
  const Consultation& c = consultation(sorte_);
  // The wait cursor sits in an optional so it can be dropped before any dialog and restored
  // afterwards.
  std::optional<platform::ui::WaitCursor> sablier(std::in_place);

  if (!c.existe(numero)) {
    sablier.reset();
    MessageRecherche(fr(c.absentFr), fr(c.absentEn));
    return;
  }
  switch (sorte_) {
    case SorteAutorite::Auteur: NoAuteurCourant = numero; break;
    case SorteAutorite::Matiere: NoMatiereCourant = numero; break;
    case SorteAutorite::Collection: NoCollectionCourant = numero; break;
    case SorteAutorite::Editeur: NoEditeurCourant = numero; break;
  }
  // For every file except authors, the current document is cleared.
  if (sorte_ != SorteAutorite::Auteur) NoLivreCourant = 0;
  int count = 0;
  c.ouvrirLiens(numero, count);
  core::NbTrouves = count;

  std::optional<PatienceListe> patience;
  // Past the threshold, the wait cursor goes away before the question is asked, and Cancel leaves
  // this list on screen.
  if (count > kSeuilConfirmation) {
    sablier.reset();
    const QString texte = FrEn(core::Str(count) + fr(" documents trouvés !! Voulez vous continuer ?"),
                               core::Str(count) + QStringLiteral(" documents found !! Continue ?"));
    if (platform::ui::dialogs().message(texte, platform::ui::Icon::Question, platform::ui::Buttons::OkCancel,
                                        core::TitreMessages) != platform::ui::Answer::Ok)
      return;
  } else {
    patience.emplace(count);
  }
  // After a confirmation the wait cursor is shown again for the listing.
  if (!sablier) sablier.emplace();
  // The result title joins the file's search title and the trimmed line, e.g. "Search by Author :
  // " followed by the heading.
  NouvelleListe(FrEn(fr(c.titreFr), fr(c.titreEn)) + core::Trim(entree));
  // The number of lines listed can differ from count, and the label shows both as listed / found.
  const int listes = RemplirListeTrouvesLiens(count);
  // The progress display and cursor are released before any message or screen switch.
  patience.reset();
  sablier.reset();
  if (listes == 0) {
    // With nothing listed, an older result screen is unloaded rather than left behind this
    // message.
    Screens::unload<ListeHomonymes>();
    MessageRecherche(fr(c.videFr), fr(c.videEn));
    return;
  }
  ListeHomonymes* liste = Screens::get<ListeHomonymes>();
  liste->Etiquette1->setText(TexteCompteListe(listes, count));
  NbLivresTrouves = listes;
  // Hidden rather than unloaded, so its lines and selection remain when it is shown again.
  Screens::hide<lexoj12C>();
  Screens::show<ListeHomonymes>();
  liste->SelectionnerLigne(1);
}

void lexoj12C::Command3D1_Click() {
  Screens::unload<lexoj12C>();
  Screens::show<lexoj12>();
}

void lexoj12C::MenuGeneral_Click() {
  Screens::unload<lexoj12C>();
  Screens::unload<Rechdoc>();
  Screens::unload<lexoj12>();
  Screens::show<shell::Lexora40>();
}

// The function-try-block keeps exceptions from escaping the Qt event handler. Ignoring the event
// leaves the window open, and the back path unloads it.
void lexoj12C::closeEvent(QCloseEvent* e) try {
  // The window frame does what the back button does.
  e->ignore();
  Command3D1_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace search
