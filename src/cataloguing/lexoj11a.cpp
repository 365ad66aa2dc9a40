/*
 * Builds and captions the editor's book page. The constructor creates the page's own boxes and the
 * two radio groups, hands them with the boxes inherited from PageComplement to disposer, wires the
 * Dewey box to the base class's Dewey handlers, sets the length limits and only then records the
 * initial state, once every box exists. Form_Load runs on each showing: it loads the places,
 * presets "no illustrations" for a new document and sets every caption in French or English.
 */
#include "cataloguing/lexoj11a.h"

#include <QHBoxLayout>

#include "core/settings.h"
#include "platform/ui/piege.h"
#include "platform/ui/wait_cursor.h"
#include "shell/state.h"

namespace cataloguing {

// Page::Livre tells the shared base that this is the book page rather than the disc page.
Lexoj11A::Lexoj11A() : PageComplement(Page::Livre) {
  // The Dewey box comes from the base class, whose deweyChange, deweyDropDown and deweyLostFocus
  // handle its signals below.
  Dewey1 = deweyBox();
  Duree_pret = new QLineEdit(this);
  MentionEdition = new QLineEdit(this);
  Tome = new QLineEdit(this);
  Frame1 = new QGroupBox(this);
  // Each pair of radio buttons shares a group box as parent, so Qt keeps exactly one of the pair
  // checked within its frame.
  Illustrations_oui = new QRadioButton(Frame1);
  Illustrations_non = new QRadioButton(Frame1);
  auto* illustrations = new QHBoxLayout(Frame1);
  illustrations->addWidget(Illustrations_non);
  illustrations->addWidget(Illustrations_oui);
  Frame2 = new QGroupBox(this);
  Propriete_Bib = new QRadioButton(Frame2);
  Propriete_autre = new QRadioButton(Frame2);
  // Don sits in the owner frame beside "Other", where the other owner is typed.
  Don = new QLineEdit(Frame2);
  auto* proprietaire = new QHBoxLayout(Frame2);
  proprietaire->addWidget(Propriete_Bib);
  proprietaire->addWidget(Propriete_autre);
  proprietaire->addWidget(Don);

  // Caption numbers do not follow screen order: Label1 captions MentionEdition and Label8 the
  // Dewey box; the texts are set in Form_Load.
  disposer({{Label2, CodeBarre},       {Label6, ISBN},
            {Label14, Cote},           {Label12, CoteNo3},
            {Label5, CodeGenre},       {Label8, Dewey1},
            {Label17, Localisation},   {Label9, Etat},
            {Label4, LieuPublication}, {Label11, LieuPublication2},
            {Label3, DatePublication}, {Label1, MentionEdition},
            {Label19, Tome},           {Etiquette1, NbrePages},
            {Etiquette2, Format},      {Label15, Prix},
            {Label10, Notes},          {Label7, Observations},
            {Label16, No_inventaire},  {Label13, Duree_pret},
            {Label18, Date_acquis}},
           {Frame1, Frame2});

  platform::ui::relier(Dewey1, &QComboBox::editTextChanged, this, [this] { Dewey1_Change(); });
  platform::ui::relier(Dewey1, &ListeDeroulante::dropDown, this, [this] { Dewey1_DropDown(); });
  platform::ui::relier(Dewey1, &ListeDeroulante::lostFocus, this, [this] { Dewey1_LostFocus(); });

  // Limits: third call number 10 characters, pages 14, edition statement 2, volume 10.
  limiter(CoteNo3, 10, QStringLiteral("Longueur maximum de la 3ème cote atteinte"),
          QStringLiteral("Max length of 3rd mark reach"));
  limiter(NbrePages, 14, QStringLiteral("Longueur maximum du nombre de pages atteinte"),
          QStringLiteral("Max length of number of pages reach"));
  limiter(MentionEdition, 2, QStringLiteral("Longueur maximum de la mention atteinte"),
          QStringLiteral("Max length of edition status reach"));
  limiter(Tome, 10, QStringLiteral("Longueur maximum du Tome atteinte"), QStringLiteral("Max length of serie reach"));
  memoriserEtatInitial();
}

void Lexoj11A::Form_Load() {
  using core::FrEn;
  // The wait cursor stays on for the whole of Form_Load and goes when attente leaves scope.
  platform::ui::WaitCursor attente;
  chargerLieux();
  // Only a created document gets the default; in mode "M" the buttons are left as they stand.
  if (shell::ModeDocument == QLatin1String("C")) Illustrations_non->setChecked(true);

  // FrEn gives the French or English text, read again on every load.
  setWindowTitle(
      FrEn(QStringLiteral("Compléments d'informations sur le document Livre"), QStringLiteral("Book Document (2)")));
  Command3D1->setText(QStringLiteral("Param."));
  // The book page's return button reads "Retour"/"Back"; the disc page's reads "OK".
  RetourDoc->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  Etiquette1->setText(FrEn(QStringLiteral("Nombre de pages"), QStringLiteral("Number of pages")));
  Etiquette2->setText(FrEn(QStringLiteral("Format du document"), QStringLiteral("Dimensions")));
  Label1->setText(FrEn(QStringLiteral("Mention d'édition"), QStringLiteral("Edition statement")));
  Label2->setText(FrEn(QStringLiteral("Etiquette d'identification"), QStringLiteral("Identification number")));
  Label3->setText(FrEn(QStringLiteral("Année de publication"), QStringLiteral("Date of  publication")));
  Label4->setText(FrEn(QStringLiteral("Lieu de publication"), QStringLiteral("Place of publication")));
  Label5->setText(FrEn(QStringLiteral("Classement (Genre)"), QStringLiteral("Classification")));
  Label6->setText(QStringLiteral("ISBN"));
  Label7->setText(FrEn(QStringLiteral("Observations"), QStringLiteral("Remarks")));
  Label8->setText(QStringLiteral("Dewey"));
  Label9->setText(FrEn(QStringLiteral("Etat"), QStringLiteral("Status")));
  Label10->setText(FrEn(QStringLiteral("Notes sur les titres"), QStringLiteral("Notes on titles")));
  Label11->setText(FrEn(QStringLiteral("2ème lieu public."), QStringLiteral("2nd place of public.")));
  Label12->setText(FrEn(QStringLiteral("3ème Cote"), QStringLiteral("3rd mark")));
  Label13->setText(FrEn(QStringLiteral("Durée Prêt"), QStringLiteral("Duration of loan")));
  Label14->setText(FrEn(QStringLiteral("Cote"), QStringLiteral("Mark")));
  Label15->setText(FrEn(QStringLiteral("Prix"), QStringLiteral("Price")));
  Label16->setText(FrEn(QStringLiteral("No inventaire"), QStringLiteral("Inventory no")));
  Label17->setText(FrEn(QStringLiteral("Localisation (rangement)"), QStringLiteral("Stock place ")));
  Label18->setText(FrEn(QStringLiteral("Date Acquisition"), QStringLiteral("Purchase date")));
  Label19->setText(FrEn(QStringLiteral("Tome"), QStringLiteral("Serie")));
  Frame1->setTitle(QStringLiteral("Illustrations ?"));
  Illustrations_non->setText(FrEn(QStringLiteral("Non"), QStringLiteral("No")));
  Illustrations_oui->setText(FrEn(QStringLiteral("Oui"), QStringLiteral("Yes")));
  Frame2->setTitle(FrEn(QStringLiteral("Appartient à ?"), QStringLiteral("Owner ?")));
  Propriete_Bib->setText(FrEn(QStringLiteral("A vous même"), QStringLiteral("You")));
  Propriete_autre->setText(FrEn(QStringLiteral("Autre :"), QStringLiteral("Other :")));
}

}  // namespace cataloguing
