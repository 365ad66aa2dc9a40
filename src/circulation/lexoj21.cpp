/*
 * The transaction desk's window: it builds its controls, labels them in the edition's language,
 * and sends each entry of its two fields to the member, return and loan lookups. Enter, the Entrée
 * buttons or a pasted carriage return all reach traiterSaisie, which runs validerPremierChamp or
 * validerChampDocument with errors trapped, then clears both fields. The first field is used while
 * no member is open: a card or name opens a member, and a document code or title is returned. Once
 * a member is open, the document field lends to them. The steps share CodeBarreSaisi, NomSaisi,
 * CleNomSaisi, NoLivreCourant, ContexteChoix, NoAdherentOuvert and the loan counters, and
 * EtatInactif and EtatAdherentOuvert choose which field is enabled.
 */
#include "circulation/lexoj21.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "cataloguing/controls.h"
#include "circulation/lexoj21c.h"
#include "circulation/lexoj21d.h"
#include "circulation/loans.h"
#include "circulation/members_lookup.h"
#include "circulation/status.h"
#include "core/codes.h"
#include "core/comparison_key.h"
#include "core/errors.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/libelle_elide.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/lookups.h"
#include "shell/lexora40.h"

namespace circulation {

using core::FrEn;
using core::Trim;
using platform::ui::Screens;

namespace {

// Blanks the three lines that quote a member, a document or the entry, when an entry leaves
// nothing to show.
void ViderInformations(Lexoj21* d) {
  d->Information1->clear();
  d->Information2->clear();
  d->Information3->clear();
}

// CodeBarreSaisi is padded to the card width, so it is trimmed before it is quoted.
QString TexteCodeBarreMultiple() {
  return FrEn(QStringLiteral("Plusieurs documents pour le code barre "), QStringLiteral("Several documents for that bar code ")) +
         Trim(CodeBarreSaisi);
}

}  // namespace

// The column header (Label2) and the loan list share the system's fixed-width font, so the
// header's spaced titles line up with the columns of each loan line.
Lexoj21::Lexoj21() {
  const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  Label5 = new QLabel;
  Label1 = new QLabel;
  Cb_Adher_Doc = new QLineEdit;
  Entree1 = new QPushButton;
  Label6 = new QLabel;
  Cb_Doc = new QLineEdit;
  Entree2 = new QPushButton;
  FinPret = new QPushButton;
  Label3 = new QLabel;
  DureePret2 = new QLineEdit;
  DureePret2->setMaximumWidth(60);
  Label2 = new QLabel;
  Label2->setFont(fixe);
  ListDocuments = new QListWidget;
  ListDocuments->setFont(fixe);
  // The lines that quote a member, a document or what was typed never widen the desk.
  Information1 = new platform::ui::LibelleElide;
  Information2 = new platform::ui::LibelleElide;
  Information3 = new platform::ui::LibelleElide;
  for (QLabel* l : {Information1, Information2, Information3}) l->setFont(fixe);
  Message_erreur = new platform::ui::LibelleElide;
  Command3D1 = new QPushButton;
  Command3D2 = new QPushButton;
  Command3D3 = new QPushButton;
  Command3D4 = new QPushButton;
  Cotis = new QPushButton;
  Command3D6 = new QPushButton;

  // Cb_Adher_Doc and Entree1 span rows 0 and 1, so one field sits beside both labels: a member to
  // lend to (Label5) and a document to return (Label1).
  auto* saisie = new QGridLayout;
  saisie->addWidget(Label5, 0, 0);
  saisie->addWidget(Label1, 1, 0);
  saisie->addWidget(Cb_Adher_Doc, 0, 1, 2, 1);
  saisie->addWidget(Entree1, 0, 2, 2, 1);
  saisie->addWidget(Label6, 2, 0);
  saisie->addWidget(Cb_Doc, 2, 1);
  saisie->addWidget(Entree2, 2, 2);
  saisie->addWidget(FinPret, 2, 3);
  saisie->addWidget(Label3, 0, 3);
  saisie->addWidget(DureePret2, 1, 3);
  auto* boutons = new QHBoxLayout;
  for (QPushButton* b : {Command3D1, Command3D2, Command3D3, Command3D4, Cotis, Command3D6}) boutons->addWidget(b);
  auto* v = new QVBoxLayout(this);
  v->addLayout(saisie);
  v->addWidget(Information1);
  v->addWidget(Information2);
  v->addWidget(Information3);
  v->addWidget(Message_erreur);
  v->addWidget(Label2);
  v->addWidget(ListDocuments, 1);
  v->addLayout(boutons);

  platform::ui::relier(Entree1, &QPushButton::clicked, this, &Lexoj21::Entree1_Click);
  platform::ui::relier(Entree2, &QPushButton::clicked, this, &Lexoj21::Entree2_Click);
  // The scanner's carriage return arrives as the Enter key: it validates as Enter does.
  platform::ui::relier(Cb_Adher_Doc, &QLineEdit::returnPressed, this, &Lexoj21::Entree1_Click);
  platform::ui::relier(Cb_Doc, &QLineEdit::returnPressed, this, &Lexoj21::Entree2_Click);
  platform::ui::relier(Cb_Adher_Doc, &QLineEdit::textChanged, this, &Lexoj21::Cb_Adher_Doc_Change);
  platform::ui::relier(Cb_Doc, &QLineEdit::textChanged, this, &Lexoj21::Cb_Doc_Change);
  platform::ui::relier(FinPret, &QPushButton::clicked, this, &Lexoj21::FinPret_Click);
  platform::ui::relier(DureePret2, &QLineEdit::textChanged, this, &Lexoj21::DureePret2_Change);
  platform::ui::relier(Command3D1, &QPushButton::clicked, this, &Lexoj21::Command3D1_Click);
  platform::ui::relier(Command3D2, &QPushButton::clicked, this, &Lexoj21::Command3D2_Click);
  platform::ui::relier(Command3D3, &QPushButton::clicked, this, &Lexoj21::Command3D3_Click);
  platform::ui::relier(Command3D4, &QPushButton::clicked, this, &Lexoj21::Command3D4_Click);
  platform::ui::relier(Cotis, &QPushButton::clicked, this, &Lexoj21::Cotis_Click);
  platform::ui::relier(Command3D6, &QPushButton::clicked, this, &Lexoj21::Command3D6_Click);
  // The filter catches focus-out on these fields and runs their *_LostFocus handlers (see
  // eventFilter).
  for (QLineEdit* e : {Cb_Adher_Doc, Cb_Doc, DureePret2}) e->installEventFilter(this);
}

// Resets the open member and the four loan counters, then goes idle. The reservation button is
// enabled after EtatInactif, which disables it, so it stays usable while no member is open.
void Lexoj21::Form_Load() {
  setWindowTitle(QStringLiteral("Transactions"));
  Label5->setText(FrEn(QStringLiteral("Prêt => N° ou Nom adhérent"), QStringLiteral("Loan => Member Nbr or Name")));
  Label1->setText(FrEn(QStringLiteral("Retour => N° ou Titre document"), QStringLiteral("Return => Doc. Nbr or Title")));
  Label6->setText(FrEn(QStringLiteral("Prêt : N° ou Titre document"), QStringLiteral("Loan : Doc. Nbr or Title")));
  Label3->setText(FrEn(QStringLiteral("Durée de prêt :"), QStringLiteral("Duration of loan :")));
  Label2->setText(FrEn(
      QStringLiteral("         Titre                                                              Auteur                     Prêté le           Retour le"),
      QStringLiteral("         Title                                                              Author                   Take out the    Return the")));
  Entree1->setText(FrEn(QStringLiteral("Entrée"), QStringLiteral("Enter")));
  Entree2->setText(Entree1->text());
  FinPret->setText(FrEn(QStringLiteral("FIN"), QStringLiteral("END")));
  Command3D1->setText(FrEn(QStringLiteral("Créer Adh"), QStringLiteral("Create Mbr.")));
  Command3D2->setText(FrEn(QStringLiteral("Rech adh"), QStringLiteral("Search Mbr.")));
  Command3D3->setText(FrEn(QStringLiteral("Etat Doc"), QStringLiteral("Doc status")));
  Command3D4->setText(QStringLiteral("Reserv."));
  Cotis->setText(FrEn(QStringLiteral("Cotis."), QStringLiteral("Memb limit")));
  Command3D6->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  DureePret2->setText(core::DureePret1);
  NbPretsLivres = NbPretsDisques = NbPretsVideos = NbPretsCdrom = 0;
  NoAdherentOuvert = 0;
  Cotis->setEnabled(true);
  EtatInactif();
  Command3D4->setEnabled(true);
}

// Idle state: only the first field and its button take input, and the desk is ready for a card or
// a document to return.
void Lexoj21::EtatInactif() {
  for (QWidget* w : {static_cast<QWidget*>(Cb_Adher_Doc), static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label1),
                     static_cast<QWidget*>(Entree1)})
    w->setEnabled(true);
  for (QWidget* w : {static_cast<QWidget*>(Cb_Doc), static_cast<QWidget*>(Label6), static_cast<QWidget*>(Entree2),
                     static_cast<QWidget*>(FinPret), static_cast<QWidget*>(Command3D4)})
    w->setEnabled(false);
  Entree2->setDefault(false);
  Entree1->setDefault(true);
  Cb_Adher_Doc->setFocus();
}

// Member-open state: the first field is locked until FinPret. The document field is emptied,
// enabled and given the focus for the next loan.
void Lexoj21::EtatAdherentOuvert() {
  for (QWidget* w : {static_cast<QWidget*>(Cb_Adher_Doc), static_cast<QWidget*>(Label5), static_cast<QWidget*>(Label1),
                     static_cast<QWidget*>(Entree1)})
    w->setEnabled(false);
  for (QWidget* w : {static_cast<QWidget*>(Cb_Doc), static_cast<QWidget*>(Label6), static_cast<QWidget*>(Entree2),
                     static_cast<QWidget*>(FinPret), static_cast<QWidget*>(Command3D4)})
    w->setEnabled(true);
  Cb_Doc->clear();
  Entree1->setDefault(false);
  Entree2->setDefault(true);
  Cb_Doc->setFocus();
}

// ---- The two fields.

void Lexoj21::Entree1_Click() {
  // An entry in a disabled field is ignored, for example the first field while a member is open.
  if (!Cb_Adher_Doc->isEnabled()) return;
  const QString saisie = Cb_Adher_Doc->text();
  // The text is read before traiterSaisie runs, because traiterSaisie clears the fields
  // afterwards. The lambda runs at once, so capturing by reference is enough.
  traiterSaisie([&] { validerPremierChamp(saisie); });
}

void Lexoj21::Entree2_Click() {
  if (!Cb_Doc->isEnabled()) return;
  const QString saisie = Cb_Doc->text();
  traiterSaisie([&] { validerChampDocument(saisie); });
}

void Lexoj21::traiterSaisie(const std::function<void()>& action) {
  // When the trapped run fails with no member open, the result lines are emptied. When a member is
  // open, their identity and counts lines stay shown.
  if (!core::runTrapped(action) && NoAdherentOuvert == 0) {
    // The error was shown; no line is left to pass for this entry's result.
    Message_erreur->clear();
    ViderInformations(this);
  }
  // An entry is used up whatever came of it (done, refused, not found, failed): a scan never
  // lands after the last one's text. The desk waits for a card, or for the next document of
  // the member it shows.
  Cb_Adher_Doc->clear();
  Cb_Doc->clear();
  (NoAdherentOuvert != 0 ? Cb_Doc : Cb_Adher_Doc)->setFocus();
}

void Lexoj21::Cb_Adher_Doc_Change() { scanner(Cb_Adher_Doc, true); }
void Lexoj21::Cb_Doc_Change() { scanner(Cb_Doc, false); }

// Handles textChanged. Only text holding a carriage return is acted on, and anything after the
// first one is dropped: "12345\r" is read as "12345". The clearing done by traiterSaisie fires
// textChanged again with empty text, which returns at once.
void Lexoj21::scanner(QLineEdit* champ, bool premierChamp) {
  // A pasted carriage return ends the entry as the Enter key does.
  const QString texte = champ->text();
  const qsizetype p = texte.indexOf(QLatin1Char('\r'));
  if (p < 0 || enCours_) return;
  const QString saisie = texte.left(p);
  // enCours_ keeps the setText below, which fires textChanged again, from starting a second entry.
  enCours_ = true;
  champ->setText(saisie);
  enCours_ = false;
  traiterSaisie([&] {
    if (premierChamp) validerPremierChamp(saisie);
    else validerChampDocument(saisie);
  });
}

// A blank entry after trimming does nothing. Bar codes are refused above kLargeurCodeBarre, then
// padded to it. Text of that length or less is tried as a card before it is read as a name. Longer
// text goes straight to the name lookup.
void Lexoj21::validerPremierChamp(const QString& saisie) {
  const QString texte = Trim(saisie);
  if (texte.isEmpty()) return;
  if (EntreeEstCodeBarre(texte)) {
    // The line answers for this entry only: the previous entry's result goes first.
    Message_erreur->clear();
    if (RefuserCodeTropLong(texte, core::kLargeurCodeBarre, QStringLiteral("Code barre trop long : 20 caractères maximum"),
                            QStringLiteral("Bar Code too long : 20 characters maximum")))
      return;
    CodeBarreSaisi = core::Pad(texte, core::kLargeurCodeBarre);
    TraiterCodeBarre();
  } else {
    // The member form takes a card with letters ("A001"): a member holding the text as card
    // is opened before the text is read as a name or a title.
    if (texte.size() <= core::kLargeurCodeBarre) {
      CodeBarreSaisi = core::Pad(texte, core::kLargeurCodeBarre);
      Message_erreur->clear();
      if (AdherentParCarte()) return;
    }
    NomSaisi = texte;
    // The name's comparison key, at width kLargeurCleNom, is what RechercherAdherentsNom matches
    // against in TraiterNom.
    CleNomSaisi = core::CalculerComp(NomSaisi, kLargeurCleNom, 0);
    TraiterNom();
  }
}

void Lexoj21::validerChampDocument(const QString& saisie) {
  // Trimmed first: an entry with a leading blank keeps its last character.
  const QString texte = Trim(saisie);
  if (texte.isEmpty()) return;
  if (EntreeEstCodeBarre(texte)) {
    Message_erreur->clear();
    // Document codes have a smaller limit (kLargeurCodeBarreDocument), but they are padded to the
    // card width like the first field's codes.
    if (RefuserCodeTropLong(texte, core::kLargeurCodeBarreDocument,
                            QStringLiteral("Code barre trop long : 13 caractères maximum"),
                            QStringLiteral("Bar Code too long : max 13 characters")))
      return;
    CodeBarreSaisi = core::Pad(texte, core::kLargeurCodeBarre);
    PretParCodeBarre();
  } else {
    NomSaisi = texte;
    CleNomSaisi = core::CalculerComp(NomSaisi, kLargeurCleNom, 0);
    PretParTitre();
  }
}

void Lexoj21::Cb_Adher_Doc_LostFocus() {
  // Digits only, shorter than the setting's width, never cut: names and long codes stay as typed.
  const QString t = core::CompleterCodeBarre(Cb_Adher_Doc->text(), core::Nbzeraut);
  // The text is reset only when completion changed it, so a field left unchanged fires no
  // textChanged.
  if (t != Cb_Adher_Doc->text()) Cb_Adher_Doc->setText(t);
}

void Lexoj21::Cb_Doc_LostFocus() {
  // Completion in the document field is capped at the document code width.
  const QString t = core::CompleterCodeBarre(Cb_Doc->text(), core::Nbzeraut, core::kLargeurCodeBarreDocument);
  if (t != Cb_Doc->text()) Cb_Doc->setText(t);
}

// ---- Dispatch.

// The documents carrying the bar code typed: with one, it becomes the current document; with
// several, nothing is lent or returned and the line says so.
int Lexoj21::DocumentParCodeBarre() {
  long long numero = 0;
  QString titre, auteur;
  int docs = 0;
  // RechercherCodeBarre returns the match count in docs. NoLivreCourant changes only for exactly
  // one match. With none, the caller writes the not-found line.
  core::RechercherCodeBarre(CodeBarreSaisi, numero, titre, auteur, docs);
  if (docs == 1) NoLivreCourant = numero;
  if (docs > 1) Message_erreur->setText(TexteCodeBarreMultiple());
  return docs;
}

bool Lexoj21::AdherentParCarte() {
  int n = 0;
  // n is the number of members holding the card. With zero, the caller goes on to the document
  // lookups.
  RechercherAdherentCodeBarre(CodeBarreSaisi, n);
  if (n == 1) {
    AfficherAdherentTransaction();
    return true;
  }
  if (n > 1) {
    // A card held by several members: the librarian picks one.
    Lexoj21C* c = Screens::get<Lexoj21C>();
    c->ListeAdherents->clear();
    // The chooser's list is emptied and refilled before it is shown modally, so no earlier choice
    // is left in it.
    RemplirNomsAdherentsChoix(c->ListeAdherents, n);
    Screens::showModal<Lexoj21C>();
    return true;
  }
  return false;
}

void Lexoj21::TraiterCodeBarre() {
  Message_erreur->clear();
  // A card is tried first, so a code held by both a member and a document opens the member, and
  // nothing is returned.
  if (AdherentParCarte()) return;
  const int docs = DocumentParCodeBarre();
  if (docs == 1) {
    EffectuerRetour();
    return;
  }
  // With several documents, DocumentParCodeBarre has already set the message, and the entry ends
  // with no return.
  if (docs > 1) return;
  Message_erreur->setText(FrEn(QStringLiteral("Pas d'adhérent ou de document pour le code barre "),
                               QStringLiteral("No member or document for that bar code ")) +
                          Trim(CodeBarreSaisi));
  Cb_Adher_Doc->clear();
  Cb_Adher_Doc->setFocus();
  ViderInformations(this);
}

void Lexoj21::TraiterNom() {
  Message_erreur->clear();
  // The choosers are emptied only if already loaded, so a search that finds one match or none does
  // not load them.
  if (Screens::isLoaded<Lexoj21C>()) Screens::get<Lexoj21C>()->ListeAdherents->clear();
  if (Screens::isLoaded<Lexoj21D>()) Screens::get<Lexoj21D>()->ListeDocuments->clear();
  enum class Choix { Aucun, Adherent, Titre } choix = Choix::Aucun;
  {
    platform::ui::WaitCursor sablier;
    const QString cle = Trim(CleNomSaisi);
    int n = 0;
    // The trimmed key's own length is passed with it, so the search matches on the typed part of
    // the name only.
    RechercherAdherentsNom(cle, int(cle.size()), n);
    if (n == 1) {
      AfficherAdherentTransaction();
      return;
    }
    if (n > 1) {
      RemplirNomsAdherentsChoix(Screens::get<Lexoj21C>()->ListeAdherents, n);
      choix = Choix::Adherent;
    } else {
      QStringList clesTitre = core::ClesDebutTitre(NomSaisi, 20);
      int titres = 0;
      // A name of apostrophes or blanks only has an empty key, which would list every title.
      clesTitre.removeAll(QString());
      if (!clesTitre.isEmpty()) search::RechercherTitre(clesTitre, titres);
      if (titres == 1) {
        EffectuerRetour();
        return;
      }
      if (titres == 0) {
        Message_erreur->setText(FrEn(QStringLiteral("Pas d'adhérent ou de document pour le nom "),
                                     QStringLiteral("No member or document with this name ")) +
                                Trim(NomSaisi));
        Cb_Adher_Doc->clear();
        Cb_Adher_Doc->setFocus();
        ViderInformations(this);
        return;
      }
      RemplirChoixDocumentTitre(titres);
      // ContexteChoix records which field opened the shared title chooser: kChoixRetour here,
      // kChoixPret in PretParTitre.
      ContexteChoix = kChoixRetour;
      choix = Choix::Titre;
    }
  }
  // The pointer is restored before a chooser comes up.
  if (choix == Choix::Adherent) Screens::showModal<Lexoj21C>();
  else if (choix == Choix::Titre) Screens::showModal<Lexoj21D>();
}

void Lexoj21::PretParCodeBarre() {
  Message_erreur->clear();
  // A single match is lent at once to the open member. With several, the message is already set.
  const int docs = DocumentParCodeBarre();
  if (docs == 1) {
    EffectuerPret();
    return;
  }
  if (docs > 1) return;
  Message_erreur->setText(FrEn(QStringLiteral("Pas de document pour le code barre "),
                               QStringLiteral("No document for that bar code ")) +
                          Trim(CodeBarreSaisi));
  // Only the document field is emptied, and the open member and their lines stay shown.
  Cb_Doc->clear();
  Cb_Doc->setFocus();
}

void Lexoj21::PretParTitre() {
  Message_erreur->clear();
  if (Screens::isLoaded<Lexoj21D>()) Screens::get<Lexoj21D>()->ListeDocuments->clear();
  int titres = 0;
  {
    platform::ui::WaitCursor sablier;
    QStringList clesTitre = core::ClesDebutTitre(NomSaisi, 0);
    // The first title key is kept in CleTitreRecherche before blank keys are dropped.
    CleTitreRecherche = clesTitre.front();
    clesTitre.removeAll(QString());
    if (!clesTitre.isEmpty()) search::RechercherTitre(clesTitre, titres);
    if (titres == 1) {
      EffectuerPret();
      return;
    }
    // Unlike TraiterNom, no title found leaves the information lines alone, because they describe
    // the open member.
    if (titres == 0) {
      Message_erreur->setText(FrEn(QStringLiteral("Pas de document pour le nom "), QStringLiteral("No document with this name ")) +
                              Trim(NomSaisi));
      Cb_Doc->clear();
      return;
    }
    RemplirChoixDocumentTitre(titres);
    ContexteChoix = kChoixPret;
  }
  Screens::showModal<Lexoj21D>();
}

// ---- Buttons.

void Lexoj21::FinPret_Click() {
  // Closes the member: counters, loan list and lines are reset, and the desk goes idle for the
  // next card.
  NoAdherentOuvert = 0;
  Message_erreur->clear();
  ViderInformations(this);
  Cb_Doc->clear();
  ListDocuments->clear();
  NbPretsLivres = NbPretsDisques = NbPretsVideos = NbPretsCdrom = 0;
  Cb_Adher_Doc->clear();
  EtatInactif();
}

void Lexoj21::DureePret2_Change() {
  // Two characters at most, so a loan lasts 99 days at most.
  cataloguing::LimiterLongueur(DureePret2, 2, QStringLiteral("Durée maximale du prêt : 99 jours"),
                               QStringLiteral("Max duration of loan : 99 days"));
}

// The duration typed becomes the shared default, which Form_Load puts back in this field the next
// time the desk opens.
void Lexoj21::DureePret2_LostFocus() { core::DureePret1 = DureePret2->text(); }

void Lexoj21::Command3D1_Click() {
  // The desk is hidden only when a handler is set. Without one, the click does nothing and the
  // desk stays shown.
  if (OuvrirFicheAdherent) {
    hide();
    OuvrirFicheAdherent();
  }
}

void Lexoj21::Command3D2_Click() {
  if (OuvrirRechercheAdherent) {
    hide();
    OuvrirRechercheAdherent();
  }
}

void Lexoj21::Command3D3_Click() {
  if (OuvrirEtatDocument) {
    hide();
    OuvrirEtatDocument();
  }
}

// Unlike the other screens, the reservation screen opens without hiding the desk.
void Lexoj21::Command3D4_Click() {
  ContexteChoix = kChoixReservation;
  // The reservation screen reserves for the current member: the one the desk shows.
  if (NoAdherentOuvert != 0) core::NoAdherentCourant = NoAdherentOuvert;
  if (OuvrirReservation) OuvrirReservation();
}

void Lexoj21::Cotis_Click() {
  if (OuvrirCotisation) {
    hide();
    OuvrirCotisation();
  }
}

void Lexoj21::Command3D6_Click() {
  // The open member is dropped first. Both choosers and the desk itself are unloaded before the
  // main menu is shown, so the next visit starts from a fresh desk.
  NoAdherentOuvert = 0;
  Screens::unload<Lexoj21C>();
  Screens::unload<Lexoj21D>();
  Screens::unload<Lexoj21>();
  Screens::show<shell::Lexora40>();
}

void Lexoj21::closeEvent(QCloseEvent* e) try {
  // The close is ignored and the Retour path runs instead, so closing the window unloads the
  // screens as the button does. The function-try-block stops any exception from escaping the Qt
  // event handler.
  e->ignore();
  Command3D6_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

bool Lexoj21::eventFilter(QObject* o, QEvent* e) try {
  if (e->type() == QEvent::FocusOut) {
    // A message box or another window taking the focus is not the user leaving the field.
    const auto raison = static_cast<QFocusEvent*>(e)->reason();
    if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
      if (o == Cb_Adher_Doc) Cb_Adher_Doc_LostFocus();
      else if (o == Cb_Doc) Cb_Doc_LostFocus();
      else if (o == DureePret2) DureePret2_LostFocus();
    }
  }
  // Returning the base result never consumes the event, so the field still handles its focus
  // change.
  return QWidget::eventFilter(o, e);
} catch (...) { platform::ui::ErreurGestionnaire(); return false; }

}  // namespace circulation
