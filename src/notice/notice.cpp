/*
 * Runs the two notice windows of the current document, NoticeISBD and NoticeUtilisateur, on a
 * shared Notice base. The base supplies the header labels, moves through the search result list
 * with the arrows or slider, and the edit, duplicate, delete, export, image, text and history
 * commands. Form_Load reads the record and calls rafraichir, which fills the header and calls the
 * subclass's formater; aller repeats this for another list position. The shown number is kept in
 * noAffiche_ and copied back into the shared core::NoLivreCourant before commands that read the
 * record. InstallerNotices plugs the show, hide and refresh hooks into cataloguing and search.
 */
#include "notice/notice.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "cataloguing/free_text.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/save.h"
#include "cataloguing/state.h"
#include "cataloguing/transfer.h"
#include "core/codes.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/errors.h"
#include "core/due_date.h"
#include "core/headings.h"
#include "core/other_desk.h"
#include "core/settings.h"
#include "core/text.h"
#include "notice/delete.h"
#include "notice/isbd.h"
#include "notice/lexoj21k.h"
#include "notice/ligne_livre.h"
#include "notice/normal.h"
#include "notice/viewers.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/listehomonymes.h"
#include "search/rechdoc.h"
#include "search/state.h"
#include "shell/lexora40.h"
#include "shell/patiencefrm.h"
#include "shell/state.h"

namespace notice {

using core::FrEn;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::dialogs;
using platform::ui::Icon;
using platform::ui::Screens;
using platform::ui::WaitCursor;

namespace {

QPushButton* bouton() { return new QPushButton; }

QLabel* etiquette() {
  auto* l = new QLabel;
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

// The search screens' way back; a user is never left without a window.
void retourRecherche() {
  // The search screens go back first. When the search origin is not 1 to 3 or has no display set
  // for it, the main menu is shown, so a window stays open.
  core::RetourRecherche();
  const int o = core::OrigineRecherche;
  if (o < 1 || o > 3 || !core::AfficherRechercheOrigine[std::size_t(o)]) Screens::show<shell::Lexora40>();
}

}  // namespace

// ---- Screens

Notice::Notice(const Differences& d) : d_(d) {
  Compteurs = etiquette();
  No_doc = etiquette();
  Proprio = etiquette();
  Disponibilite = etiquette();
  RentreePrevue = etiquette();
  Slider1 = new QSlider(Qt::Horizontal);
  // A page step of 1 makes each page move of the slider a single document.
  Slider1->setPageStep(1);
  for (QPushButton** b : {&Avant, &Apres, &Retour, &RetourListe2, &MenuGeneral, &Duplic, &Supprimer, &Export_not,
                          &Multimedia, &TexteDoc, &Historique})
    *b = bouton();
  Avant->setText(QStringLiteral("<"));
  Apres->setText(QStringLiteral(">"));
  MenuGeneral->setText(QStringLiteral("Menu"));
  Duplic->setText(QStringLiteral("Dupl."));
  Export_not->setText(QStringLiteral("Export"));

  platform::ui::relier(Avant, &QPushButton::clicked, this, &Notice::Avant_Click);
  platform::ui::relier(Apres, &QPushButton::clicked, this, &Notice::Apres_Click);
  platform::ui::relier(Slider1, &QSlider::valueChanged, this, &Notice::Slider1_Change);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Notice::Retour_Click);
  platform::ui::relier(MenuGeneral, &QPushButton::clicked, this, &Notice::MenuGeneral_Click);
  platform::ui::relier(RetourListe2, &QPushButton::clicked, this, &Notice::RetourListe2_Click);
  platform::ui::relier(Duplic, &QPushButton::clicked, this, &Notice::Duplic_Click);
  platform::ui::relier(Supprimer, &QPushButton::clicked, this, &Notice::Supprimer_Click);
  platform::ui::relier(Export_not, &QPushButton::clicked, this, &Notice::Export_not_Click);
  platform::ui::relier(Multimedia, &QPushButton::clicked, this, &Notice::Multimedia_Click);
  platform::ui::relier(TexteDoc, &QPushButton::clicked, this, &Notice::TexteDoc_Click);
  platform::ui::relier(Historique, &QPushButton::clicked, this, &Notice::Historique_Click);
}

// Called once from a subclass constructor with its content and its edit and presentation buttons.
// Lays out the header grid, the content taking the spare height, the slider between the arrows,
// then the command row.
void Notice::disposer(QWidget* contenu, QPushButton* modifier, QPushButton* presentation) {
  auto* v = new QVBoxLayout(this);
  auto* entete = new QGridLayout;
  entete->addWidget(Compteurs, 0, 0);
  entete->addWidget(No_doc, 0, 1);
  entete->addWidget(Proprio, 0, 2);
  entete->addWidget(Disponibilite, 1, 0, 1, 2);
  entete->addWidget(RentreePrevue, 1, 2);
  v->addLayout(entete);
  v->addWidget(contenu, 1);
  auto* deplacement = new QHBoxLayout;
  deplacement->addWidget(Avant);
  deplacement->addWidget(Slider1, 1);
  deplacement->addWidget(Apres);
  v->addLayout(deplacement);
  auto* commandes = new QHBoxLayout;
  for (QPushButton* b : {modifier, Duplic, Supprimer, Export_not, Multimedia, TexteDoc, Historique, presentation,
                         RetourListe2, Retour, MenuGeneral})
    commandes->addWidget(b);
  v->addLayout(commandes);
}

void Notice::Form_Load() {
  WaitCursor sablier;
  platform::db::ReadTransaction lecture(core::db());
  shell::PresentationNormale = d_.presentation;
  // Password state "N" is the restricted mode: edit, delete and duplicate are disabled, and export
  // as well.
  const bool restreint = shell::EtatMotPasse == QLatin1String("N");
  for (QPushButton* b : {boutonModifier(), Supprimer, Duplic}) b->setEnabled(!restreint);
  // No export screen yet: the command waits for one to be registered.
  Export_not->setEnabled(!restreint && bool(search::AfficherExport));

  // The read and the refresh both run inside the read transaction opened above.
  core::LireFicheLivre();
  rafraichir();
  {
    const QSignalBlocker bloque(Slider1);
    // With one document found the slider sits in the middle of 0 to 2, so any move changes its
    // value and Slider1_Change goes back to the search. Signals are blocked so these settings
    // trigger no move.
    if (search::NbLivresTrouves == 1) {
      Slider1->setRange(0, 2);
      Slider1->setValue(1);
    } else {
      Slider1->setRange(1, std::max(1, search::NbLivresTrouves));
      Slider1->setValue(search::PositionListe);
    }
  }

  Multimedia->setText(QStringLiteral("Image"));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  RetourListe2->setText(FrEn(QStringLiteral("Retour à la liste"), QStringLiteral("Back to the list")));
  Supprimer->setText(QStringLiteral("Supp."));
  TexteDoc->setText(FrEn(QStringLiteral("Texte"), QStringLiteral("Text")));
  Historique->setText(QStringLiteral("Hist."));
  boutonModifier()->setText(FrEn(QStringLiteral("Modif."), QStringLiteral("Edit")));
  legendes();
}

void Notice::EcrireCompteurs() {
  Compteurs->setText(core::Str(search::PositionListe) + QStringLiteral("  / ") + core::Str(search::NbLivresTrouves));
}

void Notice::rafraichir() {
  // noAffiche_ keeps the document shown here; the commands below use it rather than the shared
  // core::NoLivreCourant.
  noAffiche_ = core::NoLivreCourant;
  const LigneLivre l = LigneLivre::depuis(core::LivreCourant);
  EcrireCompteurs();
  No_doc->setText(core::Str(noAffiche_));
  Proprio->setText(l.texte(QStringLiteral("Don")));
  // Cleared first so no text from the previous document stays when they are not set again.
  RentreePrevue->clear();
  Disponibilite->clear();

  formater();

  QString media, section, disponibilite;
  AfficherFondsEtDispo(media, section, disponibilite);
  // The section given by AfficherFondsEtDispo is not shown on this screen.
  Disponibilite->setText(media + QLatin1Char(' ') + disponibilite);

  // Only a document on loan with a loan date has a due date.
  if (l.texte(QStringLiteral("dispo")) == core::kDispoPrete) {
    QDateTime pret, retour;
    core::CalculerDateRetour(pret, retour);
    // Shown day first in French and month first in English.
    if (retour.isValid())
      RentreePrevue->setText(core::Francais()
                                 ? QStringLiteral("Rentrée prévue le : ") + retour.toString(QStringLiteral("dd/MM/yy"))
                                 : QStringLiteral("Previous return the : ") + retour.toString(QStringLiteral("MM/dd/yy")));
  }
  // The image command needs an Image1 name; the text command needs a positive number and an
  // existing free-text file.
  Multimedia->setEnabled(!core::Trim(l.texte(QStringLiteral("Image1"))).isEmpty());
  TexteDoc->setEnabled(noAffiche_ > 0 && QFileInfo::exists(cataloguing::NomFichierTexteLibre(noAffiche_)));
}

void Notice::decharger() {
  // Each screen unloads its own type, chosen by its presentation value, where 0 is the ISBD
  // screen.
  if (d_.presentation == 0) Screens::unload<NoticeISBD>();
  else Screens::unload<NoticeUtilisateur>();
}

void Notice::quitterVersRecherche() {
  // Going back before unloading keeps a window open at every moment.
  retourRecherche();
  decharger();
}

void Notice::aller(int position) {
  cataloguing::ContexteChoix = 0;
  const int n = search::NbLivresTrouves;
  // A list of at most one document, or a position outside 1 to the smaller of the count and the
  // list capacity, leaves for the search. For example, "<" on the first document calls aller(0)
  // and returns there.
  if (n <= 1 || position < 1 || position > std::min(n, search::kCapaciteListeNoLivres)) {
    quitterVersRecherche();
    return;
  }
  search::PositionListe = position;
  // The list holds document numbers as text, indexed by position from 1.
  core::NoLivreCourant = search::ListeNoLivres[std::size_t(position)].toLongLong();
  {
    // Following the list from code is not a move of the slider.
    const QSignalBlocker bloque(Slider1);
    // Moving the slider with signals blocked keeps Slider1_Change from calling aller again.
    Slider1->setValue(position);
  }
  // A fresh read transaction, since Form_Load's has ended.
  platform::db::ReadTransaction lecture(core::db());
  core::LireFicheLivre();
  rafraichir();
}

void Notice::Avant_Click() {
  WaitCursor sablier;
  aller(search::PositionListe - 1);
}

void Notice::Apres_Click() {
  WaitCursor sablier;
  aller(search::PositionListe + 1);
}

void Notice::Slider1_Change() {
  WaitCursor sablier;
  // With one document any move ends in aller(0), which goes back to the search.
  if (search::NbLivresTrouves == 1) aller(0);
  else aller(Slider1->value());
}

void Notice::Retour_Click() {
  WaitCursor sablier;
  quitterVersRecherche();
}

void Notice::MenuGeneral_Click() {
  decharger();
  Screens::unload<search::Rechdoc>();
  Screens::unload<search::ListeHomonymes>();
  Screens::show<shell::Lexora40>();
}

void Notice::RetourListe2_Click() {
  WaitCursor sablier;
  decharger();
  // A single document came without a list, so going back leads to the search; otherwise the list
  // reopens on the current position.
  if (search::NbLivresTrouves == 1) {
    retourRecherche();
    return;
  }
  auto* liste = Screens::get<search::ListeHomonymes>();
  liste->SelectionnerLigne(search::PositionListe);
  Screens::show<search::ListeHomonymes>();
}

void Notice::changerPresentation() {
  WaitCursor sablier;
  // The number is put back in core::NoLivreCourant before this screen goes, so the other
  // presentation starts on the same document.
  core::NoLivreCourant = noAffiche_;
  decharger();
  montrerAutrePresentation();
}

void Notice::modifier() {
  core::NoLivreCourant = noAffiche_;
  // A document deleted at another desk has nothing to edit: said as the editor's save says it.
  int trouve = 0;
  // runTrapped returns false when the read failed and was handled; a result of 0 means the record
  // no longer exists.
  if (!core::runTrapped([&] { trouve = core::LireFicheLivre(); })) return;
  if (trouve == 0) {
    dialogs().beep();
    core::SignalerSupprimeAilleurs(QStringLiteral("Ce document"), QStringLiteral("This document"));
    return;
  }
  WaitCursor sablier;
  hide();
  shell::ModeDocument = QStringLiteral("M");
  // The editor is given this screen's context, and its earlier screens are closed before Lexoj11
  // is shown.
  cataloguing::ContexteChoix = d_.contexteEditeur;
  cataloguing::FermerEcransEditeur();
  Screens::show<cataloguing::Lexoj11>();
}

void Notice::Duplic_Click() {
  dialogs().beep();
  dialogs().beep();
  if (dialogs().message(FrEn(QStringLiteral("Vous voulez réellement dupliquer le document"),
                             QStringLiteral("Do you really want to copy the document")),
                        Icon::Question, Buttons::OkCancel, core::TitreMessages) != Answer::Ok)
    return;
  // Copied into a local before the save: a successful save unloads this screen, and after that
  // neither d_ nor any member may be used.
  const int contexte = d_.contexteEditeur;
  cataloguing::ContexteChoix = contexte;
  // The save reads the document it copies inside its write.
  core::NoLivreCourant = noAffiche_;
  bool enregistre = false;
  {
    // The wait window lives only for the save, so it is gone before the result message.
    const shell::Patience patience(
        FrEn(QStringLiteral("    Duplication en cours"), QStringLiteral("    Running Copy")));
    cataloguing::Duplication = QStringLiteral("O");
    shell::ModeDocument = QStringLiteral("C");
    // A successful save unloads this screen and shows the copy's notice: from here on only
    // that notice is touched.
    enregistre = cataloguing::EnregistrerDocument();
  }
  if (!enregistre) return;
  cataloguing::NoLivreTexte = cataloguing::NoLivreCreeTexte;
  dialogs().message(FrEn(QStringLiteral("Document dupliqué avec numéro "),
                         QStringLiteral("Document copied at inside number ")) +
                        cataloguing::NoLivreTexte,
                    Icon::Information, Buttons::Ok, core::TitreMessages);
  // Only the normal-layout screen's counters are rewritten, and only when that screen is loaded.
  if (contexte == 2 && Screens::isLoaded<NoticeUtilisateur>()) Screens::get<NoticeUtilisateur>()->EcrireCompteurs();
}

void Notice::Supprimer_Click() {
  // A document out on loan is refused before the question, and again at the deletion.
  RefusSuppression refus = RefusSuppression::Aucun;
  // A failed check is handled by runTrapped and stops here; any refusal is reported without asking
  // the question.
  if (!core::runTrapped([&] { refus = RefusSuppressionDocument(noAffiche_); })) return;
  if (refus != RefusSuppression::Aucun) {
    SignalerRefusSuppression(refus);
    return;
  }
  dialogs().beep();
  dialogs().beep();
  if (dialogs().message(FrEn(QStringLiteral("Vous voulez réellement supprimer le document"),
                             QStringLiteral("Do you really want to suppress the document")),
                        Icon::Question, Buttons::OkCancel, core::TitreMessages) != Answer::Ok)
    return;
  SupprimerDocument(noAffiche_, true);
}

void Notice::Export_not_Click() {
  if (!search::AfficherExport) return;
  WaitCursor sablier;
  search::OrigineExport = QString::fromLatin1(d_.origineExport);
  hide();
  // The QPointer lets the export's callback show this notice again only if the screen still exists
  // when the export ends.
  QPointer<Notice> ecran(this);
  search::AfficherExport({search::DemandeExport::Portee::Document, noAffiche_, [ecran] {
                            if (ecran) ecran->show();
                          }});
}

void Notice::Multimedia_Click() {
  WaitCursor sablier;
  core::NoLivreCourant = noAffiche_;
  // Reread so core::Image1Courante belongs to this document.
  core::LireFicheLivre();
  // Pictures under the data directory are stored by their name there.
  const QString fichier = cataloguing::CheminImageDocument(core::Image1Courante);
  QImage image;
  if (!ChargerImage(fichier, image)) return;  // told; the notice stays
  cataloguing::ContexteChoix = d_.contexteImage;
  hide();
  Couverture* c = Screens::get<Couverture>();
  c->MontrerImage(image);
  Screens::show<Couverture>();
  // The cover window takes the notice title left by the last formatting.
  c->setWindowTitle(TitreNotice);
}

void Notice::TexteDoc_Click() {
  frmEditeur2* viewer = Screens::get<frmEditeur2>();
  // A text that fails to load unloads the viewer again, so no empty viewer stays loaded.
  if (!ChargerTexteLibre(cataloguing::NomFichierTexteLibre(noAffiche_), *viewer->txtEdit->document())) {
    Screens::unload<frmEditeur2>();
    return;
  }
  Screens::showModal<frmEditeur2>();
}

void Notice::Historique_Click() {
  core::NoLivreCourant = noAffiche_;
  // The history is shown with this document as the current record.
  core::LireFicheLivre();
  MontrerHistoriqueDocument(noAffiche_);
}

void Notice::closeEvent(QCloseEvent* e) try {
  // Closing the window through its frame is going back to the search.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

NoticeISBD::NoticeISBD() : Notice({1, 30, "2", 0}) {
  auto* carte = new QWidget;
  auto* g = new QGridLayout(carte);
  // Call numbers, holdings and storage place stack in a column spanning the three rows. The three
  // ISBD labels wrap and take the spare width.
  for (QLabel** l : {&Cote1, &Cote2, &Cote3, &Fonds, &Lieustock, &ISBD1, &ISBD2, &ISBD3}) *l = etiquette();
  for (QLabel* l : {ISBD1, ISBD2, ISBD3}) l->setWordWrap(true);
  auto* cotes = new QVBoxLayout;
  for (QLabel* l : {Cote1, Cote2, Cote3, Fonds, Lieustock}) cotes->addWidget(l);
  cotes->addStretch();
  g->addLayout(cotes, 0, 0, 3, 1);
  g->addWidget(ISBD1, 0, 1);
  g->addWidget(ISBD2, 1, 1);
  g->addWidget(ISBD3, 2, 1);
  g->setColumnStretch(1, 1);
  Modifier = bouton();
  PresentationUtil = bouton();
  platform::ui::relier(Modifier, &QPushButton::clicked, this, &NoticeISBD::Modifier_Click);
  platform::ui::relier(PresentationUtil, &QPushButton::clicked, this, &NoticeISBD::PresentationUtil_Click);
  disposer(carte, Modifier, PresentationUtil);
}

void NoticeISBD::formater() { FormaterNoticeISBD(); }

void NoticeISBD::legendes() {
  setWindowTitle(FrEn(QStringLiteral("Présentation document au format bibliothèque"),
                      QStringLiteral("ISBD format document presentation")));
  PresentationUtil->setText(FrEn(QStringLiteral("Autre Prés"), QStringLiteral("other Pres")));
}

void NoticeISBD::montrerAutrePresentation() { Screens::show<NoticeUtilisateur>(); }

NoticeUtilisateur::NoticeUtilisateur() : Notice({2, 31, "3", 1}) {
  Grille1 = new QTableWidget(0, 2);
  Grille1->horizontalHeader()->hide();
  Grille1->verticalHeader()->hide();
  Grille1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Contiguous selection fits the block of rows FormaterNoticeNormale selects.
  Grille1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  Modif = bouton();
  AutrePresentation = bouton();
  platform::ui::relier(Modif, &QPushButton::clicked, this, &NoticeUtilisateur::Modif_Click);
  platform::ui::relier(AutrePresentation, &QPushButton::clicked, this, &NoticeUtilisateur::AutrePresentation_Click);
  disposer(Grille1, Modif, AutrePresentation);
}

void NoticeUtilisateur::formater() { FormaterNoticeNormale(); }

void NoticeUtilisateur::legendes() {
  setWindowTitle(FrEn(QStringLiteral("Présentation document au format normal"),
                      QStringLiteral("Normal format document presentation")));
  AutrePresentation->setText(FrEn(QStringLiteral("Autre Prés"), QStringLiteral("other Pres")));
}

void NoticeUtilisateur::montrerAutrePresentation() { Screens::show<NoticeISBD>(); }

// ---- Holdings and availability

namespace {

// Label of a user-defined support: characters 2 to 31 of the first loaded table entry whose first
// character equals the support's. Empty when none matches or `support` is empty.
QString libelleSupportUtilisateur(const QString& support) {
  core::ChargerSupports();
  for (int i = 1; i <= core::NbSupportsCharges; ++i) {
    const QString& e = core::TableSupports[std::size_t(i)];
    if (!e.isEmpty() && !support.isEmpty() && e.at(0) == support.at(0)) return e.mid(2, 30);
  }
  return {};
}

// Medium label from the first character of the holdings class. Lower-case d, v and c give the same
// label as upper case. 'Z' reads the user support table, and any other letter gives an empty text.
QString libelleMedia(QChar fonds, const QString& support, bool fr) {
  switch (fonds.unicode()) {
    case u'A':
    case u'J':
      return fr ? QStringLiteral("Livre") : QStringLiteral("Book");
    case u'D':
    case u'd':
      return fr ? QStringLiteral("Disque") : QStringLiteral("Disc");
    case u'V':
    case u'v':
      return QStringLiteral("Video");
    case u'C':
    case u'c':
      return QStringLiteral("CD-ROM");
    case u'Z':
      return libelleSupportUtilisateur(support);
    case u' ': {
      // A blank holdings class (no section chosen) says nothing of the medium: read it.
      const QChar s = Car(support, 0);
      // The recursive call always passes a non-blank letter, so it goes one level only. For
      // example, a blank class with support "D" gives the disc label.
      if (s == QLatin1Char('D') || s == QLatin1Char('V') || s == QLatin1Char('C')) return libelleMedia(s, support, fr);
      if (core::EstLivre(support) || s == QLatin1Char(' ')) return libelleMedia(QLatin1Char('A'), support, fr);
      return libelleSupportUtilisateur(support);
    }
    default:
      return {};
  }
}

// Availability from the first character of dispo: '4' and '5' both read as reserved, and anything
// outside '1' to '8' gives an empty text.
QString texteDispo(const QString& dispo, bool fr) {
  switch (Car(dispo, 0).unicode()) {
    case u'1': return fr ? QStringLiteral("Disponible") : QStringLiteral("Available");
    case u'2': return fr ? QStringLiteral("Sorti") : QStringLiteral("Out");
    case u'3': return fr ? QStringLiteral("Interdit de sortie") : QStringLiteral("No take out");
    case u'4':
    case u'5': return fr ? QStringLiteral("Réservé") : QStringLiteral("Reserved");
    case u'6': return fr ? QStringLiteral("B.C.P. Disponible") : QStringLiteral("Available");
    case u'7': return fr ? QStringLiteral("En restauration") : QStringLiteral("In restoration");
    case u'8': return fr ? QStringLiteral("En commande") : QStringLiteral("In purchase");
    default: return {};
  }
}

}  // namespace

void AfficherFondsEtDispo(QString& media, QString& section, QString& disponibilite) {
  // Reads core::LivreCourant, so the record must have been read before this call.
  const LigneLivre l = LigneLivre::depuis(core::LivreCourant);
  const bool fr = core::Francais();
  const QString fonds = l.texte(QStringLiteral("Fonds"));
  const QChar f = Car(fonds, 0);
  media = libelleMedia(f, l.texte(QStringLiteral("support")), fr);
  // Youth when the class is 'J', a lower-case d, v or c, or 'Z' with a Section that
  // core::EstJeunesse accepts; every other class counts as adult.
  const bool jeune = f == QLatin1Char('J') || f == QLatin1Char('d') || f == QLatin1Char('v') || f == QLatin1Char('c') ||
                     (f == QLatin1Char('Z') && core::EstJeunesse(l.texte(QStringLiteral("Section"))));
  section = jeune ? FrEn(QStringLiteral("Jeune"), QStringLiteral("Children")) : FrEn(QStringLiteral("Adulte"), QStringLiteral("Adult"));
  disponibilite = texteDispo(l.texte(QStringLiteral("dispo")), fr);
}

// ---- Hooks

void MontrerNotice(int contexte) {
  // Context 2 is the normal layout; any other value shows the ISBD screen.
  if (contexte == 2) Screens::show<NoticeUtilisateur>();
  else Screens::show<NoticeISBD>();
}

void RafraichirNotice(int contexte) {
  // Both presentations are unloaded first, so the one shown is not an earlier instance still on
  // another document.
  Screens::unload<NoticeISBD>();
  Screens::unload<NoticeUtilisateur>();
  MontrerNotice(contexte);
}

void CacherNotice(int contexte) {
  if (contexte == 2) Screens::hide<NoticeUtilisateur>();
  else Screens::hide<NoticeISBD>();
}

void InstallerNotices() {
  cataloguing::AfficherNoticeDocument = RafraichirNotice;
  cataloguing::MontrerNoticeOrigine = MontrerNotice;
  cataloguing::CacherNoticeOrigine = CacherNotice;
  // A search opens its notice afresh, on the document it chose.
  search::AfficherNotice[0] = [] { RafraichirNotice(1); };
  search::AfficherNotice[1] = [] { RafraichirNotice(2); };
}

}  // namespace notice
