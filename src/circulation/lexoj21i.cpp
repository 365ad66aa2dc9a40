/*
 * Reservation dialog for one member fixed at load: the desk's open member, else the current one,
 * shown by identity or by a no-member line. OK_Click takes either a bar code or a title. A bar
 * code only finds the document and shows its reservation queue; a title fills the title chooser in
 * reservation mode and opens it modally. ReserverChoisi reserves document NoLivreCourant for that
 * member, then shows the outcome and the document's queue.
 */
#include "circulation/lexoj21i.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "circulation/lexoj21.h"
#include "circulation/lexoj21d.h"
#include "circulation/members_lookup.h"
#include "circulation/reservations.h"
#include "circulation/state.h"
#include "circulation/status.h"
#include "core/comparison_key.h"
#include "core/errors.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/ui/libelle_elide.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "platform/ui/wait_cursor.h"
#include "search/lookups.h"

namespace circulation {

using core::FrEn;
using core::Trim;
using platform::ui::Screens;

Lexoj21I::Lexoj21I() {
  Codebarre = new QLineEdit;
  OK = new QPushButton;
  Retour = new QPushButton;
  Label1 = new QLabel;
  Label2 = new QLabel;
  // The document's title and what was typed, cut to the window.
  Message = new platform::ui::LibelleElide;
  Message_erreur = new platform::ui::LibelleElide;
  List1 = new QListWidget;
  // A fixed-width font keeps the list's padded columns aligned.
  List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  auto* v = new QVBoxLayout(this);
  v->addWidget(Label2);
  auto* saisie = new QHBoxLayout;
  saisie->addWidget(Label1);
  saisie->addWidget(Codebarre, 1);
  saisie->addWidget(OK);
  v->addLayout(saisie);
  v->addWidget(Message);
  v->addWidget(Message_erreur);
  v->addWidget(List1, 1);
  v->addWidget(Retour, 0, Qt::AlignRight);
  // The scanner's carriage return arrives as the Enter key, which the dialog gives to its
  // default button: the entry box must not run the look-up a second time.
  OK->setDefault(true);
  platform::ui::relier(OK, &QPushButton::clicked, this, &Lexoj21I::OK_Click);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Lexoj21I::Retour_Click);
}

void Lexoj21I::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Réservation"), QStringLiteral("Reservation")));
  OK->setText(FrEn(QStringLiteral("Entrée"), QStringLiteral("Enter")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
  Label1->setText(FrEn(QStringLiteral("N° ou Titre document"), QStringLiteral("Doc. (Nbr or Title)")));
  // The previous load's queue is cleared.
  List1->clear();
  // The reservations are for the member open at the desk, else the current member; the
  // screen keeps that member whatever later look-ups do to the current one.
  const long long membre = NoAdherentOuvert != 0 ? NoAdherentOuvert : core::NoAdherentCourant;
  // Reset first: a member whose identity cannot be formatted leaves the screen with no member, so
  // OK then does nothing.
  adherent_ = 0;
  QString identite;
  if (membre != 0) {
    // Made current so that FormaterIdentiteAdherent formats this member.
    core::NoAdherentCourant = membre;
    if (FormaterIdentiteAdherent(identite)) adherent_ = membre;
  }
  Label2->setText(adherent_ != 0 ? identite
                                 : FrEn(QStringLiteral("Pas d'adhérent pour la réservation !"),
                                        QStringLiteral("No member for the reservation !")));
}

void Lexoj21I::OK_Click() {
  // Without a member nothing is looked up; Label2 already says why.
  if (adherent_ == 0) return;
  const QString entree = Trim(Codebarre->text());
  if (entree.isEmpty()) return;
  if (EntreeEstCodeBarre(entree)) {
    // An overlong code is refused before any look-up.
    if (RefuserCodeBarreTropLong(entree)) return;
    Message->clear();
    core::runTrapped([&] {
      long long numero = 0;
      QString titre, auteur;
      int count = 0;
      // The search gets the code padded to 20 characters.
      core::RechercherCodeBarre(core::Pad(entree, 20), numero, titre, auteur, count);
      if (count > 0) {
        // A bar code never reserves: it only selects the document whose queue is shown.
        core::NoLivreCourant = numero;
        AfficherReservationsDocument();
      } else {
        Message->setText(FrEn(QStringLiteral("Pas de document pour le code barre "),
                              QStringLiteral("No document with this bar code ")) +
                         Trim(core::CodeBarreSaisi));
        Codebarre->clear();
      }
    });
    return;
  }
  NomSaisi = entree;
  Message->clear();
  core::runTrapped([&] {
    platform::ui::WaitCursor sablier;
    // The chooser's list is emptied before a new title look-up so that earlier titles do not stay
    // in it.
    if (Screens::isLoaded<Lexoj21D>()) Screens::get<Lexoj21D>()->ListeDocuments->clear();
    int count = 0;
    search::RechercherTitre(core::ClesDebutTitre(NomSaisi, 20), count);
    if (count > 0) {
      // Even a single title goes through the chooser: the librarian confirms what is reserved.
      RemplirChoixDocumentTitre(count);
      // ContexteChoix tells the chooser that its pick is a reservation.
      ContexteChoix = kChoixReservation;
      Screens::showModal<Lexoj21D>();
    } else {
      Message->setText(FrEn(QStringLiteral("Pas de document pour le nom "), QStringLiteral("No document with the name ")) +
                       Trim(NomSaisi));
      Codebarre->clear();
    }
  });
}

void Lexoj21I::ReserverChoisi() {
  // The previous outcome is cleared even when there is no member.
  Message_erreur->clear();
  if (adherent_ == 0) return;
  // The document is kept before the call and made current again after it, so the queue shown is
  // this document's whatever the reservation left current.
  const long long document = core::NoLivreCourant;
  ResultatReservation r = ResultatReservation::Reserve;
  // A trapped failure shows no outcome and leaves the queue as it was.
  if (!core::runTrapped([&] { r = ReserverDocument(document, adherent_); })) return;
  Message_erreur->setText(TexteResultatReservation(r));
  core::NoLivreCourant = document;
  core::runTrapped([] { AfficherReservationsDocument(); });
}

void Lexoj21I::Retour_Click() { Screens::unload<Lexoj21I>(); }

void Lexoj21I::closeEvent(QCloseEvent* e) try {
  // The close is ignored and handled as Retour; any exception goes to ErreurGestionnaire instead
  // of leaving the event handler.
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

}  // namespace circulation
