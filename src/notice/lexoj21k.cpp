#include "notice/lexoj21k.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QVBoxLayout>

#include "core/database.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/text.h"
#include "notice/ligne_livre.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/largeur_lignes.h"
#include "platform/ui/libelle_elide.h"
#include "platform/ui/piege.h"
#include "platform/ui/screens.h"
#include "search/result_list.h"
#include "shell/patiencefrm.h"

namespace notice {

using core::FrEn;
using platform::ui::Buttons;
using platform::ui::dialogs;
using platform::ui::Icon;
using platform::ui::Screens;

Lexoj21K::Lexoj21K() {
  Affiche_doc = new platform::ui::LibelleElide;  // the title as stored, cut to the window
  // The loan dates whole.
  Liste_adherents = new platform::ui::ListeLignesEntieres;
  // Names are padded to a column: the dates line up in a fixed-pitch font.
  Liste_adherents->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Retour = new QPushButton;
  auto* v = new QVBoxLayout(this);
  v->addWidget(Affiche_doc);
  v->addWidget(Liste_adherents, 1);
  v->addWidget(Retour, 0, Qt::AlignRight);
  platform::ui::relier(Retour, &QPushButton::clicked, this, &Lexoj21K::Retour_Click);
}

void Lexoj21K::Form_Load() {
  setWindowTitle(FrEn(QStringLiteral("Historique des emprunteurs"), QStringLiteral("Members History")));
  Retour->setText(FrEn(QStringLiteral("Retour"), QStringLiteral("Back")));
}

void Lexoj21K::Retour_Click() { Screens::unload<Lexoj21K>(); }

void Lexoj21K::closeEvent(QCloseEvent* e) try {
  e->ignore();
  Retour_Click();
} catch (...) { platform::ui::ErreurGestionnaire(); }

int ChercherHistoriqueDocument(long long noLivre, int& count) {
  core::ResultatA = core::db().select(QStringLiteral("AdherDoc"), QStringLiteral("\"no_livre\" = ?"), {noLivre},
                                      QStringLiteral("\"Date_Pret\" DESC"), core::Recordset::Mode::Snapshot);
  count = core::ResultatA.count();
  if (count > 0) core::ResultatA.moveFirst();
  return count;
}

void AfficherHistoriqueDocument() {
  Lexoj21K* k = Screens::get<Lexoj21K>();
  const LigneLivre l = LigneLivre::depuis(core::LivreCourant);
  k->Affiche_doc->setText(core::Trim(core::Trim(l.texte(QStringLiteral("titre"))) +
                                     FrEn(QStringLiteral("  de "), QStringLiteral("  By ")) +
                                     l.texte(QStringLiteral("Auteur1"))));
  NbAdherentsListe = 0;
  k->Liste_adherents->clear();
  shell::PatienceFrm* patience =
      Screens::isLoaded<shell::PatienceFrm>() ? Screens::get<shell::PatienceFrm>() : nullptr;
  const QString format = core::Francais() ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy");
  core::Recordset historique = core::ResultatA;  // LireAdherent leaves this cursor alone
  const int n = historique.count();
  QStringList lignes;
  for (int i = 0; i < n; ++i) {
    historique.moveTo(i);
    // The bar moves at a bounded rate: each move repaints the window.
    if (patience && (i + 1 == n || (i + 1) % 64 == 0)) patience->Avancer(i + 1);
    const long long membre = historique.field(QStringLiteral("Adher")).toLongLong();
    core::NoAdherentCourant = membre;
    // A member who has left is named by number, never by the previous row's name.
    const QString nom = core::LireAdherent() > 0 ? core::Trim(core::NomAdherentCourant) : QString::number(membre);
    lignes << core::Pad(nom, 45) + historique.dateTime(QStringLiteral("Date_Pret")).toString(format);
    ++NbAdherentsListe;
  }
  k->Liste_adherents->addItems(lignes);
}

void MontrerHistoriqueDocument(long long noLivre) {
  int count = 0;
  ChercherHistoriqueDocument(noLivre, count);
  if (count == 0) {
    dialogs().message(FrEn(QStringLiteral("Le document n'est jamais sorti !"), QStringLiteral("Document had never taken out")),
                      Icon::Question, Buttons::OkCancel, core::TitreMessages);
    return;
  }
  {
    // The list is filled under the progress window, which goes before the modal opens.
    const search::PatienceListe patience(count);
    AfficherHistoriqueDocument();
  }
  Screens::showModal<Lexoj21K>();
}

}  // namespace notice
