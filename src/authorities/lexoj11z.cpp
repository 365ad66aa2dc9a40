/*
 * Lists the class codes and the storage places side by side, and lets the user add or delete
 * either. Form_Load fills both lists from core searches that leave their rows in
 * core::ListeAffichage, read from index 1. Each line is a fixed-width code, two blanks, then the
 * label. Adding appends a line built the same way once the table accepts the entry. Deleting reads
 * the code back from the left of the selected line, so that fixed width is what ties a line to its
 * row. The lists are read only in Form_Load, not again after a change.
 */
#include "authorities/lexoj11z.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "authorities/class_places.h"
#include "core/errors.h"
#include "core/headings.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"

namespace authorities {

namespace {

// Separator between the code column and the label column of every list line.
const QString kDeuxBlancs = QStringLiteral("  ");

// The selected line of a list, or null when none is.
QListWidgetItem* ligneChoisie(QListWidget* liste) {
  // A QListWidget selects one line at a time unless told otherwise, so this is that line.
  const auto choisies = liste->selectedItems();
  return choisies.isEmpty() ? nullptr : choisies.first();
}

}  // namespace

Lexoj11Z::Lexoj11Z() {
  Label1 = new QLabel(this);
  Label2 = new QLabel(this);
  Label3 = new QLabel(this);
  Label4 = new QLabel(this);
  Label5 = new QLabel(this);
  Label6 = new QLabel(this);
  ListeCodeGenre = new QListWidget(this);
  ListeLocalisation = new QListWidget(this);
  CodeGenre = new QLineEdit(this);
  Libelle = new QLineEdit(this);
  Localisation = new QLineEdit(this);
  Libelle_local = new QLineEdit(this);
  AjouterClassement = new QPushButton(this);
  AjouterLocalisation = new QPushButton(this);
  SuppressionCodeGenre = new QPushButton(this);
  SuppressionLocalisation = new QPushButton(this);
  Quitter = new QPushButton(QStringLiteral("OK"), this);

  // The lines are columns of fixed widths.
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  ListeCodeGenre->setFont(fixe);
  ListeLocalisation->setFont(fixe);

  // Class codes fill columns 0 and 1 and places fill columns 2 and 3, each with its list, code
  // box, label box and two buttons. OK sits alone at the bottom right.
  auto* grille = new QGridLayout(this);
  grille->addWidget(Label1, 0, 0, 1, 2);
  grille->addWidget(ListeCodeGenre, 1, 0, 1, 2);
  grille->addWidget(Label2, 2, 0);
  grille->addWidget(CodeGenre, 2, 1);
  grille->addWidget(Label3, 3, 0);
  grille->addWidget(Libelle, 3, 1);
  grille->addWidget(AjouterClassement, 4, 0);
  grille->addWidget(SuppressionCodeGenre, 4, 1);
  grille->addWidget(Label4, 0, 2, 1, 2);
  grille->addWidget(ListeLocalisation, 1, 2, 1, 2);
  grille->addWidget(Label5, 2, 2);
  grille->addWidget(Localisation, 2, 3);
  grille->addWidget(Label6, 3, 2);
  grille->addWidget(Libelle_local, 3, 3);
  grille->addWidget(AjouterLocalisation, 4, 2);
  grille->addWidget(SuppressionLocalisation, 4, 3);
  grille->addWidget(Quitter, 5, 3);

  connect(CodeGenre, &QLineEdit::textChanged, this, [this] { CodeGenre_Change(); });
  connect(Libelle, &QLineEdit::textChanged, this, [this] { Libelle_Change(); });
  connect(Localisation, &QLineEdit::textChanged, this, [this] { Localisation_Change(); });
  connect(Libelle_local, &QLineEdit::textChanged, this, [this] { Libelle_local_Change(); });
  connect(AjouterClassement, &QPushButton::clicked, this, [this] { AjouterClassement_Click(); });
  connect(AjouterLocalisation, &QPushButton::clicked, this, [this] { AjouterLocalisation_Click(); });
  connect(SuppressionCodeGenre, &QPushButton::clicked, this, [this] { SuppressionCodeGenre_Click(); });
  connect(SuppressionLocalisation, &QPushButton::clicked, this, [this] { SuppressionLocalisation_Click(); });
  connect(Quitter, &QPushButton::clicked, this, [this] { Quitter_Click(); });
}

void Lexoj11Z::Form_Load() {
  using core::FrEn;
  // Class codes: code, two blanks, label.
  ListeCodeGenre->clear();
  // count is an out value: each search sets it to the number of rows it left in
  // core::ListeAffichage, and the loop reads rows 1 to count.
  int count = 0;
  core::RechercherGenres(QStringLiteral("*"), count);
  for (int i = 1; i <= count; ++i) {
    const QString& l = core::ListeAffichage[i];
    // With a code width of 3, a row "ABCRomans" would show as "ABC  Romans". The label part is cut
    // to kLongueurLibelle characters.
    ListeCodeGenre->addItem(l.left(kLongueurCodeGenre) + kDeuxBlancs + l.mid(kLongueurCodeGenre, kLongueurLibelle));
  }
  // Storage places: every row found. The place counter numbers places and is never
  // lowered, so it says nothing of how many there are.
  ListeLocalisation->clear();
  // The same count is handed on to this search. Place lines split at kLongueurLieu, not at the
  // class code width.
  core::RechercherLocalisations(QStringLiteral("*"), 0, count);
  for (int i = 1; i <= count; ++i) {
    const QString& l = core::ListeAffichage[i];
    ListeLocalisation->addItem(l.left(kLongueurLieu) + kDeuxBlancs + l.mid(kLongueurLieu, kLongueurLibelle));
  }

  setWindowTitle(FrEn(QStringLiteral("Classement / Localisation"), QStringLiteral("Classification / Storage place")));
  Label1->setText(FrEn(QStringLiteral("Liste des codes de classement"), QStringLiteral("Classification codes list")));
  Label4->setText(
      FrEn(QStringLiteral("Liste des localisations des documents"), QStringLiteral("Documents storage place list")));
  Label2->setText(QStringLiteral("Code :"));
  Label5->setText(QStringLiteral("Code :"));
  Label3->setText(FrEn(QStringLiteral("Libellé :"), QStringLiteral("Description :")));
  Label6->setText(FrEn(QStringLiteral("Libellé :"), QStringLiteral("Description :")));
  AjouterClassement->setText(FrEn(QStringLiteral("Ajouter"), QStringLiteral("Add")));
  AjouterLocalisation->setText(FrEn(QStringLiteral("Ajouter"), QStringLiteral("Add")));
  SuppressionCodeGenre->setText(
      FrEn(QStringLiteral("Supprimer la sélection"), QStringLiteral("Suppress the selection")));
  SuppressionLocalisation->setText(
      FrEn(QStringLiteral("Supprimer la sélection"), QStringLiteral("Suppress the selection")));
  Quitter->setText(QStringLiteral("OK"));
}

void Lexoj11Z::CodeGenre_Change() {
  LimiterLongueur(CodeGenre, kLongueurCodeGenre, QStringLiteral("Longueur maximum du code atteinte"),
                  QStringLiteral("Max length of code reach"));
}

void Lexoj11Z::Libelle_Change() {
  LimiterLongueur(Libelle, kLongueurLibelle, QStringLiteral("Longueur maximum du libellé atteinte"),
                  QStringLiteral("Max length of description reach"));
}

void Lexoj11Z::Localisation_Change() {
  // Places typed here may use the whole kLongueurLieu width, while those created from the editor
  // keep kLongueurLieuEditeur characters.
  LimiterLongueur(Localisation, kLongueurLieu, QStringLiteral("Longueur maximum du lieu atteinte"),
                  QStringLiteral("Max length of storage place reach"));
}

void Lexoj11Z::Libelle_local_Change() {
  LimiterLongueur(Libelle_local, kLongueurLibelle, QStringLiteral("Longueur maximum du lieu atteinte"),
                  QStringLiteral("Max length of storage place reach"));
}

void Lexoj11Z::AjouterClassement_Click() {
  platform::ui::WaitCursor attente;
  // The same stored form as a code created from the editor, so both find each other.
  const QString code = FormeCodeGenre(CodeGenre->text());
  const QString libelle = core::Left(Libelle->text(), kLongueurLibelle);
  bool cree = false;
  // lu is false when runTrapped reports a failure. A non-blank code refused after a clean call
  // already exists; a blank one is refused without a message.
  const bool lu = core::runTrapped([&] { cree = AjouterGenre(code, libelle); });
  if (!cree) {
    if (lu && !core::isBlank(code)) SignalerGenreExistant();
    return;
  }
  // The new line goes at the end, unsorted. It is built from the stored code, so deletion can read
  // it back.
  ListeCodeGenre->addItem(code + kDeuxBlancs + libelle);
  // Cleared only on success, so a refused entry stays in the boxes to be corrected.
  CodeGenre->clear();
  Libelle->clear();
}

void Lexoj11Z::AjouterLocalisation_Click() {
  platform::ui::WaitCursor attente;
  // Unlike the editor's creation, no blanks are added before padding to kLongueurLieu, the width
  // the list and deletion use.
  const QString code = core::Pad(Localisation->text(), kLongueurLieu);
  const QString libelle = core::Left(Libelle_local->text(), kLongueurLibelle);
  long long numero = 0;
  // Qualified because the member button AjouterLocalisation hides the free function of that name.
  // numero stays 0 when nothing is created.
  const bool lu = core::runTrapped([&] { numero = authorities::AjouterLocalisation(code, libelle); });
  if (numero == 0) {
    if (lu && !core::isBlank(code)) SignalerLieuExistant();
    return;
  }
  ListeLocalisation->addItem(code + kDeuxBlancs + libelle);
  Localisation->clear();
  Libelle_local->clear();
}

// Deleting decides on the row found inside the deletion's own transaction. A line whose row
// is gone stood for a row another desk deleted after the list was read: it goes too.
void Lexoj11Z::SuppressionCodeGenre_Click() {
  platform::ui::WaitCursor attente;
  QListWidgetItem* ligne = ligneChoisie(ListeCodeGenre);
  if (!ligne) return;
  // The code is the first kLongueurCodeGenre characters of the line, the width Form_Load and
  // adding give it.
  const QString code = ligne->text().left(kLongueurCodeGenre);
  int supprimes = 0;
  // A failed call returns before the list is touched, so the line stays.
  if (!core::runTrapped([&] { supprimes = SupprimerGenre(code); })) return;
  // Zero rows deleted means another desk deleted the code. This is reported, and the line still
  // goes so the list matches the table.
  if (supprimes == 0) SignalerGenreSupprimeAilleurs();
  // takeItem hands ownership of the item to the caller, so it is deleted here.
  delete ListeCodeGenre->takeItem(ListeCodeGenre->row(ligne));
  // The class-code add boxes are emptied too, whatever they held.
  CodeGenre->clear();
  Libelle->clear();
}

void Lexoj11Z::SuppressionLocalisation_Click() {
  platform::ui::WaitCursor attente;
  QListWidgetItem* ligne = ligneChoisie(ListeLocalisation);
  if (!ligne) return;
  // Same reading as for class codes, with the width of places.
  const QString code = ligne->text().left(kLongueurLieu);
  int supprimes = 0;
  if (!core::runTrapped([&] { supprimes = SupprimerLocalisation(code); })) return;
  if (supprimes == 0) SignalerLieuSupprimeAilleurs();
  // As for class codes, the line goes whether this call deleted the row or found it gone. The
  // place boxes keep what they hold.
  delete ListeLocalisation->takeItem(ListeLocalisation->row(ligne));
}

void Lexoj11Z::Quitter_Click() {
  platform::ui::WaitCursor attente;
  // OK applies nothing: each add and delete already reached its table when its button was pressed.
  platform::ui::Screens::unload<Lexoj11Z>();
}

}  // namespace authorities
