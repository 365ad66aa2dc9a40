#include "circulation/loans.h"

#include "circulation/lexoj21.h"
#include "circulation/reservations.h"
#include "circulation/state.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/due_date.h"
#include "core/errors.h"
#include "core/members.h"
#include "core/settings.h"
#include "core/statistics.h"
#include "core/text.h"
#include "platform/clock/clock.h"
#include "platform/runtime_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screens.h"

namespace circulation {

using core::FrEn;
using core::Recordset;
using core::Trim;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::Screens;
using platform::ui::dialogs;

long long Entier(const Recordset& r, const QString& colonne) {
  const QVariant v = r.field(colonne);
  if (v.isNull()) return 0;
  bool ok = false;
  const long long n = v.toString().trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

namespace {

// The duration of the desk's box, in whole days from 1 to 99; 0 when the box holds
// anything else, which gives no due date and refuses the loan.
int DureeGuichet() {
  const QString texte = Screens::isLoaded<Lexoj21>() ? Screens::get<Lexoj21>()->DureePret2->text() : core::DureePret1;
  const QString t = Trim(texte);
  if (t.isEmpty() || t.size() > 2) return 0;
  for (const QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
  const int n = t.toInt();
  return n >= 1 && n <= 99 ? n : 0;
}

Lexoj21* Guichet() { return Screens::get<Lexoj21>(); }

void Signaler(const QString& fr, const QString& en) { Guichet()->Message_erreur->setText(FrEn(fr, en)); }

}  // namespace

QString DateCourte(const QDateTime& d) {
  if (!d.isValid()) return {};
  return d.toString(core::Francais() ? QStringLiteral("dd/MM/yy") : QStringLiteral("MM/dd/yy"));
}

int OuvrirLivreCourant() {
  core::LivreCourant = core::db().select(QStringLiteral("Livre"), QStringLiteral("\"No_int_livre\" = ?"), {NoLivreCourant});
  const int n = core::LivreCourant.count();
  if (n > 0) core::LivreCourant.moveFirst();
  return n;
}

int OuvrirAdherentCourant() {
  core::TableAdher = core::db().select(QStringLiteral("adher"), QStringLiteral("\"no_int_adher\" = ?"), {NoAdherentCourant});
  const int n = core::TableAdher.count();
  if (n > 0) core::TableAdher.moveFirst();
  return n;
}

int OuvrirHistoriquePretDocument(long long document, long long membre, int& count) {
  core::ResultatA = core::db().select(QStringLiteral("AdherDoc"), QStringLiteral("\"Adher\" = ? AND \"no_livre\" = ?"),
                                      {membre, document}, QStringLiteral("\"Date_Pret\""), Recordset::Mode::Snapshot);
  count = core::ResultatA.count();
  if (count > 0) core::ResultatA.moveFirst();
  return count;
}

void AjouterPret() {
  core::AjouterLigne(QStringLiteral("Pret"), {{"no_livre", NoLivreCourant},
                                              {"No_adher", NoAdherentCourant},
                                              {"date_retour", DateRetourCourant}});
}

void AjouterHistoriquePret(const QDateTime& quand) {
  core::AjouterLigne(QStringLiteral("AdherDoc"), {{"Adher", NoAdherentCourant}, {"no_livre", NoLivreCourant}, {"Date_Pret", quand}});
}

int SupprimerPret(long long document, long long membre) {
  return core::SupprimerPremier(QStringLiteral("Pret"), QStringLiteral("\"no_livre\" = ? AND \"No_adher\" = ?"),
                                {document, membre});
}

bool EffectuerPret() {
  Lexoj21* d = Guichet();
  // The loan goes to the member the desk shows, whatever other screens made current since.
  const long long membre = NoAdherentOuvert;
  const long long document = NoLivreCourant;
  const int duree = DureeGuichet();
  if (duree == 0) {
    Signaler(QStringLiteral("Durée de prêt invalide : de 1 à 99 jours"), QStringLiteral("Invalid duration of loan : 1 to 99 days"));
    return false;
  }
  try {
    NoAdherentCourant = membre;
    if (membre == 0 || OuvrirAdherentCourant() == 0) {
      Signaler(QStringLiteral("Adhérent inexistant : prêt refusé"), QStringLiteral("Member not found : loan refused"));
      return false;
    }
    // 1. Re-loan question.
    int deja = 0;
    OuvrirHistoriquePretDocument(document, membre, deja);
    if (deja > 0) {
      const QString date = DateCourte(core::ResultatA.dateTime(QStringLiteral("Date_Pret")));
      const QString texte = FrEn(QStringLiteral("Document déjà emprunté par l'adhérent le ") + date +
                                     QStringLiteral(" - L'emprunte-t-il de nouveau ?"),
                                 QStringLiteral("Document already loaned the ") + date + QStringLiteral(" - Loan again ?"));
      if (dialogs().message(texte, Icon::Question, Buttons::YesNo, {}, Answer::No) != Answer::Yes) return false;
    }
    // 2-3. The document and its queue.
    if (OuvrirLivreCourant() == 0) return false;
    const FileReservation file = LireFileReservation(core::LivreCourant);
    bool annulerTete = false;
    if (file.nombre > 0) {
      if (file.tete() != membre) {
        const QString texte = FrEn(QStringLiteral("Document réservé par un autre adhérent. Voulez-vous toujours le prêter ?"),
                                   QStringLiteral("Document reserved by another member. Do you already want to loan it ?"));
        if (dialogs().message(texte, Icon::Information, Buttons::YesNo, {}, Answer::Yes) != Answer::Yes) return false;
      } else {
        // Cancelled only in a loan that goes through: a refused loan keeps the member's place.
        annulerTete = true;
      }
    }
    // 4. Availability.
    const QString dispo = core::LivreCourant.str(QStringLiteral("dispo"));
    if (dispo == core::kDispoPrete) {
      Signaler(QStringLiteral("Document déjà prêté"), QStringLiteral("Document already loaned"));
      return false;
    }
    if (dispo != core::kDispoDisponible) {
      Signaler(QStringLiteral("Document interdit de sortie"), QStringLiteral("Document forbidden to take out"));
      return false;
    }

    // 5-8 and 13: every row in one transaction.
    // Stored to the second: the due instant shown is the one the return compares with.
    QDateTime maintenant = platform::clock::now();
    maintenant.setTime(QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));
    {
      platform::db::Transaction t(core::db());
      if (annulerTete) {
        RetirerReservation(document, membre);  // reopens LivreCourant
      }
      OuvrirLivreCourant();
      core::LivreCourant.edit();
      core::LivreCourant.setField(QStringLiteral("Emprunteur"), membre);
      core::LivreCourant.setField(QStringLiteral("DatePret"), maintenant);
      core::LivreCourant.setField(QStringLiteral("DuréePret"), duree);
      core::LivreCourant.setField(QStringLiteral("dispo"), core::kDispoPrete);
      core::LivreCourant.setField(QStringLiteral("TotalPret"), Entier(core::LivreCourant, QStringLiteral("TotalPret")) + 1);
      core::LivreCourant.update();
      OuvrirLivreCourant();
      DatePretCourant = maintenant;
      core::CalculerDateRetour(DatePretCourant, DateRetourCourant);
      NoAdherentCourant = membre;
      NoLivreCourant = document;
      AjouterPret();
      AjouterHistoriquePret(maintenant);
      OuvrirAdherentCourant();
      core::TableAdher.edit();
      core::TableAdher.setField(QStringLiteral("NbDocEmprunt"), Entier(core::TableAdher, QStringLiteral("NbDocEmprunt")) + 1);
      core::TableAdher.update();
      OuvrirAdherentCourant();
      core::MajStatistiquesPret(QStringLiteral("S"));
      t.commit();
    }

    // 9-12: the desk's lines, once the rows are written.
    CompterPret(core::LivreCourant.str(QStringLiteral("support")));
    d->ListDocuments->addItem(LignePret(DatePretCourant, DateRetourCourant));
    d->Information2->setText(LigneComptes(FrEn(QStringLiteral("Documents empruntés : L "), QStringLiteral("Documents loaned : B "))));
    d->Cb_Doc->clear();
    return true;
  } catch (const platform::RuntimeError& e) {
    core::TraiterErreur(e);
  } catch (const std::exception& e) {
    core::TraiterErreur(e);
  }
  return false;
}

bool EffectuerRetour() {
  Lexoj21* d = Guichet();
  const long long document = NoLivreCourant;
  try {
    if (OuvrirLivreCourant() == 0) return false;
    if (core::LivreCourant.str(QStringLiteral("dispo")) != core::kDispoPrete) {
      Signaler(QStringLiteral("Document disponible dans la médiathèque"), QStringLiteral("Document available in the Library"));
      d->Information1->clear();
      d->Information2->clear();
      d->Information3->clear();
      return false;
    }
    const Recordset& l = core::LivreCourant;
    const QString ligne1 = Trim(l.str(QStringLiteral("support"))) + QLatin1Char(' ') + l.str(QStringLiteral("Section")) +
                           QStringLiteral("  ") + l.str(QStringLiteral("titre")).left(35) + QStringLiteral("   ") +
                           l.str(QStringLiteral("Auteur1")).left(20);
    const QString observation = l.str(QStringLiteral("Observation"));
    const long long emprunteur = Entier(l, QStringLiteral("Emprunteur"));
    const QDateTime datePret = l.dateTime(QStringLiteral("DatePret"));
    const FileReservation file = LireFileReservation(core::LivreCourant);
    QDateTime pret = datePret, retour;
    core::CalculerDateRetour(pret, retour);

    NoAdherentCourant = emprunteur;
    // A borrower who has left, or a document set on loan by hand, still comes back: the
    // line names what is known, the number.
    const bool connu = emprunteur != 0 && core::LireAdherent() > 0;
    const QString nom = connu ? Trim(core::TableAdher.str(QStringLiteral("NomAdher"))) + QStringLiteral(", ") +
                                    Trim(core::TableAdher.str(QStringLiteral("Prénomadher")))
                              : QString::number(emprunteur);
    const QString ligne2 = FrEn(QStringLiteral("Emprunté le "), QStringLiteral("Loaned the ")) + DateCourte(datePret) +
                           FrEn(QStringLiteral(" par "), QStringLiteral(" by ")) + nom +
                           FrEn(QStringLiteral("     Retour le "), QStringLiteral("     Return the ")) + DateCourte(retour);

    {
      platform::db::Transaction t(core::db());
      OuvrirLivreCourant();
      core::LivreCourant.edit();
      core::LivreCourant.setField(QStringLiteral("dispo"), core::kDispoDisponible);
      core::LivreCourant.setField(QStringLiteral("DernEmprunt"), emprunteur);
      core::LivreCourant.setField(QStringLiteral("DateDernPret"), datePret.isValid() ? QVariant(datePret) : QVariant());
      core::LivreCourant.setField(QStringLiteral("Emprunteur"), 0);
      core::LivreCourant.setField(QStringLiteral("DatePret"), QVariant());
      core::LivreCourant.setField(QStringLiteral("DuréePret"), 0);
      core::LivreCourant.update();
      OuvrirLivreCourant();
      SupprimerPret(document, emprunteur);
      if (connu && OuvrirAdherentCourant() > 0) {
        const long long n = Entier(core::TableAdher, QStringLiteral("NbDocEmprunt"));
        core::TableAdher.edit();
        core::TableAdher.setField(QStringLiteral("NbDocEmprunt"), n > 0 ? n - 1 : 0);
        core::TableAdher.update();
        OuvrirAdherentCourant();
      } else {
        // No member row to count under: the return is counted without a member type.
        core::TableAdher = core::db().query(QStringLiteral("SELECT '' AS \"Typadher\""));
        core::TableAdher.moveFirst();
      }
      core::MajStatistiquesPret(QStringLiteral("E"));
      t.commit();
    }

    d->Information1->setText(ligne1);
    d->Information2->setText(ligne2);
    d->Information3->setText(observation);
    d->Cb_Adher_Doc->clear();
    if (retour.isValid() && platform::clock::now() > retour) {
      Signaler(QStringLiteral("Entrée du document effectuée EN RETARD !!"), QStringLiteral("Document returned IN LATE !!"));
      dialogs().beep();
    } else {
      Signaler(QStringLiteral("Entrée du document effectuée !!"), QStringLiteral("Return of document : OK !!"));
    }
    if (file.nombre > 0 && file.tete() != 0) Signaler(QStringLiteral("Document réservé !!"), QStringLiteral("Document reserved !!"));
    return true;
  } catch (const platform::RuntimeError& e) {
    core::TraiterErreur(e);
  } catch (const std::exception& e) {
    core::TraiterErreur(e);
  }
  return false;
}

}  // namespace circulation
