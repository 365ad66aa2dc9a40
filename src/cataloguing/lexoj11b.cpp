/*
 * Builds and captions the editor's disc and video page, on the same pattern as the book page. The
 * constructor creates the page's own boxes (Dewey, loan duration, kind of release, speed), passes
 * them with the inherited boxes to disposer, wires the Dewey box to the base class's handlers,
 * sets the limits and records the initial state last. Form_Load refills the kind-of-release list
 * in the current language, loads the places and sets every caption.
 */
#include "cataloguing/lexoj11b.h"

#include "core/settings.h"
#include "platform/ui/piege.h"

namespace cataloguing {

// Page::Disque marks this as the disc page of the shared base.
Lexoj11B::Lexoj11B() : PageComplement(Page::Disque) {
  Dewey2 = deweyBox();
  Duree_Pret = new QLineEdit(this);
  TypeDisque = new ListeDeroulante(this);
  Vitesse = new QLineEdit(this);

  // The empty frame list means this page has no radio groups. Captions differ from the book page:
  // Label9 is Dewey, Label11 Etat, Label1 TypeDisque and Label8 Vitesse.
  disposer({{Label2, CodeBarre},       {Label6, ISBN},
            {Label14, Cote},           {Label12, CoteNo3},
            {Label5, CodeGenre},       {Label9, Dewey2},
            {Label17, Localisation},   {Label11, Etat},
            {Label4, LieuPublication}, {Label13, LieuPublication2},
            {Label3, DatePublication}, {Label1, TypeDisque},
            {Label8, Vitesse},         {Etiquette1, NbrePages},
            {Etiquette2, Format},      {Label15, Prix},
            {Label10, Notes},          {Label7, Observations},
            {Label18, No_inventaire},  {Label16, Duree_Pret},
            {Label19, Date_acquis}},
           {});

  platform::ui::relier(Dewey2, &QComboBox::editTextChanged, this, [this] { Dewey2_Change(); });
  platform::ui::relier(Dewey2, &ListeDeroulante::dropDown, this, [this] { Dewey2_DropDown(); });
  platform::ui::relier(Dewey2, &ListeDeroulante::lostFocus, this, [this] { Dewey2_LostFocus(); });

  limiter(CoteNo3, 10, QStringLiteral("Longueur maximum de la cote atteinte"),
          QStringLiteral("Max length of mark reach"));
  // NbrePages holds the total length here (captioned "Durée globale"), so its limit is 4 rather
  // than the book page's 14; CoteNo3 stays at 10 and Vitesse takes 12.
  limiter(NbrePages, 4, QStringLiteral("Longueur maximum du nombre de pages atteinte"),
          QStringLiteral("Max length of number of pages reach"));
  limiter(Vitesse, 12, QStringLiteral("Longueur maximum de la vitesse atteinte"),
          QStringLiteral("Max length of speed reach"));
  memoriserEtatInitial();
}

void Lexoj11B::Form_Load() {
  using core::FrEn;
  // The list is emptied first so that each load does not add its eight lines again, and the
  // language is read anew each time.
  TypeDisque->viderListe();
  // Both language lists have eight lines in the same order.
  TypeDisque->ajouterLignes(
      core::Francais()
          ? QStringList{QStringLiteral("Disque"), QStringLiteral("Disque compact"), QStringLiteral("Bande magnétique"),
                        QStringLiteral("Cassette"), QStringLiteral("Cartouche"),
                        QStringLiteral("Autre enregistrement sonore"), QStringLiteral("Vidéodisque"),
                        QStringLiteral("Vidéocassette")}
          : QStringList{QStringLiteral("Disc"), QStringLiteral("Compact Disc"), QStringLiteral("Magnetic tape"),
                        QStringLiteral("Cassette"), QStringLiteral("Cartridge"), QStringLiteral("Other sound media"),
                        QStringLiteral("Videodisc"), QStringLiteral("Videocassette")});
  chargerLieux();

  setWindowTitle(FrEn(QStringLiteral("Complément d'informations sur le document disque ou video"),
                      QStringLiteral("Disc or Video Document (2)")));
  Command3D1->setText(QStringLiteral("Param."));
  // "OK" in both languages, where the book page has "Retour"/"Back".
  RetourDoc->setText(QStringLiteral("OK"));
  Etiquette1->setText(FrEn(QStringLiteral("Durée globale"), QStringLiteral("Length")));
  Etiquette2->setText(FrEn(QStringLiteral("Nombre d'unités"), QStringLiteral("Number of units")));
  Label1->setText(FrEn(QStringLiteral("Présentation matérielle"), QStringLiteral("Form of release")));
  Label2->setText(FrEn(QStringLiteral("Etiquette d'identification"), QStringLiteral("Identification number")));
  Label3->setText(FrEn(QStringLiteral("Année de publication"), QStringLiteral("Date of publication")));
  Label4->setText(FrEn(QStringLiteral("Lieu de publication"), QStringLiteral("Place of publication")));
  Label5->setText(FrEn(QStringLiteral("Classement(Genre)"), QStringLiteral("Classification")));
  // On this page the ISBN box is captioned as a trademark.
  Label6->setText(FrEn(QStringLiteral("Marque"), QStringLiteral("Trademark")));
  Label7->setText(FrEn(QStringLiteral("Observations"), QStringLiteral("Remarks")));
  Label8->setText(FrEn(QStringLiteral("Vitesse"), QStringLiteral("Speed")));
  Label9->setText(QStringLiteral("Dewey"));
  Label10->setText(FrEn(QStringLiteral("Note sur les titres"), QStringLiteral("Note on titles")));
  Label11->setText(FrEn(QStringLiteral("Etat"), QStringLiteral("Status")));
  Label12->setText(FrEn(QStringLiteral("3ème Cote"), QStringLiteral("3rd mark")));
  Label13->setText(FrEn(QStringLiteral("2éme lieu public."), QStringLiteral("2nd Place public.")));
  Label14->setText(FrEn(QStringLiteral("Cote"), QStringLiteral("Mark")));
  Label15->setText(FrEn(QStringLiteral("Prix"), QStringLiteral("Price")));
  Label16->setText(FrEn(QStringLiteral("Durée Prêt"), QStringLiteral("Duration of loan")));
  Label17->setText(FrEn(QStringLiteral("Localisation (rangement)"), QStringLiteral("Storage place")));
  Label18->setText(FrEn(QStringLiteral("No inventaire"), QStringLiteral("Nb inventory")));
  Label19->setText(FrEn(QStringLiteral("Date acquisition"), QStringLiteral("Purchase Date")));
}

}  // namespace cataloguing
