/*
 * Builds the dialog where the user ticks which of the 27 columns the spreadsheet and text exports
 * write, and hands the ticks back in export order. The constructor makes the boxes, gathers them
 * into cases_ in the order of the Case enum, lays them out in six frames and applies the default
 * ticks. Form_Load then sets every caption in the edition's language. Index k of cases_, of
 * CochesInitiales() and of coches() always stands for the same Case value.
 */
#include "exchange/export2.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/settings.h"
#include "platform/ui/piege.h"

namespace exchange {

// Modal: while it is shown, input to the other windows of the program is blocked.
Export2::Export2() {
  setModal(true);
  // Every box gets the dialog as its Qt parent, so destroying the dialog destroys them too.
  for (QCheckBox** c : {&Titre1,      &Titre2,      &Titre3,      &Auteur1,     &CodeAuteur1,  &Auteur2,
                        &Codeauteur2, &Auteur3,     &Codeauteur3, &Auteur4,     &Codeauteur4,  &Auteur5,
                        &Codeauteur5, &Matiere1,    &Matiere2,    &Matiere3,    &Matiere4,     &Editeur,
                        &Collection,  &Support,     &Section,     &CodeGenre,   &Localisation, &Dewey,
                        &Code_barre,  &Proprio,     &Inventaire})
    *c = new QCheckBox(this);
  // This order must follow the Case enum exactly, because coches() and the initial ticks index
  // cases_ by Case, and EnTetes and Valeurs read those indexes as column positions.
  cases_ = {Titre1,      Titre2,  Titre3,      Auteur1,  CodeAuteur1, Auteur2,   Codeauteur2,  Auteur3,    Codeauteur3,
            Auteur4,     Codeauteur4, Auteur5, Codeauteur5, Matiere1, Matiere2, Matiere3, Matiere4,  Editeur,
            Collection,  Support, Section,     CodeGenre, Localisation, Dewey,   Code_barre,   Proprio,    Inventaire};

  // Frames: titles, authors, subjects, publisher and series, codes, copy.
  const std::array<std::pair<int, int>, 6> bornes = {
      {{CaseTitre1, CaseTitre3}, {CaseAuteur1, CaseCodeauteur5}, {CaseMatiere1, CaseMatiere4},
       {CaseEditeur, CaseCollection}, {CaseSupport, CaseDewey}, {CaseCode_barre, CaseInventaire}}};
  auto* grille = new QGridLayout;
  for (std::size_t f = 0; f < Cadres.size(); ++f) {
    Cadres[f] = new QGroupBox(this);
    auto* l = new QVBoxLayout(Cadres[f]);
    // The author frame puts its ten boxes two per row. rang counts from CaseAuteur1, so an author
    // (even rang) goes to column 0 and its code (odd rang) to column 1; CaseCodeauteur2 has rang 3
    // and lands at row 1, column 1.
    if (f == 1) {
      // Each author beside its role code.
      auto* g = new QGridLayout;
      for (int k = bornes[f].first; k <= bornes[f].second; ++k) {
        const int rang = k - CaseAuteur1;
        g->addWidget(cases_[std::size_t(k)], rang / 2, rang % 2);
      }
      l->addLayout(g);
    } else {
      for (int k = bornes[f].first; k <= bornes[f].second; ++k) l->addWidget(cases_[std::size_t(k)]);
    }
    l->addStretch();
    // The frames fill a grid three wide: frame f goes to row f / 3, column f % 3, so frames 0 to 2
    // make the top row and 3 to 5 the bottom one.
    grille->addWidget(Cadres[f], int(f / 3), int(f % 3));
  }
  Valider = new QPushButton(this);
  auto* bas = new QHBoxLayout;
  bas->addStretch();
  bas->addWidget(Valider);
  auto* tout = new QVBoxLayout(this);
  tout->addLayout(grille);
  tout->addLayout(bas);
  platform::ui::relier(Valider, &QPushButton::clicked, this, [this] { Valider_Click(); });

  // The defaults are applied only here; Form_Load never touches the ticks, so only a new dialog
  // goes back to them.
  const Coches initiales = CochesInitiales();
  for (std::size_t k = 0; k < cases_.size(); ++k) cases_[k]->setChecked(initiales[k]);
}

// Captions are set at load time, so they follow core::Francais() as it is then. Frames 3 to 5
// carry only their number in both languages.
void Export2::Form_Load() {
  const bool fr = core::Francais();
  setWindowTitle(fr ? QStringLiteral("Personnalisation de l'exportation des données")
                    : QStringLiteral("Customization of data export"));
  Cadres[0]->setTitle(fr ? QStringLiteral("(1) Titres") : QStringLiteral("(1) Titles"));
  Cadres[1]->setTitle(fr ? QStringLiteral("(2) Auteurs") : QStringLiteral("(2) Authors"));
  Cadres[2]->setTitle(fr ? QStringLiteral("(3) Sujets") : QStringLiteral("(3) Subjects"));
  Cadres[3]->setTitle(QStringLiteral("(4)"));
  Cadres[4]->setTitle(QStringLiteral("(5)"));
  Cadres[5]->setTitle(QStringLiteral("(6)"));
  Titre1->setText(fr ? QStringLiteral("Titre") : QStringLiteral("Title"));
  Titre2->setText(fr ? QStringLiteral("Sous titre 1") : QStringLiteral("Subtitle 1"));
  Titre3->setText(fr ? QStringLiteral("Sous titre 2") : QStringLiteral("Subtitle 2"));
  const std::array<QCheckBox*, 5> auteurs = {Auteur1, Auteur2, Auteur3, Auteur4, Auteur5};
  const std::array<QCheckBox*, 5> codes = {CodeAuteur1, Codeauteur2, Codeauteur3, Codeauteur4, Codeauteur5};
  for (std::size_t i = 0; i < 5; ++i) {
    const QString n = QString::number(i + 1);
    auteurs[i]->setText((fr ? QStringLiteral("Auteur ") : QStringLiteral("Author ")) + n);
    codes[i]->setText((fr ? QStringLiteral("Code auteur ") : QStringLiteral("Author code ")) + n);
  }
  const std::array<QCheckBox*, 4> matieres = {Matiere1, Matiere2, Matiere3, Matiere4};
  for (std::size_t i = 0; i < 4; ++i)
    matieres[i]->setText((fr ? QStringLiteral("Matière ") : QStringLiteral("Subject ")) + QString::number(i + 1));
  Editeur->setText(fr ? QStringLiteral("Editeur") : QStringLiteral("Publisher"));
  Collection->setText(QStringLiteral("Collection"));
  Support->setText(fr ? QStringLiteral("Support") : QStringLiteral("Media"));
  Section->setText(fr ? QStringLiteral("Section") : QStringLiteral("Audience"));
  CodeGenre->setText(fr ? QStringLiteral("Classement") : QStringLiteral("Classification"));
  Localisation->setText(fr ? QStringLiteral("Localisation") : QStringLiteral("Stock"));
  Dewey->setText(QStringLiteral("Dewey"));
  Code_barre->setText(fr ? QStringLiteral("Code barre") : QStringLiteral("Bar code"));
  Proprio->setText(fr ? QStringLiteral("Propriétaire") : QStringLiteral("Owner"));
  Inventaire->setText(fr ? QStringLiteral("Inventaire") : QStringLiteral("Inventory"));
  Valider->setText(QStringLiteral("OK"));
}

void Export2::Valider_Click() { hide(); }

// Entry k is the tick of cases_[k], and so of Case k.
Coches Export2::coches() const {
  Coches c{};
  for (std::size_t k = 0; k < cases_.size(); ++k) c[k] = cases_[k]->isChecked();
  return c;
}

}  // namespace exchange
