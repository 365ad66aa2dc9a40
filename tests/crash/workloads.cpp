// The child of the crash trials: the program's own save, filing, desk and batch routines,
// run in a loop until the parent kills the process. The editor is driven as the tests drive it (boxes
// set, OK clicked) on Qt's offscreen platform; the core filing routines are driven as the
// catalogue generator drives them.
//
// A planted fault, for showing that the trials catch one, is switched on in the child only,
// by the environment variable LEXORA_CRASH_FAUTE:
//   lien-apres-commit  the filing workload commits the document, its row naming its owner,
//                      and writes the owner's link in a second transaction.

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QTextEdit>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

#include "cataloguing/frmeditor.h"
#include "cataloguing/lexoj11.h"
#include "cataloguing/lexoj11a.h"
#include "cataloguing/lexoj11b.h"
#include "cataloguing/lexoj11c.h"
#include "cataloguing/save.h"
#include "cataloguing/state.h"
#include "cataloguing/transfer.h"
#include "circulation/lexoj21.h"
#include "circulation/loans.h"
#include "circulation/member_records.h"
#include "circulation/reservations.h"
#include "circulation/state.h"
#include "core/comparison_key.h"
#include "core/database.h"
#include "core/documents.h"
#include "core/filing.h"
#include "core/role_codes.h"
#include "core/settings.h"
#include "core/statistics.h"
#include "core/text.h"
#include "crash_trials.h"
#include "generator.h"
#include "platform/clock/clock.h"
#include "platform/print/recording_surface.h"
#include "platform/db/transaction.h"
#include "platform/ui/screens.h"
#include "platform/ui/scripted_dialogs.h"
#include "printing/lexoj31.h"
#include "printing/state.h"
#include "search/install.h"
#include "search/rechdoc.h"
#include "shell/state.h"
#include "statistics/batch_deletion.h"
#include "statistics/batch_replacement.h"
#include "statistics/statistics_routines.h"

namespace crashtrials {

using benchsupport::DocumentSynthetique;
using cataloguing::Lexoj11;
using cataloguing::Lexoj11A;
using cataloguing::Lexoj11B;
using cataloguing::PageComplement;
using platform::ui::Screens;

namespace {

// The child's dialogs: the desk's Yes/No questions (re-loan, reserved by another member)
// are answered by the draw while `alea` is set; any other question is unexpected.
class DialoguesEnfant : public platform::ui::ScriptedDialogs {
 public:
  benchsupport::Alea* alea = nullptr;
  platform::ui::Answer message(const QString& text, platform::ui::Icon icon, platform::ui::Buttons buttons,
                               const QString& title, std::optional<platform::ui::Answer> d) override {
    if (alea && buttons == platform::ui::Buttons::YesNo) answer(alea->pourcent(80) ? platform::ui::Answer::Yes : platform::ui::Answer::No);
    return ScriptedDialogs::message(text, icon, buttons, title, d);
  }
};

DialoguesEnfant* dialogues = nullptr;

constexpr char kFauteLienApresCommit[] = "lien-apres-commit";

// Dies at once with the reason: the parent sees an exit instead of its kill.
[[noreturn]] void abandonner(int code, const QString& raison) {
  std::fprintf(stderr, "crash trial child: %s\n", qPrintable(raison));
  std::fflush(stderr);
  _exit(code);
}

// What the program told the user last.
QString dernierMessage() { return dialogues ? dialogues->lastMessage() : QString(); }

// There is no event loop: the events that showing and closing screens post are delivered
// between operations, as the program's loop would.
void viderEvenements() {
  Screens::flushUnloaded();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// A document of the catalogue, drawn evenly.
long long documentAuHasard(Contexte& c) {
  const long long n = core::db().scalar(QStringLiteral("SELECT COUNT(*) FROM \"Livre\"")).toLongLong();
  if (n == 0) return 0;
  return core::db()
      .scalar(QStringLiteral("SELECT \"No_int_livre\" FROM \"Livre\" ORDER BY \"No_int_livre\" LIMIT 1 OFFSET ?"),
              {(long long)c.alea.entier(int(n))})
      .toLongLong();
}

// The first column of a row drawn evenly among those of `sql`; 0 when it has none.
long long auHasard(Contexte& c, const QString& sql, const QVariantList& params = {}) {
  const long long n = core::db().scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(sql), params).toLongLong();
  if (n == 0) return 0;
  QVariantList p = params;
  p << (long long)c.alea.entier(int(n));
  return core::db().scalar(sql + QStringLiteral(" LIMIT 1 OFFSET ?"), p).toLongLong();
}

long long membreAuHasard(Contexte& c) {
  return auHasard(c, QStringLiteral("SELECT \"no_int_adher\" FROM \"adher\" ORDER BY \"no_int_adher\""));
}

// A document in the availability asked for most of the time, any document now and then,
// so that the refusals are run too.
long long documentDisponibilite(Contexte& c, const char* condition) {
  if (c.alea.pourcent(15)) return documentAuHasard(c);
  return auHasard(c, QStringLiteral("SELECT \"No_int_livre\" FROM \"Livre\" WHERE %1 ORDER BY \"No_int_livre\"")
                         .arg(QString::fromUtf8(condition)));
}

QString codeBarre(const Contexte& c, char prefixe) {
  return QStringLiteral("%1%2-%3").arg(QLatin1Char(prefixe)).arg(c.essai).arg(c.operation);
}

// The free-text editor, opened from the main page: a line typed, then Save or Close.
void ecrireTexteLibre(Contexte& c) {
  const QString ligne = c.generateur.titre() + QStringLiteral(" (%1-%2)").arg(c.essai).arg(c.operation);
  const int item = c.alea.pourcent(50) ? 0 : 1;
  Screens::setModalDriver([&](QWidget* w) {
    auto* f = qobject_cast<cataloguing::frmEditor*>(w);
    if (!f) abandonner(4, QStringLiteral("unexpected modal screen %1").arg(QString::fromLatin1(w->metaObject()->className())));
    f->show();
    f->txtEdit->moveCursor(QTextCursor::End);
    f->txtEdit->insertPlainText(ligne);
    f->mnuFileItem_Click(item);
  });
  Screens::get<Lexoj11>()->Command3D1_Click();
  Screens::setModalDriver([](QWidget* w) {
    abandonner(4, QStringLiteral("unexpected modal screen %1").arg(QString::fromLatin1(w->metaObject()->className())));
  });
}

// ---- The boxes of the editor, set as a librarian sets them.

void auteur(int n, const QString& nom, const QString& role) {
  Lexoj11* p = Screens::get<Lexoj11>();
  p->auteur(n)->setTexte(nom.left(50));
  p->codeAuteur(n)->setTexte(nom.isEmpty() ? QString() : core::LibelleFonctionAuteur(role));
}

void classe(const DocumentSynthetique& d) { cataloguing::PageEnUsage()->CodeGenre->setTexte(d.codegenre + d.libelleGenre); }

void dewey(const QString& texte) {
  if (cataloguing::PageLivreEnUsage()) Screens::get<Lexoj11A>()->Dewey1->setTexte(texte);
  else Screens::get<Lexoj11B>()->Dewey2->setTexte(texte);
}

void proprietaire(const QString& don) {
  Lexoj11A* a = Screens::get<Lexoj11A>();
  if (don.isEmpty()) {
    a->Propriete_Bib->setChecked(true);
    a->Don->clear();
  } else {
    a->Propriete_autre->setChecked(true);
    a->Don->setText(don);
  }
}

// Books mostly, then discs, videos and CD-ROMs; adult, youth, or no section.
void supportEtSection(Contexte& c) {
  Lexoj11* p = Screens::get<Lexoj11>();
  const int s = c.alea.entier(10);
  (s < 7 ? p->Livre_livre : s == 7 ? p->Disque : s == 8 ? p->Video : p->CDROM)->setChecked(true);
  const int f = c.alea.entier(10);
  if (f < 5) p->Adulte->setChecked(true);
  else if (f < 9) p->Jeune->setChecked(true);
}

void saisir(Contexte& c, const DocumentSynthetique& d) {
  Lexoj11* p = Screens::get<Lexoj11>();
  supportEtSection(c);
  p->Titrepropre->setText(d.titre.left(180));
  p->Stitre1->setText(d.stitre1.left(60));
  p->Stitre2->setText(d.stitre2.left(60));
  for (int i = 0; i < 5; ++i)
    auteur(i + 1, i < d.nbAuteurs ? d.auteurs[std::size_t(i)] : QString(),
           i < d.nbAuteurs ? d.roles[std::size_t(i)] : QString());
  p->Editeur->setTexte(d.editeur.left(40));
  p->Editeur2->setTexte(d.editeur2.left(40));
  p->Collection->setTexte(d.collection.left(59));
  p->NumCollection->setText(d.numcollec.left(10));
  for (int i = 0; i < 4; ++i)
    p->matiere(i + 1)->setTexte(i < int(d.matieres.size()) ? d.matieres[std::size_t(i)].left(i == 0 ? 70 : 30)
                                                          : QString());
  PageComplement* page = cataloguing::PageEnUsage();
  page->CodeBarre->setText(codeBarre(c, 'E'));
  page->ISBN->setText(d.isbn.left(13));
  page->Cote->setText(d.cote.left(8));
  classe(d);
  dewey(d.dewey);
  page->Localisation->setTexte(d.lieustock.left(5));
  page->LieuPublication->setText(d.lieu.left(20));
  page->DatePublication->setText(d.annee);
  page->NbrePages->setText(d.pages);
  page->Prix->setText(d.prix.left(8));
  proprietaire(d.don);
}

// OK on the main page, as the user clicks it.
bool enregistrer(QString& erreur) {
  Screens::get<Lexoj11>()->Enregistrer_Click();
  if (cataloguing::Rejet == 0) return true;
  erreur = QStringLiteral("the save was refused or failed: ") + dernierMessage();
  return false;
}

void ouvrirEditeur(const char* mode, long long no) {
  cataloguing::FermerEcransEditeur();
  viderEvenements();
  shell::ModeDocument = QString::fromLatin1(mode);
  core::NoLivreCourant = no;
  Screens::show<Lexoj11>();
}

// ---- Workloads

// A new document typed in the editor, sometimes with a free text and other titles.
bool creerParEditeur(Contexte& c, QString& erreur) {
  ouvrirEditeur("C", 0);
  const DocumentSynthetique d = c.generateur.suivant();
  saisir(c, d);
  if (c.alea.pourcent(30)) ecrireTexteLibre(c);
  if (c.alea.pourcent(20)) {
    cataloguing::NbAutresTitres = 1 + c.alea.entier(2);
    for (int i = 1; i <= cataloguing::NbAutresTitres; ++i) {
      const QString nom = c.generateur.auteur();
      cataloguing::ListeNumerosChoisis[std::size_t(i)] =
          cataloguing::EntreeAutreTitre(QLatin1Char('A'), c.generateur.titre(), QStringLiteral("A"), nom);
    }
  }
  return enregistrer(erreur);
}

// A document of the catalogue opened in the editor, a few of its headings changed.
bool modifierParEditeur(Contexte& c, QString& erreur) {
  // A document out is left alone: the editor writes the medium and section codes of its
  // edition ("L" or "B", "J" or "C"), and a return counts the document out of the all-time
  // statistics row of the medium and section it has then, not of those its loan counted.
  const long long no =
      auHasard(c, QStringLiteral("SELECT \"No_int_livre\" FROM \"Livre\" WHERE \"dispo\" <> '2' ORDER BY \"No_int_livre\""));
  if (no == 0) return true;
  ouvrirEditeur("M", no);
  Lexoj11* p = Screens::get<Lexoj11>();
  const DocumentSynthetique d = c.generateur.suivant();
  const auto auHasard = [&](const QString& s) { return c.alea.pourcent(25) ? QString() : s; };
  const int changements = 1 + c.alea.entier(4);
  for (int k = 0; k < changements; ++k) {
    switch (c.alea.entier(14)) {
      case 0: p->Titrepropre->setText(d.titre.left(180)); break;
      case 1: p->Stitre1->setText(auHasard(d.stitre1.isEmpty() ? d.titre.left(60) : d.stitre1)); break;
      case 2: p->Stitre2->setText(auHasard(d.titre.left(60))); break;
      case 3: auteur(1, d.auteurs[0], d.roles[0]); break;
      case 4: {
        const int n = 2 + c.alea.entier(4);
        if (c.alea.pourcent(30)) auteur(n, QString(), QString());
        else auteur(n, c.generateur.auteur(), QStringLiteral("T"));
        break;
      }
      case 5: p->Editeur->setTexte(d.editeur.left(40)); break;
      case 6: p->Editeur2->setTexte(auHasard(d.editeur.left(40))); break;
      case 7:
        p->Collection->setTexte(auHasard(d.collection.left(59)));
        p->NumCollection->setText(d.numcollec.left(10));
        break;
      case 8: {
        const QString m = d.matieres.empty() ? QStringLiteral("Histoire") : d.matieres.front();
        const int n = 1 + c.alea.entier(4);
        p->matiere(n)->setTexte(auHasard(m.left(n == 1 ? 70 : 30)));
        break;
      }
      case 9:
        if (c.alea.pourcent(25)) cataloguing::PageEnUsage()->CodeGenre->setTexte(QString());
        else classe(d);
        break;
      case 10: dewey(auHasard(d.dewey)); break;
      case 11: cataloguing::PageEnUsage()->Localisation->setTexte(auHasard(d.lieustock.left(5))); break;
      case 12: proprietaire(c.alea.pourcent(50) ? QStringLiteral("D") : QString()); break;
      default: supportEtSection(c); break;
    }
  }
  if (c.alea.pourcent(15)) ecrireTexteLibre(c);
  if (c.alea.pourcent(15)) {
    // One other title added, or the first one deleted.
    int n = 0;
    core::LireAutresTitres(n);
    const QString& l = core::ListeNomsAutresTitres[1];
    cataloguing::NbAutresTitres = 1;
    cataloguing::ListeNumerosChoisis[1] =
        n > 0 && c.alea.pourcent(50)
            ? cataloguing::EntreeAutreTitre(QLatin1Char('S'), l.left(200), l.mid(270, 1), l.mid(200, 70))
            : cataloguing::EntreeAutreTitre(QLatin1Char('A'), c.generateur.titre(), QStringLiteral("A"),
                                            c.generateur.auteur());
  }
  return enregistrer(erreur);
}

// The duplicate command of a notice: a copy of a document under a new number.
bool dupliquer(Contexte& c, QString& erreur) {
  const long long no = documentAuHasard(c);
  if (no == 0) return true;
  cataloguing::FermerEcransEditeur();
  viderEvenements();
  core::NoLivreCourant = no;
  core::LireFicheLivre();
  cataloguing::ContexteChoix = 2;
  cataloguing::Duplication = QStringLiteral("O");
  shell::ModeDocument = QStringLiteral("C");
  const bool ok = cataloguing::EnregistrerDocument();
  cataloguing::Duplication = QStringLiteral("N");
  if (!ok) erreur = QStringLiteral("the duplication failed: ") + dernierMessage();
  return ok;
}

// A document filed by the core routines under every heading, and counted in the holdings,
// in one transaction.
bool filer(Contexte& c, QString&) {
  DocumentSynthetique d = c.generateur.suivant();
  d.codbarre = codeBarre(c, 'F');
  const bool faute = c.faute == QLatin1String(kFauteLienApresCommit);
  if (faute) d.don = QStringLiteral("D");
  long long no = 0;
  {
    platform::db::Transaction t(core::db());
    if (faute) {
      DocumentSynthetique sansLien = d;
      sansLien.don.clear();
      no = benchsupport::EnregistrerDocument(sansLien);
      core::db().exec(QStringLiteral("UPDATE \"Livre\" SET \"Don\" = ? WHERE \"No_int_livre\" = ?"), {d.don, no});
    } else {
      no = benchsupport::EnregistrerDocument(d);
    }
    core::NoLivreCourant = no;
    core::LireFicheLivre();
    core::MajStatFonds(QStringLiteral("C"));
    t.commit();
  }
  if (faute) {
    platform::db::Transaction t(core::db());
    core::IndiceTravail = no;
    core::OrigineCourante = d.don;
    core::AuteurCourant = core::CalculerComp(d.auteurs[0], 20, 0);
    core::TitreCourant = core::CalculerComp(d.titre, 30, 1);
    core::CreerLienOrigine();
    t.commit();
  }
  return true;
}

// ---- The desk's workloads. A refusal (already on loan, available, queue full, member
// gone ...) is an outcome like any other; a message box is an error the routine reported.

// The desk's routines run on the current member and document, the desk loaded and hidden.
template <class F>
bool auGuichet(Contexte& c, QString& erreur, const char* quoi, F routine, const QString& refusAttendu = {}) {
  Screens::get<circulation::Lexoj21>();
  dialogues->alea = &c.alea;
  routine();
  dialogues->alea = nullptr;
  for (const auto& r : dialogues->log)
    if (r.kind == platform::ui::ScriptedDialogs::Request::Kind::Message && r.buttons == platform::ui::Buttons::Ok &&
        (refusAttendu.isEmpty() || r.text != refusAttendu)) {
      erreur = QStringLiteral("%1 reported: %2").arg(QString::fromUtf8(quoi), r.text);
      return false;
    }
  return true;
}

bool preter(Contexte& c, QString& erreur) {
  const long long doc = documentDisponibilite(c, "\"dispo\" = '1'");
  const long long membre = membreAuHasard(c);
  if (doc == 0 || membre == 0) return true;
  return auGuichet(c, erreur, "the loan", [&] {
    circulation::NoAdherentOuvert = membre;
    core::NoLivreCourant = doc;
    circulation::EffectuerPret();
  });
}

bool rendre(Contexte& c, QString& erreur) {
  const long long doc = documentDisponibilite(c, "\"dispo\" = '2'");
  if (doc == 0) return true;
  return auGuichet(c, erreur, "the return", [&] {
    core::NoLivreCourant = doc;
    circulation::EffectuerRetour();
  });
}

bool reserver(Contexte& c, QString& erreur) {
  const long long doc = documentDisponibilite(c, "\"dispo\" <> '1'");
  const long long membre = membreAuHasard(c);
  if (doc == 0 || membre == 0) return true;
  return auGuichet(c, erreur, "the reservation", [&] { circulation::ReserverDocument(doc, membre); });
}

bool annulerReservation(Contexte& c, QString& erreur) {
  long long doc = 0, membre = 0;
  const long long ligne = auHasard(c, QStringLiteral("SELECT rowid FROM \"reservation\" ORDER BY rowid"));
  if (ligne != 0 && c.alea.pourcent(85)) {
    doc = core::db().scalar(QStringLiteral("SELECT \"no_livre\" FROM \"reservation\" WHERE rowid = ?"), {ligne}).toLongLong();
    membre = core::db().scalar(QStringLiteral("SELECT \"No_adher\" FROM \"reservation\" WHERE rowid = ?"), {ligne}).toLongLong();
  } else {
    doc = documentAuHasard(c);
    membre = membreAuHasard(c);
  }
  return auGuichet(c, erreur, "the cancellation", [&] { circulation::AnnulerReservation(doc, membre); });
}

bool creerAdherent(Contexte& c, QString&) {
  circulation::FicheAdherent f;
  const int t = c.alea.entier(10);
  f.type = t < 6 ? QStringLiteral("A") : t < 9 ? QStringLiteral("J") : QStringLiteral("C");
  f.codeBarre = QStringLiteral("%1%2").arg(c.essai).arg(c.operation, 6, 10, QLatin1Char('0'));
  f.nom = c.generateur.auteur().section(QLatin1Char(','), 0, 0).left(50);
  f.prenom = QStringLiteral("Prenom %1").arg(c.operation);
  f.ville = QStringLiteral("Ville");
  f.validCotis = QDate(2026, 12, 31);
  circulation::CreerAdherent(f);
  return true;
}

// A member with documents out may be refused: both outcomes are the routine's to choose.
bool supprimerAdherent(Contexte& c, QString&) {
  const long long membre = membreAuHasard(c);
  if (membre != 0) circulation::SupprimerAdherent(membre);
  return true;
}

// Documents on loan or reserved are drawn too: a list holding one on loan is refused whole,
// with its message, and a reserved one takes its reservations with it.
bool supprimerEnSerie(Contexte& c, QString& erreur) {
  std::vector<long long> numeros;
  const int n = 1 + c.alea.entier(3);
  for (int k = 0; k < n; ++k) {
    const long long doc = documentAuHasard(c);
    if (doc != 0) numeros.push_back(doc);
  }
  if (numeros.empty()) return true;
  const QString refus = statistics::RefusSuppressionEnSerie(numeros);
  return auGuichet(
      c, erreur, "the batch deletion", [&] { statistics::SupprimerDocumentsEnSerie(numeros); }, refus);
}

// One heading of the catalogue renamed in every document filed under it.
bool remplacerEnSerie(Contexte& c, QString& erreur) {
  using statistics::TypeVedette;
  const struct {
    TypeVedette type;
    const char *table, *numero, *texte;
    int largeur;
  } sortes[] = {{TypeVedette::Auteur, "Auteur", "No_int_auteur", "auteur", 50},
                {TypeVedette::Matiere, "Matière", "No_int_mat", "vedette", 70},
                {TypeVedette::Editeur, "Editeur", "No_int_editeur", "editeur", 70},
                {TypeVedette::Collection, "Collection", "No_int_collec", "Collection", 70}};
  const auto& s = sortes[c.alea.entier(4)];
  const long long no = auHasard(c, QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY \"%1\"")
                                       .arg(QString::fromUtf8(s.numero), QString::fromUtf8(s.table)));
  if (no == 0) return true;
  const QString ancien = core::db()
                             .scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?")
                                         .arg(QString::fromUtf8(s.texte), QString::fromUtf8(s.table), QString::fromUtf8(s.numero)),
                                     {no})
                             .toString();
  const QString nouveau =
      s.type == TypeVedette::Auteur ? c.generateur.auteur() : c.generateur.titre().left(30) + QStringLiteral(" %1").arg(c.operation);
  const statistics::Remplacement r{s.largeur == 50 ? ancien.left(50) : core::Pad(ancien, 70), no,
                                   s.largeur == 50 ? nouveau.left(50) : core::Pad(nouveau, 70)};
  return auGuichet(c, erreur, "the batch replacement", [&] { statistics::ModifierEnSerie(s.type, r); });
}

bool recompterFonds(Contexte&, QString&) {
  statistics::RecalculerStatFonds();
  return true;
}

const Charge kCharges[] = {
    {"creation in the editor", 30, creerParEditeur},
    {"modification in the editor", 30, modifierParEditeur},
    {"duplication", 10, dupliquer},
    // Much quicker than an editor save: drawn more often so that kills still land in it.
    {"filing by the core routines", 30, filer},
    // The desk's operations write a few rows only: drawn often, so that kills land in them.
    {"loan", 40, preter},
    {"return", 40, rendre},
    {"reservation", 20, reserver},
    {"cancellation of a reservation", 20, annulerReservation},
    {"member creation", 15, creerAdherent},
    {"member deletion", 15, supprimerAdherent},
    {"batch deletion", 6, supprimerEnSerie},
    {"batch replacement", 8, remplacerEnSerie},
    {"holdings recount", 10, recompterFonds},
};

// ---- Two desks on one data directory, lending, returning and reserving the same few
// documents for the same few members, so that they meet at every step.

constexpr int kDocumentsPartages = 6;
constexpr int kMembresPartages = 4;

long long partage(Contexte& c, const char* table, const char* numero, int n) {
  const QString t = QString::fromUtf8(table), no = QString::fromUtf8(numero);
  return auHasard(c, QStringLiteral("SELECT \"%1\" FROM (SELECT \"%1\" FROM \"%2\" ORDER BY \"%1\" LIMIT %3) ORDER BY \"%1\"")
                         .arg(no, t)
                         .arg(n));
}

// A loan of a shared document on the shelf, or the return of one that is out, as the desk
// finds it: the other desk may have changed it before this one's transaction starts.
bool pretOuRetourPartage(Contexte& c, QString& erreur) {
  const long long doc = partage(c, "Livre", "No_int_livre", kDocumentsPartages);
  const long long membre = partage(c, "adher", "no_int_adher", kMembresPartages);
  const bool sorti =
      core::db().scalar(QStringLiteral("SELECT \"dispo\" FROM \"Livre\" WHERE \"No_int_livre\" = ?"), {doc}).toString() ==
      core::kDispoPrete;
  return auGuichet(c, erreur, sorti ? "the return" : "the loan", [&] {
    core::NoLivreCourant = doc;
    if (sorti) {
      circulation::EffectuerRetour();
    } else {
      circulation::NoAdherentOuvert = membre;
      circulation::EffectuerPret();
    }
  });
}

bool reservationPartagee(Contexte& c, QString& erreur) {
  const long long doc = partage(c, "Livre", "No_int_livre", kDocumentsPartages);
  const long long membre = partage(c, "adher", "no_int_adher", kMembresPartages);
  const bool reserver = c.alea.pourcent(60);
  return auGuichet(c, erreur, reserver ? "the reservation" : "the cancellation", [&] {
    if (reserver) circulation::ReserverDocument(doc, membre);
    else circulation::AnnulerReservation(doc, membre);
  });
}

const Charge kChargesPartagees[] = {
    {"loan or return of a shared document", 80, pretOuRetourPartage},
    {"reservation or cancellation of a shared document", 20, reservationPartagee},
};

const Charge& tirer(benchsupport::Alea& a, std::span<const Charge> charges) {
  int total = 0;
  for (const Charge& ch : charges) total += ch.poids;
  int r = a.entier(total);
  for (const Charge& ch : charges) {
    if (r < ch.poids) return ch;
    r -= ch.poids;
  }
  return charges[0];
}

void signaler(int fd, char c) {
  if (write(fd, &c, 1) != 1) _exit(0);  // the parent is gone
}

}  // namespace

std::span<const Charge> Charges() { return kCharges; }

namespace {

// The application, made once, on Qt's offscreen platform unless told otherwise.
void demarrerApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nom[] = "crash_child";
  static char* argv[] = {nom, nullptr};
  // The offscreen platform warns at every window shown; only real errors are worth printing.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& texte) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(texte));
  });
  // Never destroyed: a child ends by a kill or _exit.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
}

// The catalogue of `dossier` opened as the program opens it, with `d` for the dialogs.
void ouvrirCatalogue(platform::ui::ScriptedDialogs& d, const QString& dossier, int essai) {
  d.onUnexpected = [](const QString& quoi) { abandonner(3, QStringLiteral("unexpected ") + quoi); };
  platform::ui::setDialogs(&d);
  Screens::setModalDriver([](QWidget* w) {
    abandonner(4, QStringLiteral("unexpected modal screen %1").arg(QString::fromLatin1(w->metaObject()->className())));
  });
  platform::clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(10, 30, 0)));

  InstallerCoucheFichiers();
  QDir::setCurrent(dossier);
  core::OuvrirBase();
  core::LireParametres();
  core::DemarrageTermine = true;
  // Both editions, one trial each: their book and youth codes differ.
  core::Langue = essai % 2 == 1 ? QStringLiteral("1") : QStringLiteral("3");
  core::TitreMessages = QStringLiteral("LEXORA");
  core::RepertoireDonnees = QDir::currentPath() + QLatin1Char('/');
  core::Nbrechcar = 6;
  shell::InitFaite = QStringLiteral("O");
  shell::EtatMotPasse = QStringLiteral("O");
  cataloguing::EtatTexteLibre = QStringLiteral("0");
  cataloguing::NomFichierImage.clear();
  // Stands in for the notice a modification or a duplication shows.
  cataloguing::AfficherNoticeDocument = [](int) {};
}

int vivre(const QString& dossier, int essai, int fdEtat, long long arret, std::span<const Charge> charges) {
  demarrerApplication();
  DialoguesEnfant d;
  dialogues = &d;
  ouvrirCatalogue(d, dossier, essai);
  const bool pause =
      charges.data() == kChargesPartagees && core::db().journal() == platform::db::Journal::Rollback;

  // What the child does depends on the trial only; the parent's seed decides when it dies.
  benchsupport::Alea alea(kGraineCatalogue ^ (std::uint64_t(essai) * 0x9E3779B97F4A7C15ull));
  benchsupport::Generateur generateur(kDocumentsModele, kGraineCatalogue + std::uint64_t(essai));
  Contexte c{alea, generateur, essai, 0, qEnvironmentVariable("LEXORA_CRASH_FAUTE")};
  // A misspelt fault would plant nothing and let the trials pass.
  if (!c.faute.isEmpty() && c.faute != QLatin1String(kFauteLienApresCommit))
    abandonner(5, QStringLiteral("no planted fault is named \"%1\"").arg(c.faute));
  signaler(fdEtat, 'P');
  ArreterApresEcritures(arret);
  for (;;) {
    const Charge& ch = tirer(alea, charges);
    ++c.operation;
    signaler(fdEtat, char('a' + (&ch - charges.data())));
    QString erreur;
    d.clear();
    bool ok = false;
    try {
      ok = ch.executer(c, erreur);
    } catch (const std::exception& e) {
      erreur = QString::fromUtf8(e.what());
    }
    if (!ok) abandonner(2, QStringLiteral("trial %1, operation %2 (%3): %4")
                               .arg(essai)
                               .arg(c.operation)
                               .arg(QString::fromUtf8(ch.nom), erreur));
    viderEvenements();
    signaler(fdEtat, '.');
    // With the rollback journal the file takes one writer at a time, and SQLite waits for a
    // lock by polling at growing intervals: a desk writing without a break would keep the
    // other one out for seconds. A librarian never works that fast; the desks pause briefly.
    if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The reader's dialogs: a message waits, after the program has shown it, until the parent
// answers on `reponse`, as a librarian leaves a box open; the parent learns of it by a 'Q'.
class DialoguesLecteur : public platform::ui::ScriptedDialogs {
 public:
  int etat = -1, reponse = -1;
  platform::ui::Answer message(const QString& text, platform::ui::Icon icon, platform::ui::Buttons buttons,
                               const QString& title, std::optional<platform::ui::Answer> d) override {
    const platform::ui::Answer a = ScriptedDialogs::message(text, icon, buttons, title, d);
    signaler(etat, 'Q');
    char c = 0;
    if (read(reponse, &c, 1) != 1) _exit(0);  // the parent is gone
    return a;
  }
};

// A printer slower than the reads of the list it prints, as a real one is: a list of the
// whole generated catalogue takes longer than the other desk's wait for a lock.
class ImprimanteLente : public platform::print::RecordingSurface {
 protected:
  void drawText(double x, double y, const QString& line) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    RecordingSurface::drawText(x, y, line);
  }
};

}  // namespace

int VieLecteur(const QString& dossier, const QString& sorte, int fdEtat, int fdReponse) {
  demarrerApplication();
  DialoguesLecteur d;
  d.etat = fdEtat;
  d.reponse = fdReponse;
  ouvrirCatalogue(d, dossier, 1);
  if (core::db().journal() != platform::db::Journal::Rollback)
    abandonner(5, QStringLiteral("the catalogue is not in the rollback journal"));
  search::InstallerEcransRecherche();
  printing::ChoisirImprimante = [] { return std::make_shared<ImprimanteLente>(); };
  signaler(fdEtat, 'P');
  for (;;) {
    // Each run begins when the parent says so, once the other desk is ready.
    char c = 0;
    if (read(fdReponse, &c, 1) != 1) _exit(0);  // the parent is gone
    d.clear();
    if (sorte == QLatin1String("question")) {
      // The word-in-title search of a word no title holds: its message stays open.
      auto* r = Screens::show<search::Rechdoc>();
      r->Mot_titre->setChecked(true);
      r->Critere_Click();
      r->ValRecherche->setEditText(QStringLiteral("zzzzzz"));
      r->Valider_Click();
      if (!d.lastMessage().contains(QLatin1String("zzzzzz")))
        abandonner(2, QStringLiteral("the search said \"%1\"").arg(d.lastMessage()));
    } else if (sorte == QLatin1String("impression")) {
      // The title list of the whole catalogue, on the printer.
      auto* p = Screens::show<printing::Lexoj31>();
      p->Option1->setChecked(true);
      p->Imprimante->setChecked(true);
      p->OK_Click();
      if (!d.messages().isEmpty()) abandonner(2, QStringLiteral("the print run said \"%1\"").arg(d.lastMessage()));
    } else {
      abandonner(5, QStringLiteral("no reader does \"%1\"").arg(sorte));
    }
    viderEvenements();
    signaler(fdEtat, '.');
  }
}

int VieEnfant(const QString& dossier, int essai, int fdEtat, long long arret) {
  return vivre(dossier, essai, fdEtat, arret, kCharges);
}

int VieGuichetPartage(const QString& dossier, int poste, int fdEtat) {
  return vivre(dossier, poste, fdEtat, 0, kChargesPartagees);
}

}  // namespace crashtrials
