/*
 * Edits the other titles by other authors attached to the document. Entries 1 to NbAutresTitres of
 * ListeNumerosChoisis are fixed-width strings: one action character ('A' added in this editing,
 * 'M' modified, 'S' deleted, ' ' followed by blanks an addition dropped again), then the values
 * (title, one-character role code, author) and, for 'M', the new values after the stored ones. The
 * grid mirrors the list row for row. Clicking a row loads its values into the boxes; Add, Edit and
 * Delete rewrite the working list and its row. In mode "M" an empty list is first filled with the
 * stored titles.
 */
#include "cataloguing/lexoj11c.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "cataloguing/controls.h"
#include "cataloguing/heading_lists.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/save_titles.h"
#include "cataloguing/state.h"
#include "core/comparison_key.h"
#include "core/documents.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "shell/state.h"

namespace cataloguing {

using core::FrEn;
using core::Pad;
using core::Trim;
using platform::ui::Screens;

namespace {

// Column widths of 300, 4500, 1200 and 3000 twips, at 15 twips a pixel.
constexpr int kLargeursColonnes[] = {20, 300, 80, 200};

QString action(const QString& e) { return e.left(1); }
// Padding means even a short or blank entry splits into full fields.
QString valeurs(const QString& e) { return Pad(e.mid(1, kLongueurValeursAutre), kLongueurValeursAutre); }
// Only an 'M' entry carries a second block, the values it will get once saved.
QString nouvellesValeurs(const QString& e) {
  return Pad(e.mid(1 + kLongueurValeursAutre, kLongueurValeursAutre), kLongueurValeursAutre);
}
// Values layout: the title in its first kLongueurTitreAutre characters, the role code in the next
// one, then the author.
QString titreDe(const QString& v) { return v.left(kLongueurTitreAutre); }
QString roleDe(const QString& v) { return v.mid(kLongueurTitreAutre, 1); }
QString auteurDe(const QString& v) { return v.mid(kLongueurTitreAutre + 1, kLongueurAuteurAutre); }

// An added title deleted again: nothing to apply.
bool abandonnee(const QString& e) { return action(e) == QLatin1String(" ") && core::isBlank(e.mid(1)); }

// What the grid shows for an entry: the values it will have once saved.
QString valeursAffichees(const QString& e) { return action(e) == QLatin1String("M") ? nouvellesValeurs(e) : valeurs(e); }

}  // namespace

// Each part is padded to its field, so an empty role becomes one space.
QString EntreeAutreTitre(QChar action, const QString& titre, const QString& role, const QString& auteur) {
  return QString(action) + Pad(titre, kLongueurTitreAutre) + Pad(role, 1) + Pad(auteur, kLongueurAuteurAutre);
}

Lexoj11C::Lexoj11C() {
  Liste_AutresTitres = new QTableWidget(0, 4, this);
  Titre = new QLineEdit(this);
  Nom_auteur = new ListeDeroulante(this);
  Code_auteurs = new ListeDeroulante(this);
  NbreAuteur = new QLabel(this);
  Command3 = new QPushButton(this);
  Command1 = new QPushButton(this);
  Command2 = new QPushButton(this);
  Command3D2 = new QPushButton(this);
  Label1 = new QLabel(this);
  Label3 = new QLabel(this);

  // Cells are never edited in place; edits go through the boxes below, and a click selects a
  // single whole row.
  Liste_AutresTitres->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Liste_AutresTitres->setSelectionBehavior(QAbstractItemView::SelectRows);
  Liste_AutresTitres->setSelectionMode(QAbstractItemView::SingleSelection);
  Liste_AutresTitres->verticalHeader()->setVisible(false);
  // A fixed font keeps the padded lines of the author list in columns.
  Nom_auteur->view()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  NbreAuteur->setMinimumWidth(40);

  auto* grille = new QGridLayout(this);
  grille->addWidget(Liste_AutresTitres, 0, 0, 1, 4);
  grille->addWidget(Label1, 1, 0);
  grille->addWidget(Titre, 1, 1, 1, 3);
  grille->addWidget(Label3, 2, 0);
  grille->addWidget(Nom_auteur, 2, 1);
  grille->addWidget(Code_auteurs, 2, 2);
  grille->addWidget(NbreAuteur, 2, 3);
  auto* boutons = new QHBoxLayout;
  for (QPushButton* b : {Command3, Command1, Command2}) boutons->addWidget(b);
  boutons->addStretch();
  boutons->addWidget(Command3D2);
  grille->addLayout(boutons, 3, 0, 1, 4);
  grille->setColumnStretch(1, 1);

  connect(Liste_AutresTitres, &QTableWidget::cellClicked, this, [this] { Liste_AutresTitres_Click(); });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
  connect(Titre, &QLineEdit::textChanged, this, [this] { Titre_Change(); });
  connect(Nom_auteur, &QComboBox::editTextChanged, this, [this] { Nom_auteur_Change(); });
  connect(Nom_auteur, &ListeDeroulante::dropDown, this, [this] { Nom_auteur_DropDown(); });
  connect(Code_auteurs, &ListeDeroulante::dropDown, this, [this] { Code_auteurs_DropDown(); });
}

void Lexoj11C::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Autres titres d'autres auteurs"), QStringLiteral("Others titles from others authors")));
  Command3->setText(FrEn(QStringLiteral("Ajouter"), QStringLiteral("Add")));
  Command1->setText(FrEn(QStringLiteral("Modifier"), QStringLiteral("Edit")));
  Command2->setText(FrEn(QStringLiteral("Supprimer"), QStringLiteral("Suppress")));
  Label1->setText(FrEn(QStringLiteral("Titre"), QStringLiteral("Title")));
  Label3->setText(FrEn(QStringLiteral("Auteur"), QStringLiteral("Author")));
  Command3D2->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));

  // The grid is rebuilt from the working list on each load, and PositionListe is reset so that
  // Edit and Delete act on nothing until a row is clicked.
  Liste_AutresTitres->setRowCount(0);
  Liste_AutresTitres->setHorizontalHeaderLabels({QStringLiteral("No"), FrEn(QStringLiteral("Titre"), QStringLiteral("Title")),
                                                 FrEn(QStringLiteral("Fonction"), QStringLiteral("Function")),
                                                 FrEn(QStringLiteral("Auteur"), QStringLiteral("Author"))});
  for (int c = 0; c < 4; ++c) Liste_AutresTitres->setColumnWidth(c, kLargeursColonnes[c]);
  PositionListe = 0;

  // Stored titles are listed only when the working list is empty, so coming back to the page keeps
  // the edits made so far.
  if (NbAutresTitres == 0 && shell::ModeDocument == QLatin1String("M")) ListerAutresTitresStockes();
  // The grid shows the working list as it stands, so that row k is always entry k.
  for (int k = 1; k <= NbAutresTitres; ++k) {
    const QString& e = ListeNumerosChoisis[k];
    // Deleted and dropped entries keep a blank row, so row numbers stay equal to entry numbers.
    if (action(e) == QLatin1String("S") || abandonnee(e)) {
      afficherLigne(k, {}, {}, {});
      continue;
    }
    const QString v = valeursAffichees(e);
    // The role is stored as a code and shown as its label.
    afficherLigne(k, titreDe(v), core::LibelleFonctionAuteur(roleDe(v)), auteurDe(v));
  }
}

void Lexoj11C::afficherLigne(int k, const QString& titre, const QString& role, const QString& auteur) {
  // The grid only grows here; rows are never removed.
  if (Liste_AutresTitres->rowCount() < k) Liste_AutresTitres->setRowCount(k);
  const bool vide = titre.isEmpty() && role.isEmpty() && auteur.isEmpty();
  // A blank row also has a blank number cell.
  const QStringList cellules{vide ? QString() : core::Str(k), titre, role, auteur};
  // QTableWidget takes ownership of each new item and replaces the one already at that cell.
  for (int c = 0; c < 4; ++c) Liste_AutresTitres->setItem(k - 1, c, new QTableWidgetItem(cellules[c]));
}

bool Lexoj11C::modifiable(int k) const {
  // PositionListe 0, meaning no row chosen, fails this range check.
  if (k < 1 || k > NbAutresTitres) return false;
  const QString& e = ListeNumerosChoisis[k];
  return action(e) != QLatin1String("S") && !abandonnee(e);
}

void Lexoj11C::viderBoites() {
  Titre->clear();
  Nom_auteur->setEditText(QString());
  Code_auteurs->setEditText(QString());
}

void Lexoj11C::Liste_AutresTitres_Click() {
  // currentRow is -1 when no row is current, which gives k 0 and so no position.
  const int k = Liste_AutresTitres->currentRow() + 1;
  // A deleted row is blank: nothing to fill, nothing to act on.
  PositionListe = modifiable(k) ? k : 0;
  if (PositionListe != 0) {
    // For an 'M' entry the boxes start from its new values.
    const QString v = valeursAffichees(ListeNumerosChoisis[k]);
    Titre->setText(titreDe(v));
    Nom_auteur->setEditText(auteurDe(v));
    Code_auteurs->setEditText(core::LibelleFonctionAuteur(roleDe(v)));
  }
  // Only PositionListe remembers the row once the selection is cleared.
  Liste_AutresTitres->clearSelection();
}

// Checks run in order: role, title of at least 2 characters, author of at least 2 characters or
// "A". Each failure beeps, explains, focuses the box and returns false.
bool Lexoj11C::saisieValide() {
  const auto refuser = [](QWidget* box, const char* fr, const char* en) {
    auto& d = platform::ui::dialogs();
    d.beep();
    d.message(FrEn(QString::fromUtf8(fr), QString::fromUtf8(en)), platform::ui::Icon::Information,
              platform::ui::Buttons::Ok, core::TitreMessages);
    box->setFocus();
    return false;
  };
  if (core::isBlank(Code_auteurs->currentText()))
    return refuser(Code_auteurs, "Il manque le code auteur !!", "Author code missing !!");
  if (Trim(Titre->text()).size() < 2)
    return refuser(Titre, "2 caractères pour le titre SVP !!", "At least 2 characters for the title Please !!");
  // "A" alone is an anonymous work, as on the main page.
  const QString auteur = Trim(Nom_auteur->currentText());
  if (auteur != QLatin1String("A") && auteur.size() < 2)
    return refuser(Nom_auteur, "2 caractères pour l'auteur SVP !!", "At least 2 characters for the author Please !!");
  // A typed author files under the heading of its key and role, as on the main page.
  if (auteur == QLatin1String("A")) return true;
  // May rewrite Nom_auteur to the heading's form before Add or Edit read it; returns false when
  // several headings share the key, after loading the list and asking the user to pick.
  return JoindreVedetteTapee(Nom_auteur, core::SorteVedette::Auteur, core::CodeFonctionAuteur(Code_auteurs->currentText()),
                             kLargeurAuteurAutreTitre, [this](const QString& cle) {
                               ChargerListeAuteurs(Nom_auteur, NbreAuteur, cle, kLargeurAuteurAutreTitre, false);
                             });
}

void Lexoj11C::Command3_Click() {
  if (!saisieValide()) return;
  // Deleted and dropped entries still count, since Command2 leaves them in the list.
  if (NbAutresTitres >= kCapaciteAutresTitres) {
    platform::ui::dialogs().beep();
    platform::ui::dialogs().message(FrEn(QStringLiteral("Vous êtes limités à 2000 titres"),
                                         QStringLiteral("You are limited to 2000 titles")),
                                    platform::ui::Icon::Information, platform::ui::Buttons::Ok, core::TitreMessages);
    return;
  }
  const QString titre = Pad(Titre->text(), kLongueurTitreAutre);
  const QString auteur = Pad(Nom_auteur->currentText(), kLongueurAuteurAutre);
  // The role label is kept for the grid; the entry stores its code.
  const QString libelle = Code_auteurs->currentText();
  // Pre-increment: the new entry takes index NbAutresTitres + 1, as entries start at 1.
  ListeNumerosChoisis[++NbAutresTitres] =
      EntreeAutreTitre(QLatin1Char('A'), titre, core::CodeFonctionAuteur(libelle), auteur);
  afficherLigne(NbAutresTitres, titre, libelle, auteur);
  viderBoites();
  Titre->setFocus();
}

void Lexoj11C::Command1_Click() {
  // Nothing happens without a chosen row that is neither deleted nor dropped.
  if (!modifiable(PositionListe)) return;
  if (!saisieValide()) return;
  const QString titre = Pad(Titre->text(), kLongueurTitreAutre);
  const QString auteur = Pad(Nom_auteur->currentText(), kLongueurAuteurAutre);
  const QString libelle = Code_auteurs->currentText();
  const QString role = core::CodeFonctionAuteur(libelle);
  QString& e = ListeNumerosChoisis[PositionListe];
  // A title added in this editing has no stored row: it stays an addition of the new values.
  // Otherwise the values as stored are kept, however often the entry is modified.
  if (action(e) == QLatin1String("A")) e = EntreeAutreTitre(QLatin1Char('A'), titre, role, auteur);
  else e = QStringLiteral("M") + valeurs(e) + EntreeAutreTitre(QLatin1Char(' '), titre, role, auteur).mid(1);
  afficherLigne(PositionListe, titre, libelle, auteur);
  viderBoites();
  Titre->setFocus();
}

void Lexoj11C::Command2_Click() {
  if (!modifiable(PositionListe)) return;
  // An addition becomes ' ' plus blanks, dropped; any other entry becomes 'S' with its stored
  // values, so the new values of an 'M' entry are discarded.
  QString& e = ListeNumerosChoisis[PositionListe];
  // A title added in this editing is simply dropped: there is no stored row to delete.
  if (action(e) == QLatin1String("A")) e = QLatin1Char(' ') + core::Space(kLongueurValeursAutre);
  else e = QStringLiteral("S") + valeurs(e);
  // The row is blanked but kept, keeping row k equal to entry k.
  afficherLigne(PositionListe, {}, {}, {});
  viderBoites();
}

// Only hides the page: the working list stays as edited, and the next Form_Load shows it again.
void Lexoj11C::Command3D2_Click() { Screens::hide<Lexoj11C>(); }

void Lexoj11C::Titre_Change() {
  LimiterLongueur(Titre, kLongueurTitreAutre, QStringLiteral("Longueur maximum du titre atteinte"),
                  QStringLiteral("Max length of title reach"));
}

// Follows the main page's author box: short text clears the count, the length is limited, and the
// list loads once the key reaches core::Nbrechcar characters.
void Lexoj11C::Nom_auteur_Change() {
  // A see-reference line picked from the list stands for its accepted heading.
  if (RemplacerRenvoiChoisi(Nom_auteur, TypeVedette::Auteur, kLargeurAuteurAutreTitre)) return;
  const QString texte = Trim(Nom_auteur->currentText());
  if (texte.size() < 2) NbreAuteur->clear();
  if (!LimiterLongueur(Nom_auteur, kLargeurAuteurAutreTitre, QStringLiteral("Longueur maximum de l'auteur atteinte"),
                       QStringLiteral("Max length of author reach")))
    return;
  if (texte.size() < core::Nbrechcar) return;
  const QString cle = core::CalculerComp(Nom_auteur->currentText(), 20, 0);
  // Loading only when the trimmed key has exactly core::Nbrechcar characters fetches the list as
  // typing reaches that length, not again while the key grows longer.
  if (Trim(cle).size() != core::Nbrechcar) return;
  ChargerListeAuteurs(Nom_auteur, NbreAuteur, cle, kLargeurAuteurAutreTitre, false);
}

void Lexoj11C::Nom_auteur_DropDown() {
  // At least 3 characters are needed before the drop-down loads headings.
  if (Trim(Nom_auteur->currentText()).size() < 3) return;
  ChargerListeAuteurs(Nom_auteur, NbreAuteur, core::CalculerComp(Nom_auteur->currentText(), 20, 0),
                      kLargeurAuteurAutreTitre, false);
}

// The roles of the medium chosen on the main page: performance roles for discs, videos and
// CD-ROMs, book roles otherwise.
void Lexoj11C::Code_auteurs_DropDown() {
  // Emptied first so that each drop-down does not add the role lines again.
  Code_auteurs->viderListe();
  const Lexoj11* page = Screens::get<Lexoj11>();
  // The medium buttons of the main page decide: with Livre_livre checked, the book roles are
  // offered whatever else is checked.
  const bool autreSupport = !page->Livre_livre->isChecked() &&
                            (page->Disque->isChecked() || page->Video->isChecked() || page->CDROM->isChecked());
  Code_auteurs->ajouterLignes(core::LibellesFonctionsAuteur(autreSupport ? core::RolesAudiovisuel : core::RolesLivres));
}

}  // namespace cataloguing
