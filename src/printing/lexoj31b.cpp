/*
 * Runs the label-format dialog. The constructor builds two sheet frames (length and width, each
 * with preset options and four disabled boxes for a custom sheet), three yes/no choices, a print
 * width and a font size, and checks the default options. Form_Load sets the texts and font sizes,
 * then fills the eight sheet boxes from the settings row through ChargerFormatEtiquettes, which
 * also keeps them in FeuilleLue. OK validates counts and width, turns presets or centimetres into
 * twips, saves the boxes through SauverFormatEtiquettes and, only if that succeeds, publishes the
 * values to the shared printing state and unloads the dialog.
 */
#include "printing/lexoj31b.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

#include "core/database.h"
#include "core/errors.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/db/field_merge.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"
#include "printing/cards.h"
#include "printing/state.h"

namespace printing {

using core::FrEn;
using platform::ui::Screens;

namespace {

// The sheet fields of the settings row and their boxes, in the order they are saved.
struct ChampFormat {
  // Field name in the settings row.
  const char* champ;
  // A member pointer, applied as f->*boite to whichever dialog Screens::get returns.
  QLineEdit* Lexoj31B::*boite;
};
// Load, save and the read-back list all walk this array, so position i names the same field in
// FeuilleLue, in the merge list and in the row values read during a save.
const ChampFormat kChamps[] = {
    {"Long_feuil", &Lexoj31B::Long_feuil},     {"NbEtiq_long", &Lexoj31B::Nb_etiq_long},
    {"Marge_haut", &Lexoj31B::Marge_haute},    {"Marge_bas", &Lexoj31B::Marge_basse},
    {"Larg_Feuil", &Lexoj31B::Larg_feuil},     {"NbEtiq_larg", &Lexoj31B::Nb_etiq_larg},
    {"Marge_gauche", &Lexoj31B::Marge_gauche}, {"Marge_droite", &Lexoj31B::Marge_droite},
};

// The leading number of a text, with its decimal point ("29.7 cm" -> 29.7, "abc" -> 0).
double ValDecimal(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
  qsizetype debut = i;
  // At most one sign and one decimal point are taken and the scan stops at the first other
  // character, so "1,5" gives 1 and " -2.5cm" gives -2.5.
  if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
  while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) ++i;
  if (i < s.size() && s[i] == QLatin1Char('.')) ++i;
  while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) ++i;
  bool ok = false;
  const double v = s.mid(debut, i - debut).toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

// A count of labels as typed: its value rounded as a whole number is kept.
long long Compte(const QLineEdit* boite) { return std::llround(ValDecimal(boite->text())); }

// Creates a radio button owned by parent; radio buttons with the same parent are exclusive in Qt,
// so each frame forms one group.
QRadioButton* option(QWidget* parent, QLayout* layout) {
  auto* o = new QRadioButton(parent);
  layout->addWidget(o);
  return o;
}

// The sheet boxes start disabled; only the two custom-option handlers enable them.
QLineEdit* boite(QWidget* parent, QGridLayout* grille, int ligne, int colonne) {
  auto* b = new QLineEdit(parent);
  b->setEnabled(false);
  grille->addWidget(b, ligne, colonne);
  return b;
}

// Shows the refusal and puts focus back on the box to correct; callers return right after, so no
// value has changed.
void refuser(QLineEdit* boite, const QString& fr, const QString& en) {
  platform::ui::dialogs().message(FrEn(fr, en), platform::ui::Icon::Information, platform::ui::Buttons::Ok,
                                  core::TitreMessages);
  boite->setFocus();
}

}  // namespace

Lexoj31B::Lexoj31B() {
  // Modal, so the other windows take no input while the format is chosen.
  setModal(true);
  auto* principal = new QVBoxLayout(this);
  auto* feuille = new QHBoxLayout;

  Frame1 = new QGroupBox(this);
  auto* longueur = new QGridLayout(Frame1);
  auto* optionsLongueur = new QVBoxLayout;
  Etiq_h_A4 = option(Frame1, optionsLongueur);
  Etiq_h_A4_2 = option(Frame1, optionsLongueur);
  Etiq_h_11 = option(Frame1, optionsLongueur);
  Etiq_h_12 = option(Frame1, optionsLongueur);
  Etiq_h_var = option(Frame1, optionsLongueur);
  // The preset options span the four columns of row 0; the custom boxes and their labels fill rows
  // 1 to 3.
  longueur->addLayout(optionsLongueur, 0, 0, 1, 4);
  Long_feuil = boite(Frame1, longueur, 1, 0);
  Label2 = new QLabel(Frame1);
  longueur->addWidget(Label2, 1, 1);
  Nb_etiq_long = boite(Frame1, longueur, 1, 2);
  Label3 = new QLabel(Frame1);
  longueur->addWidget(Label3, 1, 3);
  Label6 = new QLabel(Frame1);
  longueur->addWidget(Label6, 2, 0, 1, 4);
  Label7 = new QLabel(Frame1);
  longueur->addWidget(Label7, 3, 0);
  Marge_haute = boite(Frame1, longueur, 3, 1);
  Label8 = new QLabel(Frame1);
  longueur->addWidget(Label8, 3, 2);
  Marge_basse = boite(Frame1, longueur, 3, 3);
  feuille->addWidget(Frame1);

  Frame2 = new QGroupBox(this);
  auto* largeur = new QGridLayout(Frame2);
  auto* optionsLargeur = new QVBoxLayout;
  Etiq_l_A4 = option(Frame2, optionsLargeur);
  Etiq_l_9 = option(Frame2, optionsLargeur);
  Etiq_l_4 = option(Frame2, optionsLargeur);
  Etiq_l_var = option(Frame2, optionsLargeur);
  largeur->addLayout(optionsLargeur, 0, 0, 1, 4);
  Larg_feuil = boite(Frame2, largeur, 1, 0);
  Label4 = new QLabel(Frame2);
  largeur->addWidget(Label4, 1, 1);
  Nb_etiq_larg = boite(Frame2, largeur, 1, 2);
  Label5 = new QLabel(Frame2);
  largeur->addWidget(Label5, 1, 3);
  Label9 = new QLabel(Frame2);
  largeur->addWidget(Label9, 2, 0, 1, 4);
  Label10 = new QLabel(Frame2);
  largeur->addWidget(Label10, 3, 0);
  Marge_gauche = boite(Frame2, largeur, 3, 1);
  Label11 = new QLabel(Frame2);
  largeur->addWidget(Label11, 3, 2);
  Marge_droite = boite(Frame2, largeur, 3, 3);
  feuille->addWidget(Frame2);
  principal->addLayout(feuille);

  auto* choix = new QHBoxLayout;
  Frame3 = new QGroupBox(this);
  auto* entete = new QVBoxLayout(Frame3);
  Entete_Auteur = option(Frame3, entete);
  Entete_rien = option(Frame3, entete);
  choix->addWidget(Frame3);
  Frame4 = new QGroupBox(this);
  auto* saut = new QVBoxLayout(Frame4);
  Saut_finpage = option(Frame4, saut);
  Pasdesaut = option(Frame4, saut);
  choix->addWidget(Frame4);
  Frame5 = new QGroupBox(this);
  auto* matieres = new QVBoxLayout(Frame5);
  Imp_mat_oui = option(Frame5, matieres);
  Imp_mat_non = option(Frame5, matieres);
  choix->addWidget(Frame5);
  principal->addLayout(choix);

  auto* bas = new QHBoxLayout;
  Label12 = new QLabel(this);
  Largeur_impression = new QLineEdit(this);
  Label1 = new QLabel(this);
  Taille_Police = new platform::ui::ListeDeroulante(this);
  OK = new QPushButton(QStringLiteral("OK"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{Label12, Largeur_impression, Label1, Taille_Police, OK})
    bas->addWidget(w);
  principal->addLayout(bas);

  // The options start from their defaults at every opening.
  Etiq_h_12->setChecked(true);
  Etiq_l_9->setChecked(true);
  Entete_rien->setChecked(true);
  Saut_finpage->setChecked(true);
  Imp_mat_oui->setChecked(true);

  connect(Etiq_h_var, &QRadioButton::clicked, this, [this] { Etiq_h_var_Click(); });
  connect(Etiq_l_var, &QRadioButton::clicked, this, [this] { Etiq_l_var_Click(); });
  // Only the two custom options and OK have handlers; picking a preset leaves the custom boxes as
  // they are, and OK then ignores them.
  connect(OK, &QPushButton::clicked, this, [this] { OK_Click(); });
}

void Lexoj31B::Form_Load() {
  // Cleared first so a second Form_Load does not list the sizes twice.
  Taille_Police->viderListe();
  Taille_Police->ajouterLignes({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                                QStringLiteral("12")});
  Taille_Police->setEditText(TaillePolice);

  const QString etiquettes = FrEn(QStringLiteral(" étiquettes)"), QStringLiteral(" labels)"));
  setWindowTitle(FrEn(QStringLiteral("Format des étiquettes"), QStringLiteral("Labels format")));
  Frame1->setTitle(FrEn(QStringLiteral("Longueur"), QStringLiteral("Length")));
  Etiq_h_A4->setText(QStringLiteral("A4 (6") + etiquettes);
  Etiq_h_A4_2->setText(QStringLiteral("A4 (7 étiquettes)"));
  Etiq_h_11->setText(QStringLiteral("11\" (5") + etiquettes);
  Etiq_h_12->setText(QStringLiteral("12\" (6") + etiquettes);
  Label2->setText(QStringLiteral("cm."));
  Label3->setText(FrEn(QStringLiteral("Etiq."), QStringLiteral("Labels")));
  Label6->setText(FrEn(QStringLiteral("Marges en cm"), QStringLiteral("Margins in cm")));
  Label7->setText(FrEn(QStringLiteral("Haut"), QStringLiteral("Up")));
  Label8->setText(FrEn(QStringLiteral("Bas"), QStringLiteral("Down")));
  Frame2->setTitle(FrEn(QStringLiteral("Largeur"), QStringLiteral("Width")));
  Etiq_l_A4->setText(QStringLiteral("A4 (2") + etiquettes);
  Etiq_l_9->setText(QStringLiteral("9\" (2") + etiquettes);
  Etiq_l_4->setText(FrEn(QStringLiteral("4\"1/2 (1 étiquette)"), QStringLiteral("4\"1/2 (1 labels)")));
  Label4->setText(QStringLiteral("cm."));
  Label5->setText(FrEn(QStringLiteral("Etiq."), QStringLiteral("Labels")));
  Label9->setText(FrEn(QStringLiteral("Marges en cm"), QStringLiteral("Margins in cm")));
  Label10->setText(FrEn(QStringLiteral("Gauche"), QStringLiteral("Left")));
  Label11->setText(FrEn(QStringLiteral("Droite"), QStringLiteral("Right")));
  Frame3->setTitle(FrEn(QStringLiteral("En tête des étiquettes"), QStringLiteral("Heading of labels")));
  Entete_Auteur->setText(FrEn(QStringLiteral("Auteurs"), QStringLiteral("Authors")));
  Entete_rien->setText(FrEn(QStringLiteral("rien"), QStringLiteral("Nothing")));
  Frame4->setTitle(FrEn(QStringLiteral("Saut en fin de page ?"), QStringLiteral("Jump at end of page ?")));
  Saut_finpage->setText(FrEn(QStringLiteral("Oui"), QStringLiteral("Yes")));
  Pasdesaut->setText(FrEn(QStringLiteral("Non"), QStringLiteral("No")));
  Frame5->setTitle(FrEn(QStringLiteral("Impression matières ?"), QStringLiteral("Print subjects ?")));
  Imp_mat_oui->setText(FrEn(QStringLiteral("Oui"), QStringLiteral("Yes")));
  Imp_mat_non->setText(FrEn(QStringLiteral("Non"), QStringLiteral("No")));
  Label12->setText(FrEn(QStringLiteral("Larg. impr."), QStringLiteral("Print width")));
  Label1->setText(FrEn(QStringLiteral("Taille Caractères"), QStringLiteral("Font size")));

  // Loaded after the texts, so the boxes and FeuilleLue hold the row as it is at this opening.
  ChargerFormatEtiquettes();
}

void Lexoj31B::Etiq_h_var_Click() {
  // Defaults go only into blank boxes, so a sheet loaded from the settings row or typed earlier is
  // kept; the defaults are 29.7 cm and 7 labels.
  if (core::isBlank(Long_feuil->text())) Long_feuil->setText(QStringLiteral("29.7"));
  if (core::isBlank(Nb_etiq_long->text())) Nb_etiq_long->setText(QStringLiteral("7"));
  for (QLineEdit* b : {Long_feuil, Nb_etiq_long, Marge_haute, Marge_basse}) b->setEnabled(true);
}

void Lexoj31B::Etiq_l_var_Click() {
  // Same rule across the sheet: 21 cm and 2 labels when blank.
  if (core::isBlank(Larg_feuil->text())) Larg_feuil->setText(QStringLiteral("21"));
  if (core::isBlank(Nb_etiq_larg->text())) Nb_etiq_larg->setText(QStringLiteral("2"));
  for (QLineEdit* b : {Larg_feuil, Nb_etiq_larg, Marge_gauche, Marge_droite}) b->setEnabled(true);
}

void Lexoj31B::OK_Click() {
  // Counts of no labels would divide the sheet by zero, and a width that is no number
  // cannot be printed: both are refused before anything changes.
  const QString compteFr = QStringLiteral("Le nombre d'étiquettes doit être au moins 1.");
  const QString compteEn = QStringLiteral("The number of labels must be at least 1.");
  // Counts are checked only for the custom option of that direction, since a preset brings its own
  // count; "0.4" rounds to 0 and is refused, "0.6" rounds to 1 and passes.
  if (Etiq_h_var->isChecked() && Compte(Nb_etiq_long) < 1) return refuser(Nb_etiq_long, compteFr, compteEn);
  if (Etiq_l_var->isChecked() && Compte(Nb_etiq_larg) < 1) return refuser(Nb_etiq_larg, compteFr, compteEn);
  double cm = 0;
  // A blank width is accepted as it is; a typed one must pass LireLargeurImpression.
  if (!core::isBlank(Largeur_impression->text()) && !LireLargeurImpression(Largeur_impression->text(), cm))
    return refuser(Largeur_impression, QStringLiteral("La largeur d'impression doit être un nombre."),
                   QStringLiteral("The print width must be a number."));

  // The presets, down then across: sheet length or width in twips and the labels it holds.
  struct Preset {
    QRadioButton* option;
    double twips;
    long long etiquettes;
  };
  // Twips are 1440 per inch and about 567 per centimetre: A4 length is 29.7 × 567 = 16839.9 twips
  // and an 11-inch sheet 11 × 1440 = 15840.
  const Preset longueurs[] = {{Etiq_h_A4, 29.7 * 567, 6}, {Etiq_h_A4_2, 29.7 * 567, 7}, {Etiq_h_11, 11 * 1440, 5},
                              {Etiq_h_12, 12 * 1440, 6}};
  // A4 width is 21 × 567 = 11907 twips with two labels; Etiq_l_4 gives 4 × 1440 = 5760 with one.
  const Preset largeurs[] = {{Etiq_l_A4, 21 * 567, 2}, {Etiq_l_4, 4 * 1440, 1}, {Etiq_l_9, 8.5 * 1440, 2}};
  double margeHaut = 0, margeBas = 0, margeGauche = 0, margeDroite = 0;
  // The custom values are computed first and replaced below by any checked preset: "29.7" gives
  // 16839.9 twips, "abc" gives 0.
  double longueur = ValDecimal(Long_feuil->text()) * 567;
  long long nbLong = Compte(Nb_etiq_long);
  // Margins stay 0 unless the custom option is checked, so a preset sheet gets no top or bottom
  // margin from the boxes.
  if (Etiq_h_var->isChecked()) {
    margeHaut = ValDecimal(Marge_haute->text()) * 567;
    margeBas = ValDecimal(Marge_basse->text()) * 567;
  }
  // The options of Frame1 are exclusive, so at most one preset matches; with Etiq_h_var checked
  // none does and the custom values stand.
  for (const Preset& p : longueurs) {
    if (!p.option->isChecked()) continue;
    longueur = p.twips;
    nbLong = p.etiquettes;
  }
  double largeur = ValDecimal(Larg_feuil->text()) * 567;
  long long nbLarg = Compte(Nb_etiq_larg);
  if (Etiq_l_var->isChecked()) {
    margeGauche = ValDecimal(Marge_gauche->text()) * 567;
    margeDroite = ValDecimal(Marge_droite->text()) * 567;
  }
  for (const Preset& p : largeurs) {
    if (!p.option->isChecked()) continue;
    largeur = p.twips;
    nbLarg = p.etiquettes;
  }

  // The values change only once the fields are saved, so a failed or refused save changes
  // nothing.
  bool enregistre = false;
  // A false from runTrapped or from the save returns with the dialog open and none of the values
  // below changed.
  if (!core::runTrapped([&enregistre] { enregistre = SauverFormatEtiquettes(); }) || !enregistre) return;
  LongueurFeuille = longueur;
  NbEtiquettesLong = nbLong;
  LargeurFeuille = largeur;
  NbEtiquettesLarg = nbLarg;
  MargeHaut = margeHaut;
  MargeBas = margeBas;
  MargeGauche = margeGauche;
  MargeDroite = margeDroite;
  if (Entete_rien->isChecked()) EnteteEtiquette = QStringLiteral("0");
  else if (Entete_Auteur->isChecked()) EnteteEtiquette = QStringLiteral("1");
  if (Saut_finpage->isChecked()) SautFinPage = QStringLiteral("O");
  else if (Pasdesaut->isChecked()) SautFinPage = QStringLiteral("N");
  // A blank box keeps the width of an earlier OK of the program run.
  if (!core::isBlank(Largeur_impression->text())) LargeurImpression = Largeur_impression->text();
  ImpressionMatieres = Imp_mat_oui->isChecked() ? 1 : 0;
  // Reached only after a successful save, so a refused or failed save leaves the dialog open for
  // another OK.
  Screens::unload<Lexoj31B>();
}

// Escape and the window frame reach reject in a QDialog, so they unload without publishing
// anything.
void Lexoj31B::reject() { Screens::unload<Lexoj31B>(); }

// Reads the first row of the settings table into the eight boxes and keeps their texts in
// FeuilleLue, the baseline the next save compares with.
void ChargerFormatEtiquettes() {
  Lexoj31B* f = Screens::get<Lexoj31B>();
  core::Recordset& t = core::TableParametres;
  t.moveFirst();
  f->FeuilleLue.clear();
  for (const ChampFormat& c : kChamps) {
    (f->*c.boite)->setText(t.text(QString::fromLatin1(c.champ)));
    f->FeuilleLue << (f->*c.boite)->text();
  }
}

// Each ChampEdite carries the field name, its text in FeuilleLue, its text in the box and the
// group "feuille"; Fusionner checks them against the row as read again inside the transaction.
bool SauverFormatEtiquettes() {
  Lexoj31B* f = Screens::get<Lexoj31B>();
  const QString feuille = QStringLiteral("feuille");
  std::vector<platform::db::ChampEdite> champs;
  for (qsizetype i = 0; i < qsizetype(std::size(kChamps)); ++i)
    champs.push_back({QString::fromLatin1(kChamps[i].champ), f->FeuilleLue.value(i), (f->*kChamps[i].boite)->text(),
                      feuille});
  core::Recordset& t = core::TableParametres;
  QStringList fichier;  // the sheet the row holds
  bool refuse = false;
  {
    platform::db::Transaction ecriture(core::db());
    t.moveFirst();
    const platform::db::Fusion fusion = platform::db::Fusionner(champs, t);
    // The row's values are collected whether or not the merge refuses, so they are at hand to put
    // in the boxes after the transaction.
    for (const ChampFormat& c : kChamps) fichier << t.str(QString::fromLatin1(c.champ));
    refuse = fusion.refuse();
    if (!refuse) {
      // An empty aEcrire means nothing to write; the transaction is still committed.
      if (!fusion.aEcrire.isEmpty()) {
        // One update of the settings row, whichever options are ticked.
        t.edit();
        // All eight fields are written from the boxes, not only the changed ones, so the row
        // always holds one whole sheet.
        for (const ChampFormat& c : kChamps) t.setField(QString::fromLatin1(c.champ), (f->*c.boite)->text());
        t.update();
      }
      ecriture.commit();
    }
  }
  // The message waits for the user with no transaction open.
  if (refuse) {
    // The other desk's sheet goes into the boxes and counts as read: a second OK keeps it.
    for (qsizetype i = 0; i < qsizetype(std::size(kChamps)); ++i) (f->*kChamps[i].boite)->setText(fichier.at(i));
    // The other desk's sheet becomes the baseline, so a second OK with unchanged boxes writes
    // nothing and passes.
    f->FeuilleLue = fichier;
    core::SignalerModifieAilleurs({FrEn(QStringLiteral("Format des étiquettes"), QStringLiteral("Labels format"))});
    return false;
  }
  // After a save the boxes become the new baseline, so a later OK with no change writes nothing.
  f->FeuilleLue.clear();
  for (const ChampFormat& c : kChamps) f->FeuilleLue << (f->*c.boite)->text();
  return true;
}

}  // namespace printing
