#include "circulation/loans.h"

#include "circulation/lexoj21.h"
#include "circulation/reservations.h"
#include "circulation/status_rows.h"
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

QString JourAffiche(const QDate& d, bool anneeLongue) {
  if (!d.isValid()) return {};
  const bool francais = core::Francais();
  // Years of four digits are written by hand, as QDate::toString writes them; it parses its
  // format at every call, a good part of a status list's time.
  if (d.year() < 1000 || d.year() > 9999)
    return d.toString(francais ? (anneeLongue ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"))
                               : (anneeLongue ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("MM/dd/yy")));
  const auto deux = [](int n) {
    const QChar c[] = {QChar(char16_t(u'0' + n / 10)), QChar(char16_t(u'0' + n % 10))};
    return QString(c, 2);
  };
  const QString jour = deux(d.day()), mois = deux(d.month());
  const QString annee = anneeLongue ? QString::number(d.year()) : deux(d.year() % 100);
  return (francais ? jour : mois) + QLatin1Char('/') + (francais ? mois : jour) + QLatin1Char('/') + annee;
}

QString DateCourte(const QDate& d) { return JourAffiche(d, false); }

QString DateCourte(const QDateTime& d) { return d.isValid() ? DateCourte(d.date()) : QString(); }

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
  static const platform::db::Shape forme = platform::db::Shape::sql(
      QStringLiteral("DELETE FROM \"Pret\" WHERE rowid = (SELECT rowid FROM \"Pret\" WHERE \"no_livre\" = ? AND "
                     "\"No_adher\" = ? LIMIT 1)"));
  platform::db::Statement(core::db(), forme).bind(1, document).bind(2, membre).run();
  return core::db().changes();
}

namespace {

// The columns of the document a loan or a return reads, taken from LivreCourant before
// anything is written: the rows written are never read again in the same transaction.
struct DocumentLu {
  QString dispo, support, section, classe, titre, auteur1, observation;
  long long emprunteur = 0, totalPret = 0, duree = 0;
  QDateTime datePret;
  FileReservation file;
};

DocumentLu LireDocumentCourant() {
  const Recordset& l = core::LivreCourant;
  DocumentLu d;
  d.dispo = l.str(QStringLiteral("dispo"));
  d.support = l.str(QStringLiteral("support"));
  d.section = l.str(QStringLiteral("Section"));
  d.classe = core::ClasseStatistique(l.str(QStringLiteral("codegenre")), l.str(QStringLiteral("Dewey")));
  d.titre = l.str(QStringLiteral("titre"));
  d.auteur1 = l.str(QStringLiteral("Auteur1"));
  d.observation = l.str(QStringLiteral("Observation"));
  d.emprunteur = Entier(l, QStringLiteral("Emprunteur"));
  d.totalPret = Entier(l, QStringLiteral("TotalPret"));
  d.duree = l.field(QStringLiteral("DuréePret")).toLongLong();
  d.datePret = l.dateTime(QStringLiteral("DatePret"));
  d.file = LireFileReservation(l);
  return d;
}

bool HistoriqueExiste(long long document, long long membre) {
  static const platform::db::Shape forme =
      platform::db::Shape::select(QStringLiteral("AdherDoc"), {"rowid"}, {"Adher", "no_livre"}, nullptr, 1);
  return platform::db::Statement(core::db(), forme).bind(1, membre).bind(2, document).step();
}

// Adds `delta` to the member's count of documents on loan, never below 0.
void CompterEmprunts(long long membre, int delta) {
  static const platform::db::Shape plus = platform::db::Shape::sql(
      QStringLiteral("UPDATE \"adher\" SET \"NbDocEmprunt\" = COALESCE(\"NbDocEmprunt\", 0) + 1 WHERE \"no_int_adher\" = ?"));
  static const platform::db::Shape moins = platform::db::Shape::sql(
      QStringLiteral("UPDATE \"adher\" SET \"NbDocEmprunt\" = MAX(COALESCE(\"NbDocEmprunt\", 0) - 1, 0) "
                     "WHERE \"no_int_adher\" = ?"));
  platform::db::Statement(core::db(), delta > 0 ? plus : moins).bind(1, membre).run();
}

}  // namespace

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
  const auto membreInconnu = [d] {
    // Gone since the desk opened it: the desk closes it as "FIN" does, then says why.
    if (NoAdherentOuvert != 0) d->FinPret_Click();
    Signaler(QStringLiteral("Adhérent inexistant : prêt refusé"), QStringLiteral("Member not found : loan refused"));
  };
  const auto documentInconnu = [] {
    Signaler(QStringLiteral("Document introuvable : prêt refusé"), QStringLiteral("Document not found : loan refused"));
  };
  const auto refuserDispo = [](const QString& dispo) {
    if (dispo == core::kDispoPrete) Signaler(QStringLiteral("Document déjà prêté"), QStringLiteral("Document already loaned"));
    else Signaler(QStringLiteral("Document interdit de sortie"), QStringLiteral("Document forbidden to take out"));
  };
  try {
    NoAdherentCourant = membre;
    if (membre == 0 || OuvrirAdherentCourant() == 0) {
      membreInconnu();
      return false;
    }
    // The questions come first, on what the rows say now; the transaction below reads
    // every row again and refuses when one changed in a way the answers did not cover.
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
    if (OuvrirLivreCourant() == 0) {
      documentInconnu();
      return false;
    }
    const FileReservation file = LireFileReservation(core::LivreCourant);
    bool pretMalgreReservation = false;
    if (file.nombre > 0 && file.tete() != membre) {
      const QString texte = FrEn(QStringLiteral("Document réservé par un autre adhérent. Voulez-vous toujours le prêter ?"),
                                 QStringLiteral("Document reserved by another member. Do you already want to loan it ?"));
      if (dialogs().message(texte, Icon::Information, Buttons::YesNo, {}, Answer::Yes) != Answer::Yes) return false;
      pretMalgreReservation = true;
    }
    // 4. Availability as read before the questions; read again below.
    const QString dispoVu = core::LivreCourant.str(QStringLiteral("dispo"));
    if (dispoVu != core::kDispoDisponible) {
      refuserDispo(dispoVu);
      return false;
    }

    // 5-8 and 13: the decision again on the rows as they are once this desk holds the
    // write lock, then every row in one transaction.
    // Stored to the second: the due instant shown is the one the return compares with.
    QDateTime maintenant = platform::clock::now();
    maintenant.setTime(QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));
    DocumentLu doc;
    QString typeAdherent;
    {
      platform::db::Transaction t(core::db());
      // Only the member's existence and type decide and are written: two columns.
      LigneAdherent membreLu;
      if (!LireLigneAdherent(membre, membreLu)) {
        membreInconnu();
        return false;
      }
      typeAdherent = membreLu.type;
      if (OuvrirLivreCourant() == 0) {
        documentInconnu();
        return false;
      }
      doc = LireDocumentCourant();
      if (doc.dispo != core::kDispoDisponible) {
        refuserDispo(doc.dispo);
        return false;
      }
      // A question the user was not asked would be asked now: the loan starts again.
      const bool autreEnTete = doc.file.nombre > 0 && doc.file.tete() != membre;
      if ((autreEnTete && !pretMalgreReservation) || (deja == 0 && HistoriqueExiste(document, membre))) {
        Signaler(QStringLiteral("Document modifié à un autre poste : refaites le prêt"),
                 QStringLiteral("Document changed at another desk : loan it again"));
        return false;
      }
      // One write of the document row: the loan, and the member's own reservation when
      // they head the queue.
      core::LivreCourant.edit();
      if (doc.file.nombre > 0 && doc.file.tete() == membre)
        RetirerDeLaFile(core::LivreCourant, doc.file, document, membre);
      core::LivreCourant.setField(QStringLiteral("Emprunteur"), membre);
      core::LivreCourant.setField(QStringLiteral("DatePret"), maintenant);
      core::LivreCourant.setField(QStringLiteral("DuréePret"), duree);
      core::LivreCourant.setField(QStringLiteral("dispo"), core::kDispoPrete);
      core::LivreCourant.setField(QStringLiteral("TotalPret"), doc.totalPret + 1);
      core::LivreCourant.update();
      DatePretCourant = maintenant;
      DateRetourCourant = core::DateRetour(maintenant, duree);
      NoAdherentCourant = membre;
      NoLivreCourant = document;
      AjouterPret();
      AjouterHistoriquePret(maintenant);
      CompterEmprunts(membre, +1);
      core::MajStatistiquesPret(QStringLiteral("S"), doc.support, doc.section, doc.classe, typeAdherent);
      t.commit();
    }

    // 9-12: the desk's lines, once the rows are written.
    CompterPret(doc.support);
    d->ListDocuments->addItem(LignePret(doc.support, doc.section, doc.titre, doc.auteur1, DatePretCourant, DateRetourCourant));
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
    // No question at a return: everything it rests on is read once it holds the write lock.
    DocumentLu doc;
    bool connu = false;
    QString nom, typeAdherent;
    {
      platform::db::Transaction t(core::db());
      if (OuvrirLivreCourant() == 0) {
        // Deleted at another desk since it was scanned or chosen.
        Signaler(QStringLiteral("Document introuvable : retour refusé"), QStringLiteral("Document not found : return refused"));
        return false;
      }
      doc = LireDocumentCourant();
      if (doc.dispo != core::kDispoPrete) {
        Signaler(QStringLiteral("Document disponible dans la médiathèque"), QStringLiteral("Document available in the Library"));
        d->Information1->clear();
        d->Information2->clear();
        d->Information3->clear();
        return false;
      }
      NoAdherentCourant = doc.emprunteur;
      // A borrower who has left, or a document set on loan by hand, still comes back: the
      // line names what is known, the number.
      LigneAdherent lu;
      connu = doc.emprunteur != 0 && LireLigneAdherent(doc.emprunteur, lu);
      nom = connu ? Trim(lu.nom) + QStringLiteral(", ") + Trim(lu.prenom) : QString::number(doc.emprunteur);
      typeAdherent = connu ? lu.type : QString();

      core::LivreCourant.edit();
      core::LivreCourant.setField(QStringLiteral("dispo"), core::kDispoDisponible);
      core::LivreCourant.setField(QStringLiteral("DernEmprunt"), doc.emprunteur);
      core::LivreCourant.setField(QStringLiteral("DateDernPret"), doc.datePret.isValid() ? QVariant(doc.datePret) : QVariant());
      core::LivreCourant.setField(QStringLiteral("Emprunteur"), 0);
      core::LivreCourant.setField(QStringLiteral("DatePret"), QVariant());
      core::LivreCourant.setField(QStringLiteral("DuréePret"), 0);
      core::LivreCourant.update();
      SupprimerPret(document, doc.emprunteur);
      if (connu) CompterEmprunts(doc.emprunteur, -1);
      // No member row to count under: the return is counted without a member type.
      core::MajStatistiquesPret(QStringLiteral("E"), doc.support, doc.section, doc.classe, typeAdherent);
      t.commit();
    }

    const QDateTime retour = core::DateRetour(doc.datePret, doc.duree);
    d->Information1->setText(Trim(doc.support) + QLatin1Char(' ') + doc.section + QStringLiteral("  ") + doc.titre.left(35) +
                             QStringLiteral("   ") + doc.auteur1.left(20));
    d->Information2->setText(FrEn(QStringLiteral("Emprunté le "), QStringLiteral("Loaned the ")) + DateCourte(doc.datePret) +
                             FrEn(QStringLiteral(" par "), QStringLiteral(" by ")) + nom +
                             FrEn(QStringLiteral("     Retour le "), QStringLiteral("     Return the ")) + DateCourte(retour));
    d->Information3->setText(doc.observation);
    d->Cb_Adher_Doc->clear();
    if (retour.isValid() && platform::clock::now() > retour) {
      Signaler(QStringLiteral("Entrée du document effectuée EN RETARD !!"), QStringLiteral("Document returned IN LATE !!"));
      dialogs().beep();
    } else {
      Signaler(QStringLiteral("Entrée du document effectuée !!"), QStringLiteral("Return of document : OK !!"));
    }
    if (doc.file.nombre > 0 && doc.file.tete() != 0) Signaler(QStringLiteral("Document réservé !!"), QStringLiteral("Document reserved !!"));
    return true;
  } catch (const platform::RuntimeError& e) {
    core::TraiterErreur(e);
  } catch (const std::exception& e) {
    core::TraiterErreur(e);
  }
  return false;
}

}  // namespace circulation
